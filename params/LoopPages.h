#pragma once
// The loop pages: the current loop (page 190), the position loop (189) and the speed loop (188),
// each a column of parameters beside a picture of its loop. One page shape, told apart by a table:
// the rows (parameter, edit, label, unit, whether the tuning sets it), the title, the confirm
// button, the picture and whether the page shows the real-time auto-tuning.
//
// A page reads its parameters when it opens and writes its edits on confirm, then offers to save
// the parameters to the drive's EEPROM (or says that the drive did not take every value). The
// position and speed loop pages show the tuning mode (Pr0.02) and the stiffness (Pr0.03), which
// go to the drive as soon as they are picked and are never written by confirm; their gain edits
// are the user's only while the tuning is off. A value whose read failed shows -1 and is not
// written back.
#include "app/PageBase.h"
#include "app/SettingPage.h"
#include "params/StiffnessField.h"

#include <vector>

struct LoopRow {
    int group, number; // Pr g.nn
    int editId;
    int labelId;
    const char* unit; // null: none
    bool gain;        // enabled only while the tuning is off
};

struct LoopPageDef {
    int pageId;
    int titleText;
    int confirmId;
    const char* picture; // file in the picture folder
    int pictureFrameId;
    bool tuning;               // the tuning mode and stiffness lists
    std::vector<LoopRow> rows; // in the order of loading and writing
};

class CLoopPage : public CMyDialogEx {
public:
    static constexpr int IDC_TUNING_MODE = 1155;
    static constexpr int IDC_STIFFNESS = 1156;

    int GetPageId() const override { return m_def.pageId; }
    const LoopPageDef& Definition() const { return m_def; }

    // The tuning lists (when the page has them), then the rows' edits.
    void LoadFromDrive();
    // The rows' edits, in order; never the tuning lists.
    FieldWriteResult WriteToDrive();
    // Enables or disables the gain edits (not their labels).
    void EnableGains(bool enable);
    // The tuning mode picked: written at once; the gains follow it, and for a mode that tunes the
    // page is read again after a short pause.
    void OnTuningModeChanged();
    // A stiffness picked: written at once and, after a short pause, the page read again.
    void OnStiffnessChanged();
    // WriteToDrive, then the save question, or a warning when the drive did not take everything.
    void OnConfirm();

protected:
    explicit CLoopPage(const LoopPageDef& def);

    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void paintEvent(QPaintEvent* event) override;
    // Draws the loop's picture at the top left corner of its frame.
    void OnPaint();

private:
    const LoopPageDef& m_def;
    CPageFields m_fields{*this};       // the rows
    CPageFields m_tuningFields{*this}; // the tuning mode list
    CStiffnessField m_stiffness;
};

class CCurrentLoop : public CLoopPage {
public:
    static constexpr int kPageId = 190;
    CCurrentLoop();

protected:
    // The confirm button is the dialog's OK button.
    void OnOK() override { OnConfirm(); }
};

class CPositionLoop : public CLoopPage {
public:
    static constexpr int kPageId = 189;
    CPositionLoop();
};

class CSpeedLoop : public CLoopPage {
public:
    static constexpr int kPageId = 188;
    CSpeedLoop();
};
