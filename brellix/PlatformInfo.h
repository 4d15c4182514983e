#pragma once
// Page 4 of the main dialog: what drive is connected (its type from DriverTable, by drive code and
// protocol version), its firmware version and the program's version, and the maker's logo.
#include "platform/gui/Dialog.h"

#include <QImage>

#include <cstdint>
#include <string>

namespace brellix {

// A drive as the messages name it: its type and its drive code, "ZEL3-0101 (0x101)".
std::string DriveText(const std::string& type, std::int32_t code);
// The drive type of the DriverTable row of a drive code and protocol version (below 300: 200), text
// 40506 when there is none or the table cannot be read; nothing else changes.
std::string DriverTypeOf(int code, int protocol);

class CPlatformInfo : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 147;
    // The program's version, shown beside the drive's.
    static constexpr const char* kProgramVersion = "Ver 1.15";

    CPlatformInfo();

    // Fills the drive type, firmware and program version fields; called each time the page is shown.
    void IdentifyDrive();
    // The drive type text of the DriverTable row of `code` and the protocol version (text 40506
    // when there is none); a row found also names the parameter table (g_ParaTableName), which is
    // otherwise back to StartParaTableName().
    std::string LoadDriverInfo(int code);
    void LayoutControls();

    bool HasLogo() const { return !m_logo.isNull(); }

    BOOL m_bShowLogo = FALSE;
    BOOL m_bShowDriverType = FALSE;
    const int m_nGapX = 10;
    const int m_nGapY = 10;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool PreTranslateKey(const QKeyEvent& key) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    QImage m_logo; // null while no logo is loaded
};

} // namespace brellix
