#pragma once
// printf-style formatting of texts that come from the database, safe whatever the text holds:
// every conversion takes the next argument whatever its kind, missing arguments give nothing,
// unknown conversions are copied as they stand.
#include <cstddef>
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

// How many items a box lists by name; it counts the rest.
constexpr std::size_t kListedItems = 10;

// A list for a box: the first `shown` items, each on a line of its own after `indent`, and, when
// there are more, one more line of `more` formatted with how many were left out ("and %d more"),
// so that a box with many names still fits the screen.
std::string ListedItems(const std::vector<std::string>& items, const std::string& more,
                        std::size_t shown = kListedItems, const std::string& indent = "\n  ");
