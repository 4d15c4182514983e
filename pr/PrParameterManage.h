#pragma once
// The PR window's parameter list (its fourth tab): the PR parameters that PrParameterTable names,
// with value, range and default from the window's image. A value edited in place is written to
// the drive at once; when the drive takes it, it goes into the image and the control and path
// pages refresh from the image. When the drive does not take it, the page says so and the list and
// the image keep the old value.
#include "pr/PrTabPage.h"

class CPrParameterEditListCtrl;

class CPrParameterManage : public CPrTabPage {
public:
    static constexpr int kDialogId = 1340;
    static constexpr int IDC_LIST = 1339;

    explicit CPrParameterManage(CPrPageHost& host);

    PrTab Tab() const override { return PR_TAB_PARAMETER; }
    int TabTextId() const override { return 40549; }
    // The list from the database table and the image.
    void Refresh() override;
    // "Pr8.15 Homing high speed": the number and name the list shows for the value whose pair
    // holds `reg`; empty when it is not listed.
    std::string ListedName(unsigned reg) const override;

    CPrParameterEditListCtrl* m_ParameterList = nullptr;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Enter ends an open edit of the list (the window swallows it otherwise); it never ends the page.
    bool PreTranslateKey(const QKeyEvent& key) override;
    // WM_LIST_CELL_EDITED: the list took a new value of a row.
    void OnListCellEdited(int row);
};
