#pragma once
// Small helpers shared by both programs: the program folder, text-to-number conversions, code
// page conversion, pictures and the program's version.
#include <cstdint>
#include <string>
#include <string_view>

class QPainter;

// The program's folder, without a trailing separator.
std::string GetExeDir();

// The text read as a hexadecimal number (32 bits, more digits wrap). "0X" anywhere in the text
// drops its first two characters. -1 when a character is not a hexadecimal digit; the empty text
// gives 0.
int HexToInt(const std::string& text);
// The same reading, telling a text that is not hexadecimal apart from the value -1.
bool ParseHex(const std::string& text, std::uint32_t* value);

// The C library's decimal conversion: blanks and a sign first, digits up to the first other
// character, 0 without digits; beyond 32 bits the nearest 32-bit value.
int ReadDecimalPrefix(std::string_view text);

// True when the text may be a number: hexadecimal digits anywhere, '+' or '-' only first, at most
// one '.', 'x' or 'X' only second. The empty text passes.
bool IsNumericText(const std::string& text);
// The same test, with 'x' or 'X' allowed anywhere when xOnlySecond is false.
bool IsNumberCharacters(const std::string& text, bool xOnlySecond);

// The major version of the operating system (its kernel).
int GetOsMajorVersion();

// 0..15 for a hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(char c);

// True when the text holds only ASCII characters (which read the same in every code page here).
bool IsAsciiText(std::string_view text);

// Text of the drives' users' code page (936, an ASCII superset) to the program's UTF-8 and back.
// Bytes that do not convert become U+FFFD (from the code page) or '?' (to it).
std::string AnsiToWide(const std::string& ansi);
std::string WideToAnsi(const std::string& utf8);

// Draws a PNG, JPEG or BMP picture at (x, y) in its own size, blending it by its alpha channel.
// 1 when drawn, 0 when the picture could not be loaded.
int DrawPng(QPainter* painter, const std::string& path, int x, int y);

// The program's file version: whole (full) or without its last part ("1.0.7.1" → "1.0.7").
std::string GetFileVersionText(bool full);
