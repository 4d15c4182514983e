/*
 * Builds the three loop pages from constant tables, so one class lays out, loads, writes and draws
 * them and the subclasses just choose a table. ControlTable turns the table into controls,
 * OnInitDialog ties the edits to parameter addresses, and LoadFromDrive then reads the drive.
 * Edits wait for OnConfirm, while a pick in a tuning list goes out at once through OnCommand. The
 * tuning lists live in field objects of their own, apart from m_fields, which is what keeps
 * confirm from writing them.
 */
#include "params/LoopPages.h"

#include "app/MainWindow.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "params/GainTuning.h"
#include "params/ParamAddress.h"
#include "params/TuningListFill.h"
#include "params/TuningLists.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QPainter>

#include <chrono>
#include <thread>

using platform::gui::BN_CLICKED;
using platform::gui::CBN_SELCHANGE;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int IDC_STATIC = -1;
constexpr int IDC_TUNING_MODE_LABEL = 1276;
constexpr int IDC_STIFFNESS_LABEL = 1438;
constexpr int TEXT_OK = 39010;

// Layout in dialog units: the picture across the top, then the tuning lists, then the rows in two
// columns (the first half left), the confirm button at the bottom right.
// The labels take the longest parameter names whole ("Positive direction torque compensation").
constexpr int kPageWidth = 516;
constexpr int kPictureHeight = 98;
constexpr int kColumnX[2] = {8, 260};
constexpr int kLabelWidth = 164, kEditWidth = 44, kUnitWidth = 32, kPitch = 17;

// Pages keep a reference to their table, so it must outlive them, as these namespace constants do.
// Control ids need to be distinct only within one page: 1133 is the picture frame here and an edit
// on the speed loop page.
const LoopPageDef kCurrentLoop = {
    CCurrentLoop::kPageId,
    45040,
    platform::gui::IDC_OK,
    "CurrentLoop.PNG",
    1133,
    false,
    {
        {6, 7, 1134, 1419, "%", false},
        {6, 8, 1135, 1420, "%", false},
        {6, 9, 1145, 1421, "%", false},
        {1, 4, 1137, 1422, "0.01ms", false},
        {0, 13, 1138, 1423, nullptr, false},
        {2, 0, 1139, 1424, nullptr, false},
        {2, 1, 1140, 1425, "Hz", false},
        {2, 2, 1141, 1426, nullptr, false},
        {2, 3, 1142, 1427, nullptr, false},
        {2, 4, 1143, 1428, "Hz", false},
        {2, 5, 1146, 1429, nullptr, false},
        {2, 6, 1144, 1430, nullptr, false},
    },
};

const LoopPageDef kPositionLoop = {
    CPositionLoop::kPageId,
    45041,
    1125,
    "PositionLoop.PNG",
    1135,
    true,
    {
        {1, 0, 1136, 1444, "0.1/s", true},
        {1, 5, 1157, 1445, "0.1/s", true},
        {1, 10, 1137, 1446, "0.1/s", true},
        {1, 11, 1138, 1447, "0.01ms", true},
        {2, 22, 1140, 1448, "0.1ms", false},
        {2, 23, 1141, 1449, "0.1ms", false},
    },
};

const LoopPageDef kSpeedLoop = {
    CSpeedLoop::kPageId,
    45042,
    1125,
    "SpeedLoop.PNG",
    1131,
    true,
    {
        {0, 4, 1132, 1439, "%", false},
        {1, 1, 1133, 1441, "0.1Hz", true},
        {1, 2, 1134, 1442, "0.1ms", true},
        {1, 3, 1135, 1443, "0.01ms", true},
        {1, 12, 1182, 1440, "%", true},
        {1, 6, 1138, 1450, "0.1Hz", true},
        {1, 7, 1139, 1451, "0.1ms", true},
        {1, 8, 1140, 1452, "0.01ms", true},
        {1, 13, 1137, 1453, "0.01ms", true},
    },
};

int RowsTop(const LoopPageDef& def) {
    return 6 + kPictureHeight + 10 + (def.tuning ? kPitch + 4 : 0);
}

int RowsPerColumn(const LoopPageDef& def) {
    // Rounded up, so the speed loop's nine rows split into 5 and 4. Rounded down to 4, the ninth
    // row would ask for a third entry of kColumnX, which has two.
    return static_cast<int>((def.rows.size() + 1) / 2);
}

int PageHeight(const LoopPageDef& def) {
    // For the speed loop 135 + 5 * 17 + 26 = 246; the last 26 hold the confirm button.
    return RowsTop(def) + RowsPerColumn(def) * kPitch + 26;
}

} // namespace

CCurrentLoop::CCurrentLoop() : CLoopPage(kCurrentLoop) {}
CPositionLoop::CPositionLoop() : CLoopPage(kPositionLoop) {}
CSpeedLoop::CSpeedLoop() : CLoopPage(kSpeedLoop) {}

// The base class is built before m_def is set, so the height is computed from the parameter def.
CLoopPage::CLoopPage(const LoopPageDef& def)
    : CMyDialogEx(def.pageId, kPageWidth, PageHeight(def)), m_def(def) {}

std::vector<ControlDef> CLoopPage::ControlTable() {
    std::vector<ControlDef> c;
    ControlDef picture{m_def.pictureFrameId, ControlKind::Static, "", 8, 6, kPageWidth - 16, kPictureHeight};
    picture.visible = false; // it only marks where the picture goes
    c.push_back(picture);
    auto line = [&](int x, int y, int labelId, int valueId, ControlKind kind, int valueWidth,
                    const char* unit) {
        c.push_back({labelId, ControlKind::Static, "", x, y + 2, kLabelWidth, 10});
        c.push_back(
            {valueId, kind, "", x + kLabelWidth + 2, y, valueWidth, kind == ControlKind::ComboBox ? 80 : 12});
        if (unit)
            c.push_back({IDC_STATIC, ControlKind::Static, unit, x + kLabelWidth + valueWidth + 5, y + 2,
                         kUnitWidth, 10});
    };
    if (m_def.tuning) {
        const int y = 6 + kPictureHeight + 10;
        line(kColumnX[0], y, IDC_TUNING_MODE_LABEL, IDC_TUNING_MODE, ControlKind::ComboBox, 74, nullptr);
        line(kColumnX[1], y, IDC_STIFFNESS_LABEL, IDC_STIFFNESS, ControlKind::ComboBox, kEditWidth, nullptr);
    }
    const int perColumn = RowsPerColumn(m_def);
    for (int i = 0; i < static_cast<int>(m_def.rows.size()); ++i) {
        const LoopRow& row = m_def.rows[static_cast<std::size_t>(i)];
        // Fills the left column from top to bottom, then the right: with 5 rows to a column, row 7
        // lands in column 1 at 135 + 2 * 17 = 169.
        line(kColumnX[i / perColumn], RowsTop(m_def) + (i % perColumn) * kPitch, row.labelId, row.editId,
             ControlKind::Edit, kEditWidth, row.unit);
    }
    c.push_back(
        {m_def.confirmId, ControlKind::DefPushButton, "", kPageWidth - 64, PageHeight(m_def) - 20, 56, 14});
    return c;
}

BOOL CLoopPage::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(m_def.titleText)));
    SetDlgItemText(m_def.confirmId, GetLangText(TEXT_OK));
    for (const LoopRow& row : m_def.rows) {
        SetDlgItemText(row.labelId, GetLangText(PARAM_TEXT_ID_RULE(row.group, row.number)));
        m_fields.AddEdit(row.editId, PARAM_ADDRESS_RULE(row.group, row.number));
    }
    if (m_def.tuning) {
        SetDlgItemText(IDC_TUNING_MODE_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 2)));
        SetDlgItemText(IDC_STIFFNESS_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 3)));
        FillTuningModeList(Item<QComboBox>(IDC_TUNING_MODE));
        FillStiffnessList(Item<QComboBox>(IDC_STIFFNESS));
        m_tuningFields.AddList(IDC_TUNING_MODE, PARAM_TUNING_MODE);
        m_stiffness.Bind(Item<QComboBox>(IDC_STIFFNESS));
    }
    PlaceOnPageArea();
    LoadFromDrive();
    return TRUE;
}

// A confirm button with the IDC_OK id is left to the base class, because the current loop confirms
// through its OnOK override; the other two pages confirm here.
void CLoopPage::OnCommand(int id, int code) {
    if (m_def.tuning && code == CBN_SELCHANGE && id == IDC_TUNING_MODE)
        OnTuningModeChanged();
    else if (m_def.tuning && code == CBN_SELCHANGE && id == IDC_STIFFNESS)
        OnStiffnessChanged();
    else if (id == m_def.confirmId && code == BN_CLICKED && id != platform::gui::IDC_OK)
        OnConfirm();
    else
        CMyDialogEx::OnCommand(id, code);
}

void CLoopPage::LoadFromDrive() {
    if (m_def.tuning) {
        // A mode that could not be read leaves the list without a selection and counts as tuning.
        const bool modeRead = m_tuningFields.Load(IDC_TUNING_MODE);
        const int mode = modeRead ? m_tuningFields.Value(IDC_TUNING_MODE).Shown() : -1;
        EnableGains(LoopGainsEnabled(mode));
        CSettingValue stiffness;
        const bool stiffnessRead = ReadSettingValue(stiffness, PARAM_STIFFNESS);
        m_stiffness.ShowRead(stiffnessRead, stiffness.Shown());
    }
    m_fields.LoadAll();
}

FieldWriteResult CLoopPage::WriteToDrive() {
    return m_fields.WriteAll();
}

void CLoopPage::EnableGains(bool enable) {
    for (const LoopRow& row : m_def.rows)
        if (row.gain)
            EnableDlgItem(row.editId, enable);
}

void CLoopPage::OnTuningModeChanged() {
    // The item's position in the list is the mode number sent to the drive; -1 means nothing is
    // selected, and then nothing is written.
    const int mode = Item<QComboBox>(IDC_TUNING_MODE)->currentIndex();
    if (mode < 0)
        return;
    FieldWriteResult result;
    const bool taken = WriteTuningMode(mode, result);
    // Follows the picked mode even if the drive did not take it; in that case the reload below
    // sets the gains again from the mode the drive reports.
    EnableGains(LoopGainsEnabled(mode));
    // The page is left as it stands only when the drive took the mode and that mode does not
    // reload. A mode not taken is followed by the reload, so the list is set from the drive again.
    if (taken && !TuningModeReloads(mode))
        return;
    // What the drive's tuning now sets (or, when the drive did not take the mode, what it holds).
    std::this_thread::sleep_for(std::chrono::milliseconds(TUNING_RELOAD_DELAY_MS));
    LoadFromDrive();
}

void CLoopPage::OnStiffnessChanged() {
    auto* list = Item<QComboBox>(IDC_STIFFNESS);
    if (list->currentIndex() < 0)
        return;
    FieldWriteResult result;
    // The text of the item is passed on, not its index, unlike the tuning mode. The reload follows
    // whether or not the write succeeded, so the page shows what the drive holds.
    WriteStiffness(list->currentText().toStdString(), result);
    std::this_thread::sleep_for(std::chrono::milliseconds(TUNING_RELOAD_DELAY_MS));
    LoadFromDrive();
}

void CLoopPage::OnConfirm() {
    if (ConfirmWritten(WriteToDrive(), m_def.titleText))
        PromptSaveParameters();
}

void CLoopPage::paintEvent(QPaintEvent* event) {
    // The base class paints first so that the picture lies on top. Qt allows a QPainter on a
    // widget only during its paint event, so OnPaint must not be called from elsewhere.
    CMyDialogEx::paintEvent(event);
    OnPaint();
}

void CLoopPage::OnPaint() {
    // The frame is hidden but still has its laid-out position, which is all that is used here; its
    // size is not passed to DrawPng.
    const QWidget* frame = GetDlgItem(m_def.pictureFrameId);
    if (!frame)
        return;
    QPainter painter(this);
    DrawPng(&painter, GetPicDir() + "/" + m_def.picture, frame->x(), frame->y());
}
