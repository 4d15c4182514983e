/*
 * Turns the registers of a CPrParameter image into text lines of the form register=value, and
 * reads such a file back. Reading runs in steps: the bytes are loaded, parsed line by line into a
 * PrFileContent, applied to the image and summed up in a PrFileReadResult, which ReportPrFileRead
 * then turns into at most one warning about the contents. A refused line does not undo the lines
 * before it: their values still reach the image. Writing takes the header's driver code and device
 * type from globals.
 */
#include "pr/PrFile.h"

#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"

#include <bitset>

namespace {

// Texts of the PR file's warnings.
constexpr int kTextNoValues = 97206;  // "%s" path: empty, or only its first line
constexpr int kTextNotPrFile = 97207; // "%s" path, "%d" line, "%s" its text: refused before any value
constexpr int kTextBadLine = 97208;   // "%s" path, "%d" line, "%s" its text: the lines before it taken
constexpr int kTextFewValues = 97209; // "%s" path, "%d" registers, "%d" of, "%d" last line
constexpr int kTextTooLarge = 97210;  // "%s" path, "%d" MB

// A line as a message quotes it: at most 40 characters.
std::string Quoted(std::string_view line) {
    constexpr int kMax = 40;
    std::string out;
    int chars = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut
        // never splits one. A line of 40 characters comes back whole; at the start of a 41st the
        // first 40 are returned with "..." after them.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 && chars++ == kMax)
            return out + "...";
        out += line[i];
    }
    return out;
}

// Bit 0 stands for REG_PR_AREA. A register given twice sets its bit once, and one outside the area
// is skipped, because bitset::set throws on an index past its end.
std::bitset<PR_AREA_REGISTERS> RegistersSet(const PrFileContent& content) {
    std::bitset<PR_AREA_REGISTERS> set;
    for (const auto& [reg, word] : content.words)
        if (reg >= REG_PR_AREA && reg <= REG_PR_AREA_LAST)
            set.set(reg - REG_PR_AREA);
    return set;
}

} // namespace

// Header lines are dealt with by ParseDriveFileLine; only a body line goes on to be read as a
// register and its value. False means the line is refused, and it then adds no word.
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
    // The range covers a 16-bit word written signed or unsigned: -1 and 65535 both become 0xFFFF
    // after the mask below.
    if (!ParseWholeDecimal(name, REG_PR_AREA, REG_PR_AREA_LAST, &reg) ||
        !ParseWholeDecimal(value, -32768, 65535, &word))
        return false;
    content.words.emplace_back(static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(word & 0xFFFF));
    // One good value line is enough, even if a later line is refused.
    content.recognised = true;
    return true;
}

PrFileContent ParsePrFile(std::string_view bytes) {
    PrFileContent content;
    content.words.reserve(PR_AREA_REGISTERS);
    ParseDriveFileLines(bytes, content,
                        [&](std::string_view line, int index) { return ParsePrLine(line, index, content); });
    // Accepts a file that has no value lines, provided no line was refused and at least two were
    // taken.
    if (content.rejectedLine < 0 && content.linesTaken >= 2)
        content.recognised = true;
    return content;
}

std::string FormatPrFile(const CPrParameter& image, std::int32_t driverCode, const std::string& deviceType) {
    std::string out;
    // Room for 16 bytes a line: a five-digit register, "=" and "-32768" make 12 before the line
    // end.
    out.reserve(64 + 16 * PR_AREA_REGISTERS);
    AppendDriveFileHeader(out, driverCode, deviceType);
    std::string line;
    for (unsigned r = REG_PR_AREA; r <= REG_PR_AREA_LAST; ++r) {
        line.clear();
        AppendDecimal(line, r);
        line += '=';
        // Written signed, so a word of 65535 appears as -1; ParsePrLine turns it back into the
        // same 16 bits.
        AppendDecimal(line, static_cast<std::int16_t>(image.Value(r)));
        AppendTextFileLine(out, line);
    }
    return out;
}

std::array<bool, PR_BLOCKS> WholePrBlocks(const PrFileContent& content) {
    const auto set = RegistersSet(content);
    std::array<bool, PR_BLOCKS> whole{};
    for (int block = 0; block < PR_BLOCKS; ++block) {
        bool all = true;
        // A block is whole only when each of its consecutive registers is present; the loop ends
        // at the first gap.
        for (int i = 0; i < PrBlockRegisters(block) && all; ++i)
            all = set.test(static_cast<std::size_t>(PrBlockFirst(block) - REG_PR_AREA + i));
        whole[static_cast<std::size_t>(block)] = all;
    }
    return whole;
}

int PrRegistersSet(const PrFileContent& content) {
    return static_cast<int>(RegistersSet(content).count());
}

void ApplyPrFile(const PrFileContent& content, CPrParameter& image) {
    ApplyDriveFileHeader(content);
    // Words go in file order, so the last line for a repeated register wins. Registers the file
    // does not name keep their values.
    for (const auto& [reg, word] : content.words)
        image.SetValue(reg, word);
}

PrFileReadResult ReadPrFile(const std::string& path, CPrParameter& image) {
    PrFileReadResult result;
    std::string bytes;
    result.status = ReadTextFileBytes(path, bytes);
    // A file that could not be read leaves the image as it was.
    if (result.status != TextFileRead::Read)
        return result;
    const PrFileContent content = ParsePrFile(bytes);
    // Applied even when a line was refused, so the result has to tell the caller how far the file
    // was taken.
    ApplyPrFile(content, image);
    result.rejectedLine = content.rejectedLine;
    result.linesTaken = content.linesTaken;
    result.applied = content.recognised;
    if (content.recognised) {
        result.wholeBlocks = WholePrBlocks(content);
        result.registers = PrRegistersSet(content);
    }
    if (content.rejectedLine >= 0) {
        const std::vector<std::string> lines = SplitTextFileLines(bytes);
        // The line is converted before it is quoted, since Quoted counts UTF-8 characters.
        if (static_cast<std::size_t>(content.rejectedLine) < lines.size())
            result.rejectedText = Quoted(AnsiToWide(lines[static_cast<std::size_t>(content.rejectedLine)]));
    }
    return result;
}

// Returns whether the file was recognised, not whether it was complete: a file with a bad line
// after good values, or with too few registers, gives a warning and still true.
bool ReportPrFileRead(HWND owner, const std::string& path, const PrFileReadResult& result) {
    if (!ReportTextFileRead(owner, path, result.status, kTextTooLarge))
        return false;
    // Lines are counted from 1, as an editor shows them.
    const int badLine = result.rejectedLine + 1;
    if (!result.applied) {
        if (result.rejectedLine >= 0)
            FileReadWarning(owner, Format(GetLangText(kTextNotPrFile), path, badLine, result.rejectedText));
        else
            FileReadWarning(owner, Format(GetLangText(kTextNoValues), path));
    } else if (result.rejectedLine >= 0) {
        FileReadWarning(owner, Format(GetLangText(kTextBadLine), path, badLine, result.rejectedText));
    } else if (result.registers < PR_AREA_REGISTERS) {
        // Reached only when no line was refused, so the shortage means the file simply ended early
        // or left registers out.
        FileReadWarning(owner, Format(GetLangText(kTextFewValues), path, result.registers, PR_AREA_REGISTERS,
                                      result.linesTaken));
    }
    return result.applied;
}

TextFileWrite WritePrFile(const std::string& path, const CPrParameter& image) {
    return WriteTextFileReplacing(path, FormatPrFile(image, g_DriverCode, g_DriveModel));
}
