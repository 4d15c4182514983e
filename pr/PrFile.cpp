#include "pr/PrFile.h"

#include "core/DriveState.h"

bool ParsePrLine(std::string_view line, int index, PrFileContent& content) {
    std::string_view name, value;
    switch (ParseDriveFileLine(line, index, content, name, value)) {
    case DriveFileLine::Bad:
        return false;
    case DriveFileLine::Header:
        return true;
    case DriveFileLine::Body:
        break;
    }
    std::int64_t reg = 0, word = 0;
    if (!ParseWholeDecimal(name, REG_PR_AREA, REG_PR_AREA_LAST, &reg) ||
        !ParseWholeDecimal(value, -32768, 65535, &word))
        return false;
    content.words.emplace_back(static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(word & 0xFFFF));
    content.recognised = true;
    return true;
}

PrFileContent ParsePrFile(std::string_view bytes) {
    PrFileContent content;
    content.words.reserve(PR_AREA_REGISTERS);
    ParseDriveFileLines(bytes, content,
                        [&](std::string_view line, int index) { return ParsePrLine(line, index, content); });
    if (content.rejectedLine < 0 && content.linesTaken >= 2)
        content.recognised = true;
    return content;
}

std::string FormatPrFile(const CPrParameter& image, std::int32_t driverCode, const std::string& deviceType) {
    std::string out;
    out.reserve(64 + 16 * PR_AREA_REGISTERS);
    AppendDriveFileHeader(out, driverCode, deviceType);
    std::string line;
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
    ApplyDriveFileHeader(content);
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
    result.applied = content.recognised;
    return result;
}

TextFileWrite WritePrFile(const std::string& path, const CPrParameter& image) {
    return WriteTextFileReplacing(path, FormatPrFile(image, g_DriverCode, g_DriveModel));
}
