#pragma once
// What a settings page says once its confirm has written its values: nothing, and the save
// question follows, when the drive took what there was to write; otherwise one warning instead of
// the save question, which would store in the EEPROM what the page shows as if the drive held it.
#include "core/SettingField.h"

struct ConfirmWarning {
    int text = 0;    // 0: no warning
    int caption = 0; // 0: the page's title
};

// An entry that is no number ("The text entered is not a valid number.", "Invalid input") comes
// first; then writes the drive did not take, or nothing written at all because no value could be
// read (the pin function warning of the I/O page, under the page's title).
inline ConfirmWarning ConfirmWarningFor(const FieldWriteResult& result) {
    if (result.invalid > 0)
        return {39141, 39128};
    if (result.failed > 0 || (result.written == 0 && result.unread > 0))
        return {97106, 0};
    return {};
}
