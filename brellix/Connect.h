#pragma once
// Page 1 of the main dialog: the COM port, baud rate and device id; connect or disconnect; the
// offline mode. A connection reads the drive's identity into the drive-state globals and tells
// the main dialog (WM_LINK_READY).
#include "platform/gui/Dialog.h"

namespace brellix {

class CConnect : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 131;
    CConnect();

    // Button 1000 says "Disconnect" while a port is open, else "Connect".
    void Refresh();
    void OnConnect();
    void OnOffline();
    // Check box 1066: every port number COM1..COM19, or the machine's ports.
    void OnEnumerateAll();
    void LayoutControls();

    const int m_nGapX = 10;
    const int m_nGapY = 20;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void resizeEvent(QResizeEvent* e) override;
    // A page of the main dialog: Enter and Escape do not end it.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void ListSerialPorts();
    // The text of the list item a combo shows (a typed text counts when it is one of the items);
    // false when it shows none.
    bool SelectedItemText(int id, std::string& text) const;
};

} // namespace brellix
