#include "scope/ScopeFile.h"

#include "core/Helpers.h"
#include "params/ParameterFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace {

constexpr int kHeaderLines = 10;

// Characters of a UTF-8 text cut to `chars` whole characters.
std::string CutChars(std::string text, int chars) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == chars) {
            text.erase(i);
            break;
        }
    return text;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A text that is a number and nothing else (blanks around it allowed): a sign, digits, a fraction
// with '.' in every locale, an exponent. Not finite or no number: none.
std::optional<double> ReadNumber(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A text that is a whole decimal number in [low, high] and nothing else (blanks around it allowed).
std::optional<int> ReadWhole(std::string_view text, int low, int high) {
    std::int64_t value = 0;
    if (!ParseWholeDecimal(Trimmed(text), low, high, &value))
        return std::nullopt;
    return static_cast<int>(value);
}

// A sample: a number, its fraction dropped, that fits a drive's 32-bit value.
std::optional<std::int32_t> ReadSample(std::string_view text) {
    const std::optional<double> value = ReadNumber(text);
    if (!value)
        return std::nullopt;
    const double whole = std::trunc(*value);
    if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        whole > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

// The text after the first ',' of the line when that comma stands at `minComma` or later.
std::optional<std::string_view> ValueAfterComma(std::string_view line, std::size_t minComma) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos || comma < minComma)
        return std::nullopt;
    return line.substr(comma + 1);
}

// The text after the first ',' at or after `from`.
std::optional<std::string_view> ValueAfterCommaFrom(std::string_view line, std::size_t from) {
    const std::size_t comma = line.find(',', from);
    if (comma == std::string_view::npos)
        return std::nullopt;
    return line.substr(comma + 1);
}

// The names the writer puts before the first ',' of lines 0..9.
constexpr const char* kHeaderNames[kHeaderLines] = {
    "DeviceType",         "CHN1",          "CHN2",     "CHN3", "CHN4", "FramePoints", "SampleType",
    "SampleInterval(ms)", "ReceivePoints", "Time(ms)",
};

int Clamp(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

std::string DeviceTypeLine(const std::string& deviceType) {
    std::string text;
    for (char c : deviceType)
        if (c != '\r' && c != '\n' && c != '\0')
            text += c;
    // The whole line keeps to the limits of a text line.
    const std::string key = "DeviceType,";
    text = CutChars(text, TEXT_LINE_MAX_CHARS - static_cast<int>(key.size()));
    while (!text.empty() && key.size() + WideToAnsi(text).size() > TEXT_LINE_MAX_WRITTEN_BYTES) {
        std::size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text.erase(end);
    }
    return key + text;
}

} // namespace

ScopeFileContent::ScopeFileContent() {
    for (auto& channel : samples)
        channel.assign(SCOPE_BUFFER_POINTS, 0);
}

std::string FormatFixed6(double value) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (r.ec != std::errc())
        return "0.000000";
    return std::string(buffer, r.ptr);
}

std::string FormatScopeFile(const ScopeFileContent& content) {
    std::string bytes;
    AppendTextFileLine(bytes, DeviceTypeLine(content.deviceType));
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        AppendTextFileLine(bytes, "CHN" + std::to_string(k + 1) + "," + std::to_string(content.channels[k]));
    AppendTextFileLine(bytes, "FramePoints," + std::to_string(content.framePoints));
    const bool single = content.SingleFrame();
    AppendTextFileLine(bytes, std::string("SampleType,") + (single ? SCOPE_SINGLE_FRAME : SCOPE_MULTI_FRAME));
    AppendTextFileLine(bytes, "SampleInterval(ms)," +
                                  FormatFixed6(single ? content.intervalMs : content.multiFrameInterval));
    const int rows = Clamp(content.receivePoints, 0, SCOPE_BUFFER_POINTS);
    AppendTextFileLine(bytes, "ReceivePoints," + std::to_string(rows));
    AppendTextFileLine(bytes, "Time(ms),CHN1,CHN2,CHN3,CHN4");
    for (int i = 0; i < rows; ++i) {
        const double time = single ? static_cast<double>(content.intervalMs * static_cast<float>(i))
                                   : static_cast<double>(content.multiFrameInterval) * i;
        std::string line = FormatFixed6(time);
        for (int k = 0; k < SCOPE_CHANNELS; ++k)
            line += "," + FormatFixed6(content.samples[k][i]);
        AppendTextFileLine(bytes, line);
    }
    return bytes;
}

std::vector<std::string> ReadCsvLines(std::string_view bytes, std::vector<int>* cutLines) {
    std::vector<std::string> lines;
    ForEachTextFileLine(bytes, [&](std::string_view line) {
        const std::string cut(line.substr(0, TEXT_LINE_MAX_BYTES));
        std::string text = AnsiToWide(cut);
        const bool longer = line.size() > TEXT_LINE_MAX_BYTES || TextCharCount(text) > TEXT_LINE_MAX_CHARS;
        if (longer && cutLines)
            cutLines->push_back(static_cast<int>(lines.size()));
        lines.push_back(CutChars(std::move(text), TEXT_LINE_MAX_CHARS));
        return lines.size() < static_cast<std::size_t>(kHeaderLines + SCOPE_BUFFER_POINTS);
    });
    return lines;
}

bool ParseCsvLine(const std::string& line, int index, ScopeFileContent& content) {
    if (index >= 1 && index <= 4) {
        // A channel number as the page's channel list has them (16 bits), 0 for none.
        const auto value = line.size() >= 4 ? ValueAfterCommaFrom(line, 3) : std::nullopt;
        const auto number = value ? ReadWhole(*value, 0, 0xFFFF) : std::nullopt;
        if (!number)
            return false;
        content.channels[index - 1] = *number;
    } else if (index == 5) {
        const auto value = ValueAfterComma(line, 2);
        const auto points = value ? ReadWhole(*value, 1, SCOPE_BUFFER_POINTS) : std::nullopt;
        if (!points)
            return false;
        content.framePoints = *points;
    } else if (index == 6) {
        // Any other text than the single frame's is a multi-frame file.
        const auto value = ValueAfterComma(line, 2);
        content.sampleType = value ? std::string(*value) : std::string();
    } else if (index == 7) {
        const auto value = ValueAfterComma(line, 0);
        const auto interval = value ? ReadNumber(*value) : std::nullopt;
        if (!interval)
            return false;
        if (content.SingleFrame()) {
            // Milliseconds between two samples, in the precision the page keeps them; at least
            // what six decimals can write.
            const float ms = static_cast<float>(*interval);
            if (!(ms >= 1e-6f) || !std::isfinite(ms))
                return false;
            content.intervalMs = ms;
        } else {
            // Whole milliseconds between two polls.
            if (!(*interval >= 1.0) || *interval >= 2147483648.0)
                return false;
            content.multiFrameInterval = static_cast<int>(*interval);
        }
    } else if (index == 8) {
        const auto value = ValueAfterComma(line, 0);
        const auto rows = value ? ReadWhole(*value, 1, SCOPE_BUFFER_POINTS) : std::nullopt;
        if (!rows)
            return false;
        content.receivePoints = *rows;
    } else if (index >= kHeaderLines && index < kHeaderLines + SCOPE_BUFFER_POINTS) {
        // The time, then channels 1..4: the time and the field of every channel the file names
        // must be numbers; the fields of the others are not looked at and read 0.
        const int row = index - kHeaderLines;
        std::array<std::int32_t, SCOPE_CHANNELS> values{};
        std::string_view rest = line;
        for (int field = 0; field < 5; ++field) {
            const std::size_t comma = rest.find(',');
            const std::string_view text = rest.substr(0, comma);
            if (field == 0 && !ReadNumber(text))
                return false;
            if (field > 0 && content.channels[field - 1] != 0) {
                const auto sample = ReadSample(text);
                if (!sample)
                    return false;
                values[field - 1] = *sample;
            }
            if (comma == std::string_view::npos) {
                // A row that ends early lacks the fields after its last.
                for (int k = field; k < SCOPE_CHANNELS; ++k)
                    if (content.channels[k] != 0)
                        return false;
                break;
            }
            rest.remove_prefix(comma + 1);
        }
        for (int k = 0; k < SCOPE_CHANNELS; ++k)
            content.samples[k][row] = values[k];
    }
    return true;
}

const char* ScopeFileHeaderName(int index) {
    return index >= 0 && index < kHeaderLines ? kHeaderNames[index] : "";
}

ScopeFileCheck ParseScopeFile(const std::vector<std::string>& lines, ScopeFileContent& content,
                              const std::vector<int>& cutLines) {
    ScopeFileCheck check;
    check.lines = static_cast<int>(lines.size());
    auto refuse = [&](ScopeFileFault fault, int line) {
        check.fault = fault;
        check.line = line;
        return check;
    };
    auto cut = [&](int line) { return std::find(cutLines.begin(), cutLines.end(), line) != cutLines.end(); };
    for (int i = 0; i < kHeaderLines && i < check.lines; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (line.find(',') == std::string::npos || line.substr(0, line.find(',')) != kHeaderNames[i])
            return refuse(ScopeFileFault::NotScopeFile, i);
    }
    if (check.lines <= kHeaderLines)
        return refuse(ScopeFileFault::TooShort, check.lines);

    // Read into a content of its own: a refused file leaves `content` as it was.
    auto read = std::make_unique<ScopeFileContent>();
    for (int i = 1; i < kHeaderLines; ++i) {
        // The device type is not plotted, and the column titles are only titles.
        const bool plotted = i != 9;
        if (plotted && (cut(i) || !ParseCsvLine(lines[static_cast<std::size_t>(i)], i, *read)))
            return refuse(ScopeFileFault::BadLine, i);
    }
    // The X axis spans the frame in whole milliseconds.
    const double span =
        static_cast<double>(read->framePoints) *
        (read->SingleFrame() ? static_cast<double>(read->intervalMs) : read->multiFrameInterval);
    if (span > static_cast<double>(std::numeric_limits<int>::max()))
        return refuse(ScopeFileFault::BadLine, 7);
    check.rowsPromised = read->receivePoints;
    check.rowsRead = std::min(check.rowsPromised, check.lines - kHeaderLines);
    for (int row = 0; row < check.rowsRead; ++row) {
        const int i = kHeaderLines + row;
        if (cut(i) || !ParseCsvLine(lines[static_cast<std::size_t>(i)], i, *read))
            return refuse(ScopeFileFault::BadLine, i);
    }
    read->receivePoints = check.rowsRead;
    content = std::move(*read);
    return check;
}

ScopeFileCheck ReadScopeFile(std::string_view bytes, ScopeFileContent& content) {
    std::vector<int> cutLines;
    const std::vector<std::string> lines = ReadCsvLines(bytes, &cutLines);
    return ParseScopeFile(lines, content, cutLines);
}
