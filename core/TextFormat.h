#pragma once
// printf-style formatting of texts that come from the database, safe whatever the text holds:
// every conversion takes the next argument whatever its kind, missing arguments give nothing,
// unknown conversions are copied as they stand.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

using FormatArg = std::variant<std::int64_t, double, std::string>;

std::string FormatText(const std::string& format, const std::vector<FormatArg>& args);

template <typename A> FormatArg ToFormatArg(const A& a) {
    if constexpr (std::is_integral_v<A>)
        return static_cast<std::int64_t>(a);
    else if constexpr (std::is_floating_point_v<A>)
        return static_cast<double>(a);
    else
        return std::string(a);
}

template <typename... Args> std::string Format(const std::string& format, const Args&... args) {
    return FormatText(format, {ToFormatArg(args)...});
}
