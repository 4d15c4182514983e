/*
 * Shows what is known of the connected drive in read-only fields and draws a logo above them.
 * IdentifyDrive starts from the global drive code and station address; the DriverTable lookup
 * behind it returns the type text and also sets the global parameter table name, so showing the
 * page changes state that code outside it uses. DriverTypeOf makes a similar lookup but leaves
 * those globals alone and shows no message. Resizing lays the controls out again around the centre
 * of the page.
 */
#include "brellix/PlatformInfo.h"

#include "brellix/Globals.h"
#include "brellix/ZelRegisters.h"
#include "core/BmpFile.h"
#include "core/Database.h"
#include "core/Helpers.h"
#include "core/Ini.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>

namespace brellix {

using platform::gui::ControlDef;
using platform::gui::ControlKind;

// Both flags are read here, once, because OnInitDialog needs them to load the logo and to show or
// hide the type field. A change in the ini file therefore takes effect only with a new page
// object.
CPlatformInfo::CPlatformInfo() : CDialogBase(kDialogId, 375, 289) {
    CIni ini;
    ini.SetPathName(CIni::DefaultPath().c_str());
    m_bShowLogo = ini.GetBool("Display", "ShowLogo");
    m_bShowDriverType = ini.GetBool("Display", "ShowDriverType");
}

std::vector<ControlDef> CPlatformInfo::ControlTable() {
    return {
        {1029, ControlKind::Static, "", 52, 121, 80, 10},
        {1031, ControlKind::Edit, "", 142, 119, 110, 14},
        {1035, ControlKind::Static, "", 52, 139, 80, 10},
        {1036, ControlKind::Edit, "", 142, 137, 110, 14},
        {1030, ControlKind::Static, "", 52, 157, 80, 10},
        {1032, ControlKind::Edit, "", 141, 155, 110, 14},
        {1033, ControlKind::Static, "", 52, 181, 80, 10, nullptr, false},
        {1034, ControlKind::ListBox, "", 142, 177, 110, 60, nullptr, false},
    };
}

BOOL CPlatformInfo::OnInitDialog() {
    if (m_bShowLogo)
        LoadBitmapFile(GetSafeHwnd(), GetExeDir() + "/Pic/Logo.bmp", m_logo);
    for (int id : {1031, 1036, 1032}) {
        auto* edit = Item<QLineEdit>(id);
        edit->setReadOnly(true);
        edit->setEnabled(false);
        // Shown for reading, not for editing: the text keeps the dark colour of enabled text.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
        edit->setPalette(palette);
    }
    ShowDlgItem(1031, m_bShowDriverType);
    ShowDlgItem(1029, m_bShowDriverType);
    SetDlgItemText(1029, GetLangText(40600));
    SetDlgItemText(1035, GetLangText(40634));
    SetDlgItemText(1030, GetLangText(40601));
    SetDlgItemText(1033, GetLangText(40602));
    return TRUE;
}

// g_DriverTypeName is kept besides being shown: the run test page stores it with a stop that a
// drive did not take, to name that drive later.
void CPlatformInfo::IdentifyDrive() {
    g_DriverTypeName = LoadDriverInfo(g_ZelDriverCode);
    SetDlgItemText(1031, g_DriverTypeName);
    // The register counts hundredths: 215 is shown as "Ver 2.15", and a reading below 100, zero
    // and negative ones included, as "Ver 1.00".
    int firmware = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_FIRMWARE_VERSION);
    if (firmware < 100)
        firmware = 100; // a failed read too
    SetDlgItemText(1036, Format("Ver %.2f", firmware / 100.0));
    SetDlgItemText(1032, kProgramVersion);
}

std::string DriveText(const std::string& type, std::int32_t code) {
    return Format("%s (0x%X)", type, code);
}

// A lookup that finds nothing is silent here, while LoadDriverInfo reports a table it cannot read.
// A protocol of 215 looks for the row with 200, one of 301 for the row with 301.
std::string DriverTypeOf(int code, int protocol) {
    std::string type = GetLangText(40506);
    try {
        CADORecordset& rs = g_Ado.OpenRecordset(
            "Select DriverType from DriverTable Where DriverCode = ? And ProtocolVerssion = ?",
            {code, protocol < 300 ? 200 : protocol});
        if (g_Ado.IsOpenSet()) {
            if (!rs.IsEOF())
                type = VariantToString(rs.Collect("DriverType"));
            rs.Close();
        }
    } catch (const CDbError&) {
        // Named by its code alone.
    }
    return type;
}

std::string CPlatformInfo::LoadDriverInfo(int code) {
    std::string result = GetLangText(40506);
    // Until a row names it, the parameter table is not that of the drive identified before.
    g_ParaTableName = StartParaTableName();
    // A missing row shows no message; only a set that did not open and a database error do.
    try {
        CADORecordset& rs =
            g_Ado.OpenRecordset("Select * from DriverTable Where DriverCode = ? And ProtocolVerssion = ?",
                                {code, g_ProtocolVersion});
        if (!g_Ado.IsOpenSet()) {
            MessageBoxExW(GetSafeHwnd(), GetLangText(39000), GetLangText(39001), MB_ICONEXCLAMATION,
                          GetLangId());
            return result;
        }
        // Only the first row counts.
        if (!rs.IsEOF()) {
            // The type is taken first: if reading ParaTable throws, the type just found is still
            // returned while g_ParaTableName keeps its start value.
            result = VariantToString(rs.Collect("DriverType"));
            g_ParaTableName = VariantToString(rs.Collect("ParaTable")) + GetLangTableSuffix();
        }
        rs.Close();
    } catch (const CDbError& e) {
        MessageBoxExW(GetSafeHwnd(), FormatConnectError(e.Description()),
                      Format(GetLangText(39005), "DriverTable"), MB_ICONEXCLAMATION, GetLangId());
    }
    return result;
}

// The base class paints first so that the logo lies on top. A logo 100 wide on a page 400 wide
// starts at x = 150. With a pen of width 1 the frame's right and bottom edges fall one pixel
// outside the image.
void CPlatformInfo::paintEvent(QPaintEvent* e) {
    CDialogBase::paintEvent(e);
    if (!m_bShowLogo || m_logo.isNull())
        return;
    QPainter p(this);
    const int w = m_logo.width(), h = m_logo.height();
    const int x = width() / 2 - w / 2, y = 10;
    p.drawImage(x, y, m_logo);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(x, y, w, h);
}

void CPlatformInfo::resizeEvent(QResizeEvent* e) {
    CDialogBase::resizeEvent(e);
    if (e->size().width() > 0 && e->size().height() > 0)
        LayoutControls();
}

bool CPlatformInfo::PreTranslateKey(const QKeyEvent& key) {
    return platform::gui::SwallowEnterKey(key);
}

// The type field goes to the centre and each later position is read back from a control already
// placed, so the order of the steps matters. With a gap of 10 a row is 20 high and the next field
// starts 2 * 20 + 10 = 50 below the one before.
void CPlatformInfo::LayoutControls() {
    QWidget *type = GetDlgItem(1031), *firmware = GetDlgItem(1036), *program = GetDlgItem(1032),
            *typeLabel = GetDlgItem(1029), *firmwareLabel = GetDlgItem(1035),
            *programLabel = GetDlgItem(1030), *modelsLabel = GetDlgItem(1033), *models = GetDlgItem(1034);
    for (QWidget* w : {type, firmware, program, typeLabel, firmwareLabel, programLabel, modelsLabel, models})
        if (!w)
            return;
    const QRect c = rect();
    const int rowHeight = 2 * m_nGapY;
    // QRect's right() is left + width - 1, so the added 1 makes the sum the full width before it
    // is halved.
    const int left = (c.left() + c.right() + 1) / 2 - type->width() / 2;
    type->setGeometry(left, (c.top() + c.bottom() + 1) / 2 - type->height() / 2, type->width(), rowHeight);
    firmware->setGeometry(left, type->y() + 2 * rowHeight + m_nGapY, firmware->width(), rowHeight);
    program->setGeometry(left, firmware->y() + 2 * rowHeight + m_nGapY, program->width(), rowHeight);
    const int labelLeft = left - m_nGapX - programLabel->width();
    typeLabel->move(labelLeft, type->y() + 2);
    firmwareLabel->move(labelLeft, firmware->y() + 2);
    programLabel->move(labelLeft, program->y() + 2);
    modelsLabel->move(labelLeft, programLabel->geometry().bottom() + 1 + 2 * m_nGapY);
    models->move(left, modelsLabel->y());
}

} // namespace brellix
