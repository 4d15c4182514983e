// The tab pages of the PR window.
#include "pr/PrControlSetting.h"
#include "pr/PrHandOperation.h"
#include "pr/PrParameterManage.h"
#include "pr/PrPathSetting.h"
#include "pr/PrTabPage.h"

#include "core/LanguageManager.h"
#include "platform/Dialogs.h"

void CPrTabPage::RefuseNotANumber(int editId, const std::string& name) {
    if (QWidget* edit = GetDlgItem(editId))
        edit->setFocus();
    // "The text entered is not a valid number.", "Invalid input"
    MessageBoxExW(GetSafeHwnd(), name + "\r\n" + GetLangText(39141), GetLangText(39128), MB_ICONWARNING,
                  GetLangId());
}

std::vector<std::unique_ptr<CPrTabPage>> CreatePrTabPages(CPrPageHost& host) {
    std::vector<std::unique_ptr<CPrTabPage>> pages;
    pages.push_back(std::make_unique<CPrControlSetting>(host));
    pages.push_back(std::make_unique<CPrPathSetting>(host));
    pages.push_back(std::make_unique<CPrHandOperation>(host));
    pages.push_back(std::make_unique<CPrParameterManage>(host));
    return pages;
}
