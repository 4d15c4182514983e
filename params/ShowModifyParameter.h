#pragma once
// The list shown before a download: the parameters marked as modified (changed since the last
// download by an edit, a page, the wizard, a tool or a parameter file, or not taken by the last
// download), the highest address first. Its OK asks the parameter manager to start the download
// (WM_START_DOWNLOAD); closing it any other way starts nothing.
#include "platform/gui/Dialog.h"

class QTableWidget;

class CShowModifyParameter : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 178;

    // `manager` receives WM_START_DOWNLOAD.
    explicit CShowModifyParameter(platform::gui::CDialogBase* manager);

    void FillList();
    QTableWidget* List() const;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    HWND m_manager;
};
