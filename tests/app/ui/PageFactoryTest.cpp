// The page factory: one page per id, the exclusive pairs, the drive's presence registers, the
// closing protocol, pages that only hide.
#include "ProgramFolder.h"
#include "app/MainWindow.h"
#include "common/EventLoop.h"
#include "core/AppMessages.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/MultiConnect.h"
#include "core/TextFormat.h"
#include "platform/Messages.h"
#include "sim/MainDrive.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

using testutil::Pump;

// A page as the real ones behave: the oscilloscope and alarm pages only hide. An exclusive page
// does nothing about its bit: the factory takes it and gives it back.
class TestPage : public CMyDialogEx {
public:
    TestPage(int id, bool hideOnly) : CMyDialogEx(id, 200, 120), m_hideOnly(hideOnly) { ++alive; }
    ~TestPage() override { --alive; }
    void OnPageShown() override { ++shown; }
    void OnClose() override {
        if (m_hideOnly) {
            hide();
            return;
        }
        ++closed;
        CMyDialogEx::OnClose();
    }
    int shown = 0;
    static int alive;
    static int closed;

private:
    bool m_hideOnly;
};
int TestPage::alive = 0;
int TestPage::closed = 0;

class PageFactory : public testing::Test {
protected:
    void SetUp() override {
        for (int id : {132, 151, 152, 185, 210, 216, 231, 310, 316, 319})
            RegisterPageClass(id, [id] { return new TestPage(id, id == 152 || id == 210); });
        window = testutil::ShowMainWindow();
        Pump();
    }
    void TearDown() override {
        window.reset();
        EXPECT_EQ(TestPage::alive, 0);
    }
    // A drive that has PR paths and an object dictionary, on the program's link.
    void ConnectDrive() {
        sim::DriveIdentity id;
        id.odPresent = 1;
        id.prPresent = 1;
        main.SetIdentity(id);
        testutil::OpenArbiter(g_MultiConnect, folder.dir, drive, 5);
    }
    void TearDownDrive() { g_MultiConnect.m_pLink->CloseCom(); }

    testutil::ProgramFolder folder{LANGUAGE_ENGLISH};
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    std::unique_ptr<CVrmPrjDlg> window;
};

TEST_F(PageFactory, OnePagePerIdBroughtBackWhenOpenedAgain) {
    window->OpenPage(185);
    window->OpenPage(316);
    window->OpenPage(185);
    Pump();
    ASSERT_EQ(window->Pages().size(), 2u);
    auto* page = static_cast<TestPage*>(window->FindPage(185));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shown, 1);
    EXPECT_EQ(window->PageArea()->activeSubWindow(), page->Frame());
    EXPECT_TRUE(page->isVisible());

    window->OpenPage(999); // not a page
    window->OpenPage(154); // a page id whose page is not built here
    EXPECT_EQ(window->Pages().size(), 2u);
}

TEST_F(PageFactory, TestPagesExcludeEachOther) {
    window->OpenPage(216);
    window->OpenPage(231);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Format(GetLangText(39155), GetLangText(40402)));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39154));
    EXPECT_FALSE(window->HasPage(231));

    // Closing the test run frees the pair: the factory gives the bit back.
    PostMessage(window->FindPage(216)->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(window->HasPage(216));
    EXPECT_EQ(g_ExclusivePages, 0);
    window->OpenPage(231);
    EXPECT_TRUE(window->HasPage(231));
    window->OpenPage(216);
    EXPECT_EQ(folder.boxes.back().text, Format(GetLangText(39155), GetLangText(39601)));

    // Pages that close at program exit give theirs back too.
    window.reset();
    EXPECT_EQ(g_ExclusivePages, 0);
}

TEST_F(PageFactory, EditorsExcludeEachOtherAndNeedTheDrive) {
    // Without a drive the object dictionary and the PR window are refused.
    window->OpenPage(310);
    window->OpenPage(319);
    ASSERT_EQ(folder.boxes.size(), 2u);
    EXPECT_EQ(folder.boxes[0].text, Format(GetLangText(39157), GetLangText(43980)));
    EXPECT_EQ(folder.boxes[1].text, Format(GetLangText(39157), "Pr"));
    EXPECT_EQ(folder.boxes[1].caption, GetLangText(39156));
    EXPECT_EQ(g_ExclusivePages, 0);

    ConnectDrive();
    window->OpenPage(151);
    window->OpenPage(310);
    ASSERT_EQ(folder.boxes.size(), 3u);
    EXPECT_EQ(folder.boxes[2].text, Format(GetLangText(39155), GetLangText(39602)));
    EXPECT_EQ(folder.boxes[2].type, MB_OK);
    window->OpenPage(319);
    EXPECT_TRUE(window->HasPage(319));
    TearDownDrive();
}

// Closing the program runs every open page's close before the window goes, so a page can still
// end what it does with the drive (a test run stops, test mode is left).
TEST_F(PageFactory, ClosingTheProgramRunsThePagesCloseFirst) {
    window->OpenPage(132);
    window->OpenPage(216);
    TestPage::closed = 0;
    SendMessage(window->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    EXPECT_EQ(TestPage::closed, 2);
}

TEST_F(PageFactory, ClosedPagesAreDeletedOnceAndHideOnlyPagesStay) {
    window->OpenPage(132);
    window->OpenPage(152);
    CMyDialogEx* connect = window->FindPage(132);
    CMyDialogEx* scope = window->FindPage(152);
    window->CloseAllPages();
    Pump();
    EXPECT_FALSE(window->HasPage(132));
    EXPECT_EQ(window->FindPage(152), scope);
    EXPECT_FALSE(scope->isVisible());

    // A second notice for the page already gone changes nothing.
    PostMessage(window->GetSafeHwnd(), WM_PAGE_CLOSED, reinterpret_cast<WPARAM>(connect), 0);
    Pump();
    EXPECT_EQ(window->Pages().size(), 1u);

    window->OpenPage(152);
    EXPECT_EQ(window->FindPage(152), scope);
    EXPECT_TRUE(scope->isVisible());
}

TEST_F(PageFactory, EscapeHidesAPageThatStaysOpen) {
    window->OpenPage(185);
    CMyDialogEx* page = window->FindPage(185);
    QTest::keyClick(page, Qt::Key_Escape);
    Pump();
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(page->Frame()->isVisible());
    window->OpenPage(185);
    EXPECT_EQ(window->FindPage(185), page);
    EXPECT_TRUE(page->Frame()->isVisible());
}

TEST_F(PageFactory, APageThatCannotBeMadeGivesItsExclusiveBitBack) {
    RegisterPageClass(151, [] { return nullptr; });
    window->OpenPage(151);
    EXPECT_FALSE(window->HasPage(151));
    EXPECT_EQ(g_ExclusivePages, 0);
}

TEST_F(PageFactory, MaximisedPageFillsThePageArea) {
    window->OpenPage(185);
    CMyDialogEx* page = window->FindPage(185);
    SendMessage(window->GetSafeHwnd(), WM_PAGE_SYSCOMMAND, reinterpret_cast<WPARAM>(page),
                platform::gui::SC_MAXIMIZE);
    EXPECT_EQ(page->Frame()->geometry(), QRect(QPoint(0, 0), window->PageArea()->size()));
}

TEST_F(PageFactory, RedAlarmFieldOpensTheAlarmPage) {
    window->m_AlarmItem = {"Err0A1", 0};
    window->DrawStatusBar();
    window->Client()->grab(); // paints, placing the alarm field
    const int y = window->Client()->height() - 10;
    window->OnLButtonDown(QPoint(400, y));
    EXPECT_FALSE(window->HasPage(210));
    window->m_AlarmItem.state = 0x0A1;
    window->OnLButtonDown(QPoint(400, y));
    EXPECT_TRUE(window->HasPage(210));
}

} // namespace
