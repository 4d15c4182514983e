// Where the pages open: every page of the program shows all its controls in the page area of a
// main window on a small screen.
#include "ProgramFolder.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "common/EventLoop.h"
#include "core/ArbiterFixture.h"
#include "core/MultiConnect.h"
#include "platform/Messages.h"
#include "sim/MainDrive.h"

#include <QMdiArea>

#include <sstream>

namespace {

using testutil::Pump;
using testutil::WaitFor;

// The client area of a maximised main window on a 1366 x 768 screen: the screen less a task bar
// (40 pixels) and the window's title bar (30 pixels).
constexpr int kClientWidth = 1366, kClientHeight = 768 - 40 - 30;

// The part of `control` that is seen in `area`: its rectangle cut by every widget between them.
QRect SeenPart(const QWidget* control, const QWidget* area) {
    QRect seen = control->rect();
    for (const QWidget* w = control; w != area; w = w->parentWidget()) {
        seen.translate(w->pos());
        seen &= w->parentWidget()->rect();
    }
    return seen;
}

// The controls `page` shows that are not whole in sight in the page area, one a line.
std::string ControlsOutOfSight(const CMyDialogEx& page, const QWidget* area) {
    std::ostringstream out;
    for (const QWidget* control : page.findChildren<QWidget*>()) {
        if (!control->objectName().startsWith("ctl") || !control->isVisibleTo(&page) ||
            control->size().isEmpty())
            continue;
        const QRect whole(control->mapTo(area, QPoint(0, 0)), control->size());
        const QRect seen = SeenPart(control, area);
        if (seen != whole)
            out << control->objectName().toStdString() << " at " << whole.x() << "," << whole.y() << " "
                << whole.width() << "x" << whole.height() << ", seen " << seen.width() << "x" << seen.height()
                << "\n";
    }
    return out.str();
}

class PagePlacement : public testing::TestWithParam<int> {};

TEST_P(PagePlacement, EveryPageShowsAllItsControlsInThePageAreaOfASmallScreen) {
    testutil::ProgramFolder folder{GetParam()};
    RegisterTarnwellPages();
    auto window = testutil::ShowMainWindow();
    window->setWindowState(Qt::WindowNoState);
    Pump();
    window->resize(kClientWidth, kClientHeight);
    Pump();
    ASSERT_EQ(window->size(), QSize(kClientWidth, kClientHeight));

    // A drive with every feature, so that every page opens as it does for the user.
    sim::DriveSim drive;
    sim::DriveIdentity id;
    id.odPresent = 1;
    id.prPresent = 1;
    sim::MainDrive main{drive, id};
    ASSERT_NO_FATAL_FAILURE(testutil::OpenArbiter(g_MultiConnect, folder.dir, drive, 5));

    const QWidget* area = window->PageArea()->viewport();
    const std::vector<int> ids = RegisteredPageIds();
    EXPECT_EQ(ids.size(), 24u);
    for (int pageId : ids) {
        SCOPED_TRACE(pageId);
        window->OpenPage(pageId);
        CMyDialogEx* page = window->FindPage(pageId);
        ASSERT_NE(page, nullptr);
        Pump();
        ASSERT_TRUE(page->isVisible());
        EXPECT_EQ(ControlsOutOfSight(*page, area), "");
        // The next page of an exclusive pair opens once this one has closed.
        ASSERT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 10000));
        PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !window->HasPage(pageId) || !page->isVisible(); }, 5000));
        Pump();
    }
    EXPECT_TRUE(folder.boxes.empty()) << folder.boxes[0].text;
    window.reset();
    g_MultiConnect.m_pLink->CloseCom();
}

INSTANTIATE_TEST_SUITE_P(Languages, PagePlacement, testing::Values(LANGUAGE_ENGLISH, LANGUAGE_CHINESE));

} // namespace
