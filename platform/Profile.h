#pragma once
// Profile files (INI): "[Section]" lines followed by "key=value" lines. Read or write one key of
// one section without losing the rest of the file.
//
// Reading: section and key names compare without regard to case; blanks around names and values
// are ignored; a value enclosed in a matching pair of double or single quotes loses the quotes.
// A missing file, section or key gives the default. Lines that are neither a section, a key, a
// comment (';' or '#') nor blank are skipped. A section that appears more than once is read as
// one (a new key goes into its first part); of a key that appears twice, the first counts.
//
// Lines end at CR LF, LF or a CR alone.
//
// Writing: the file is replaced whole (written beside it, then renamed over it), so a failed
// write leaves the old file as it was. An existing key keeps its place and its name's spelling;
// a new key goes after the section's last key; a new section goes at the end of the file. The
// file's line ends (CR LF or LF) are kept; a new file uses CR LF. Missing folders are not
// created. The file keeps its permissions; through a symbolic link the file it points at is
// replaced. Calls from several threads of the process are serialised.
#include <string>
#include <utility>
#include <vector>

namespace platform {

std::string GetProfileString(const std::string& section, const std::string& key, const std::string& def,
                             const std::string& path);

// Every key of the section with its value, in file order (the first of duplicate keys).
std::vector<std::pair<std::string, std::string>> GetProfileSection(const std::string& section,
                                                                   const std::string& path);

// The value's leading decimal integer (optional sign; "0x" hexadecimal too). A key that is
// present but holds no number gives 0; a missing key gives the default. The number wraps to 32
// bits, so "0xFFFFFFFF" gives -1.
int GetProfileInt(const std::string& section, const std::string& key, int def, const std::string& path);

// Sets the key to the value, creating section and key as needed. False when the file cannot be
// written, and for what the file cannot hold: an empty name, a line break, '=' in the key or ']'
// in the section, a key that begins with '[', ';' or '#'.
bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value,
                        const std::string& path);

// Removes one key, or (key empty) a whole section with all its lines. True when the file is as asked
// afterwards (nothing to remove counts as success).
bool DeleteProfileKey(const std::string& section, const std::string& key, const std::string& path);

} // namespace platform
