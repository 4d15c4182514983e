/*
 * Runs a page with two child pages, one for motor data and one for the encoder angle, whose edits
 * are tied to drive parameters through m_fields. CMotorSetting creates both children inside a
 * hidden frame, loads them, and loads a child again when its button brings it to the front.
 * Choosing a motor fills some edits of the motor page without writing to the drive; the values go
 * out when OnOK writes both children and adds up their results.
 */
#include "params/MotorSetting.h"

#include "app/MainWindow.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MotorTable.h"
#include "core/MultiConnect.h"
#include "params/GuideMotorSel.h"
#include "params/ParamAddress.h"
#include "params/SettingRows.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QPainter>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int TEXT_MOTOR_SETTING_CAPTION = 44200;

constexpr int kChildWidthDu = 378, kChildHeightDu = 246;

} // namespace

// ---------------------------------------------------------------------------------------------

CCoderMotorAngle::CCoderMotorAngle() : CFieldsPage(kDialogId, 346, 254) {}

std::vector<ControlDef> CCoderMotorAngle::ControlTable() {
    std::vector<ControlDef> controls;
    settingrows::AddRows(controls,
                         {{1476, IDC_ENCODER_RESOLUTION, nullptr},
                          {1308, IDC_ENCODER_SELECTION, nullptr},
                          {1477, IDC_ROTOR_ANGLE, nullptr},
                          {1478, IDC_INDEX_ANGLE, nullptr}},
                         12, 20, 26, 150, 90);
    return controls;
}

BOOL CCoderMotorAngle::OnInitDialog() {
    settingrows::SetLabels(*this, {{1476, 60723}, {1308, 60716}, {1477, 60702}, {1478, 60718}});
    // Loading and writing follow this order, not the order on the screen: the encoder selection is
    // the second row but is registered last. Nothing is read here; the page that hosts this one
    // calls Load once it exists.
    m_fields.AddEdit(IDC_ENCODER_RESOLUTION, PARAM_ADDRESS_RULE(7, 23));
    m_fields.AddEdit(IDC_ROTOR_ANGLE, PARAM_ADDRESS_RULE(7, 2));
    m_fields.AddEdit(IDC_INDEX_ANGLE, PARAM_ADDRESS_RULE(7, 18));
    m_fields.AddEdit(IDC_ENCODER_SELECTION, PARAM_ADDRESS_RULE(7, 16));
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

const std::vector<int>& SvMotorSetting::ValueEdits() {
    // Built on the first call and shared afterwards. The order matches the AddEdit calls in
    // OnInitDialog, so a new edit has to go into both.
    static const std::vector<int> edits = {IDC_POLE_PAIRS,  IDC_RATED_POWER,   IDC_RATED_CURRENT,
                                           IDC_RATED_SPEED, IDC_ROTOR_INERTIA, IDC_RESISTANCE,
                                           IDC_INDUCTANCE,  IDC_BACK_EMF,      IDC_TORQUE_CONSTANT};
    return edits;
}

SvMotorSetting::SvMotorSetting() : CFieldsPage(kDialogId, kChildWidthDu, kChildHeightDu) {}

std::vector<ControlDef> SvMotorSetting::ControlTable() {
    // The frame reaches to 126 and so overlaps the column that starts at 118; being hidden it
    // covers nothing, and paintEvent uses just its top left corner.
    ControlDef picture{IDC_PICTURE_FRAME, ControlKind::Static, "", 6, 8, 120, 226};
    picture.visible = false;
    std::vector<ControlDef> controls = {
        picture,
        {1307, ControlKind::Static, "", 118, 10, 110, 10},
        {IDC_MOTOR_LIST, ControlKind::ComboBox, "", 232, 8, 130, 120},
    };
    settingrows::AddRows(controls,
                         {{1407, IDC_POLE_PAIRS, nullptr},
                          {1408, IDC_RESISTANCE, "0.01ohm"},
                          {1409, IDC_INDUCTANCE, "0.01mH"},
                          {1410, IDC_BACK_EMF, "0.1V/1000rpm"},
                          {1411, IDC_TORQUE_CONSTANT, "0.01N.m/A"},
                          {1309, IDC_RATED_POWER, "W"},
                          {1310, IDC_ROTOR_INERTIA, "0.01KG.cm2"},
                          {1311, IDC_RATED_CURRENT, "0.01A"},
                          {1312, IDC_RATED_SPEED, "rpm"}},
                         118, 32, 22, 110, 64, 74);
    return controls;
}

BOOL SvMotorSetting::OnInitDialog() {
    settingrows::SetLabels(*this, {{1407, 60705},
                                   {1408, 60706},
                                   {1409, 60707},
                                   {1410, 60708},
                                   {1411, 60709},
                                   {1312, 60710},
                                   {1311, 60712},
                                   {1310, 60713},
                                   {1309, 60714},
                                   {1307, 60715}});
    m_fields.AddEdit(IDC_POLE_PAIRS, PARAM_ADDRESS_RULE(7, 5));
    m_fields.AddEdit(IDC_RATED_POWER, PARAM_ADDRESS_RULE(7, 14));
    m_fields.AddEdit(IDC_RATED_CURRENT, PARAM_ADDRESS_RULE(7, 12));
    m_fields.AddEdit(IDC_RATED_SPEED, PARAM_ADDRESS_RULE(7, 10));
    m_fields.AddEdit(IDC_ROTOR_INERTIA, PARAM_ADDRESS_RULE(7, 13));
    m_fields.AddEdit(IDC_RESISTANCE, PARAM_ADDRESS_RULE(7, 6));
    m_fields.AddEdit(IDC_INDUCTANCE, PARAM_ADDRESS_RULE(7, 7));
    m_fields.AddEdit(IDC_BACK_EMF, PARAM_ADDRESS_RULE(7, 8));
    m_fields.AddEdit(IDC_TORQUE_CONSTANT, PARAM_ADDRESS_RULE(7, 9));
    // The edits start locked and loading does not unlock them: they open when the user picks the
    // first list item.
    for (int id : ValueEdits())
        EnableDlgItem(id, false);
    CGuideMotorSel::FillMotorList(*this);
    return TRUE;
}

void SvMotorSetting::OnCommand(int id, int code) {
    if (id == IDC_MOTOR_LIST && code == platform::gui::CBN_SELCHANGE)
        OnSelchangeMotor();
}

int SvMotorSetting::FindMotorIndex(const platform::gui::CDialogBase& dialog, int motorNumber,
                                   int encoderSelection) {
    return CGuideMotorSel::FindMotorIndex(dialog, motorNumber, encoderSelection);
}

void SvMotorSetting::LoadFromDrive() {
    auto read = [](unsigned short address) {
        int value = -1;
        return g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, value) ? value : -1;
    };
    m_fields.Load(IDC_POLE_PAIRS);
    // The motor number and the encoder selection are read directly and not through m_fields, so
    // Write does not send them back. They serve to find the list item, and a failed read takes
    // part in that search as -1.
    const int motorNumber = read(PARAM_ADDRESS_RULE(7, 15));
    const int encoderSelection = read(PARAM_ADDRESS_RULE(7, 16));
    for (int id : {IDC_RATED_POWER, IDC_RATED_CURRENT, IDC_RATED_SPEED, IDC_ROTOR_INERTIA, IDC_RESISTANCE,
                   IDC_INDUCTANCE, IDC_BACK_EMF, IDC_TORQUE_CONSTANT})
        m_fields.Load(id);
    Item<QComboBox>(IDC_MOTOR_LIST)->setCurrentIndex(FindMotorIndex(*this, motorNumber, encoderSelection));
}

void SvMotorSetting::OnSelchangeMotor() {
    auto* combo = Item<QComboBox>(IDC_MOTOR_LIST);
    const int index = combo->currentIndex();
    if (index < 0)
        return;
    // Done before the lookup, so the edits are locked for a motor even when its ratings are not
    // found. Index 0 opens them, index 3 locks them; with nothing selected they stay as they were.
    for (int id : ValueEdits())
        EnableDlgItem(id, index == 0);
    // The first item is not a motor, so the values shown stay as the starting point for typing.
    const MotorItem item = SplitMotorItem(combo->currentText().toStdString());
    if (!item.IsMotor())
        return;
    const MotorRatings ratings = ReadMotorRatings(GetSafeHwnd(), item.num, item.model);
    if (!ratings.found)
        return;
    // Four of the nine edits change. Pole pairs, resistance, inductance, back EMF and torque
    // constant are not filled in here and keep the values they show.
    m_fields.ShowChosen(IDC_RATED_POWER, ratings.ratedPower);
    m_fields.ShowChosen(IDC_RATED_CURRENT, ratings.ratedCurrent);
    m_fields.ShowChosen(IDC_RATED_SPEED, ratings.ratedSpeed);
    m_fields.ShowChosen(IDC_ROTOR_INERTIA, ratings.rotorInertia);
}

void SvMotorSetting::paintEvent(QPaintEvent* event) {
    CChildPage::paintEvent(event);
    const QWidget* frame = GetDlgItem(IDC_PICTURE_FRAME);
    if (!frame)
        return;
    QPainter painter(this);
    DrawPng(&painter, GetPicDir() + "/MotorPic.PNG", frame->x(), frame->y());
}

// ---------------------------------------------------------------------------------------------

CMotorSetting::CMotorSetting() : CMyDialogEx(kPageId, 386, 291) {}

std::vector<ControlDef> CMotorSetting::ControlTable() {
    // Hidden rectangle that CreatePages hands to the page host by its id. It has the size of the
    // motor page and ends at 268, just above the OK button at 272.
    ControlDef area{IDC_PAGE_AREA, ControlKind::GroupBox, "", 4, 22, kChildWidthDu, kChildHeightDu};
    area.visible = false;
    return {{IDC_SHOW_MOTOR, ControlKind::PushButton, "", 4, 4, 80, 14},
            {IDC_SHOW_ANGLE, ControlKind::PushButton, "", 88, 4, 80, 14},
            area,
            {IDC_OK_BUTTON, ControlKind::DefPushButton, "", 165, 272, 56, 14}};
}

BOOL CMotorSetting::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_MOTOR_SETTING_CAPTION)));
    SetDlgItemText(IDC_SHOW_MOTOR, GetLangText(44201));
    SetDlgItemText(IDC_SHOW_ANGLE, GetLangText(44202));
    SetDlgItemText(IDC_OK_BUTTON, GetLangText(39010));
    CreatePages();
    PlaceOnPageArea();
    return TRUE;
}

void CMotorSetting::CreatePages() {
    m_pages.Create(m_MotorPage, IDC_PAGE_AREA);
    m_pages.Create(m_AnglePage, IDC_PAGE_AREA);
    m_pages.Show(&m_MotorPage);
    // Both pages are loaded at once, also the one not shown, because OnOK writes both: the angle
    // page has to hold the drive's values even if the user never opens it.
    m_MotorPage.Load();
    m_AnglePage.Load();
}

void CMotorSetting::OnCommand(int id, int code) {
    // The button ids 1154 and 1155 are also edits of the angle page, so an id means something only
    // together with its dialog.
    if (code != platform::gui::BN_CLICKED)
        return;
    if (id == IDC_OK_BUTTON)
        OnOK();
    else if (id == IDC_SHOW_MOTOR)
        OnShowMotorPage();
    else if (id == IDC_SHOW_ANGLE)
        OnShowAnglePage();
}

void CMotorSetting::OnShowMotorPage() {
    m_pages.Show(&m_MotorPage);
    m_MotorPage.Load();
}

void CMotorSetting::OnShowAnglePage() {
    m_pages.Show(&m_AnglePage);
    m_AnglePage.Load();
}

void CMotorSetting::OnOK() {
    // The motor page is written first, and the angle page follows even if motor values failed. The
    // results are added so that the user gets one message for both. The base class's OnOK is not
    // called.
    FieldWriteResult result = m_MotorPage.Write();
    result += m_AnglePage.Write();
    if (ConfirmWritten(result, TEXT_MOTOR_SETTING_CAPTION))
        PromptSaveParameters();
}
