#pragma once
// What the command input pages share: the position, speed, torque and EtherCAT command pages and
// the speed page's sub-pages are child pages (the wizard and the control command page host them)
// whose values are 32-bit parameters bound to their controls.
//
// A value that a group of radio buttons or the items of a list stand for through a table of values
// (the pulse input mode, the torque command source, a polarity bit) is a CChoiceValue: a value no
// choice stands for, and a failed read, show the page's fallback choice, which then only stands in
// for it and is not written until the user takes a choice.
#include "app/SettingPage.h"

#include <string>
#include <utility>
#include <vector>

class CChoiceValue {
public:
    // Choice k stands for values[k]; `fallback` is shown for every other value and a failed read.
    CChoiceValue(std::vector<int> values, int fallback) : m_values(std::move(values)), m_fallback(fallback) {}

    // The outcome of a read; returns the choice to show.
    int SetRead(bool ok, int value);
    // The choice the controls show now (-1: none), taken as the user's when it is not the one the
    // last read or write left.
    void Collect(int choice);
    // The user took a choice, the one shown included (a click on the radio button that stands in).
    void Take(int choice);
    // After a write: the choice shown is what the drive holds.
    void Written(int choice);

    CSettingValue& Value() { return m_value; }
    const CSettingValue& Value() const { return m_value; }
    // The choice a value shows.
    int ChoiceOf(int value) const;
    int ChoiceCount() const { return static_cast<int>(m_values.size()); }

private:
    std::vector<int> m_values;
    int m_fallback;
    CSettingValue m_value;
    int m_shown = -1;
};

// Reads `choice` from the drive (32 bits, priority 10) and returns the choice to show.
int LoadChoice(CChoiceValue& choice, unsigned short address);
// Takes in the control's choice and writes what `choice` may send.
void WriteChoice(CChoiceValue& choice, int shown, unsigned short address, FieldWriteResult& result);

// A command input page: its parameter fields, loaded and written by id, and its picture.
class CCmdInputPage : public CFieldsPage {
protected:
    CCmdInputPage(int dialogId, int widthDu, int heightDu) : CFieldsPage(dialogId, widthDu, heightDu) {}

    // Writes the fields in this order.
    FieldWriteResult WriteFields(const std::vector<int>& ids);

    // Fills a list with language texts and selects item 0.
    void FillList(int id, const std::vector<int>& textIds);

    // The tuning mode list (1155) changed: the mode goes to the drive at once; for the modes whose
    // tuning recalculates what the page shows, or when the drive did not take it, the page is read
    // again after a short pause.
    void ChangeTuningMode();

    // The picture drawn at the top-left corner of an invisible frame control.
    void SetPicture(int frameId, std::string file) {
        m_pictureFrame = frameId;
        m_picture = std::move(file);
    }
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pictureFrame = 0;
    std::string m_picture;
};

// Controls shared by the position and the EtherCAT pages.
constexpr int IDC_CMD_BANDWIDTH = 1163;   // Pr0.00
constexpr int IDC_CMD_TUNING_MODE = 1155; // Pr0.02
constexpr int IDC_CMD_BANDWIDTH_LABEL = 1275;
constexpr int IDC_CMD_TUNING_MODE_LABEL = 1276;
// The invisible frame over which the speed page lays its sub-pages.
constexpr int IDC_CMD_SUBPAGE_AREA = 1212;
