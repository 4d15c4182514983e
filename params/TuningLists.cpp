/*
 * Builds and searches the stiffness texts and writes a picked mode or stiffness to its parameter.
 * Both writers go through WritePicked, which adds to the caller's running tallies.
 */
#include "params/TuningLists.h"

#include <string_view>

namespace {
constexpr int kStation17First = 80; // station 17 counts down from 80 to 50
}

std::vector<std::string> StiffnessItems(int station) {
    std::vector<std::string> items;
    items.reserve(STIFFNESS_ITEM_COUNT);
    // Index 0 gives "80" and index 30 gives "50" on station 17; elsewhere the text equals the
    // index.
    for (int i = 0; i < STIFFNESS_ITEM_COUNT; ++i)
        items.push_back(std::to_string(station == 17 ? kStation17First - i : i));
    return items;
}

int FindStiffnessItem(const std::vector<std::string>& items, int value) {
    const std::string prefix = std::to_string(value);
    auto begins = [&](const std::string& item) { return std::string_view(item).starts_with(prefix); };
    // The first item is tried last. On station 17, 7 finds "79" at index 1, while 8 matches only
    // "80" and falls through to index 0. On other stations 1 finds "1" before "10".
    for (std::size_t i = 1; i < items.size(); ++i)
        if (begins(items[i]))
            return static_cast<int>(i);
    if (!items.empty() && begins(items.front()))
        return 0;
    return -1;
}

std::optional<int> StiffnessValue(const std::string& item) {
    const EditNumber number = ParseEditNumber(item);
    if (!number.IsWhole())
        return std::nullopt;
    return number.value;
}

namespace {
bool WritePicked(std::optional<int> value, unsigned short address, FieldWriteResult& result) {
    CSettingValue picked;
    if (value)
        picked.SetUserValue(*value);
    else
        picked.SetUserInvalid();
    // The tallies may already hold earlier writes, so success is read from the increase, not from
    // the total.
    const int before = result.written;
    WriteSettingValue(picked, address, result);
    return result.written > before;
}
} // namespace

bool WriteTuningMode(int mode, FieldWriteResult& result) {
    // An index outside the list returns before the tallies are touched.
    if (mode < 0 || mode >= static_cast<int>(TUNING_MODE_TEXT_IDS.size()))
        return false;
    return WritePicked(mode, PARAM_TUNING_MODE, result);
}

bool WriteStiffness(const std::string& item, FieldWriteResult& result) {
    return WritePicked(StiffnessValue(item), PARAM_STIFFNESS, result);
}
