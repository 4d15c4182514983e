/*
 * Ties a combo box selection to a setting value that may be written. ShowRead and Picked both
 * record the index they saw, and ToWrite compares against it to notice a later change.
 */
#include "params/StiffnessField.h"

#include "params/TuningListFill.h"
#include "params/TuningLists.h"

#include <QComboBox>

int CStiffnessField::SelectedIndex() const {
    return m_list ? m_list->currentIndex() : -1;
}

void CStiffnessField::ShowRead(bool ok, int value) {
    if (ok)
        SelectStiffness(m_list, value);
    m_shownIndex = SelectedIndex();
    // On station 17 a read 5 selects "59"; since 59 is not 5, the value is marked as not read.
    const bool exact =
        ok && m_shownIndex >= 0 && StiffnessValue(m_list->itemText(m_shownIndex).toStdString()) == value;
    if (exact)
        m_value.SetRead(value);
    else
        m_value.SetReadFailed();
}

void CStiffnessField::Picked() {
    m_shownIndex = SelectedIndex();
    const std::optional<int> value =
        m_shownIndex >= 0 ? StiffnessValue(m_list->itemText(m_shownIndex).toStdString()) : std::nullopt;
    if (value)
        m_value.SetUserValue(*value);
    else
        m_value.SetUserInvalid();
}

std::optional<int> CStiffnessField::ToWrite() {
    // Picking the same item again leaves the index unchanged, so only a call to Picked registers
    // it.
    if (SelectedIndex() != m_shownIndex && SelectedIndex() >= 0)
        Picked();
    return m_value.ToWrite();
}
