// The main dialog: start-up with and without a database, both languages, the page switch and its
// refusals, the link-ready message, the offline mode, and the end of the program.
#include "BrellixFolder.h"
#include "app/widgets/MenuDef.h"
#include "brellix/Workers.h"
#include "brellix/ZelRegisters.h"
#include "core/TextFormat.h"
#include "platform/Messages.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

using namespace brellix;
using testutil::BrellixFolder;
using testutil::WaitFor;

// Searches only the entries directly under each top menu, so a command in a deeper submenu gives
// nullptr. The tests call trigger() on the result unchecked, so an id passed here must exist in
// the menu of the current language.
QAction* MenuCommand(CMainDlg& dlg, int id) {
    for (QAction* top : dlg.MenuBar()->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                if (CommandIdOf(a) == id)
                    return a;
    return nullptr;
}

// The pump lets messages queued by the click be handled before the caller checks the page.
void Click(CMainDlg& dlg, int button) {
    dlg.Item<CButtonExt>(button)->click();
    testutil::Pump();
}

TEST(BrellixStart, WithoutDatabaseOneWarningThenTheConnectionPage) {
    BrellixFolder folder(LANGUAGE_ENGLISH, "", false);
    // The warning is already collected when the folder is built, before any dialog exists. ASSERT
    // ends the test here because the next lines index boxes[0].
    ASSERT_FALSE(folder.boxes.empty());
    EXPECT_EQ(folder.boxes[0].caption, "Open database");
    EXPECT_NE(folder.boxes[0].text.find("DATA.db"), std::string::npos);
    auto dlg = folder.ShowMainDialog();
    EXPECT_EQ(dlg->ShownPage(), MAIN_PAGE_CONNECT);
    EXPECT_TRUE(dlg->m_Connect.isVisible());
    EXPECT_EQ(dlg->windowTitle().toStdString(), "ZELExt"); // no [Display] Caption
    EXPECT_EQ(g_Link.GetCurrentUseMode(), USE_MODE_OFFLINE);
}

TEST(BrellixStart, LanguageChoosesMenuPicturesAndTexts) {
    struct Case {
        int language;
        int menu;
        // The order matters: the Chinese ids run 1007, 1009, 1008 and the English ones count down,
        // so neither row can be derived from its first id.
        UINT normal, hover, pressed;
        const char *menuTitle, *title;
    } cases[] = {
        {LANGUAGE_CHINESE, IDR_MENU_CHINESE, 1007, 1009, 1008, "通讯", "通讯连接"},
        {LANGUAGE_ENGLISH, IDR_MENU_ENGLISH, 175, 174, 173, "Communication", "Connection"},
    };
    for (const Case& c : cases) {
        // Each round builds its own folder and dialog, so the language is applied from start-up.
        // The caption is the same in both rounds because it comes from the settings text, while
        // the page title follows the language.
        BrellixFolder folder(c.language, "[Display]\r\nCaption=Bench 7 drives\r\n");
        auto dlg = folder.ShowMainDialog();
        EXPECT_TRUE(folder.boxes.empty());
        EXPECT_EQ(dlg->MenuId(), c.menu);
        EXPECT_EQ(dlg->MenuBar()->actions().at(0)->text().toStdString(), c.menuTitle);
        auto* connect = dlg->Item<CButtonExt>(1000);
        EXPECT_EQ(connect->m_nNormalBitmap, c.normal);
        EXPECT_EQ(connect->m_nHoverBitmap, c.hover);
        EXPECT_EQ(connect->m_nPressedBitmap, c.pressed);
        // Matching ids alone would not show that a picture exists behind the number.
        EXPECT_FALSE(LoadBitmapResource(c.normal).isNull()) << c.normal;
        EXPECT_EQ(dlg->Title(), c.title);
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Bench 7 drives");
    }
}

TEST(BrellixStart, PageSwitchAndItsRefusals) {
    BrellixFolder folder(LANGUAGE_ENGLISH);
    auto dlg = folder.ShowMainDialog();
    Click(*dlg, 1005);
    EXPECT_EQ(dlg->ShownPage(), MAIN_PAGE_INFO);
    EXPECT_EQ(dlg->Title(), GetLangText(40404));
    EXPECT_FALSE(dlg->m_Connect.isVisible());
    EXPECT_TRUE(dlg->m_PlatformInfo.isVisible());

    // Each picture button shows its page and title, and hides the page shown before.
    const struct {
        int button, page, title;
    } pages[] = {{1003, MAIN_PAGE_PARAMETER, 40401},
                 {1004, MAIN_PAGE_RUN_TEST, 40402},
                 {1006, MAIN_PAGE_ALARM, 40403},
                 {1005, MAIN_PAGE_INFO, 40404}};
    // The click on 1005 above left the information page showing, so the first row must hide that
    // one.
    int shownBefore = MAIN_PAGE_INFO;
    for (const auto& [button, page, title] : pages) {
        folder.boxes.clear();
        Click(*dlg, button);
        EXPECT_TRUE(folder.boxes.empty()) << button;
        EXPECT_EQ(dlg->ShownPage(), page);
        EXPECT_EQ(dlg->Title(), GetLangText(title));
        EXPECT_TRUE(dlg->Page(page)->isVisible());
        // A row repeating the page already shown would otherwise demand that it be both visible
        // and hidden.
        if (shownBefore != page) {
            EXPECT_FALSE(dlg->Page(shownBefore)->isVisible());
        }
        shownBefore = page;
    }
    Click(*dlg, 1005);

    // The object and register pages need their feature bit.
    struct Menu {
        int id;
        std::int32_t bit;
        int name, page;
    } menus[] = {{ID_MENU_OBJECT_DICTIONARY, ZEL_FEATURE_OBJECT_PAGE, 39600, MAIN_PAGE_OBJECT},
                 {ID_MENU_REGISTER_TOOL, ZEL_FEATURE_REGISTER_PAGE, 43950, MAIN_PAGE_REGISTER}};
    for (const Menu& m : menus) {
        // Sets every page bit except the tested one: the object row runs with sampling and the
        // register bit. A refusal then proves that the page looks at its own bit and is not
        // satisfied by the other's.
        g_FeatureMask =
            ZEL_FEATURE_SAMPLING | ((ZEL_FEATURE_OBJECT_PAGE | ZEL_FEATURE_REGISTER_PAGE) & ~m.bit);
        folder.boxes.clear();
        MenuCommand(*dlg, m.id)->trigger();
        ASSERT_EQ(folder.boxes.size(), 1u);
        EXPECT_EQ(folder.boxes[0].text, Format(GetLangText(39157), GetLangText(m.name)));
        EXPECT_EQ(folder.boxes[0].caption, GetLangText(39156));
        EXPECT_EQ(dlg->ShownPage(), MAIN_PAGE_INFO);
        // Now the page's own bit stands alone, which shows that it needs no other feature.
        g_FeatureMask = m.bit;
        folder.boxes.clear();
        MenuCommand(*dlg, m.id)->trigger();
        EXPECT_TRUE(folder.boxes.empty());
        EXPECT_EQ(dlg->ShownPage(), m.page);
        EXPECT_EQ(dlg->Title(), GetLangText(m.name));
        // Back to the information page, which the next row expects still to be showing after its
        // refusal.
        Click(*dlg, 1005);
    }
    MenuCommand(*dlg, ID_MENU_CONNECT)->trigger();
    EXPECT_EQ(dlg->ShownPage(), MAIN_PAGE_CONNECT);
    EXPECT_EQ(dlg->Title(), GetLangText(40400));
}

TEST(BrellixStart, OfflineModeShowsTheInformationPageAndTheWatchdogStops) {
    BrellixFolder folder(LANGUAGE_ENGLISH, "[ConnectType]\r\nOfflineMode=yes\r\n");
    auto dlg = folder.ShowMainDialog();
    // Only the connection page's own tag counts.
    PostMessage(dlg->GetSafeHwnd(), WM_LINK_READY, 0, 0);
    testutil::Pump();
    EXPECT_EQ(dlg->ShownPage(), MAIN_PAGE_CONNECT);
    // A message with the wrong tag must not start the watchdog either.
    EXPECT_FALSE(dlg->HasTimer(TIMER_LINK_WATCHDOG));

    // Qt's click() also works on a hidden button, so visibility has to be checked separately.
    ASSERT_TRUE(dlg->m_Connect.GetDlgItem(1009)->isVisible());
    // Any nonzero code will do: it makes the reset to 0 by the offline button visible.
    g_ZelDriverCode = 0x101;
    dlg->m_Connect.Item<QAbstractButton>(1009)->click();
    testutil::Pump();
    EXPECT_EQ(g_ZelDriverCode, 0);
    EXPECT_EQ(g_Link.GetCurrentUseMode(), USE_MODE_OFFLINE);
    EXPECT_EQ(dlg->ShownPage(), MAIN_PAGE_INFO);
    EXPECT_EQ(dlg->m_PlatformInfo.GetDlgItemText(1031), GetLangText(40506));
    EXPECT_EQ(dlg->m_PlatformInfo.GetDlgItemText(1036), "Ver 1.00");
    // Has to be checked before the first tick, which removes the timer again.
    EXPECT_TRUE(dlg->HasTimer(TIMER_LINK_WATCHDOG));
    // No port is open: the first tick ends the watchdog.
    EXPECT_TRUE(WaitFor([&] { return !dlg->HasTimer(TIMER_LINK_WATCHDOG); }, kWatchdogMs + 1500));
    EXPECT_TRUE(folder.boxes.empty());
}

TEST(BrellixStart, ExitStopsAndJoinsEveryWorker) {
    BrellixFolder folder(LANGUAGE_ENGLISH);
    CLinkWorker worker;
    std::atomic<int> rounds{0};
    {
        CMainDlg dlg;
        ASSERT_TRUE(worker.Start([&](const std::atomic<bool>& stop) {
            // The loop ends only through the stop flag, so the program's exit must set it before
            // joining or the join would never return.
            while (!stop) {
                g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_DRIVER_CODE);
                ++rounds;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }));
        // Queued beforehand because DoModal blocks; the timer fires inside the dialog's own event
        // loop.
        QTimer::singleShot(50, [&] { MenuCommand(dlg, ID_MENU_EXIT)->trigger(); });
        dlg.DoModal();
        // The loop has ended and the worker is joined before the dialog and its pages go.
        EXPECT_FALSE(worker.IsBusy());
    }
    const int seen = rounds;
    // Without at least one round, the comparison below would hold even for a worker that never
    // ran.
    EXPECT_GT(seen, 0);
    // A worker still running would add roughly a round per millisecond, so 20 ms is enough to show
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(rounds, seen);
}

} // namespace
