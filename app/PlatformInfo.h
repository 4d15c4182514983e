#pragma once
// The platform-information box of the About menu: the program's logo, its name with the full
// file version, and a line saying what it is for.
#include "platform/gui/Dialog.h"

class CPlatformInfo : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 325;
    static constexpr int IDC_PRODUCT_NAME = 1505;
    static constexpr int IDC_PRODUCT_LINE = -1; // the line under the name; its text is fixed

    explicit CPlatformInfo(QWidget* parent = nullptr);

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void paintEvent(QPaintEvent* e) override;
};
