// The PR window's pages against the simulated drive on a pseudo-terminal: the hand page's path 0,
// triggers, stop and status, the parameter list's writes, and the path table's check before a
// download. What reached the drive is read from the frames it took and from its PR area.
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/lists/ListSupport.h"
#include "app/lists/PrParameterEditListCtrl.h"
#include "app/ui/ProgramFolder.h"
#include "common/EventLoop.h"
#include "core/AppMessages.h"
#include "core/ArbiterFixture.h"
#include "core/DriveState.h"
#include "core/TextFormat.h"
#include "platform/Messages.h"
#include "pr/PrHandOperation.h"
#include "pr/PrModeSetting.h"
#include "pr/PrParameterManage.h"
#include "pr/PrPathSetting.h"
#include "sim/MainDrive.h"
#include "sim/PrArea.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Trigger = sim::PrArea::TriggerWrite;

// Brings up the whole program for one test: a simulated drive, the arbiter connected to it, the
// main window and the PR page. A test acts on `page` and its tabs, then checks three places: the
// frames the observer recorded, the drive's own objects and triggers, and the message boxes
// collected in `folder.boxes`. Build and teardown order matter, because the window talks through
// the arbiter and the arbiter talks to the drive.
class PrWindow {
public:
    explicit PrWindow(int language = 9) : folder(language) {
        main = std::make_unique<sim::MainDrive>(drive);
        pr = &main->SetPrValues();
        // Installed before the arbiter opens, so the frames of connecting and of opening the page
        // are recorded as well. A test that counts or searches frames calls ClearFrames() first.
        // The lock lets the drive report a frame while the test reads the list.
        drive.SetRequestObserver([this](const Bytes& frame) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_frames.push_back(frame);
        });
        RegisterTarnwellPages();
        window = testutil::ShowMainWindow();
        testutil::OpenArbiter(g_MultiConnect, folder.dir, drive);
        // The link is put online before the page opens, since the page exchanges data with the
        // drive from then on.
        g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
        // Nothing here is timed: an answer a loaded machine delays is still an answer.
        g_MultiConnect.m_pLink->SetReceiveTimeOut(500);
        window->OpenPage(CPrModeSetting::kPageId);
        page = dynamic_cast<CPrModeSetting*>(window->FindPage(CPrModeSetting::kPageId));
        // A constructor cannot use ASSERT, so a page that was not found stays null here and each
        // test begins by checking it. The wait lets the work started by opening the page finish,
        // so that it neither mixes with a test's frames nor overwrites what the test puts in the
        // image.
        if (page)
            testutil::WaitFor([this] { return !page->IsBusy(); }, 10000);
    }
    // Takes things down from the user of the link to the link's far end. The window goes first
    // while its connection still exists, then the arbiter closes. The observer is removed
    // explicitly because m_frames and m_lock are declared after `drive` and are therefore
    // destroyed before it; a late frame would otherwise write into a dead vector.
    ~PrWindow() {
        window.reset();
        testutil::CloseArbiter(g_MultiConnect);
        drive.SetRequestObserver(nullptr);
        main.reset();
        drive.Stop();
    }

    // The template argument has to be the class of the page that sits under `tab`; the cast checks
    // the pair.
    template <typename Page> Page& Tab(PrTab tab) {
        auto* p = dynamic_cast<Page*>(page->Page(tab));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Changes the tab through the tab widget, as a user's click does, so the window's own handling
    // of a tab change runs. The pump then delivers what that handling posted. The PrTab value
    // serves directly as the widget's index.
    void Select(PrTab tab) {
        page->findChild<QTabWidget*>()->setCurrentIndex(tab);
        testutil::Pump();
    }
    // The frames the drive took from now on.
    void ClearFrames() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_frames.clear();
    }
    // Returns a copy made under the lock, so the caller can walk it while the drive goes on
    // recording.
    std::vector<Bytes> Frames() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_frames;
    }
    // The frames of one function code.
    std::vector<Bytes> Frames(std::uint8_t function) {
        // Byte 0 of a frame is the station and byte 1 the function code; the size check keeps a
        // one-byte frame from being read past its end.
        std::vector<Bytes> out;
        for (const Bytes& f : Frames())
            if (f.size() > 1 && f[1] == function)
                out.push_back(f);
        return out;
    }
    std::vector<Trigger> Triggers() const { return pr->Triggers(); }

    testutil::ProgramFolder folder;
    sim::DriveSim drive;
    std::unique_ptr<sim::MainDrive> main;
    sim::PrArea* pr = nullptr;
    std::unique_ptr<CVrmPrjDlg> window;
    CPrModeSetting* page = nullptr;

private:
    std::mutex m_lock;
    std::vector<Bytes> m_frames;
};

// A frame's body without station and CRC.
Bytes Body(const Bytes& frame) {
    // Drops one byte in front and two behind, so a frame must have at least three bytes. The
    // 10-byte trigger frame, for example, leaves the 7 bytes compared below.
    return Bytes(frame.begin() + 1, frame.end() - 2);
}

} // namespace

// Follows one start from the edits to the drive: the frame with path 0, the frame with the
// trigger, the trigger as the drive understood it, and finally the image behind the path table.
TEST(PrHandIntegration, StartWritesPath0WholeThenTriggersIt) {
    PrWindow w;
    ASSERT_NE(w.page, nullptr);
    w.Select(PR_TAB_HAND);
    auto& hand = w.Tab<CPrHandOperation>(PR_TAB_HAND);
    // Entry 2 stands for the mode word 129, which is 0x81 in the record below and "0081H" in the
    // path table.
    hand.Item<QComboBox>(CPrHandOperation::IDC_MODE)->setCurrentIndex(2); // "REL Pos:129"
    const std::pair<int, const char*> fields[] = {{CPrHandOperation::IDC_POSITION, "-1000"},
                                                  {CPrHandOperation::IDC_SPEED, "300"},
                                                  {CPrHandOperation::IDC_ACC, "50"},
                                                  {CPrHandOperation::IDC_DEC, "60"},
                                                  {CPrHandOperation::IDC_DELAY, "0"}};
    for (auto [id, text] : fields)
        hand.Item<QLineEdit>(id)->setText(text);
    w.ClearFrames();
    const std::size_t triggersBefore = w.Triggers().size();
    hand.Item<QPushButton>(CPrHandOperation::IDC_START)->click();

    // Read straight after the click without pumping: the start has to be finished when the click
    // returns.
    const std::vector<Bytes> frames = w.Frames();
    // Earlier frames are allowed, since the checks count from the end. The guard has to be an
    // ASSERT because `size() - 2` would wrap around on a shorter list.
    ASSERT_GE(frames.size(), 2u);
    // Function 0x10 writes 0x10 registers, 0x20 bytes, from 0xA100: eight 32-bit values, high byte
    // first. They are mode 0x81, a reserved 0, position -1000 as FF FF FC 18, speed 300 as 0x12C,
    // acceleration 50 as 0x32, deceleration 60 as 0x3C, delay 0 and another reserved 0. Sending
    // the record in one frame means the drive cannot be left with half a path.
    const Bytes record = {0x10, 0xA1, 0x00, 0x00, 0x10, 0x20, 0x00, 0x00, 0x00, 0x81, 0, 0, 0,
                          0,    0xFF, 0xFF, 0xFC, 0x18, 0x00, 0x00, 0x01, 0x2C, 0,    0, 0, 0x32,
                          0,    0,    0,    0x3C, 0,    0,    0,    0,    0,    0,    0, 0};
    EXPECT_EQ(Body(frames[frames.size() - 2]), record);
    // The trigger after it, as a 32-bit value.
    EXPECT_EQ(Body(frames.back()), (Bytes{0x06, 0xA0, 0x05, 0x00, 0x00, 0x00, 0x10}));
    const std::vector<Trigger> triggers = w.Triggers();
    ASSERT_EQ(triggers.size(), triggersBefore + 1);
    // The trigger value is 0x10 plus the path number, so path 0 gives 0x10; 32 is the width of the
    // write in bits.
    EXPECT_EQ(triggers.back(), (Trigger{0x10, 32}));
    EXPECT_TRUE(w.folder.boxes.empty());

    // The image holds what the drive holds: the path table shows it.
    CPrParameter& image = w.page->PrParameter();
    // The path table has as many rows as this count says, so at least one is needed for row 0 to
    // exist.
    image.Set32(REG_PR_PATH_COUNT, 1);
    w.Select(PR_TAB_PATH);
    auto& paths = w.Tab<CPrPathSetting>(PR_TAB_PATH);
    // The last cell is taken from the table itself, so the comparison pins down the first seven
    // cells and leaves the eighth open.
    EXPECT_EQ(paths.Rows().at(0), (PrPathRowText{"0", "0081H:_,P,REL,END", "-1000", "300", "50", "60", "0",
                                                 CellText(paths.m_PathList, 0, 7)}));
    EXPECT_EQ(w.main->Object(PrPathRegister(0, PR_PATH_SPEED)), 300);
}

TEST(PrHandIntegration, Path0ThatTheDriveRefusesTriggersNothing) {
    PrWindow w;
    ASSERT_NE(w.page, nullptr);
    w.Select(PR_TAB_HAND);
    auto& hand = w.Tab<CPrHandOperation>(PR_TAB_HAND);
    CPrParameter& image = w.page->PrParameter();
    // A full copy, taken before the click, so that any value the refused start might leave in the
    // image shows up in the comparison.
    const CPrParameter before = image;
    const std::size_t triggersBefore = w.Triggers().size();
    // The mode is the first value of the path 0 record, so refusing its register refuses the block
    // write that carries all the values.
    w.main->FailRegister(PrPathRegister(0, PR_PATH_MODE), sim::MainDrive::Access::Write);
    hand.Item<QLineEdit>(CPrHandOperation::IDC_SPEED)->setText("1234");
    hand.Item<QPushButton>(CPrHandOperation::IDC_START)->click();

    ASSERT_EQ(w.folder.boxes.size(), 1u);
    EXPECT_EQ(w.folder.boxes[0].text, GetLangText(39159));
    EXPECT_EQ(w.folder.boxes[0].caption, GetLangText(39158));
    // The trigger must depend on the write's success: otherwise the motor would run whatever path
    // 0 held before, not what the user typed.
    EXPECT_EQ(w.Triggers().size(), triggersBefore);
    EXPECT_TRUE(image == before);
}

TEST(PrHandIntegration, AFieldThatIsNoNumberStartsNothing) {
    PrWindow w;
    ASSERT_NE(w.page, nullptr);
    w.Select(PR_TAB_HAND);
    auto& hand = w.Tab<CPrHandOperation>(PR_TAB_HAND);
    const std::size_t triggersBefore = w.Triggers().size();
    // Trailing letters, a fraction and an empty field: none may be cut down to a number such as
    // 12, 1 or 0 and then started.
    for (const char* bad : {"12ab", "1.5", ""}) {
        w.folder.boxes.clear();
        w.ClearFrames();
        hand.Item<QLineEdit>(CPrHandOperation::IDC_SPEED)->setText(bad);
        hand.Item<QPushButton>(CPrHandOperation::IDC_START)->click();
        ASSERT_EQ(w.folder.boxes.size(), 1u) << bad;
        EXPECT_EQ(w.folder.boxes[0].text, GetLangText(44068) + "(rpm)\r\n" + GetLangText(39141)) << bad;
        EXPECT_EQ(w.folder.boxes[0].caption, GetLangText(39128));
        EXPECT_TRUE(w.Frames().empty()) << bad; // neither path 0 nor its trigger
        // The focus is moved to the offending field. focusWidget() reports the child that last
        // asked for the focus, so this holds even when the test window is not the active one.
        EXPECT_EQ(hand.focusWidget(), hand.GetDlgItem(CPrHandOperation::IDC_SPEED));
    }
    EXPECT_EQ(w.Triggers().size(), triggersBefore);
    // The speed the drive holds for path 0 without any start, which shows that none of the three
    // attempts reached it.
    EXPECT_EQ(w.main->Object(PrPathRegister(0, PR_PATH_SPEED)), 300);
}

TEST(PrHandIntegration, TriggersGoOutWithTheirWidthAndRefusalsAreReported) {
    PrWindow w;
    ASSERT_NE(w.page, nullptr);
    w.Select(PR_TAB_HAND);
    auto& hand = w.Tab<CPrHandOperation>(PR_TAB_HAND);
    EXPECT_EQ(hand.GetDlgItemText(1337), "12");
    const std::size_t before = w.Triggers().size();
    std::vector<Trigger> expected;
    // Button n sends 0x10 + n, from 0x10 for path 0 to 0x1F for path 15. Paths 6 and 10 go out as
    // 16-bit writes and the others as 32-bit ones, so button 10 is expected as {0x1A, 16}.
    for (int n = 0; n < 16; ++n) {
        hand.Item<QPushButton>(CPrHandOperation::PathButtonId(n))->click();
        expected.push_back({static_cast<std::uint16_t>(0x10 + n), n == 6 || n == 10 ? 16 : 32});
    }
    hand.Item<QPushButton>(CPrHandOperation::IDC_HOMING)->click();
    hand.Item<QPushButton>(CPrHandOperation::IDC_SET_ZERO)->click();
    hand.Item<QPushButton>(CPrHandOperation::IDC_ESTOP)->click();
    expected.insert(expected.end(), {{0x20, 32}, {0x21, 32}, {0x40, 32}});
    const std::vector<Trigger> triggers = w.Triggers();
    // Compares just the triggers added since `before`, in the order of the clicks; one too many,
    // too few or out of order fails.
    EXPECT_EQ(std::vector<Trigger>(triggers.begin() + static_cast<std::ptrdiff_t>(before), triggers.end()),
              expected);
    EXPECT_TRUE(w.folder.boxes.empty());

    // A stop the drive does not take is reported; so is a 16-bit trigger.
    w.main->FailRegister(REG_PR_TRIGGER, sim::MainDrive::Access::Write);
    hand.Item<QPushButton>(CPrHandOperation::IDC_ESTOP)->click();
    // Path 10 is one of the two 16-bit triggers, so with the 32-bit stop above both ways of
    // writing are seen to report a refusal.
    hand.Item<QPushButton>(CPrHandOperation::PathButtonId(10))->click();
    ASSERT_EQ(w.folder.boxes.size(), 2u);
    EXPECT_EQ(w.folder.boxes[0].text, GetLangText(44181));
    EXPECT_EQ(w.folder.boxes[1].text, GetLangText(44181));
}

TEST(PrHandIntegration, StatusShowsPositionsAndPins) {
    PrWindow w;
    ASSERT_NE(w.page, nullptr);
    w.pr->SetPositions(123456, -789);
    // The page shows the low eight bits in groups of four: 0x123 becomes 0x23, "0010 0011", and
    // 0x1A becomes "0001 1010".
    w.pr->SetPins(0x123, 0x1A);
    w.Select(PR_TAB_HAND);
    auto& hand = w.Tab<CPrHandOperation>(PR_TAB_HAND);
    // The pins were set before the tab was selected, yet the field still has its starting text:
    // showing the page does not read the status.
    EXPECT_EQ(hand.GetDlgItemText(CPrHandOperation::IDC_INPUTS), "0x0000");
    // The space bar refreshes wherever the focus is on the page.
    hand.GetDlgItem(CPrHandOperation::IDC_SPEED)->setFocus();
    // Sent to an edit on purpose, since that is where a space could be taken as typed text instead
    // of as the refresh key.
    QTest::keyClick(hand.GetDlgItem(CPrHandOperation::IDC_SPEED), Qt::Key_Space);
    testutil::Pump();
    EXPECT_EQ(hand.GetDlgItemText(CPrHandOperation::IDC_COMMAND_POSITION), "123456");
    EXPECT_EQ(hand.GetDlgItemText(CPrHandOperation::IDC_MOTOR_POSITION), "-789");
    EXPECT_EQ(hand.GetDlgItemText(CPrHandOperation::IDC_INPUTS), "0010 0011");
    EXPECT_EQ(hand.GetDlgItemText(CPrHandOperation::IDC_OUTPUTS), "0001 1010");

    // A read that fails leaves the fields and says so.
    w.main->FailRegister(REG_PR_STATUS + 1, sim::MainDrive::Access::Read);
    // The pins change so that the old text in the field can only mean that the failed read wrote
    // nothing there.
    w.pr->SetPins(0, 0);
    hand.Item<QPushButton>(CPrHandOperation::IDC_REFRESH)->click();
    EXPECT_EQ(hand.GetDlgItemText(CPrHandOperation::IDC_INPUTS), "0010 0011");
    ASSERT_EQ(w.folder.boxes.size(), 1u);
    EXPECT_EQ(w.folder.boxes[0].text, "Reading PR parameters error!");
}

// Takes one parameter, path 1's speed, through the ways an edit can end: taken by the drive,
// refused by the drive, not a number when it reaches the page, and refused by the list itself.
// List, image and drive are compared along the way, because they must not drift apart.
TEST(PrParameterListIntegration, AnEditGoesToTheDriveAndRefreshesThePaths) {
    PrWindow w;
    ASSERT_NE(w.page, nullptr);
    CPrParameter& image = w.page->PrParameter();
    // Two paths, so that path 1 has a row in the path table checked later.
    image.Set32(REG_PR_PATH_COUNT, 2);
    w.Select(PR_TAB_PARAMETER);
    auto& params = w.Tab<CPrParameterManage>(PR_TAB_PARAMETER);
    CPrParameterEditListCtrl& list = *params.m_ParameterList;
    const unsigned speed1 = PrPathRegister(1, PR_PATH_SPEED);
    int row = -1;
    // The row is looked up by the register number in column 0, because which parameters are listed
    // depends on their attributes and a fixed row would not hold.
    for (int r = 0; r < list.rowCount(); ++r)
        if (CellText(&list, r, 0) == std::to_string(speed1))
            row = r;
    ASSERT_GE(row, 0) << "path 1's speed is listed";

    // Edits as a user does: double click on the value in column 3, text, Enter. The click goes to
    // the viewport because that is the widget in which a Qt item view receives the mouse. The pump
    // is needed because the finished edit reaches the page as a posted message, and the write
    // happens there. An ASSERT in here leaves the lambda, not the test.
    auto edit = [&](const std::string& text) {
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                           list.visualRect(list.model()->index(row, 3)).center());
        ASSERT_TRUE(list.m_bEditing);
        list.m_Edit->setText(QString::fromStdString(text));
        QTest::keyClick(list.m_Edit, Qt::Key_Return); // Enter ends the edit
        testutil::Pump();
        ASSERT_FALSE(list.m_bEditing);
    };
    edit("-1500");
    EXPECT_EQ(w.main->Object(static_cast<std::uint16_t>(speed1)), -1500);
    EXPECT_EQ(image.Get32(speed1), -1500);
    // The path table was refreshed from the image through the window, without a download.
    auto& paths = w.Tab<CPrPathSetting>(PR_TAB_PATH);
    ASSERT_EQ(paths.m_PathList->rowCount(), 2);
    EXPECT_EQ(CellText(paths.m_PathList, 1, 3), "-1500");
    EXPECT_TRUE(w.folder.boxes.empty());

    // A write the drive does not take: reported, and list and image keep the old value.
    w.main->FailRegister(static_cast<std::uint16_t>(speed1), sim::MainDrive::Access::Write);
    edit("700");
    ASSERT_EQ(w.folder.boxes.size(), 1u);
    EXPECT_EQ(w.folder.boxes[0].text,
              Format(GetLangText(44180), CellText(&list, row, 1) + " " + CellText(&list, row, 2), "700"));
    // Path 1's speed is number 11 in group 9: eight values of path 0 come first, and speed is
    // value 3 of its path, so 8 + 3 = 11.
    EXPECT_NE(w.folder.boxes[0].text.find("Pr9.11"), std::string::npos);
    EXPECT_EQ(CellText(&list, row, 3), "-1500");
    EXPECT_EQ(image.Get32(speed1), -1500);
    EXPECT_EQ(w.main->Object(static_cast<std::uint16_t>(speed1)), -1500);

    // An entry that is no number is said to be none; nothing goes to the drive.
    w.main->MendAllRegisters();
    w.folder.boxes.clear();
    w.ClearFrames();
    // The list's own editor would refuse this text, so the cell is filled directly and the message
    // of a finished edit is posted by hand with the row as its WPARAM. That reaches the page's own
    // check, which has to put the old value back in the cell.
    SetCellText(&list, row, 3, "12ab");
    PostMessage(params.GetSafeHwnd(), WM_LIST_CELL_EDITED, static_cast<WPARAM>(row), 0);
    testutil::Pump();
    ASSERT_EQ(w.folder.boxes.size(), 1u);
    EXPECT_EQ(w.folder.boxes[0].text, GetLangText(39141));
    EXPECT_EQ(w.folder.boxes[0].caption, GetLangText(39128));
    EXPECT_TRUE(w.Frames(0x06).empty());
    EXPECT_EQ(CellText(&list, row, 3), "-1500");

    // A text the list refuses stays in its box over the cell; what the user types there next is
    // taken as an edit, not lost.
    const struct {
        // The two good values differ, so the second round cannot pass on the value that the first
        // one left in the drive.
        const char *refused, *then;                  // a text the list refuses, then the one typed over it
    } retyped[] = {{"abc", "900"}, {"7000", "901"}}; // no number; beyond the range
    for (const auto& t : retyped) {
        SCOPED_TRACE(t.refused);
        w.folder.boxes.clear();
        const std::string before = CellText(&list, row, 3);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                           list.visualRect(list.model()->index(row, 3)).center());
        ASSERT_TRUE(list.m_bEditing);
        list.m_Edit->setText(t.refused);
        QTest::keyClick(list.m_Edit, Qt::Key_Return);
        testutil::Pump();
        ASSERT_EQ(w.folder.boxes.size(), 1u);
        EXPECT_TRUE(list.m_Edit->isVisible());
        EXPECT_EQ(list.m_Edit->text().toStdString(), t.refused);
        EXPECT_EQ(CellText(&list, row, 3), before);
        // Selects the refused text so that the typing replaces it; without this the box would hold
        // "abc900".
        QTest::keyClick(list.m_Edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(list.m_Edit, t.then);
        QTest::keyClick(list.m_Edit, Qt::Key_Return);
        testutil::Pump();
        EXPECT_FALSE(list.m_Edit->isVisible());
        EXPECT_EQ(CellText(&list, row, 3), t.then);
        // The cell shows the new text at once, but the drive is asked repeatedly until the value
        // has arrived there.
        EXPECT_TRUE(testutil::WaitFor(
            [&] { return w.main->Object(static_cast<std::uint16_t>(speed1)) == std::stoi(t.then); }, 10000));
        // Still the one box from the refusal: the retyped value was accepted without another
        // message.
        EXPECT_EQ(w.folder.boxes.size(), 1u);
    }
}

TEST(PrPathIntegration, ADownloadWithABadRowSendsNothing) {
    PrWindow w;
    ASSERT_NE(w.page, nullptr);
    w.Select(PR_TAB_PATH);
    w.page->OnNewPaths();
    auto& paths = w.Tab<CPrPathSetting>(PR_TAB_PATH);
    const int last = paths.m_PathList->rowCount() - 1;
    ASSERT_GE(last, 0);
    // Speeds go up to 6000 either way, so 7000 is out of range. It sits in the last row so that a
    // download which checked rows while sending them would already have sent the good ones.
    SetCellText(paths.m_PathList, last, 3, "7000");
    const CPrParameter before = w.page->PrParameter();
    w.ClearFrames();
    w.page->OnDownload();
    testutil::Pump();
    EXPECT_FALSE(w.page->IsBusy());
    ASSERT_EQ(w.folder.boxes.size(), 1u);
    // The message names the path, then row and column of the cell: "Path 15 [15,3]," if the last
    // row is 15.
    EXPECT_EQ(w.folder.boxes[0].text,
              "Path " + std::to_string(last) + " [" + std::to_string(last) + ",3]," + GetLangText(39130));
    // Paths travel in block writes, function 0x10, so none of these means that no part of the
    // table was sent.
    EXPECT_TRUE(w.Frames(0x10).empty());
    EXPECT_TRUE(w.page->PrParameter() == before);

    // Mended, the new table goes to the drive.
    SetCellText(paths.m_PathList, last, 3, "-6000");
    w.page->OnDownload();
    // The download goes on after OnDownload() returns; the drive may be checked once the page is
    // no longer busy.
    ASSERT_TRUE(testutil::WaitFor([&] { return !w.page->IsBusy(); }, 10000));
    EXPECT_EQ(w.main->Object(PrPathRegister(last, PR_PATH_SPEED)), -6000);
    // Path 0 has the new table's empty mode, so the whole table went out and not just the mended
    // row.
    EXPECT_EQ(w.main->Object(PrPathRegister(0, PR_PATH_MODE)), 0);
}

// Measures texts against the widgets that show them, in a fresh window for each language, because
// a translation can be longer than the space laid out for it.
TEST(PrPagesIntegration, EveryTextOfTheFourTabsShowsWholeInBothLanguages) {
    for (int language : {9, 4}) {
        PrWindow w(language);
        ASSERT_NE(w.page, nullptr);
        auto& paths = w.Tab<CPrPathSetting>(PR_TAB_PATH);
        w.Select(PR_TAB_PATH);
        paths.m_PathList->EditCell(0, 1); // the mode editor too
        for (int tab = 0; tab < PR_TABS; ++tab) {
            w.Select(static_cast<PrTab>(tab));
            CPrTabPage* page = w.page->Page(static_cast<PrTab>(tab));
            ASSERT_NE(page, nullptr);
            // The page lies inside the window's tab area.
            const QRect area = page->parentWidget()->rect();
            EXPECT_LE(page->childrenRect().right(), area.right()) << language << " tab " << tab;
            EXPECT_LE(page->childrenRect().bottom(), area.bottom()) << language << " tab " << tab;
            for (const QLabel* label : page->findChildren<QLabel*>()) {
                // A label that wraps may spread its text over several lines, so its width on one
                // line says nothing.
                if (!label->wordWrap() && !label->text().isEmpty()) {
                    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                              label->contentsRect().width())
                        << language << " " << label->text().toStdString();
                }
            }
            for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
                // isVisibleTo() asks whether the button would show if the page did, so it leaves
                // out buttons hidden on purpose.
                if (button->text().isEmpty() || !button->isVisibleTo(page))
                    continue;
                // A push button needs its text and a margin; a check box or radio button its mark too.
                const int need = qobject_cast<const QPushButton*>(button)
                                     ? button->fontMetrics().horizontalAdvance(button->text()) + 8
                                     : button->sizeHint().width();
                EXPECT_LE(need, button->width()) << language << " " << button->text().toStdString();
            }
            for (const QTableWidget* list : page->findChildren<QTableWidget*>()) {
                for (int c = 0; c < list->columnCount(); ++c) {
                    if (!list->isColumnHidden(c)) {
                        // The size hint is the width the header needs for the column's title;
                        // hidden columns are left out as their width means nothing.
                        EXPECT_GE(list->columnWidth(c), list->horizontalHeader()->sectionSizeHint(c))
                            << language << " column " << c;
                    }
                }
            }
        }
        // The numbers of the parameter list show whole: value, range and default.
        w.Select(PR_TAB_PARAMETER);
        const QTableWidget* list = w.Tab<CPrParameterManage>(PR_TAB_PARAMETER).m_ParameterList;
        // Without rows the loop below would pass without having measured anything.
        ASSERT_GT(list->rowCount(), 0);
        for (int c : {3, 4, 5})
            for (int r = 0; r < list->rowCount(); ++r)
                EXPECT_LE(list->fontMetrics().horizontalAdvance(list->item(r, c)->text()) + 8,
                          list->columnWidth(c))
                    << language << " " << list->item(r, c)->text().toStdString();
        // Going through all tabs, with the mode editor opened along the way, must not raise a
        // message.
        EXPECT_TRUE(w.folder.boxes.empty());
    }
}
