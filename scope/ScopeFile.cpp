#include "scope/ScopeFile.h"

#include "core/Helpers.h"
#include "params/ParameterFile.h"

#include <charconv>
#include <cmath>
#include <limits>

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

// The C library's reading of a decimal fraction (blanks, sign, digits, fraction), with '.' in every
// locale; 0 without digits; out of range or not finite 0.
double ReadFraction(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    const auto r =
        std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed);
    if (r.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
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

std::vector<std::string> ReadCsvLines(std::string_view bytes) {
    std::vector<std::string> lines;
    ForEachTextFileLine(bytes, [&](std::string_view line) {
        const std::string cut(line.substr(0, TEXT_LINE_MAX_BYTES));
        lines.push_back(CutChars(AnsiToWide(cut), TEXT_LINE_MAX_CHARS));
        return lines.size() < static_cast<std::size_t>(kHeaderLines + SCOPE_BUFFER_POINTS);
    });
    return lines;
}

void ParseCsvLine(const std::string& line, int index, ScopeFileContent& content) {
    if (index >= 1 && index <= 4) {
        const auto value = line.size() >= 4 ? ValueAfterCommaFrom(line, 3) : std::nullopt;
        content.channels[index - 1] = value ? static_cast<std::int16_t>(ReadDecimalPrefix(*value)) : 0;
    } else if (index == 5) {
        const auto value = ValueAfterComma(line, 2);
        const int points = value ? static_cast<std::int16_t>(ReadDecimalPrefix(*value)) : 0;
        content.framePoints = Clamp(points, 0, SCOPE_BUFFER_POINTS);
    } else if (index == 6) {
        const auto value = ValueAfterComma(line, 2);
        content.sampleType = value ? std::string(*value) : std::string();
    } else if (index == 7) {
        const double value = ReadFraction(ValueAfterComma(line, 0).value_or(std::string_view()));
        if (content.SingleFrame())
            content.intervalMs = std::fabs(value) < 1e30 ? static_cast<float>(value) : 0.0f;
        else
            content.multiFrameInterval = std::fabs(value) < 2e9 ? static_cast<int>(value) : 0;
    } else if (index == 8) {
        const auto value = ValueAfterComma(line, 0);
        const int rows = value ? static_cast<std::int16_t>(ReadDecimalPrefix(*value)) : 0;
        content.receivePoints = Clamp(rows, 0, SCOPE_BUFFER_POINTS);
    } else if (index >= kHeaderLines && index < kHeaderLines + SCOPE_BUFFER_POINTS) {
        const int row = index - kHeaderLines;
        std::string_view rest = line;
        for (int field = 0; field < 5; ++field) {
            const std::size_t comma = rest.find(',');
            const std::string_view text = rest.substr(0, comma);
            if (field > 0)
                content.samples[field - 1][row] = ReadDecimalPrefix(text);
            if (comma == std::string_view::npos) {
                for (int k = field; k < SCOPE_CHANNELS; ++k)
                    content.samples[k][row] = 0;
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
}

bool IsScopeFileHeader(const std::vector<std::string>& lines) {
    if (lines.size() < static_cast<std::size_t>(kHeaderLines))
        return false;
    for (int i = 0; i < kHeaderLines; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (line.substr(0, line.find(',')) != kHeaderNames[i] || line.find(',') == std::string::npos)
            return false;
    }
    return true;
}

bool ParseScopeFile(const std::vector<std::string>& lines, ScopeFileContent& content) {
    if (lines.size() <= static_cast<std::size_t>(kHeaderLines) || !IsScopeFileHeader(lines))
        return false;
    content = ScopeFileContent();
    for (std::size_t i = 0; i < lines.size(); ++i)
        ParseCsvLine(lines[i], static_cast<int>(i), content);
    return true;
}
