// The tab pages of the PR window.
#include "pr/PrControlSetting.h"
#include "pr/PrHandOperation.h"
#include "pr/PrParameterManage.h"
#include "pr/PrPathSetting.h"
#include "pr/PrTabPage.h"

std::vector<std::unique_ptr<CPrTabPage>> CreatePrTabPages(CPrPageHost& host) {
    std::vector<std::unique_ptr<CPrTabPage>> pages;
    pages.push_back(std::make_unique<CPrControlSetting>(host));
    pages.push_back(std::make_unique<CPrPathSetting>(host));
    pages.push_back(std::make_unique<CPrHandOperation>(host));
    pages.push_back(std::make_unique<CPrParameterManage>(host));
    return pages;
}
