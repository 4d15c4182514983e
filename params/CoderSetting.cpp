/*
 * Runs a window with two child pages of encoder settings that take turns in one area, and keeps
 * the encoder selection that appears on both the same. CCoderAbsVal ties its edits to parameter
 * registers, while CCoderSetting creates both pages, links their selection edits, loads them and
 * writes both on OK. Typed text passes between the edits through signals; values that were loaded
 * pass through ShareEncoderSelection, together with whether the read succeeded.
 */
#include "params/CoderSetting.h"

#include "core/LanguageManager.h"
#include "params/ParamAddress.h"
#include "params/SettingRows.h"

#include <QLineEdit>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {
constexpr int TEXT_CODER_SETTING_CAPTION = 44400;
constexpr int kChildWidthDu = 346, kChildHeightDu = 232;
} // namespace

CCoderAbsVal::CCoderAbsVal() : CFieldsPage(kDialogId, 346, 254) {}

std::vector<ControlDef> CCoderAbsVal::ControlTable() {
    std::vector<ControlDef> controls;
    // Each row pairs a label id with its edit id. OnInitDialog uses the same label ids for the
    // texts and the same edit ids for the registers, so a new row needs an entry in all three
    // places.
    settingrows::AddRows(controls,
                         {{1308, IDC_ENCODER_SELECTION, nullptr},
                          {1474, IDC_ABSOLUTE_SETTING, nullptr},
                          {1475, IDC_POSITION_UNIT, nullptr}},
                         12, 20, 26, 150, 90);
    return controls;
}

BOOL CCoderAbsVal::OnInitDialog() {
    settingrows::SetLabels(*this, {{1308, 60716}, {1474, 60015}, {1475, 60520}});
    m_fields.AddEdit(IDC_ENCODER_SELECTION, PARAM_ADDRESS_RULE(7, 16));
    m_fields.AddEdit(IDC_ABSOLUTE_SETTING, PARAM_ADDRESS_RULE(0, 15));
    m_fields.AddEdit(IDC_POSITION_UNIT, PARAM_ADDRESS_RULE(5, 20));
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

CCoderSetting::CCoderSetting() : CMyDialogEx(kPageId, 395, 280) {}

std::vector<ControlDef> CCoderSetting::ControlTable() {
    ControlDef area{IDC_PAGE_AREA, ControlKind::GroupBox, "", 4, 22, kChildWidthDu, kChildHeightDu};
    // Hidden because it only marks the place where CreatePages puts the child pages.
    area.visible = false;
    // The confirm button keeps the text of the window's layout.
    return {{IDC_SHOW_ABSOLUTE, ControlKind::PushButton, "", 4, 4, 80, 14},
            {IDC_SHOW_ANGLE, ControlKind::PushButton, "", 88, 4, 80, 14},
            area,
            {IDC_OK_BUTTON, ControlKind::PushButton, "确定", 170, 260, 56, 14}};
}

BOOL CCoderSetting::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_CODER_SETTING_CAPTION)));
    SetDlgItemText(IDC_SHOW_ABSOLUTE, GetLangText(44401));
    SetDlgItemText(IDC_SHOW_ANGLE, GetLangText(44402));
    CreatePages();
    // The window stays where it was created.
    return TRUE;
}

// The order matters: the edits can be looked up only once their pages are created, and sharing
// needs both pages loaded.
void CCoderSetting::CreatePages() {
    m_pages.Create(m_AbsPage, IDC_PAGE_AREA);
    m_pages.Create(m_AnglePage, IDC_PAGE_AREA);
    m_pages.Show(&m_AbsPage);
    // What the user types into one encoder selection shows in the other.
    auto* absolute = m_AbsPage.Item<QLineEdit>(CCoderAbsVal::IDC_ENCODER_SELECTION);
    auto* angle = m_AnglePage.Item<QLineEdit>(CCoderMotorAngle::IDC_ENCODER_SELECTION);
    // textEdited fires for typing but not for setText, so the two connections do not call each
    // other in a loop. For the same reason text set by a load does not cross over and has to be
    // shared separately.
    connect(absolute, &QLineEdit::textEdited, angle, [angle](const QString& text) { angle->setText(text); });
    connect(angle, &QLineEdit::textEdited, absolute,
            [absolute](const QString& text) { absolute->setText(text); });
    m_AbsPage.Load();
    // Loaded second, so its reading is the newer one and is preferred below; the absolute page's
    // reading serves when this one failed.
    m_AnglePage.Load();
    // Both fields show the encoder selection the drive last reported.
    if (m_AnglePage.Fields().Value(CCoderMotorAngle::IDC_ENCODER_SELECTION).IsRead())
        ShareEncoderSelection(m_AnglePage.Fields(), m_AbsPage.Fields());
    else
        ShareEncoderSelection(m_AbsPage.Fields(), m_AnglePage.Fields());
}

void CCoderSetting::ShareEncoderSelection(CPageFields& from, CPageFields& to) {
    // One id addresses the field in both pages, in either direction, so the build stops if the two
    // constants ever differ.
    static_assert(CCoderAbsVal::IDC_ENCODER_SELECTION == CCoderMotorAngle::IDC_ENCODER_SELECTION);
    const CSettingValue& read = from.Value(CCoderAbsVal::IDC_ENCODER_SELECTION);
    // The read state goes along with the value, so a failed read is not presented on the other
    // page as a value from the drive.
    to.ShowRead(CCoderAbsVal::IDC_ENCODER_SELECTION, read.IsRead(), read.Shown());
}

void CCoderSetting::OnCommand(int id, int code) {
    if (code != platform::gui::BN_CLICKED)
        return;
    if (id == IDC_OK_BUTTON)
        OnOK();
    else if (id == IDC_SHOW_ABSOLUTE)
        OnShowAbsolutePage();
    else if (id == IDC_SHOW_ANGLE)
        OnShowAnglePage();
}

// Loads before showing, then hands the fresh selection to the page being hidden, so that the two
// do not differ when OK writes both.
void CCoderSetting::OnShowAbsolutePage() {
    m_AbsPage.Load();
    ShareEncoderSelection(m_AbsPage.Fields(), m_AnglePage.Fields());
    m_pages.Show(&m_AbsPage);
}

void CCoderSetting::OnShowAnglePage() {
    m_AnglePage.Load();
    ShareEncoderSelection(m_AnglePage.Fields(), m_AbsPage.Fields());
    m_pages.Show(&m_AnglePage);
}

void CCoderSetting::OnOK() {
    // Both pages are written, including the hidden one, and their results are added up so that the
    // user gets one answer.
    FieldWriteResult result = m_AbsPage.Write();
    result += m_AnglePage.Write();
    ConfirmWritten(result, TEXT_CODER_SETTING_CAPTION);
}
