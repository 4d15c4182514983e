/*
 * Lets the user view and change the drive's torque, speed and position limits on one of two
 * sub-pages, picked from the control mode read at opening. Each sub-page binds its edits to drive
 * registers when it is initialised, and loading and writing then go through those bindings. On the
 * EtherCAT sub-page two torque edits are bound twice, and the torque limit selection decides which
 * registers, captions and units apply. That selection therefore has to be loaded before the limits
 * and consulted again when they are written. Confirming writes the sub-page chosen at opening.
 */
#include "params/LimitSetting.h"

#include "app/MainWindow.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "params/ParamAddress.h"
#include "platform/Dialogs.h"

#include <QComboBox>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int IDC_CONFIRM = 1125;
constexpr int IDC_PAGE_AREA = 1212;
constexpr int IDC_NOTE = 1479;

// Controls of the sub-pages.
constexpr int IDC_TORQUE_LIMIT_SEL = 1135; // Pr5.21
constexpr int IDC_TORQUE_LIMIT1 = 1132;
constexpr int IDC_TORQUE_LIMIT2 = 1134;
constexpr int IDC_MAX_SPEED = 1133;       // Pr3.24 (common), the maximum motor speed object (EtherCAT)
constexpr int IDC_MOTOR_MAX_SPEED = 1136; // Pr7.11
constexpr int IDC_POSITIVE_LIMIT = 1130;
constexpr int IDC_NEGATIVE_LIMIT = 1131;
constexpr int IDC_MAX_TORQUE = 1137;
// These four have names because the EtherCAT sub-page changes their texts with the selection. The
// common sub-page has fixed captions and uses plain numbers for its own labels and units.
constexpr int IDC_TORQUE_LIMIT1_LABEL = 1225;
constexpr int IDC_TORQUE_LIMIT2_LABEL = 1226;
constexpr int IDC_TORQUE_LIMIT1_UNIT = 1233;
constexpr int IDC_TORQUE_LIMIT2_UNIT = 1227;

constexpr int TEXT_CAPTION = 44500;
constexpr int TEXT_OK = 39010;
constexpr int TEXT_NOTE = 44503;
constexpr int TEXT_OBJ_TORQUE_LIMIT1 = 44501;
constexpr int TEXT_OBJ_TORQUE_LIMIT2 = 44502;

// The two arguments are the numbers in the parameter's name: (0, 1) is Pr0.01 and (5, 21) is
// Pr5.21.
constexpr unsigned short PR_CONTROL_MODE = PARAM_ADDRESS_RULE(0, 1);
constexpr unsigned short PR_TORQUE_LIMIT1 = PARAM_ADDRESS_RULE(0, 13);
constexpr unsigned short PR_MAX_SPEED_LIMIT = PARAM_ADDRESS_RULE(3, 24);
constexpr unsigned short PR_TORQUE_LIMIT_SEL = PARAM_ADDRESS_RULE(5, 21);
constexpr unsigned short PR_TORQUE_LIMIT2 = PARAM_ADDRESS_RULE(5, 22);
constexpr unsigned short PR_MOTOR_MAX_SPEED = PARAM_ADDRESS_RULE(7, 11);

constexpr int kSubPageWidthDu = 254, kSubPageHeightDu = 168;
// The three columns leave gaps of 4: labels end at 148 before the edits at 152, edits end at 216
// before the units at 220, and units end at 250 within the page width of 254.
constexpr int kLabelX = 8, kLabelWidth = 140, kEditX = 152, kEditWidth = 64, kUnitX = 220, kUnitWidth = 30;

// One row of a sub-page: label, value control, unit caption (no unit when its id is 0).
void AddRow(std::vector<ControlDef>& controls, int y, int labelId, int valueId, ControlKind kind, int unitId,
            const std::string& unit) {
    // Label and unit sit 2 lower than the edit and are 10 high, so they end level with it: for y
    // 28 the text runs from 30 to 40 and the edit from 28 to 40.
    controls.push_back({labelId, ControlKind::Static, "", kLabelX, y + 2, kLabelWidth, 10});
    controls.push_back({valueId, kind, "", kEditX, y, kEditWidth, kind == ControlKind::ComboBox ? 80 : 12});
    if (unitId)
        controls.push_back({unitId, ControlKind::Static, unit, kUnitX, y + 2, kUnitWidth, 10});
}

void FillDigits(platform::gui::CDialogBase& page, int count) {
    auto* list = page.Item<QComboBox>(IDC_TORQUE_LIMIT_SEL);
    list->clear();
    // Each item's index equals the digit it shows, so Selection can return the index as the
    // parameter's value. A count of 6 offers 0 to 5.
    for (int i = 0; i < count; ++i)
        list->addItem(QString::number(i));
    // QComboBox selects the first item by itself when an empty list is filled. Clearing that keeps
    // a value that was never read from passing for selection 0.
    list->setCurrentIndex(-1);
}

int Selection(const platform::gui::CDialogBase& page) {
    const auto* list = page.Item<QComboBox>(IDC_TORQUE_LIMIT_SEL);
    // A missing list and a list without a selection both give -1, which the callers treat as no
    // value.
    return list ? list->currentIndex() : -1;
}

// What the torque limit selection does to the EtherCAT sub-page's two torque limit rows.
struct TorqueLimitLayout {
    // Decides whether m_objectLimits or m_paramLimits serves the two torque edits, for loading as
    // well as for writing.
    bool objects; // the object registers rather than Pr0.13 / Pr5.22
    bool second;  // the second row is shown (and read and written)
    int label1, label2;
    const char* unit;
};

// Returns false and leaves the layout untouched for a selection outside 0 to 2, including the -1
// for none. Loading and writing both ask this function, so the registers written are those the
// edits were filled from.
bool LayoutFor(int selection, TorqueLimitLayout& layout) {
    switch (selection) {
    case 0:
        // The second label is filled in although its row is hidden, so the caller can set both
        // captions without a special case.
        layout = {false, false, PARAM_TEXT_ID_RULE(0, 13), PARAM_TEXT_ID_RULE(5, 22), "%"};
        return true;
    case 1:
        layout = {false, true, PARAM_TEXT_ID_RULE(0, 13), PARAM_TEXT_ID_RULE(5, 22), "%"};
        return true;
    case 2:
        layout = {true, true, TEXT_OBJ_TORQUE_LIMIT1, TEXT_OBJ_TORQUE_LIMIT2, "0.1%"};
        return true;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

CLimitSettingCommon::CLimitSettingCommon() : CFieldsPage(kDialogId, kSubPageWidthDu, kSubPageHeightDu) {}

std::vector<ControlDef> CLimitSettingCommon::ControlTable() {
    std::vector<ControlDef> c;
    AddRow(c, 8, 1484, IDC_TORQUE_LIMIT_SEL, ControlKind::ComboBox, 0, "");
    AddRow(c, 28, 1423, IDC_TORQUE_LIMIT1, ControlKind::Edit, 1601, "%");
    AddRow(c, 46, 1485, IDC_TORQUE_LIMIT2, ControlKind::Edit, 1602, "%");
    AddRow(c, 64, 1486, IDC_MAX_SPEED, ControlKind::Edit, 1603, "rpm");
    AddRow(c, 82, 1487, IDC_MOTOR_MAX_SPEED, ControlKind::Edit, 1604, "rpm");
    c.push_back({IDC_NOTE, ControlKind::Static, "", kLabelX, 104, kSubPageWidthDu - 16, 20});
    return c;
}

BOOL CLimitSettingCommon::OnInitDialog() {
    SetDlgItemText(1484, GetLangText(PARAM_TEXT_ID_RULE(5, 21)));
    SetDlgItemText(1423, GetLangText(PARAM_TEXT_ID_RULE(0, 13)));
    SetDlgItemText(1485, GetLangText(PARAM_TEXT_ID_RULE(5, 22)));
    SetDlgItemText(1486, GetLangText(PARAM_TEXT_ID_RULE(3, 24)));
    SetDlgItemText(1487, GetLangText(PARAM_TEXT_ID_RULE(7, 11)));
    SetDlgItemText(IDC_NOTE, GetLangText(TEXT_NOTE));
    // This list offers 0 to 5, while the EtherCAT sub-page offers only the three selections
    // LayoutFor knows.
    FillDigits(*this, 6);
    // This sub-page does not override LoadFromDrive, so loading is left to the base class and
    // works on the fields registered here.
    m_fields.AddList(IDC_TORQUE_LIMIT_SEL, PR_TORQUE_LIMIT_SEL);
    m_fields.AddEdit(IDC_TORQUE_LIMIT1, PR_TORQUE_LIMIT1);
    m_fields.AddEdit(IDC_TORQUE_LIMIT2, PR_TORQUE_LIMIT2);
    m_fields.AddEdit(IDC_MAX_SPEED, PR_MAX_SPEED_LIMIT);
    m_fields.AddEdit(IDC_MOTOR_MAX_SPEED, PR_MOTOR_MAX_SPEED);
    return TRUE;
}

FieldWriteResult CLimitSettingCommon::WriteToDrive() {
    // The outcomes of the separate writes are summed, so one field that fails does not keep the
    // following ones from being written.
    FieldWriteResult result;
    // A list without a selection stands for no value: a selection that failed to read or one the
    // list has no item for.
    if (Selection(*this) >= 0)
        result += m_fields.Write(IDC_TORQUE_LIMIT_SEL);
    else
        ++result.unread;
    // The four edits are written even without a selection, since none of their registers depends
    // on it here.
    for (int id : {IDC_TORQUE_LIMIT1, IDC_TORQUE_LIMIT2, IDC_MAX_SPEED, IDC_MOTOR_MAX_SPEED})
        result += m_fields.Write(id);
    return result;
}

// ---------------------------------------------------------------------------------------------

CLimitSettingEtherCAT::CLimitSettingEtherCAT() : CFieldsPage(kDialogId, kSubPageWidthDu, kSubPageHeightDu) {}

std::vector<ControlDef> CLimitSettingEtherCAT::ControlTable() {
    std::vector<ControlDef> c;
    AddRow(c, 6, 1480, IDC_POSITIVE_LIMIT, ControlKind::Edit, 1611, "P");
    AddRow(c, 23, 1481, IDC_NEGATIVE_LIMIT, ControlKind::Edit, 1612, "P");
    AddRow(c, 40, 1484, IDC_TORQUE_LIMIT_SEL, ControlKind::ComboBox, 0, "");
    // The next two rows depend on this list: their captions, units and registers change with it,
    // and the second one can vanish.
    AddRow(c, 57, IDC_TORQUE_LIMIT1_LABEL, IDC_TORQUE_LIMIT1, ControlKind::Edit, IDC_TORQUE_LIMIT1_UNIT, "%");
    AddRow(c, 74, IDC_TORQUE_LIMIT2_LABEL, IDC_TORQUE_LIMIT2, ControlKind::Edit, IDC_TORQUE_LIMIT2_UNIT, "%");
    AddRow(c, 91, 1482, IDC_MAX_TORQUE, ControlKind::Edit, 1613, "0.1%");
    AddRow(c, 108, 1483, IDC_MAX_SPEED, ControlKind::Edit, 1614, "rpm");
    AddRow(c, 125, 1487, IDC_MOTOR_MAX_SPEED, ControlKind::Edit, 1615, "rpm");
    c.push_back({IDC_NOTE, ControlKind::Static, "", kLabelX, 144, kSubPageWidthDu - 16, 20});
    return c;
}

BOOL CLimitSettingEtherCAT::OnInitDialog() {
    SetDlgItemText(1480, GetLangText(44510));
    SetDlgItemText(1481, GetLangText(44511));
    SetDlgItemText(1484, GetLangText(PARAM_TEXT_ID_RULE(5, 21)));
    SetDlgItemText(IDC_TORQUE_LIMIT1_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 13)));
    SetDlgItemText(IDC_TORQUE_LIMIT2_LABEL, GetLangText(PARAM_TEXT_ID_RULE(5, 22)));
    SetDlgItemText(1482, GetLangText(44512));
    SetDlgItemText(1483, GetLangText(44513));
    SetDlgItemText(1487, GetLangText(PARAM_TEXT_ID_RULE(7, 11)));
    SetDlgItemText(IDC_NOTE, GetLangText(TEXT_NOTE));
    // Shown, not editable; confirm writes back what the drive reported.
    EnableDlgItem(IDC_MOTOR_MAX_SPEED, false);
    // A drive value of 3 or more has no item here. The list then shows no selection, and neither
    // Pr5.21 nor a torque limit is written.
    FillDigits(*this, 3);

    m_fields.AddEdit(IDC_POSITIVE_LIMIT, REG_OBJ_POSITIVE_LIMIT);
    m_fields.AddEdit(IDC_NEGATIVE_LIMIT, REG_OBJ_NEGATIVE_LIMIT);
    m_fields.AddList(IDC_TORQUE_LIMIT_SEL, PR_TORQUE_LIMIT_SEL);
    m_fields.AddEdit(IDC_MAX_TORQUE, REG_OBJ_MAX_TORQUE);
    m_fields.AddEdit(IDC_MAX_SPEED, REG_OBJ_MAX_MOTOR_SPEED);
    m_fields.AddEdit(IDC_MOTOR_MAX_SPEED, PR_MOTOR_MAX_SPEED);
    // The two torque edits are left out of m_fields and bound in two separate sets instead,
    // because the same control stands for a parameter under selections 0 and 1 and for an object
    // under 2. A new torque row of this kind needs an entry in both sets.
    m_paramLimits.AddEdit(IDC_TORQUE_LIMIT1, PR_TORQUE_LIMIT1);
    m_paramLimits.AddEdit(IDC_TORQUE_LIMIT2, PR_TORQUE_LIMIT2);
    m_objectLimits.AddEdit(IDC_TORQUE_LIMIT1, REG_OBJ_TORQUE_LIMIT1);
    m_objectLimits.AddEdit(IDC_TORQUE_LIMIT2, REG_OBJ_TORQUE_LIMIT2);
    return TRUE;
}

void CLimitSettingEtherCAT::OnCommand(int id, int code) {
    // This covers a choice made by the user; LoadFromDrive calls the handler itself after filling
    // the list.
    if (id == IDC_TORQUE_LIMIT_SEL && code == platform::gui::CBN_SELCHANGE)
        OnTorqueLimitSelChanged();
}

void CLimitSettingEtherCAT::OnTorqueLimitSelChanged() {
    TorqueLimitLayout layout{};
    if (!LayoutFor(Selection(*this), layout))
        return;
    SetDlgItemText(IDC_TORQUE_LIMIT1_LABEL, GetLangText(layout.label1));
    SetDlgItemText(IDC_TORQUE_LIMIT2_LABEL, GetLangText(layout.label2));
    // The unit must change together with the registers, as the same number means something else:
    // 100 is 100 % in Pr0.13 but 10 % in an object counted in 0.1 %.
    SetDlgItemText(IDC_TORQUE_LIMIT1_UNIT, layout.unit);
    SetDlgItemText(IDC_TORQUE_LIMIT2_UNIT, layout.unit);
    for (int id : {IDC_TORQUE_LIMIT2_LABEL, IDC_TORQUE_LIMIT2, IDC_TORQUE_LIMIT2_UNIT})
        ShowDlgItem(id, layout.second);
    // Read afresh: what was typed into the edits before is replaced.
    CPageFields& limits = layout.objects ? m_objectLimits : m_paramLimits;
    limits.Load(IDC_TORQUE_LIMIT1);
    // A hidden second limit is not read, and WriteToDrive leaves it out as well, so an outdated
    // number in the hidden edit never reaches the drive.
    if (layout.second)
        limits.Load(IDC_TORQUE_LIMIT2);
}

void CLimitSettingEtherCAT::LoadFromDrive() {
    m_fields.Load(IDC_POSITIVE_LIMIT);
    m_fields.Load(IDC_NEGATIVE_LIMIT);
    // The selection has to be in the list before the next call, which derives the layout from it.
    // If Pr5.21 reads 2, both edits are filled from the object registers; if it reads 0, just the
    // first is filled, from Pr0.13.
    m_fields.Load(IDC_TORQUE_LIMIT_SEL);
    OnTorqueLimitSelChanged();
    m_fields.Load(IDC_MAX_TORQUE);
    m_fields.Load(IDC_MAX_SPEED);
    m_fields.Load(IDC_MOTOR_MAX_SPEED);
}

FieldWriteResult CLimitSettingEtherCAT::WriteToDrive() {
    FieldWriteResult result = m_fields.Write(IDC_POSITIVE_LIMIT);
    result += m_fields.Write(IDC_NEGATIVE_LIMIT);
    const int selection = Selection(*this);
    TorqueLimitLayout layout{};
    // The list's present selection counts, which need not be the one loaded. Selection 0 writes
    // Pr5.21 and Pr0.13, selection 1 adds Pr5.22, and selection 2 writes Pr5.21 and the two
    // objects.
    if (LayoutFor(selection, layout)) {
        result += m_fields.Write(IDC_TORQUE_LIMIT_SEL);
        CPageFields& limits = layout.objects ? m_objectLimits : m_paramLimits;
        result += limits.Write(IDC_TORQUE_LIMIT1);
        if (layout.second)
            result += limits.Write(IDC_TORQUE_LIMIT2);
    } else {
        // No selection: neither Pr5.21 nor a torque limit.
        ++result.unread;
    }
    // From here on the fields do not depend on the selection and are written even when the torque
    // limits were skipped.
    result += m_fields.Write(IDC_MAX_TORQUE);
    result += m_fields.Write(IDC_MAX_SPEED);
    result += m_fields.Write(IDC_MOTOR_MAX_SPEED);
    return result;
}

// ---------------------------------------------------------------------------------------------

CLimitSetting::CLimitSetting() : CMyDialogEx(kPageId, 270, 206) {}

std::vector<ControlDef> CLimitSetting::ControlTable() {
    return {{IDC_PAGE_AREA, ControlKind::GroupBox, "", 4, 2, 262, 180},
            {IDC_CONFIRM, ControlKind::DefPushButton, "", 210, 186, 56, 14}};
}

BOOL CLimitSetting::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_CAPTION)));
    SetDlgItemText(IDC_CONFIRM, GetLangText(TEXT_OK));
    // A failed read gives -1: the common sub-page.
    int mode = -1;
    if (!g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, PR_CONTROL_MODE, mode))
        mode = -1;
    // The mode is kept for OnConfirm. Reading it again there could pick the other sub-page if the
    // drive's mode had changed in the meantime.
    m_nControlMode = mode;
    // The sub-pages must exist before one of them can be loaded. Both are created, but just the
    // chosen one is read from the drive.
    CreatePages();
    if (m_nControlMode == CONTROL_MODE_ETHERCAT)
        m_pages.LoadAndShow(m_EtherCATPage);
    else
        m_pages.LoadAndShow(m_CommonPage);
    PlaceOnPageArea();
    return TRUE;
}

void CLimitSetting::CreatePages() {
    // Both sub-pages lie inside the frame, below its top edge.
    const QWidget* frame = GetDlgItem(IDC_PAGE_AREA);
    // The larger inset at the top leaves room for the frame's upper edge. A frame at (6, 3) of 400
    // by 300 gives an area at (10, 13) of 392 by 286.
    const QRect area = frame->geometry().adjusted(4, 10, -4, -4);
    m_pages.Create(m_CommonPage, area);
    m_pages.Create(m_EtherCATPage, area);
    // The common sub-page is the starting state; OnInitDialog then loads and shows the one that
    // fits the mode.
    m_pages.Show(&m_CommonPage);
}

// The confirm button has an id of its own and is handled here; every other command goes on to the
// base class.
void CLimitSetting::OnCommand(int id, int code) {
    if (id == IDC_CONFIRM && code == platform::gui::BN_CLICKED)
        OnConfirm();
    else
        CMyDialogEx::OnCommand(id, code);
}

// The test must match the one in OnInitDialog. If they differed, the hidden sub-page would be
// written, whose fields were never loaded.
void CLimitSetting::OnConfirm() {
    // Only the shown sub-page is written.
    const FieldWriteResult result =
        m_nControlMode == CONTROL_MODE_ETHERCAT ? m_EtherCATPage.Write() : m_CommonPage.Write();
    if (ConfirmWritten(result, TEXT_CAPTION))
        PromptSaveParameters();
}
