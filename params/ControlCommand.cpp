/*
 * Runs two settings pages that host wizard pages inside their own frame. On the control command
 * page the selected list item gives a mode, PageFor turns the mode into a child page, and that
 * page is loaded and shown; confirm sends the mode first and the child page after it. On the gear
 * page one child page is loaded when the dialog opens and written on confirm. Both pass the write
 * result to ConfirmWritten, and PromptSaveParameters follows only if that returns true.
 */
#include "params/ControlCommand.h"

#include "app/MainWindow.h"
#include "core/AppMessages.h"
#include "core/LanguageManager.h"
#include "params/ControlModeList.h"
#include "params/GuideControlMode.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"

#include <QComboBox>

using platform::gui::BN_CLICKED;
using platform::gui::CBN_SELCHANGE;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int TEXT_CONTROL_COMMAND = 39039;
constexpr int TEXT_ELECTRONIC_GEAR = 45020;
constexpr int TEXT_OK = 39010;

} // namespace

// ---------------------------------------------------------------------------------------------
// Control command page

CControlCommand::CControlCommand() : CMyDialogEx(kPageId, 330, 290) {}

CControlCommand::~CControlCommand() = default;

std::vector<ControlDef> CControlCommand::ControlTable() {
    // The frame stays hidden: it only marks the rectangle in which the child pages are placed.
    ControlDef area{IDC_PAGE_AREA, ControlKind::GroupBox, "", 6, 26, 318, 236};
    area.visible = false;
    return {{IDC_MODE_LABEL, ControlKind::Static, "", 10, 10, 96, 10},
            {IDC_MODE_LIST, ControlKind::ComboBox, "", 110, 8, 170, 120},
            area,
            {IDC_CONFIRM, ControlKind::DefPushButton, "", 266, 270, 58, 14}};
}

BOOL CControlCommand::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_CONTROL_COMMAND)));
    SetDlgItemText(IDC_MODE_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 1)));
    SetDlgItemText(IDC_CONFIRM, GetLangText(TEXT_OK));
    CreatePages();

    auto* list = Item<QComboBox>(IDC_MODE_LIST);
    // The list is filled before m_mode.Load, which can select only an item that is already there.
    FillControlModeList(list, ReadControlModeMask());
    // The drive's mode; none selected when it cannot be read or no item names it, and then
    // nothing is written until the user picks a mode.
    m_mode.Load(list);

    PlaceOnPageArea();
    // Called by hand for the mode just read. Without a selection it returns at once, and the
    // position page stays in view, not loaded from here.
    OnModeChanged();
    return TRUE;
}

void CControlCommand::CreatePages() {
    for (CChildPage* page :
         std::initializer_list<CChildPage*>{&m_PositionPage, &m_SpeedPage, &m_TorquePage, &m_EtherCATPage})
        m_pages.Create(*page, IDC_PAGE_AREA);
    m_pages.Show(&m_PositionPage);
}

bool CControlCommand::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

void CControlCommand::OnCommand(int id, int code) {
    if (id == IDC_MODE_LIST && code == CBN_SELCHANGE)
        OnModeChanged();
    else if (id == IDC_CONFIRM && code == BN_CLICKED)
        OnConfirm();
    else
        CMyDialogEx::OnCommand(id, code);
}

LRESULT CControlCommand::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == platform::gui::WM_SYSCOMMAND) {
        OnSysCommand(wParam);
        return 0;
    }
    return CMyDialogEx::OnUserMessage(msg, wParam, lParam);
}

void CControlCommand::OnSysCommand(WPARAM command) {
    // The low four bits of a system command are reserved for the system and must be masked off
    // before comparing: 0xF032 counts as 0xF030, the maximise command.
    if ((command & 0xFFF0) == platform::gui::SC_MAXIMIZE)
        PostMessage(OwnerWindow(), WM_PAGE_SYSCOMMAND, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                    static_cast<LPARAM>(command & 0xFFF0));
}

int CControlCommand::SelectedMode() const {
    return GetListControlMode(Item<QComboBox>(IDC_MODE_LIST));
}

// Modes 3, 4, 5 and 10, and any number without a case here, fall to the position page like mode 0;
// a combined mode such as 5 (speed and torque) therefore also gets the position page.
CChildPage* CControlCommand::PageFor(int mode) {
    switch (mode) {
    case CONTROL_MODE_SPEED:
        return &m_SpeedPage;
    case CONTROL_MODE_TORQUE:
        return &m_TorquePage;
    case CONTROL_MODE_PR:
    case CONTROL_MODE_CAN:
        return nullptr;
    case CONTROL_MODE_ETHERCAT:
        return &m_EtherCATPage;
    default:
        return &m_PositionPage;
    }
}

void CControlCommand::ShowCommandPage(int mode) {
    if (CChildPage* page = PageFor(mode))
        m_pages.LoadAndShow(*page);
}

void CControlCommand::OnModeChanged() {
    // Two guards: no selection, or an item whose text names no mode. Either way the page shown
    // before stays.
    if (Item<QComboBox>(IDC_MODE_LIST)->currentIndex() < 0)
        return;
    const int mode = SelectedMode();
    if (mode >= 0)
        ShowCommandPage(mode);
}

FieldWriteResult CControlCommand::WriteToDrive() {
    m_mode.Collect(Item<QComboBox>(IDC_MODE_LIST));
    FieldWriteResult result;
    const int mode = SelectedMode();
    if (mode < 0) {
        // No mode chosen (or an item that names none): nothing at all is written.
        ++result.unread;
        return result;
    }
    // For modes 6 and 8 only Pr0.01 is sent: the page still in view is not that mode's and PageFor
    // gives null, so its edits stay unwritten.
    WriteSettingValue(m_mode.Value(), PARAM_CONTROL_MODE, result);
    // The page shown and loaded for the mode (a page never loaded writes nothing).
    if (CChildPage* page = PageFor(mode))
        result += page->Write();
    return result;
}

void CControlCommand::OnConfirm() {
    if (ConfirmWritten(WriteToDrive(), TEXT_CONTROL_COMMAND))
        PromptSaveParameters();
}

// ---------------------------------------------------------------------------------------------
// Electronic gear page

CElectGearSetting::CElectGearSetting() : CMyDialogEx(kPageId, 326, 230) {}

CElectGearSetting::~CElectGearSetting() = default;

std::vector<ControlDef> CElectGearSetting::ControlTable() {
    ControlDef area{IDC_PAGE_AREA, ControlKind::GroupBox, "", 4, 4, 318, 202};
    area.visible = false;
    return {area, {IDC_CONFIRM, ControlKind::DefPushButton, "", 264, 210, 58, 14}};
}

BOOL CElectGearSetting::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_ELECTRONIC_GEAR)));
    SetDlgItemText(IDC_CONFIRM, GetLangText(TEXT_OK));
    m_pages.Create(m_GearPage, IDC_PAGE_AREA);
    m_pages.Show(&m_GearPage);
    m_GearPage.Load();
    PlaceOnPageArea();
    return TRUE;
}

bool CElectGearSetting::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

void CElectGearSetting::OnCommand(int id, int code) {
    if (id == IDC_CONFIRM && code == BN_CLICKED)
        OnConfirm();
    else
        CMyDialogEx::OnCommand(id, code);
}

void CElectGearSetting::OnConfirm() {
    if (ConfirmWritten(m_GearPage.Write(), TEXT_ELECTRONIC_GEAR))
        PromptSaveParameters();
}
