#include "pr/PrFile.h"

#include "core/DriveState.h"
#include "core/Helpers.h"

#include <charconv>

namespace {

constexpr const char* kDriverCodeKey = "DriverCode=";
constexpr const char* kDeviceTypeKey = "DeviceType=";

// Characters of a UTF-8 text (bytes that do not continue a sequence).
int CharCount(std::string_view text) {
    int n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A whole text that is a decimal number in [low, high]: an optional sign, at least one digit and
// nothing else.
bool ParseDecimal(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t* value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
        if (v > (std::int64_t{1} << 40))
            return false;
    }
    if (negative)
        v = -v;
    if (v < low || v > high)
        return false;
    *value = v;
    return true;
}

// The device type as it can stand in its line: without line breaks and 0 characters, and cut
// (whole characters) so that the line keeps to the limits of a text line.
std::string DeviceTypeForLine(const std::string& deviceType) {
    std::string text;
    for (char c : deviceType)
        if (c != '\r' && c != '\n' && c != '\0')
            text += c;
    const int keyChars = CharCount(kDeviceTypeKey);
    auto fits = [&] {
        if (keyChars + CharCount(text) > TEXT_LINE_MAX_CHARS)
            return false;
        const std::size_t bytes = WideToAnsi(text).size();
        return std::char_traits<char>::length(kDeviceTypeKey) + bytes <= TEXT_LINE_MAX_WRITTEN_BYTES;
    };
    while (!text.empty() && !fits()) {
        std::size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text.erase(end);
    }
    return text;
}

void AppendNumber(std::string& out, std::int64_t v) {
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr);
}

} // namespace

bool ParsePrLine(std::string_view line, int index, PrFileContent& content) {
    const int chars = CharCount(line);
    const std::size_t eq = line.find('=');
    if (index < 0 || chars < 3 || chars > TEXT_LINE_MAX_CHARS || eq == std::string_view::npos || eq == 0)
        return false;
    const std::string_view right = line.substr(eq + 1);
    switch (index) {
    case 0:
        content.driverCode = ReadDecimalPrefix(right);
        return true;
    case 1:
        content.deviceType = std::string(right);
        return true;
    default:
        break;
    }
    std::int64_t reg = 0, value = 0;
    if (!ParseDecimal(line.substr(0, eq), REG_PR_AREA, REG_PR_AREA_LAST, &reg) ||
        !ParseDecimal(right, -32768, 65535, &value))
        return false;
    content.words.emplace_back(static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(value & 0xFFFF));
    return true;
}

PrFileContent ParsePrFile(std::string_view bytes) {
    PrFileContent content;
    content.words.reserve(PR_AREA_REGISTERS);
    int index = 0;
    ForEachTextFileLine(bytes, [&](std::string_view raw) {
        const bool ok =
            raw.size() <= TEXT_LINE_MAX_BYTES && ParsePrLine(AnsiToWide(std::string(raw)), index, content);
        if (!ok) {
            content.rejectedLine = index;
            return false;
        }
        content.linesTaken = ++index;
        return true;
    });
    return content;
}

std::string FormatPrFile(const CPrParameter& image, std::int32_t driverCode, const std::string& deviceType) {
    std::string out;
    out.reserve(64 + 16 * PR_AREA_REGISTERS);
    std::string line = kDriverCodeKey;
    AppendNumber(line, driverCode);
    AppendTextFileLine(out, line);
    AppendTextFileLine(out, kDeviceTypeKey + DeviceTypeForLine(deviceType));
    for (unsigned r = REG_PR_AREA; r <= REG_PR_AREA_LAST; ++r) {
        line.clear();
        AppendNumber(line, r);
        line += '=';
        AppendNumber(line, static_cast<std::int16_t>(image.Value(r)));
        AppendTextFileLine(out, line);
    }
    return out;
}

void ApplyPrFile(const PrFileContent& content, CPrParameter& image) {
    if (content.driverCode)
        g_DriverCode = *content.driverCode;
    if (content.deviceType)
        g_DriveModel = *content.deviceType;
    for (const auto& [reg, word] : content.words)
        image.SetValue(reg, word);
}

PrFileReadResult ReadPrFile(const std::string& path, CPrParameter& image) {
    PrFileReadResult result;
    std::string bytes;
    result.status = ReadTextFileBytes(path, bytes);
    if (result.status != TextFileRead::Read)
        return result;
    const PrFileContent content = ParsePrFile(bytes);
    ApplyPrFile(content, image);
    result.rejectedLine = content.rejectedLine;
    result.linesTaken = content.linesTaken;
    return result;
}

TextFileWrite WritePrFile(const std::string& path, const CPrParameter& image) {
    return WriteTextFileReplacing(path, FormatPrFile(image, g_DriverCode, g_DriveModel));
}
