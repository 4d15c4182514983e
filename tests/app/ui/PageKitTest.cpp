// The page kit of the page base: a close that arrives while a box, file dialog or modal dialog of
// a page is open; the page worker (busy until its end is handled, closing refused or stopping,
// exit joining, the status poll resting); keys with their modifiers whichever control has the
// focus; Enter in pages; placement; control helpers by id; the toolbar's tooltips.
#include "ProgramFolder.h"
#include "app/App.h"
#include "app/Connect.h"
#include "app/MainWindow.h"
#include "app/widgets/ButtonExt.h"
#include "app/widgets/ToolTipCtrl.h"
#include "common/EventLoop.h"
#include "core/AppMessages.h"
#include "link/LinkFixture.h"
#include "params/ParameterManage.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::gui::ControlDef;
using platform::gui::ControlKind;
using testutil::Pump;
using testutil::WaitFor;
using testutil::WhenModal;

enum class Modal { Box, FileDialog, Dialog };

// A page with the kit's parts in reach of the tests.
class KitPage : public CMyDialogEx {
public:
    explicit KitPage(int id = 185, bool swallowEnter = false)
        : CMyDialogEx(id, 200, 120), m_swallowEnter(swallowEnter) {
        ++alive;
    }
    ~KitPage() override { --alive; }

    // Opens a modal loop of the kind asked, then goes on with its own members and controls, as a
    // page's handler does once its box has returned.
    void RunModal(Modal kind) {
        switch (kind) {
        case Modal::Box:
            MessageBoxExW(GetSafeHwnd(), "Sure?", "", MB_YESNO, 0);
            break;
        case Modal::FileDialog: {
            platform::FileDialogRequest request;
            request.owner = GetSafeHwnd();
            ShowFileDialog(request);
            break;
        }
        case Modal::Dialog: {
            platform::gui::CDialogBase dialog(999, 100, 60, this);
            dialog.DoModal();
            break;
        }
        }
        ++afterwards;
        SetDlgItemText(1, "returned");
    }

    using CMyDialogEx::StartWork;
    using CMyDialogEx::StopWork;
    using BusyClose = CMyDialogEx::BusyClose;

    std::vector<ControlDef> ControlTable() override {
        return {{1, ControlKind::Static, "", 4, 4, 60, 10},
                {2, ControlKind::Edit, "", 4, 20, 60, 12},
                {3, ControlKind::CheckBox, "", 4, 36, 60, 10},
                {4, ControlKind::RadioButton, "", 4, 50, 60, 10},
                {5, ControlKind::RadioButton, "", 4, 62, 60, 10},
                {6, ControlKind::RadioButton, "", 4, 74, 60, 10},
                {7, ControlKind::RadioButton, "", 80, 50, 60, 10}};
    }
    // Timer 7 closes the page as a page's own timer does: by its close handler, directly.
    void OnTimer(int id) override {
        if (id == 7) {
            KillTimer(7);
            ++timerCloses;
            OnClose();
        }
    }
    bool PreTranslateKey(const QKeyEvent& key) override {
        keys.push_back({key.key(), key.modifiers()});
        return m_swallowEnter && SwallowEnterKey(key);
    }
    void OnWorkDone(int kind, const WorkOutcome& outcome) override {
        done.push_back({kind, outcome});
        busyInOnWorkDone = IsWorking();
    }
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_PROGRESS)
            progress.push_back(static_cast<int>(wParam));
        return CMyDialogEx::OnUserMessage(msg, wParam, lParam);
    }

    static int alive;
    int afterwards = 0;
    int timerCloses = 0;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    std::vector<std::pair<int, WorkOutcome>> done;
    std::vector<int> progress;
    bool busyInOnWorkDone = true;

private:
    bool m_swallowEnter;
};
int KitPage::alive = 0;

class PageKit : public testing::Test {
protected:
    void SetUp() override {
        RegisterPageClass(185, [] { return new KitPage(185); });
        RegisterPageClass(186, [] { return new KitPage(186, true); });
        window = testutil::ShowMainWindow();
        Pump();
    }
    void TearDown() override {
        window.reset();
        platform::SetFileDialogHandler(nullptr);
        EXPECT_EQ(KitPage::alive, 0);
    }
    KitPage* Open(int id = 185) {
        window->OpenPage(id);
        return dynamic_cast<KitPage*>(window->FindPage(id));
    }

    testutil::ProgramFolder folder{LANGUAGE_ENGLISH};
    std::unique_ptr<CVrmPrjDlg> window;
};

// ---------------------------------------------------------------------------------------------
// Closing while a modal loop runs

TEST_F(PageKit, ACloseThatComesWhileABoxIsOpenIsCarriedOutWhenTheBoxHasEnded) {
    for (Modal kind : {Modal::Box, Modal::FileDialog, Modal::Dialog}) {
        for (bool fromTimer : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + (fromTimer ? " page timer" : " close all"));
            KitPage* page = Open();
            ASSERT_NE(page, nullptr);
            int aliveInside = -1;
            bool listedInside = false;
            // What happens inside the box: the close arrives and the event loop runs on.
            auto inside = [&] {
                if (fromTimer) {
                    page->SetTimer(7, 10);
                    WaitFor([&] { return page->timerCloses == 1; }, 2000);
                } else {
                    window->CloseAllPages();
                }
                Pump();
                aliveInside = KitPage::alive;
                listedInside = window->HasPage(185);
            };
            platform::SetMessageBoxHandler([&](HWND, const std::string&, const std::string&, UINT, LANGID) {
                inside();
                return IDYES;
            });
            platform::SetFileDialogHandler([&](const platform::FileDialogRequest&) {
                inside();
                return std::string();
            });
            if (kind == Modal::Dialog)
                WhenModal([&](QDialog* dialog) {
                    inside();
                    dialog->done(0);
                });
            page->RunModal(kind);
            // Still there under its box: closed from outside it waited, closed by itself it was
            // only taken off the list.
            EXPECT_EQ(aliveInside, 1);
            EXPECT_EQ(listedInside, !fromTimer);
            EXPECT_EQ(page->afterwards, 1);
            // Once the box has ended the page closes and goes.
            EXPECT_TRUE(WaitFor([&] { return KitPage::alive == 0; }, 2000));
            EXPECT_FALSE(window->HasPage(185));
            EXPECT_TRUE(window->ClosedPages().empty());
        }
    }
}

TEST_F(PageKit, ConnectionWindowClosingUnderItsBoxWaits) {
    RegisterTarnwellPages();
    window->OpenPage(CConnect::kPageId);
    auto* page = dynamic_cast<CConnect*>(window->FindPage(CConnect::kPageId));
    ASSERT_NE(page, nullptr);
    testutil::MapComPort(folder.dir, 9, folder.dir / "nothing-here");
    page->m_OnlinePage.OnRefreshPorts();
    auto* ports = page->m_OnlinePage.Item<QComboBox>(1010);
    ports->setCurrentIndex(ports->findText("COM9"));
    bool listedInside = false;
    platform::SetMessageBoxHandler([&](HWND, const std::string&, const std::string&, UINT, LANGID) {
        window->CloseAllPages();
        Pump();
        listedInside = window->HasPage(CConnect::kPageId);
        return IDOK;
    });
    page->OnConnect(); // the port does not open: a box, then the buttons are set
    EXPECT_TRUE(listedInside);
    EXPECT_TRUE(WaitFor([&] { return !window->HasPage(CConnect::kPageId); }, 2000));
}

// ---------------------------------------------------------------------------------------------
// The page worker

TEST_F(PageKit, WorkIsBusyFromItsStartUntilItsEndHasBeenHandled) {
    KitPage* page = Open();
    ASSERT_NE(page, nullptr);
    std::atomic<bool> release{false}, returned{false};
    const HWND hwnd = page->GetSafeHwnd();
    auto body = [&](const std::atomic<bool>&) {
        PostMessage(hwnd, WM_PROGRESS, 1, 2);
        while (!release)
            std::this_thread::sleep_for(1ms);
        WorkOutcome outcome;
        outcome.commandDone = true;
        outcome.failedSteps = {3};
        returned = true;
        return outcome;
    };
    ASSERT_TRUE(page->StartWork(5, body, KitPage::BusyClose::Stop));
    EXPECT_TRUE(page->IsWorking());
    EXPECT_EQ(page->WorkKind(), 5);
    EXPECT_FALSE(page->StartWork(6, body, KitPage::BusyClose::Stop));

    // The work has ended on its thread; its end is not handled yet (no event runs here): still busy.
    release = true;
    while (!returned)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(page->IsWorking());
    EXPECT_FALSE(page->StartWork(6, body, KitPage::BusyClose::Stop));
    EXPECT_TRUE(page->done.empty());

    Pump();
    ASSERT_EQ(page->done.size(), 1u);
    EXPECT_EQ(page->done[0].first, 5);
    EXPECT_TRUE(page->done[0].second.commandDone);
    EXPECT_EQ(page->done[0].second.failedSteps, std::vector<int>{3});
    EXPECT_FALSE(page->done[0].second.stopped);
    EXPECT_FALSE(page->busyInOnWorkDone); // the page may start its next piece from there
    EXPECT_EQ(page->progress, std::vector<int>{1});
    EXPECT_FALSE(page->IsWorking());

    // An exception ends the work with an error.
    ASSERT_TRUE(page->StartWork(
        7, [](const std::atomic<bool>&) -> WorkOutcome { throw std::runtime_error("lost"); },
        KitPage::BusyClose::Stop));
    ASSERT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 2000));
    ASSERT_EQ(page->done.size(), 2u);
    EXPECT_TRUE(page->done[1].second.error);
}

TEST_F(PageKit, ClosingWhileWorkRunsRefusesOrStopsAsThePageChose) {
    auto loopUntilStopped = [](std::atomic<bool>& saw) {
        return [&saw](const std::atomic<bool>& stop) {
            while (!stop)
                std::this_thread::sleep_for(1ms);
            saw = true;
            return WorkOutcome{};
        };
    };
    // Refused: the busy box, and the page stays with its work.
    KitPage* page = Open();
    std::atomic<bool> sawStop{false};
    ASSERT_TRUE(page->StartWork(1, loopUntilStopped(sawStop), KitPage::BusyClose::Refuse));
    PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    Pump();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(39127));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39126));
    EXPECT_TRUE(window->HasPage(185));
    EXPECT_TRUE(page->IsWorking());
    page->StopWork();
    EXPECT_TRUE(sawStop);
    ASSERT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 2000));
    ASSERT_EQ(page->done.size(), 1u);
    EXPECT_TRUE(page->done[0].second.stopped);

    // Stopped: the page waits for its work and closes; its outcome is not shown any more.
    sawStop = false;
    folder.boxes.clear();
    ASSERT_TRUE(page->StartWork(2, loopUntilStopped(sawStop), KitPage::BusyClose::Stop));
    PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return KitPage::alive == 0; }, 2000));
    EXPECT_TRUE(sawStop);
    EXPECT_TRUE(folder.boxes.empty());
}

// Another drive found where the connection's drive was: the pages end with the connection, their
// work stopped first, also where a close from the user would be refused while it runs.
TEST_F(PageKit, PagesEndWithTheirDriveAndTheirWorkStopsEvenWhereClosingWouldBeRefused) {
    std::atomic<bool> sawStop{false};
    KitPage* busy = Open(185);
    ASSERT_TRUE(busy->StartWork(
        1,
        [&](const std::atomic<bool>& stop) {
            while (!stop)
                std::this_thread::sleep_for(1ms);
            sawStop = true;
            return WorkOutcome{};
        },
        KitPage::BusyClose::Refuse));
    ASSERT_NE(Open(186), nullptr);
    window->EndWithAnotherDrive("XK3-0750_B2");
    EXPECT_TRUE(sawStop);
    ASSERT_TRUE(WaitFor([&] { return KitPage::alive == 0; }, 5000));
    EXPECT_TRUE(window->Pages().empty());
    ASSERT_EQ(folder.boxes.size(), 1u); // the main window's, no busy box
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39100));
}

TEST_F(PageKit, ProgramExitStopsAndJoinsTheWork) {
    KitPage* page = Open();
    std::atomic<bool> ended{false};
    ASSERT_TRUE(page->StartWork(
        1,
        [&](const std::atomic<bool>& stop) {
            while (!stop)
                std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(50ms); // the last step finishes
            ended = true;
            return WorkOutcome{};
        },
        KitPage::BusyClose::Refuse));
    window.reset();
    EXPECT_TRUE(ended);
    EXPECT_EQ(KitPage::alive, 0);
}

TEST_F(PageKit, StatusPollRestsWhileWorkAndCommandsRunAndRunsAgainAfterTheLast) {
    KitPage* page = Open();
    window->SetTimer(TIMER_STATUS_POLL, 200);
    std::atomic<bool> release{false};
    ASSERT_TRUE(page->StartWork(
        1,
        [&](const std::atomic<bool>&) {
            while (!release)
                std::this_thread::sleep_for(1ms);
            return WorkOutcome{};
        },
        KitPage::BusyClose::Refuse, true));
    EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL));
    {
        // A command of the main window meanwhile ends first: the poll still rests.
        const CStatusPollPause command(window.get());
        EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL));
    }
    EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL));
    release = true;
    ASSERT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 2000));
    EXPECT_TRUE(window->HasTimer(TIMER_STATUS_POLL));

    // A poll that was not running stays stopped.
    window->KillTimer(TIMER_STATUS_POLL);
    { const CStatusPollPause command(window.get()); }
    EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL));
}

TEST_F(PageKit, StatusPollStaysStoppedWhenTheUserDisconnectsDuringAPause) {
    // A page's save rests the poll; the user ends the connection before the save has ended. A poll
    // started again would fail on the closed port, take it for a lost link and reconnect.
    window->SetTimer(TIMER_STATUS_POLL, 200);
    {
        const CStatusPollPause save(window.get());
        window->OnDriveDisconnected();
    }
    EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL));
    EXPECT_FALSE(window->HasTimer(TIMER_RECONNECT));
}

TEST_F(PageKit, ASoftwareResetIsOneMoreRestOfThePoll) {
    // A reset that begins while a page's save rests the poll: the save ending first must not start
    // the poll on the port the reset has closed, and the reset's end starts it for both.
    window->SetTimer(TIMER_STATUS_POLL, 200);
    folder.answer = IDYES;
    {
        const CStatusPollPause save(window.get());
        window->OnSoftwareReset();
    }
    EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL));
    window->ReopenAfterReset();
    EXPECT_TRUE(window->HasTimer(TIMER_STATUS_POLL));

    // The other way round: the reset ends while the save still rests the poll.
    window->OnSoftwareReset();
    {
        const CStatusPollPause save(window.get());
        window->ReopenAfterReset();
        EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL));
    }
    EXPECT_TRUE(window->HasTimer(TIMER_STATUS_POLL));
}

// ---------------------------------------------------------------------------------------------
// Keys, Enter, placement, controls, pictures, tooltips

TEST_F(PageKit, StationFieldTogglesWhicheverControlOfTheOnlinePageHasTheFocus) {
    RegisterTarnwellPages();
    g_ShowStationField = true; // left on by an earlier opening: hidden all the same
    window->OpenPage(CConnect::kPageId);
    auto* page = dynamic_cast<CConnect*>(window->FindPage(CConnect::kPageId));
    ASSERT_NE(page, nullptr);
    QWidget* station = page->m_OnlinePage.GetDlgItem(1163);
    EXPECT_FALSE(station->isVisibleTo(page));

    auto* ports = page->m_OnlinePage.Item<QComboBox>(1010);
    ports->setFocus();
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    QTest::keyClick(ports, Qt::Key_D, ctrlAlt); // toggles the flag off: still hidden
    EXPECT_FALSE(g_ShowStationField);
    EXPECT_FALSE(station->isVisibleTo(page));
    struct {
        QWidget* focus;
        bool shown;
    } presses[] = {{ports, true},
                   {page->m_OnlinePage.GetDlgItem(1011), false},
                   {page->m_OnlinePage.GetDlgItem(1030), true}};
    for (const auto& p : presses) {
        QTest::keyClick(p.focus, Qt::Key_D, ctrlAlt);
        EXPECT_EQ(station->isVisibleTo(page), p.shown) << p.focus->objectName().toStdString();
        EXPECT_EQ(g_ShowStationField, p.shown);
    }
    QTest::keyClick(ports, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(station->isVisibleTo(page));
    g_ShowStationField = false;
}

TEST_F(PageKit, PagesGetEveryKeyOnceWithItsModifiersAndEnterHidesOnlyPagesThatDoNotSwallowIt) {
    KitPage* plain = Open(185);
    KitPage* swallowing = Open(186);
    ASSERT_TRUE(plain && swallowing);
    auto* edit = plain->Item<QLineEdit>(2);
    QTest::keyClick(edit, Qt::Key_X, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Left);                                         // the edit takes it
    QTest::keyClick(plain->Item<QCheckBox>(3), Qt::Key_F5, Qt::ControlModifier); // nobody does
    std::erase_if(plain->keys, [](const auto& k) {
        return k.first == Qt::Key_Shift || k.first == Qt::Key_Control || k.first == Qt::Key_Alt;
    });
    ASSERT_EQ(plain->keys.size(), 3u);
    EXPECT_EQ(plain->keys[0], std::make_pair(int(Qt::Key_X), Qt::KeyboardModifiers(Qt::ShiftModifier)));
    EXPECT_EQ(plain->keys[2], std::make_pair(int(Qt::Key_F5), Qt::KeyboardModifiers(Qt::ControlModifier)));
    EXPECT_EQ(edit->text().toUpper().toStdString(), "X"); // the edit had its key

    QTest::keyClick(swallowing->Item<QLineEdit>(2), Qt::Key_Return);
    EXPECT_TRUE(swallowing->isVisible());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(plain->isVisible()); // hidden, as by OK, and still open
    EXPECT_TRUE(window->HasPage(185));
    EXPECT_TRUE(window->isVisible()); // nor does Escape or Enter reach the main window
}

TEST_F(PageKit, PagesOpenAtTheMainWindowsCornerPlusTheUsualOffsetAndWholeInThePageArea) {
    RegisterTarnwellPages();
    window->setWindowState(Qt::WindowNoState);
    Pump();
    window->setGeometry(40, 30, 1300, 760);
    Pump();
    const QPoint expected =
        window->PageArea()->mapFromGlobal(window->frameGeometry().topLeft() + QPoint(300, 120));
    ASSERT_GE(expected.x(), 0);
    ASSERT_GE(expected.y(), 0);
    for (int id : {CConnect::kPageId, CParameterManage::kPageId}) {
        SCOPED_TRACE(id);
        window->OpenPage(id);
        CMyDialogEx* page = window->FindPage(id);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Frame()->pos(), expected);
    }
    // Where the page would reach past the page area, it is moved as little as needed to lie whole
    // in it.
    PostMessage(window->FindPage(CParameterManage::kPageId)->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !window->HasPage(CParameterManage::kPageId); }, 2000));
    window->resize(1050, 670);
    Pump();
    const QPoint place =
        window->PageArea()->mapFromGlobal(window->frameGeometry().topLeft() + QPoint(300, 120));
    window->OpenPage(CParameterManage::kPageId);
    const QWidget* frame = window->FindPage(CParameterManage::kPageId)->Frame();
    const QSize area = window->PageArea()->viewport()->size();
    ASSERT_LE(frame->width(), area.width());
    ASSERT_LE(frame->height(), area.height());
    EXPECT_GT(place.x() + frame->width(), area.width()); // room enough for the page, not at its place
    EXPECT_GT(place.y() + frame->height(), area.height());
    EXPECT_EQ(frame->pos(), QPoint(std::clamp(place.x(), 0, area.width() - frame->width()),
                                   std::clamp(place.y(), 0, area.height() - frame->height())));
    // The toolbar and the manager's buttons get their three pictures by one name.
    auto* connect = window->Item<CButtonExt>(1001);
    EXPECT_EQ(connect->m_strNormalImage, GetPicDir() + "/ComNormal.png");
    EXPECT_EQ(connect->m_strClickImage, GetPicDir() + "/ComClick.png");
    auto* manager = dynamic_cast<CParameterManage*>(window->FindPage(CParameterManage::kPageId));
    EXPECT_EQ(manager->m_btnUpload->m_strHoverImage, GetPicDir() + "/UploadHover.png");
    g_ExclusivePages = 0;
}

TEST_F(PageKit, ControlsByIdAsTheDialogsUseThem) {
    KitPage* page = Open();
    struct {
        const char* text;
        BOOL isSigned;
        int value;
        BOOL translated;
    } numbers[] = {
        {"  42 rpm", TRUE, 42, TRUE},    {"-7", TRUE, -7, TRUE},
        {"-7", FALSE, 0, FALSE},         {"", TRUE, 0, FALSE},
        {"x1", TRUE, 0, FALSE},          {"2147483648", TRUE, 0, FALSE},
        {"4294967295", FALSE, -1, TRUE}, {"4294967296", FALSE, 0, FALSE},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.text);
        page->SetDlgItemText(2, n.text);
        BOOL translated = -1;
        EXPECT_EQ(page->GetDlgItemInt(2, &translated, n.isSigned), n.value);
        EXPECT_EQ(translated, n.translated);
    }
    page->SetDlgItemInt(2, -5);
    EXPECT_EQ(page->GetDlgItemText(2), "-5");
    page->SetDlgItemInt(2, -1, FALSE);
    EXPECT_EQ(page->GetDlgItemText(2), "4294967295");

    using platform::gui::BST_CHECKED;
    using platform::gui::BST_INDETERMINATE;
    using platform::gui::BST_UNCHECKED;
    for (UINT check : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
        page->CheckDlgButton(3, check);
        EXPECT_EQ(page->IsDlgButtonChecked(3), check);
    }
    // A radio group by its id range; a radio outside it keeps its mark, and one can be cleared.
    page->CheckDlgButton(7, BST_CHECKED);
    for (int check : {4, 6, 5}) {
        page->CheckRadioButton(4, 6, check);
        for (int id : {4, 5, 6})
            EXPECT_EQ(page->IsDlgButtonChecked(id), id == check ? BST_CHECKED : BST_UNCHECKED) << check;
    }
    page->CheckDlgButton(5, BST_UNCHECKED);
    EXPECT_EQ(page->IsDlgButtonChecked(5), BST_UNCHECKED);

    page->EnableDlgItem(2, false);
    page->ShowDlgItem(3, false);
    EXPECT_FALSE(page->GetDlgItem(2)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(3)->isVisibleTo(page));
    page->EnableDlgItem(99, false); // no such control: nothing
}

TEST_F(PageKit, ToolbarTipsShowAfterTheirDelayInBlackOnWhite) {
    QWidget* button = window->GetDlgItem(1002);
    CToolTipCtrl* tips = window->ToolTip();
    ASSERT_NE(tips, nullptr);
    QEnterEvent enter(QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), button->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(button, &enter);
    QTest::qWait(100);
    EXPECT_EQ(tips->Tip(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return tips->Tip() != nullptr; }, 400));
    QLabel* tip = tips->Tip();
    EXPECT_EQ(tip->text().toStdString(), GetLangText(40549));
    EXPECT_EQ(tip->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(tip->palette().color(QPalette::WindowText), QColor(Qt::black));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(tips->Tip(), nullptr);
}

} // namespace
