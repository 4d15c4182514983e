#pragma once
// The stiffness list (Pr0.03) of the gain and loop pages as a settings value. The list selects,
// for a value read, the first item that begins with its decimal text ("59" for 5 on station 17),
// so what it shows is not always the drive's value: the value counts as read only when the item
// shown is exactly it, and is then written back; otherwise nothing is written until the user picks
// an item.
#include "core/SettingField.h"

#include <optional>

class QComboBox;

class CStiffnessField {
public:
    void Bind(QComboBox* list) { m_list = list; }

    // Shows the outcome of a read (`ok` false: it failed) in the list: the item the value selects;
    // a value that begins no item, and a failed read, keep the selection.
    void ShowRead(bool ok, int value);
    // The item the list shows now was picked by the user (also the one it already showed).
    void Picked();
    // What a write may send: the drive's value shown exactly, or the user's pick; takes in a pick
    // made since the value was shown.
    std::optional<int> ToWrite();
    // The value went to the drive.
    void Written() { m_value.SetWritten(); }
    const CSettingValue& Value() const { return m_value; }

private:
    int SelectedIndex() const;

    QComboBox* m_list = nullptr;
    CSettingValue m_value;
    int m_shownIndex = -1;
};
