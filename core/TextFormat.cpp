/*
 * Expands printf-like directives by parsing each one itself and matching it with a typed argument.
 * FormatText rebuilds a directive from the parsed pieces and hands numbers and characters to
 * snprintf, after AsInt or AsReal has converted the argument to the type expected there. Text is
 * cut and padded without snprintf. ListedItems uses the same path, through Format, for its closing
 * line.
 */
#include "core/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// A real as an integer: towards zero, the nearest 64-bit integer beyond the range, 0 for NaN.
std::int64_t RealToInt(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    // 2^63 is exact in a double; every double below it converts without overflow.
    constexpr double limit = 9223372036854775808.0;
    if (v >= limit)
        return std::numeric_limits<std::int64_t>::max();
    // Strictly less, because -2^63 itself fits in 64 bits, whereas +2^63 does not.
    if (v < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

std::int64_t AsInt(const FormatArg& a) {
    if (auto v = std::get_if<std::int64_t>(&a))
        return *v;
    if (auto v = std::get_if<double>(&a))
        return RealToInt(*v);
    // strtoll saturates out of range where atoll is undefined.
    return std::strtoll(std::get<std::string>(a).c_str(), nullptr, 10);
}

double AsReal(const FormatArg& a) {
    if (auto v = std::get_if<double>(&a))
        return *v;
    if (auto v = std::get_if<std::int64_t>(&a))
        return static_cast<double>(*v);
    return std::atof(std::get<std::string>(a).c_str());
}

std::string AsText(const FormatArg& a) {
    if (auto v = std::get_if<std::string>(&a))
        return *v;
    if (auto v = std::get_if<std::int64_t>(&a))
        return std::to_string(*v);
    // to_string writes six decimals, so 1.5 under %s becomes "1.500000".
    return std::to_string(std::get<double>(a));
}

} // namespace

std::string FormatText(const std::string& format, const std::vector<FormatArg>& args) {
    std::string out;
    // Index of the next unused argument; only a supported conversion moves it on, so %% and
    // unknown ones use up none.
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        // %[flags][width][.precision][length]conversion
        std::size_t j = i + 1;
        std::string flags;
        // strchr also matches the terminating 0, so the extra test keeps a 0 byte from passing as
        // a flag.
        while (j < format.size() && std::strchr("-+ #0", format[j]) && format[j])
            flags += format[j++];
        int width = 0;
        // The bound stops the number from overflowing: it ends at 9999 at most, and a fifth digit
        // is then taken as an unknown conversion, so "%99999d" comes out unchanged.
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 1000)
            width = width * 10 + (format[j++] - '0');
        // -1 means no precision was given, while a bare point as in "%.f" means 0.
        int precision = -1;
        if (j < format.size() && format[j] == '.') {
            precision = 0;
            ++j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9' && precision < 1000)
                precision = precision * 10 + (format[j++] - '0');
        }
        // Length letters are dropped, since the argument's real type is known: "%ld" and "%d"
        // print alike.
        while (j < format.size() && format[j] && std::strchr("hlLqjzt", format[j]))
            ++j;
        if (j >= format.size()) {
            out.append(format, i, std::string::npos);
            break;
        }
        const char conv = format[j];
        if (conv == '\0') {
            // A 0 byte ends the directive unfinished: copied as it stands, no argument taken.
            out.append(format, i, j - i);
            i = j;
            continue;
        }
        const std::size_t end = j + 1;
        if (conv == '%') {
            out += '%';
        } else if (!std::strchr("diuxXcsfFeEgG", conv)) {
            out.append(format, i, end - i); // not ours: copied as it stands
        } else if (next < args.size()) {
            const FormatArg& arg = args[next++];
            // For "%-6.2lf" this gives "%-6.2", to which the branches below add the conversion
            // letter and, for integers, ll.
            std::string head = "%" + flags + (width ? std::to_string(width) : "") +
                               (precision >= 0 ? "." + std::to_string(precision) : "");
            // snprintf cuts longer output to fit, so one number yields at most 2199 characters
            // whatever the width.
            char buf[2200];
            if (conv == 's') {
                std::string s = AsText(arg);
                if (precision >= 0 && s.size() > static_cast<std::size_t>(precision))
                    s.resize(static_cast<std::size_t>(precision));
                // The comparison comes first because the subtraction is unsigned and would wrap
                // for a text longer than the width; "ab" in width 5 gets 3 blanks.
                std::string pad(s.size() < static_cast<std::size_t>(width) ? width - s.size() : 0, ' ');
                out += flags.find('-') != std::string::npos ? s + pad : pad + s;
            } else if (conv == 'c') {
                std::snprintf(buf, sizeof buf, (head + "c").c_str(), static_cast<int>(AsInt(arg)));
                out += buf;
            } else if (conv == 'd' || conv == 'i') {
                std::snprintf(buf, sizeof buf, (head + "lld").c_str(), static_cast<long long>(AsInt(arg)));
                out += buf;
            } else if (conv == 'u' || conv == 'x' || conv == 'X') {
                // Narrowed to 32 bits first, so -1 under %x prints ffffffff rather than sixteen
                // digits.
                std::snprintf(buf, sizeof buf, (head + "ll" + conv).c_str(),
                              static_cast<unsigned long long>(static_cast<std::uint32_t>(AsInt(arg))));
                out += buf;
            } else {
                std::snprintf(buf, sizeof buf, (head + conv).c_str(), AsReal(arg));
                out += buf;
            }
        }
        i = end;
    }
    return out;
}

std::string ListedItems(const std::vector<std::string>& items, const std::string& more, std::size_t shown,
                        const std::string& indent) {
    // A list one longer than `shown` names its last item rather than counting one.
    const std::size_t listed = items.size() <= shown + 1 ? items.size() : shown;
    std::string text;
    for (std::size_t i = 0; i < listed; ++i)
        text += indent + items[i];
    if (listed < items.size())
        text += indent + Format(more, items.size() - listed);
    return text;
}
