// The tab pages of the PR window. The pages are added here as they are built; until then the
// window opens with no tabs.
#include "pr/PrTabPage.h"

std::vector<std::unique_ptr<CPrTabPage>> CreatePrTabPages(CPrPageHost& host) {
    (void)host;
    return {};
}
