#pragma once
// The alarm thresholds (page 185): ten drive parameters that set alarm and protection thresholds,
// read when the page opens and written back by OK, which then offers to save the parameters to the
// drive's EEPROM. The edits stay read-only until the user clicks the page's warning note five
// times; from then on they stay editable for as long as the page exists.
//
// A threshold whose read failed shows empty and is never written. OK writes nothing while an edit
// holds no decimal number, or a number outside its parameter's limits (when the parameter table
// holds them), and says which field it is; the save question follows only when the drive took
// every value written.
#include "app/PageBase.h"
#include "core/SettingField.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int IDC_THRESHOLD_NOTE = 1218;

class CAlarmThresholdSetting : public CMyDialogEx {
public:
    static constexpr int kPageId = 185;
    static constexpr int kThresholds = 10;

    // One threshold: its edit, parameter register, label (static and text) and unit caption.
    struct Threshold {
        int editId;
        unsigned short address;
        int labelId, labelTextId;
        const char* unit;
    };
    // In the order they are read and written.
    static const std::array<Threshold, kThresholds>& Thresholds();

    CAlarmThresholdSetting();
    int GetPageId() const override { return kPageId; }

    void ReadFromDrive();
    // Writes the thresholds that may be written, in order; what it did, or nothing with the
    // refusal shown when an entry is no number or out of its limits.
    bool WriteToDrive(FieldWriteResult& result);
    void EnableEdits(bool enable);
    void OnNoteClicked();
    void OnOK() override;

    std::int32_t m_NoteClicks = 0;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;

private:
    // Takes in what the user typed; false (with its box) for the first entry that may not be written.
    bool CollectEntries();

    std::array<CSettingValue, kThresholds> m_values;
    std::array<std::string, kThresholds> m_shown; // what each edit showed after the read or write
    // Each value as it stood then: an edit put back to that text writes that, not an entry the
    // drive refused before.
    std::array<CSettingValue, kThresholds> m_held;
};
