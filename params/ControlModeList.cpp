/*
 * Turns the drive's bit mask of modes into list items and finds items by mode number. Each item's
 * mode is parsed from its own text rather than taken from its bit, so the two agree only as far as
 * the texts do.
 */
#include "params/ControlModeList.h"

#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/SettingField.h"

int ControlModeOfText(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return -1;
    // A text "9:EtherCAT" has its colon at 1, so "9" is parsed and 9 returned.
    const EditNumber number = ParseEditNumber(text.substr(0, colon));
    if (number.kind == EditNumberKind::NoDigits || number.kind == EditNumberKind::OutOfRange)
        return -1;
    return number.value < 0 ? -1 : number.value;
}

std::vector<ControlModeItem> ControlModeItems(std::uint32_t mask,
                                              const std::function<std::string(int)>& text) {
    std::vector<ControlModeItem> items;
    for (int k = 0; k < CONTROL_MODE_COUNT; ++k) {
        const std::uint32_t bit = 1u << k;
        if ((mask & bit) != bit)
            continue;
        std::string name = text(TEXT_CONTROL_MODE_FIRST + k);
        if (name.empty())
            continue;
        // Parsed before the push_back, since the braces are evaluated left to right and would move
        // the name away first.
        const int mode = ControlModeOfText(name);
        items.push_back({std::move(name), mode});
    }
    return items;
}

std::vector<ControlModeItem> ControlModeItems(std::uint32_t mask) {
    return ControlModeItems(mask, [](int id) { return GetLangText(id); });
}

std::uint32_t ReadControlModeMask() {
    int mask = -1;
    if (!g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, REG_MODE_MASK, mask))
        mask = -1;
    // -1 converts to 0xFFFFFFFF, so all eleven mode bits count as set.
    return static_cast<std::uint32_t>(mask);
}

int FindControlModeItem(const std::vector<ControlModeItem>& items, int mode) {
    if (mode < 0)
        return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].mode == mode)
            return static_cast<int>(i);
    return -1;
}
