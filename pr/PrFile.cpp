#include "pr/PrFile.h"

#include "core/DriveState.h"
#include "core/Helpers.h"

namespace {

constexpr const char* kDriverCodeKey = "DriverCode=";

} // namespace

bool ParsePrLine(std::string_view line, int index, PrFileContent& content) {
    const int chars = TextCharCount(line);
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
    if (!ParseWholeDecimal(line.substr(0, eq), REG_PR_AREA, REG_PR_AREA_LAST, &reg) ||
        !ParseWholeDecimal(right, -32768, 65535, &value))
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
    AppendDecimal(line, driverCode);
    AppendTextFileLine(out, line);
    AppendTextFileLine(out, DEVICE_TYPE_KEY + DeviceTypeForLine(deviceType));
    for (unsigned r = REG_PR_AREA; r <= REG_PR_AREA_LAST; ++r) {
        line.clear();
        AppendDecimal(line, r);
        line += '=';
        AppendDecimal(line, static_cast<std::int16_t>(image.Value(r)));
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
