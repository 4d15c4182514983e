/*
 * Moves values between the command input controls and the drive. A load passes what was read
 * through SetRead, which picks the choice to show and keeps it in m_shown. A write first gives the
 * control's choice to Collect, which compares it with m_shown to tell a user's pick from a choice
 * merely displayed, and then sends the value.
 */
#include "params/GuideCmdInput.h"

#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "params/TuningLists.h"

#include <QComboBox>
#include <QPainter>

#include <chrono>
#include <thread>

int CChoiceValue::ChoiceOf(int value) const {
    for (std::size_t k = 0; k < m_values.size(); ++k)
        if (m_values[k] == value)
            return static_cast<int>(k);
    return m_fallback;
}

int CChoiceValue::SetRead(bool ok, int value) {
    // Only a value one of the choices stands for is the field's; the fallback merely stands in.
    bool matched = false;
    for (int v : m_values)
        matched = matched || v == value;
    // With values {1, 2} and fallback 0, a read of 3 shows choice 0 but counts as a failed read,
    // so 1 is not written over the drive's 3.
    if (ok && matched)
        m_value.SetRead(value);
    else
        m_value.SetReadFailed();
    m_shown = ok ? ChoiceOf(value) : m_fallback;
    return m_shown;
}

void CChoiceValue::Collect(int choice) {
    // Before the first read or write m_shown is -1, so whatever choice is selected then counts as
    // the user's.
    if (choice >= 0 && choice != m_shown)
        Take(choice);
}

void CChoiceValue::Take(int choice) {
    if (choice >= 0 && choice < ChoiceCount())
        m_value.SetUserValue(m_values[static_cast<std::size_t>(choice)]);
}

void CChoiceValue::Written(int choice) {
    m_shown = choice;
}

int LoadChoice(CChoiceValue& choice, unsigned short address) {
    int value = -1;
    const bool ok = g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, value);
    return choice.SetRead(ok, value);
}

void WriteChoice(CChoiceValue& choice, int shown, unsigned short address, FieldWriteResult& result) {
    choice.Collect(shown);
    // The result adds up over several fields, so only a rise in its count shows that this write
    // went through. Otherwise m_shown stays, and the next Collect takes a differing choice again.
    const int written = result.written;
    WriteSettingValue(choice.Value(), address, result);
    if (result.written > written)
        choice.Written(shown);
}

FieldWriteResult CCmdInputPage::WriteFields(const std::vector<int>& ids) {
    FieldWriteResult result;
    // A field that fails does not stop the ones after it.
    for (int id : ids)
        result += m_fields.Write(id);
    return result;
}

void CCmdInputPage::FillList(int id, const std::vector<int>& textIds) {
    auto* list = Item<QComboBox>(id);
    if (!list)
        return;
    list->clear();
    for (int text : textIds)
        list->addItem(QString::fromStdString(GetLangText(text)));
    list->setCurrentIndex(0);
}

void CCmdInputPage::ChangeTuningMode() {
    const auto* list = Item<QComboBox>(IDC_CMD_TUNING_MODE);
    const int mode = list ? list->currentIndex() : -1;
    if (mode < 0)
        return;
    FieldWriteResult result;
    const bool taken = WriteTuningMode(mode, result);
    if (taken && !TuningModeReloads(mode))
        return;
    // The drive's tuning recalculates values this page shows; a mode the drive did not take is
    // shown as the drive still holds it.
    std::this_thread::sleep_for(std::chrono::milliseconds(TUNING_RELOAD_DELAY_MS));
    Load();
}

void CCmdInputPage::paintEvent(QPaintEvent* event) {
    // The base paints first so that the picture lies on top.
    CChildPage::paintEvent(event);
    const QWidget* frame = m_pictureFrame ? GetDlgItem(m_pictureFrame) : nullptr;
    if (!frame)
        return;
    QPainter painter(this);
    DrawPng(&painter, GetPicDir() + "/" + m_picture, frame->x(), frame->y());
}
