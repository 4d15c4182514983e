/*
 * Builds a small fixed-layout dialog from its control table, replaces the title and button text
 * with translated ones when the dialog is initialised, and paints the logo at its top left corner.
 */
#include "app/PlatformInfo.h"

#include "core/Helpers.h"
#include "core/LanguageManager.h"

#include <QPainter>

CPlatformInfo::CPlatformInfo(QWidget* parent) : CDialogBase(kDialogId, 282, 128, parent) {}

std::vector<platform::gui::ControlDef> CPlatformInfo::ControlTable() {
    using platform::gui::ControlKind;
    return {
        {platform::gui::IDC_OK, ControlKind::DefPushButton, "OK", 113, 102, 50, 14},
        {IDC_PRODUCT_NAME, ControlKind::Static, "Tarnwell", 48, 60, 196, 12},
        {IDC_PRODUCT_LINE, ControlKind::Static, "Servo drive commissioning tools", 48, 75, 196, 12},
    };
}

BOOL CPlatformInfo::OnInitDialog() {
    CDialogBase::OnInitDialog();
    setWindowTitle(QString::fromStdString(GetLangText(40404)));
    SetDlgItemText(platform::gui::IDC_OK, GetLangText(39010));
    // Appends to the text the control already holds, so the name is spelled only in the control
    // table.
    SetDlgItemText(IDC_PRODUCT_NAME, GetDlgItemText(IDC_PRODUCT_NAME) + "  Ver" + GetFileVersionText(true));
    return TRUE;
}

void CPlatformInfo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawPng(&p, GetPicDir() + "/SoftLogo.jpg", 0, 0);
}
