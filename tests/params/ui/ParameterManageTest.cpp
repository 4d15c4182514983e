// The parameter manager on a simulated drive, in the main window, with the shipped database: the
// classes of the series, the list and its fills, hidden mode, values edited in the list, upload,
// download, EEPROM save and factory restore with their failures, the busy refusals and closing
// under a transfer, the file buttons, the pin parameters' link to the digital I/O page, and the
// layout.
#include "params/ParameterManage.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/lists/ListSupport.h"
#include "app/lists/ParaListCtrl.h"
#include "app/ui/ProgramFolder.h"
#include "app/widgets/ButtonExt.h"
#include "common/EventLoop.h"
#include "core/AppMessages.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "core/ParameterTable.h"
#include "core/TextFormat.h"
#include "link/ModbusFrame.h"
#include "params/LimitSetting.h"
#include "params/ParamAddress.h"
#include "params/ParameterCompare.h"
#include "params/ParameterFile.h"
#include "params/ParameterRestore.h"
#include "params/ShowModifyParameter.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

using testutil::Pump;
using testutil::WaitFor;
using testutil::WhenModal;

// The rows of the parameter list by their address.
int RowOf(CParaListCtrl* list, unsigned address) {
    // The address is compared as decimal text with column 0, so 3 matches the cell "3". The first
    // matching row is returned.
    for (int row = 0; row < list->rowCount(); ++row)
        if (CellText(list, row, 0) == std::to_string(address))
            return row;
    // -1 means the last fill did not list the address. Callers that go on to use the row check for
    // it first.
    return -1;
}

// Addresses come back in row order, so a comparison with NamedParameters checks the order of a
// fill as well as its content. std::stoul throws on a cell that holds no number, which fails the
// test.
std::vector<unsigned> ListedAddresses(CParaListCtrl* list) {
    std::vector<unsigned> addresses;
    for (int row = 0; row < list->rowCount(); ++row)
        addresses.push_back(static_cast<unsigned>(std::stoul(CellText(list, row, 0))));
    return addresses;
}

// The named parameters from `first` to `last` a fill shows.
std::vector<unsigned> NamedParameters(unsigned first, unsigned last, bool hidden) {
    std::vector<unsigned> addresses;
    // `first | 1u` moves an even start up to the next odd address, where the parameters sit: 0
    // becomes 1, 2 becomes 3 and 257 stays. A range such as 0 to 0 therefore gives an empty
    // vector.
    for (unsigned a = first | 1u; a <= last; a += 2)
        if (!g_ParameterTable.GetName(a).empty() && (hidden || g_ParameterTable.IsVisible(a)))
            addresses.push_back(a);
    return addresses;
}

// Parameter index of the simulated drive for an address.
int IndexOf(unsigned address) {
    // Undoes address = 2 * index + 1, the integer division dropping the odd bit: 3 gives 1, 27
    // gives 13 and 121 gives 60.
    return static_cast<int>(address / 2);
}

// Runs the page inside a real main window, with a link to a simulated drive. Tests change the
// drive through `main`, look at g_ParameterTable and the page's widgets, and read the message
// boxes collected in `folder.boxes`. Page work goes on after a button handler returns, so a test
// has to call Settle before it checks an outcome.
class ParameterManager : public testing::Test {
protected:
    void SetUp() override {
        RegisterTarnwellPages();
        window = testutil::ShowMainWindow(1400, 900);
        testutil::OpenArbiter(g_MultiConnect, folder.dir, drive, 5);
        // Tests start online. One that wants to be offline has to change the mode before Open,
        // because opening the page already starts an upload.
        g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
        // The handler reads `nextFile` at the moment a dialog is asked for, so a test sets it
        // before it presses a file button. An empty name acts as Cancel.
        platform::SetFileDialogHandler([this](const platform::FileDialogRequest& r) {
            fileDialogs.push_back(r);
            return nextFile;
        });
    }
    // The window goes first, while the link and the drive its pages work with still exist. The
    // dialog handler captures this fixture and must not outlive it. The globals do outlive it: a
    // hidden mode left at -1, for example, would change what the next test's lists show.
    void TearDown() override {
        window.reset();
        platform::SetFileDialogHandler(nullptr);
        testutil::CloseArbiter(g_MultiConnect);
        g_HiddenParameterMode = 0;
        g_ExclusivePages = 0;
        g_DriveType = 0;
    }

    // Opens the page and waits for the upload it starts.
    CParameterManage* Open() {
        window->OpenPage(CParameterManage::kPageId);
        auto* page = dynamic_cast<CParameterManage*>(window->FindPage(CParameterManage::kPageId));
        EXPECT_NE(page, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so a missing page is
        // recorded here and passed on as null. Callers assert on the pointer before using it.
        if (page)
            Settle(page);
        return page;
    }
    // Waits for the page's work to end and its outcome to be shown.
    static void Settle(CParameterManage* page, int ms = 20000) {
        Pump(); // work a posted message starts
        // Waiting without the Pump before it could end at once, since work that is still only
        // posted does not make the page busy yet.
        EXPECT_TRUE(WaitFor([&] { return !page->IsBusy(); }, ms));
        // The page can stop being busy before its outcome has been handled. This second Pump lets
        // the boxes appear and the list refill before the test looks at them.
        Pump();
    }
    // Edits a value with the list's in-place editor.
    static void EditValue(CParaListCtrl* list, unsigned address, const std::string& text) {
        const int row = RowOf(list, address);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the
        // value unedited.
        ASSERT_GE(row, 0) << address;
        // The clicks below go to viewport coordinates, so the cell has to be scrolled into view
        // before its rectangle is taken.
        list->scrollToItem(list->item(row, CParaListCtrl::kValueColumn));
        const QPoint at = list->visualRect(list->model()->index(row, CParaListCtrl::kValueColumn)).center();
        // Two single clicks open the editor on the value cell. A double click is a different
        // gesture, which the pin parameter test uses to open another page.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(list->IsEditing()) << address;
        list->m_Edit->setText(QString::fromStdString(text));
        QTest::keyClick(list->m_Edit, Qt::Key_Return);
        Pump();
    }
    // A writable parameter of the shipped definitions with the attribute bits asked for, whose
    // limits take `value`.
    static unsigned FindParameter(std::uint32_t with, std::uint32_t without, int value) {
        // Masking with both sets and comparing with `with` asks two things at once: every `with`
        // bit is set and every `without` bit is clear. With VISIBLE wanted and HEX unwanted, a
        // visible hexadecimal parameter leaves both bits after the mask and is passed over.
        for (unsigned a = 1; a < 1024; a += 2)
            if ((g_ParameterTable.GetAttribute(a) & (with | without)) == with &&
                g_ParameterTable.GetAccessText(a) == "RW" && g_ParameterTable.GetMinValue(a) <= value &&
                value <= g_ParameterTable.GetMaxValue(a) && !g_ParameterTable.GetName(a).empty())
                return a;
        // 0 cannot be a hit, as the scan starts at 1 and visits odd addresses. Callers assert that
        // the result is not 0.
        return 0;
    }
    // A download whose confirmation is answered OK: what the confirmation listed, each row as
    // "name value".
    std::vector<std::string> DownloadConfirmed(CParameterManage* page) {
        std::vector<std::string> listed;
        // The answer has to be arranged before OnDownload, which does not return until the
        // confirmation is closed. The rows are copied while the dialog is open, as it is gone by
        // the time the caller looks.
        WhenModal([&](QDialog* d) {
            auto* dialog = dynamic_cast<CShowModifyParameter*>(d);
            ASSERT_NE(dialog, nullptr);
            for (int row = 0; row < dialog->List()->rowCount(); ++row)
                listed.push_back(CellText(dialog->List(), row, 1) + " " + CellText(dialog->List(), row, 3));
            dialog->Item<QPushButton>(1)->click();
        });
        // OnDownload asks first. Tests that call OnStartDownload instead start the transfer
        // without the confirmation.
        page->OnDownload();
        Settle(page);
        return listed;
    }
    std::vector<std::string> ClassNames(CParameterManage* page) {
        std::vector<std::string> names;
        for (int i = 0; i < page->m_ClassList->count(); ++i)
            names.push_back(page->m_ClassList->item(i)->text().toStdString());
        return names;
    }

    // The declaration order matters: `main` is built on `drive`, so `drive` has to come first and
    // is destroyed after it.
    testutil::ProgramFolder folder{LANGUAGE_ENGLISH};
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    std::unique_ptr<CVrmPrjDlg> window;
    std::vector<platform::FileDialogRequest> fileDialogs;
    std::string nextFile;
};

TEST_F(ParameterManager, OpensWithTheDrivesValuesAndTheClassesOfItsSeries) {
    const unsigned hex = FindParameter(PARA_ATTR_HEX | PARA_ATTR_VISIBLE, 0, 0);
    ASSERT_NE(hex, 0u);
    // The planes are value, maximum, minimum, default and attribute. Index 1 is address 3, Pr0.01.
    // The negative value shows that the sign survives the way from the drive through the table to
    // the cell.
    main.SetParameter(1, {-42, 1000, -1000, 0, 0x40});
    main.SetParameter(IndexOf(hex), {0x1F2E, 0xFFFF, 0, 0, 0x41});
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(folder.boxes.empty()) << folder.boxes[0].text;
    EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(40549));
    EXPECT_EQ(g_ExclusivePages & EXCLUSIVE_PARAMETER_PAGE, EXCLUSIVE_PARAMETER_PAGE);
    EXPECT_EQ(ClassNames(page),
              (std::vector<std::string>{"All parameters", "Basic settings", "Gain adjustment",
                                        "Vibration suppression", "Speed and torque control", "I/O settings",
                                        "Extended settings", "Special settings", "Motor and protection"}));
    // No class is selected after opening, although the list already shows the whole table.
    EXPECT_EQ(page->m_ClassList->currentRow(), -1);

    // Every visible parameter, with the drive's values in the table's formats.
    CParaListCtrl* list = page->m_ParameterList;
    // The range 0 to 1023 covers the 512 odd addresses. Parameters without a name or not visible
    // are left out on both sides of the comparison.
    EXPECT_EQ(ListedAddresses(list), NamedParameters(0, 1023, false));
    const int row = RowOf(list, 3);
    ASSERT_GE(row, 0);
    EXPECT_EQ(CellText(list, row, 1), "Pr0.01");
    EXPECT_EQ(CellText(list, row, 2), g_ParameterTable.GetName(3));
    EXPECT_EQ(CellText(list, row, 3), "-42");
    EXPECT_EQ(CellText(list, row, 5), std::to_string(g_ParameterTable.GetMaxValue(3)));
    EXPECT_EQ(CellText(list, RowOf(list, hex), 3), "1F2E");
    EXPECT_EQ(g_ParameterTable.GetValue(3), -42);
    // The bar counts blocks. The incomplete transfer test names the first block as Pr0.00 ..
    // Pr0.49, so 50 parameters a block: 512 parameters make 10 full blocks and one of 12, 11 in
    // all.
    EXPECT_EQ(page->m_Progress->value(), 11);
    EXPECT_EQ(page->m_Progress->maximum(), 11);
    EXPECT_EQ(page->m_IoAddressList.size(), 22u);

    // Drive types 0x4000 and 0x6000 have classes of their own.
    window->OnPageClosed(page);
    // The page was closed through the window and not by WM_CLOSE, so the test clears the flag
    // itself before opening the page again. The new drive type has to be in place before Open,
    // which fills the class list for it.
    g_ExclusivePages = 0;
    g_DriveType = DRIVE_TYPE_XK;
    page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ClassNames(page),
              (std::vector<std::string>{"All parameters", "Basic settings", "Gain adjustment",
                                        "Vibration suppression", "Speed and torque control", "I/O settings",
                                        "I/O timing and brake", "Extended settings", "Homing and PR",
                                        "Motor and protection"}));
}

TEST_F(ParameterManager, WithoutADriveItShowsTheTableAndAnUploadSaysNothingWasRead) {
    // Replaces the online mode of SetUp before the page opens, so the upload that opening starts
    // finds no drive. That one stays silent; the upload asked for further down reports its
    // failure.
    g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_OFFLINE);
    g_ParameterTable.SetValue(3, 6);
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(CellText(page->m_ParameterList, RowOf(page->m_ParameterList, 3), 3), "6");

    page->OnUpload();
    Settle(page);
    ASSERT_EQ(folder.boxes.size(), 1u);
    // Every block counts as failed, and the 6 put into the table beforehand must survive.
    EXPECT_NE(folder.boxes[0].text.find("11 of 11"), std::string::npos) << folder.boxes[0].text;
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(40539));
    EXPECT_EQ(g_ParameterTable.GetValue(3), 6);
}

TEST_F(ParameterManager, ClassSelectionShowsTheRangeOfTheSeriesRow) {
    // The limits follow from address = 2 * (64 * group + number) + 1. Group 4 whole is 513 to 639,
    // while 321 to 383 is Pr2.32 to Pr2.63, the upper half of group 2. The lower half, 257 to 319,
    // is what vibration suppression keeps on the XK type.
    struct Case {
        std::int16_t driveType;
        const char* name;
        unsigned first, last;
    } cases[] = {
        {DRIVE_TYPE_PQV, "I/O settings", 513, 639},
        {DRIVE_TYPE_XK, "I/O settings", 321, 383}, // the same name, another row
        {DRIVE_TYPE_PQV, "Vibration suppression", 257, 383},
        {DRIVE_TYPE_XK, "Vibration suppression", 257, 319},
        {DRIVE_TYPE_PQV, "Motor and protection", 897, 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(c.driveType ? " XK" : " PQV"));
        // Set before Open, as the class names and their ranges are those of the drive type the
        // page finds.
        g_DriveType = c.driveType;
        CParameterManage* page = Open();
        ASSERT_NE(page, nullptr);
        const auto names = ClassNames(page);
        // The row is looked up by name because the series order their classes differently: "Motor
        // and protection" is row 8 on one and row 9 on the other.
        const auto it = std::find(names.begin(), names.end(), c.name);
        ASSERT_NE(it, names.end());
        // Selecting the row is enough to refill the list; no button is pressed.
        page->m_ClassList->setCurrentRow(static_cast<int>(it - names.begin()));
        EXPECT_EQ(page->m_nClassIndex, static_cast<int>(it - names.begin()));
        EXPECT_EQ(ListedAddresses(page->m_ParameterList), NamedParameters(c.first, c.last, false));
        window->OnPageClosed(page);
        g_ExclusivePages = 0;
    }
}

TEST_F(ParameterManager, FillsStartOddAndARangeBeyondTheTableKeepsTheRows) {
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    CParaListCtrl* list = page->m_ParameterList;
    // The even start 2 moves up to 3 and steps of two reach 5, so the end 6 adds nothing.
    page->ShowParameters(2, 6);
    EXPECT_EQ(ListedAddresses(list), (std::vector<unsigned>{3, 5}));
    // A last address of 1100, and then a first address of 1024, lie outside the table. Both calls
    // are ignored, and the rows 3 and 5 of the earlier fill stay.
    page->ShowParameters(0, 1100);
    page->ShowParameters(1024, 1);
    EXPECT_EQ(ListedAddresses(list), (std::vector<unsigned>{3, 5}));
    // 0 to 0 is within the table but holds no odd address. Unlike a range that is refused, it
    // empties the list.
    page->ShowParameters(0, 0);
    EXPECT_EQ(list->rowCount(), 0);
}

TEST_F(ParameterManager, HiddenModeShowsHiddenParametersFromTheNextFill) {
    const std::vector<unsigned> visible = NamedParameters(1, 127, false);
    const std::vector<unsigned> all = NamedParameters(1, 127, true);
    // Without a hidden parameter in this range the two lists would be equal and the checks below
    // would pass whatever the mode did.
    ASSERT_LT(visible.size(), all.size()); // the shipped definitions hide some
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    CParaListCtrl* list = page->m_ParameterList;
    page->ShowParameters(1, 127);
    EXPECT_EQ(ListedAddresses(list), visible);

    QWidget* target = page->GetDlgItem(1217);
    // Four clicks must change nothing; the fifth switches the mode to -1.
    for (int click = 1; click <= 4; ++click)
        QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_EQ(g_HiddenParameterMode.load(), 0);
    QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_EQ(g_HiddenParameterMode.load(), -1);
    EXPECT_EQ(ListedAddresses(list), visible); // not refilled yet
    page->ShowParameters(1, 127);
    EXPECT_EQ(ListedAddresses(list), all);

    // Ctrl+Alt+D in any control of the page, and nothing less.
    g_HiddenParameterMode = 0;
    // Ctrl+D and Alt+D alone are tried first. The keys go to the list and to the class list, so
    // the shortcut has to work from a child control and not just from the page itself.
    QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(page->m_ClassList, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(g_HiddenParameterMode.load(), 0);
    QTest::keyClick(page->m_ClassList, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(g_HiddenParameterMode.load(), -1);
}

TEST_F(ParameterManager, AnEditedValueGoesToTheDriveAndAFailureKeepsWhatTheDriveHolds) {
    // 31 has to fit the shipped limits because the test types "1F" into this parameter, and 0x1F
    // is 31.
    const unsigned hex = FindParameter(PARA_ATTR_HEX | PARA_ATTR_VISIBLE, 0, 31);
    ASSERT_NE(hex, 0u);
    main.SetParameter(IndexOf(hex), {0x10, 0xFFFF, 0, 0, 0x41});
    main.SetParameter(1, {2, 1000, -1000, 0, 0x40});
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    CParaListCtrl* list = page->m_ParameterList;

    // The drive refuses the write of address 3 when asked: it keeps its value and does not answer.
    std::atomic<bool> refuse{false};
    drive.SetRequestObserver([&](const qvcom::Bytes& request) {
        // In a Modbus RTU request byte 1 is the function code and bytes 2 and 3 are the register
        // address, high byte first, so address 3 shows as 0 and 3. The size check keeps these
        // reads inside short requests.
        if (refuse && request.size() > 3 && request[1] == qvcom::FC_WRITE_REGISTER && request[2] == 0 &&
            request[3] == 3) {
            // The drive is put to 2, not to the 7 an earlier case left. A cell showing 2
            // afterwards therefore proves that the page read the drive again and did not just put
            // its old value back.
            main.SetParameter(1, {2, 1000, -1000, 0, 0x40});
            drive.InjectFault(sim::Fault::NoAnswer);
        }
    });

    // The cases share one page and run in this order, each starting from what the one before left.
    // "drive gone" has to come last, since the drive does not return after Vanish.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        unsigned address;
        const char* typed;
        std::int32_t onDrive; // afterwards
        const char* cell;
        int modified;
        bool box;
    } cases[] = {
        {"decimal", [] {}, 3, "7", 7, "7", 1, false},
        {"hexadecimal", [] {}, hex, "1F", 31, "1F", 1, false},
        {"write refused",
         [&] {
             // The first case left address 3 marked as modified. The mark is cleared so that the 0
             // expected below shows that a failed write sets none.
             g_ParameterTable.SetModified(3, 0);
             refuse = true;
         },
         3, "9", 2, "2", 0, true},
        {"drive gone", [&] { drive.Vanish(); }, 3, "8", 2, "2", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        folder.boxes.clear();
        EditValue(list, c.address, c.typed);
        // Once the drive has vanished there is nothing to check on its side. The table and the
        // cell must still hold 2, the last value read from it.
        if (std::string(c.what) != "drive gone") {
            EXPECT_EQ(main.Parameter(IndexOf(c.address)).value, c.onDrive);
        }
        EXPECT_EQ(CellText(list, RowOf(list, c.address), 3), c.cell);
        EXPECT_EQ(g_ParameterTable.GetValue(c.address), c.onDrive); // never -1
        EXPECT_EQ(g_ParameterTable.IsModified(c.address), c.modified);
        // A failed write does not make the value unknown, as the table still holds what was last
        // read from the drive.
        EXPECT_EQ(g_ParameterTable.RecordOf(c.address)->ValueKnown, 1);
        EXPECT_EQ(folder.boxes.size(), c.box ? 1u : 0u);
    }
}

TEST_F(ParameterManager, AnEditToMinusOneIsToldFromAFailedWriteByTheLink) {
    // Hexadecimal parameters are excluded because their cells would not show "-1", and the limits
    // must admit -1 for the edit to count.
    const unsigned address = FindParameter(PARA_ATTR_VISIBLE, PARA_ATTR_HEX, -1);
    ASSERT_NE(address, 0u);
    main.SetParameter(IndexOf(address), {5, 1000, -1000, 0, 0x40});
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    CParaListCtrl* list = page->m_ParameterList;

    // The drive takes -1 and reads it back.
    EditValue(list, address, "-1");
    EXPECT_EQ(main.Parameter(IndexOf(address)).value, -1);
    EXPECT_EQ(CellText(list, RowOf(list, address), 3), "-1");
    EXPECT_EQ(g_ParameterTable.IsModified(address), 1);
    EXPECT_TRUE(folder.boxes.empty());

    // The write goes unanswered and the drive keeps its 5: the failure returns -1 as well.
    main.SetParameter(IndexOf(address), {5, 1000, -1000, 0, 0x40});
    // The successful edit above set the mark, so it is cleared before the failing one is judged.
    g_ParameterTable.SetModified(address, 0);
    drive.SetRequestObserver([&](const qvcom::Bytes& request) {
        if (request.size() > 3 && request[1] == qvcom::FC_WRITE_REGISTER && request[2] == (address >> 8) &&
            request[3] == (address & 0xFF)) {
            main.SetParameter(IndexOf(address), {5, 1000, -1000, 0, 0x40});
            drive.InjectFault(sim::Fault::NoAnswer);
        }
    });
    // The cell still shows -1, so this types the same text again. It has to go to the drive all
    // the same, and the cell must turn to the 5 that the drive holds.
    EditValue(list, address, "-1");
    EXPECT_EQ(CellText(list, RowOf(list, address), 3), "5");
    EXPECT_EQ(g_ParameterTable.GetValue(address), 5);
    EXPECT_EQ(g_ParameterTable.IsModified(address), 0);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(40514));
}

TEST_F(ParameterManager, DownloadListsTheEditedValuesAndWritesTheTable) {
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    CParaListCtrl* list = page->m_ParameterList;
    EditValue(list, 3, "4");
    EditValue(list, 5, "1");
    // Meanwhile the drive changed (another tool, a restore).
    main.SetParameter(1, {9, 1000, -1000, 0, 0x40});
    // Index 50 is address 101, which nobody edited. It does not appear in the confirmation, yet
    // the download has to overwrite the -3, because it writes the whole table and not just the
    // marked values.
    main.SetParameter(50, {-3, 1000, -1000, 0, 0x40});
    const int tableValue101 = g_ParameterTable.GetValue(101);

    std::vector<std::string> listed;
    WhenModal([&](QDialog* d) {
        auto* dialog = dynamic_cast<CShowModifyParameter*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), GetLangText(40553));
        for (int row = 0; row < dialog->List()->rowCount(); ++row)
            listed.push_back(CellText(dialog->List(), row, 0) + " " + CellText(dialog->List(), row, 1) + " " +
                             CellText(dialog->List(), row, 3));
        dialog->Item<QPushButton>(1)->click();
    });
    page->OnDownload();
    // The higher address comes first, although 3 was edited before 5.
    EXPECT_EQ(listed, (std::vector<std::string>{"5 Pr0.02 1", "3 Pr0.01 4"}));
    Settle(page);
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(main.Parameter(1).value, 4);
    EXPECT_EQ(main.Parameter(50).value, tableValue101);
    EXPECT_EQ(g_ParameterTable.IsModified(3), 0);
    EXPECT_EQ(page->m_Progress->value(), 11);

    // Nothing edited since: the list is empty; closing it starts nothing.
    int rows = -1;
    WhenModal([&](QDialog* d) {
        // `rows` starts at -1, so the 0 expected below also proves that the dialog came up.
        rows = dynamic_cast<CShowModifyParameter*>(d)->List()->rowCount();
        d->reject();
    });
    // The drive now differs from the table, which holds 4. If the rejected dialog started a
    // transfer all the same, the 9 would be overwritten.
    main.SetParameter(1, {9, 1000, -1000, 0, 0x40});
    page->OnDownload();
    Pump();
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(page->IsBusy());
    EXPECT_EQ(main.Parameter(1).value, 9);
}

TEST_F(ParameterManager, ASettingsPagesWriteIsWhatADownloadWritesBack) {
    main.SetLimitAndBrakeValues(); // Pr0.13, the first torque limit, 300 (0 .. 500)
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(g_ParameterTable.GetValue(27), 300);

    // The limits page sets the first torque limit to 222.
    window->OpenPage(CLimitSetting::kPageId);
    auto* limits = dynamic_cast<CLimitSetting*>(window->FindPage(CLimitSetting::kPageId));
    ASSERT_NE(limits, nullptr);
    Pump();
    limits->m_CommonPage.Item<QLineEdit>(1132)->setText("222");
    limits->Item<QAbstractButton>(1125)->click();
    Pump();
    ASSERT_EQ(main.Parameter(13).value, 222);
    // The limits page has to update the table as well as the drive. With 300 still in the table,
    // the download below would undo the 222.
    EXPECT_EQ(g_ParameterTable.GetValue(27), 222);

    // Pr0.06 is edited in the list, then everything is downloaded.
    window->OpenPage(CParameterManage::kPageId);
    // The manager was not closed meanwhile, so `page` is still valid. Address 13 is index 6,
    // Pr0.06.
    EditValue(page->m_ParameterList, 13, "1");
    // The value set on the limits page is listed along with the one edited here, address 27 before
    // 13.
    EXPECT_EQ(DownloadConfirmed(page), (std::vector<std::string>{"Pr0.13 222", "Pr0.06 1"}));
    EXPECT_EQ(main.Parameter(13).value, 222);
    EXPECT_EQ(main.Parameter(6).value, 1);
    EXPECT_EQ(g_ParameterTable.IsModified(27), 0);
}

TEST_F(ParameterManager, AFileShowsWhatADownloadWillChangeAndAValueBeyondTheDrivesLimitsIsNamed) {
    // The limits the drive reported, as the parameter reading brings them in after a connection.
    window->OnDriveConnected();
    ASSERT_TRUE(WaitFor([&] { return !window->ParameterReader().IsRunning(); }, 20000));
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    const sim::ParameterPlanes pr0_02 = main.Parameter(2);
    // Picks a limit that the drive does not already hold, so the file line really changes the
    // value and still lies within the range.
    const int changed = pr0_02.value == pr0_02.maximum ? pr0_02.minimum : pr0_02.maximum;
    // Writes a file of six lines and makes it the next one chosen: three header lines, Pr0.01 with
    // the value the drive already has, Pr0.02 with `changed`, and the caller's line as number 6.
    auto fileWith = [&](const std::string& line) {
        std::string bytes;
        for (const std::string& text :
             {std::string("DriverCode=5"), std::string("DeviceType=PQV2-0400"),
              std::string("ParameterClass=1000"), "3=" + std::to_string(main.Parameter(1).value) + ":3040",
              "5=" + std::to_string(changed) + ":3040", line})
            AppendTextFileLine(bytes, text);
        testutil::WriteBytes(folder.dir / "in.qvr", bytes);
        nextFile = folder.dir / "in.qvr";
    };

    // A value beyond Pr0.03's maximum on line 6: named with its line and value, not taken.
    const sim::ParameterPlanes pr0_03 = main.Parameter(3);
    fileWith("7=" + std::to_string(pr0_03.maximum + 1) + ":3040");
    page->OnReadFile();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Format(GetLangText(97181), folder.dir / "in.qvr", 6, pr0_03.maximum + 1,
                                           "Pr0.03", pr0_03.minimum, pr0_03.maximum) +
                                        " " + Format(GetLangText(97182), 5));
    // The refused value is not cut down to the maximum either: the table keeps what the drive
    // reported, without a mark.
    EXPECT_EQ(g_ParameterTable.GetValue(7), pr0_03.value);
    EXPECT_EQ(g_ParameterTable.IsModified(7), 0);

    // The lines before it were taken: the confirmation lists what the download will change.
    folder.boxes.clear();
    // Pr0.01 was in the file too, but with the drive's own value, so it is not listed as a change.
    EXPECT_EQ(DownloadConfirmed(page), std::vector<std::string>{"Pr0.02 " + std::to_string(changed)});
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(main.Parameter(2).value, changed);

    // A value beyond the drive's limits that reached the table all the same is held back, named,
    // and stays marked; the rest of its block is written.
    g_ParameterTable.SetValue(7, pr0_03.maximum + 1);
    // Flips between 0 and 1 so that the value differs from the drive's. Pr0.04 shares the block
    // with the refused Pr0.03 and shows that the others still get through.
    g_ParameterTable.SetValue(9, main.Parameter(4).value == 0 ? 1 : 0);
    folder.boxes.clear();
    page->OnStartDownload();
    Settle(page);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text,
              Format(GetLangText(97105),
                     "\n  " + Format(GetLangText(97186), "Pr0.03", std::to_string(pr0_03.maximum + 1),
                                     std::to_string(pr0_03.minimum), std::to_string(pr0_03.maximum))));
    EXPECT_EQ(main.Parameter(3).value, pr0_03.value);
    EXPECT_EQ(main.Parameter(4).value, g_ParameterTable.GetValue(9));
    // The mark must stay, because the drive still holds another value than the table.
    EXPECT_EQ(g_ParameterTable.IsModified(7), 1);
}

TEST_F(ParameterManager, IncompleteTransfersAreReportedWithTheParametersConcerned) {
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* what;
        std::function<void()> run;
        int caption;
        const char* says;
    } cases[] = {
        {"upload",
         [&] {
             main.SetParameter(0, {555, 1000, -1000, 0, 0x40});  // block 0, not read
             main.SetParameter(60, {666, 1000, -1000, 0, 0x40}); // block 1
             // Three faults in a row use up the attempts at the first block and no more: block 0
             // is lost and block 1 arrives.
             drive.InjectFault(sim::Fault::ShortAnswer, 3);
             page->OnUpload();
         },
         40539, "The upload is incomplete: 1 of 11"},
        {"download",
         [&] {
             // One mark in each of two blocks: address 3 is index 1 in block 0, and address 121 is
             // index 60 in block 1.
             g_ParameterTable.SetModified(3, 1);
             g_ParameterTable.SetModified(121, 1);
             drive.InjectFault(sim::Fault::NoAnswer, 3);
             page->OnStartDownload();
         },
         40540, "The download is incomplete: the drive did not take the values of these parameters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.boxes.clear();
        c.run();
        Settle(page);
        ASSERT_EQ(folder.boxes.size(), 1u);
        EXPECT_EQ(folder.boxes[0].caption, GetLangText(c.caption));
        EXPECT_EQ(folder.boxes[0].type, MB_ICONWARNING);
        // rfind with position 0 can match at the start only, so this checks how the text begins.
        // What follows is the range of the lost block.
        EXPECT_EQ(folder.boxes[0].text.rfind(c.says, 0), 0u) << folder.boxes[0].text;
        EXPECT_NE(folder.boxes[0].text.find("Pr0.00 .. Pr0.49"), std::string::npos) << folder.boxes[0].text;
        // Pr0.50 would be the first parameter of block 1, which went through and must not be
        // named.
        EXPECT_EQ(folder.boxes[0].text.find("Pr0.50"), std::string::npos);
    }
    // The upload kept block 0 and refreshed block 1; the download cleared only what the drive took.
    EXPECT_NE(g_ParameterTable.GetValue(1), 555);
    EXPECT_EQ(g_ParameterTable.GetValue(121), 666);
    EXPECT_EQ(g_ParameterTable.IsModified(3), 1);
    EXPECT_EQ(g_ParameterTable.IsModified(121), 0);
}

TEST_F(ParameterManager, OneTransferAtATimeAndClosingStopsOnlyAnUpload) {
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    // Slowed down after Open, so that the first upload is quick and the next one stays busy long
    // enough for the clicks below.
    drive.SetTurnaround(150ms); // about two seconds a transfer

    page->OnUpload();
    ASSERT_TRUE(page->IsBusy());
    // Emptied so that finding it filled again further down proves that the refused OnUpload
    // rebuilt it.
    page->m_IoAddressList.clear();
    const std::vector<std::function<void()>> refused = {
        [&] { page->OnUpload(); },  [&] { page->OnStartDownload(); }, [&] { page->OnSave(); },
        [&] { page->OnRestore(); }, [&] { page->OnReadFile(); },      [&] { page->OnSaveFile(); },
    };
    for (const auto& click : refused) {
        folder.boxes.clear();
        click();
        ASSERT_EQ(folder.boxes.size(), 1u);
        EXPECT_EQ(folder.boxes[0].text, GetLangText(39127));
        EXPECT_EQ(folder.boxes[0].caption, GetLangText(39126));
    }
    EXPECT_FALSE(page->m_IoAddressList.empty()); // a refused upload rebuilds the pin lists all the same
    // The refusals come before anything else happens: no command reaches the drive and no file
    // dialog opens, and the first upload is still the running work.
    EXPECT_TRUE(main.Commands().empty());
    EXPECT_TRUE(fileDialogs.empty());
    EXPECT_EQ(page->RunningWork(), ParameterWork::Upload);

    // Closing stops the upload at once.
    folder.boxes.clear();
    QElapsedTimer t;
    t.start();
    PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    // The window is asked by page id because `page` may no longer be used once it has closed.
    // Eleven blocks at 150 ms take at least 1650 ms, so closing within 1500 ms means the upload
    // did not run to its end.
    ASSERT_TRUE(WaitFor([&] { return !window->HasPage(CParameterManage::kPageId); }, 1500));
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_EQ(g_ExclusivePages & EXCLUSIVE_PARAMETER_PAGE, 0);
    EXPECT_TRUE(folder.boxes.empty());

    // A download runs to its end: closing meanwhile is refused, and works afterwards.
    drive.SetTurnaround(0us);
    page = Open();
    ASSERT_NE(page, nullptr);
    drive.SetTurnaround(150ms);
    // A value to follow: finding 8 on the drive later shows that the refused close did not cut the
    // download short.
    g_ParameterTable.SetValue(3, 8);
    folder.boxes.clear();
    page->OnStartDownload();
    // The message is posted, so it is handled in the Pump below, while the download is still
    // running.
    PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    Pump();
    ASSERT_EQ(folder.boxes.size(), 1u) << folder.boxes[0].text;
    EXPECT_EQ(folder.boxes[0].text, GetLangText(39127));
    EXPECT_TRUE(window->HasPage(CParameterManage::kPageId));
    Settle(page);
    EXPECT_EQ(main.Parameter(1).value, 8);
    PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !window->HasPage(CParameterManage::kPageId); }, 1000));
}

TEST_F(ParameterManager, EepromSaveRestsTheStatusPollAndReportsTheOutcome) {
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    main.SetCommandDuration(100ms);
    main.SetParameter(2, {77, 1000, -1000, 0, 0x40});
    // The poll has to be running beforehand, or its stop during the save and its return afterwards
    // could not be seen.
    window->SetTimer(TIMER_STATUS_POLL, 200);

    page->OnSave();
    // No event has run since OnSave, so the poll is stopped by the call itself and not by a later
    // message.
    EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL));
    Settle(page);
    EXPECT_EQ(main.Commands(), std::vector<std::uint16_t>{CMD_SAVE_PARAMETERS});
    EXPECT_EQ(main.SavedValues()[2], 77);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(40524));
    EXPECT_EQ(folder.boxes[0].caption, "");
    EXPECT_EQ(folder.boxes[0].type, MB_OK);
    // A save fills the bar on a scale of 100, unlike the transfers, which count 11 blocks.
    EXPECT_EQ(page->m_Progress->value(), 100);
    EXPECT_TRUE(window->HasTimer(TIMER_STATUS_POLL));

    // A command the drive does not confirm is a failed save, told at once.
    drive.SetRequestObserver([&](const qvcom::Bytes& request) {
        // Matches a write to REG_COMMAND by the two bytes of its address, so reads and other
        // writes are still answered.
        if (request.size() > 3 && request[1] == qvcom::FC_WRITE_REGISTER &&
            request[2] == (REG_COMMAND >> 8) && request[3] == (REG_COMMAND & 0xFF))
            drive.InjectFault(sim::Fault::NoAnswer);
    });
    folder.boxes.clear();
    QElapsedTimer t;
    t.start();
    page->OnSave();
    Settle(page);
    EXPECT_LT(t.elapsed(), 5000);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(40525));
    EXPECT_EQ(folder.boxes[0].type, MB_ICONWARNING);
    // The poll has to come back after a failed save too, or the status display would stand still
    // from then on.
    EXPECT_TRUE(window->HasTimer(TIMER_STATUS_POLL));
}

TEST_F(ParameterManager, ASecondSaveRightAfterTheFirstsEndNeverLeavesThePollStopped) {
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    // With both waits at zero the first save is over well within the sleep below.
    main.SetCommandDuration(0ms);
    page->m_nSaveSettleMs = 0;
    window->SetTimer(TIMER_STATUS_POLL, 200);

    page->OnSave();
    // The save ends on its thread; no event runs here, so its end is not handled yet.
    std::this_thread::sleep_for(1500ms);
    // The poll is still stopped on behalf of the first save when this one starts. If the second
    // save took that for the state to go back to, the poll would stay off after both.
    page->OnSave();
    Settle(page);
    EXPECT_TRUE(window->HasTimer(TIMER_STATUS_POLL));
    EXPECT_FALSE(page->IsBusy());
}

TEST_F(ParameterManager, RestoreDialogChoosesTheCodeAndRefusesWhatItMust) {
    struct Case {
        const char* what;
        std::function<void(CParameterRestore&)> tick;
        std::uint16_t status;
        int answer;
        std::uint16_t code;
        int box; // text of the box shown last
    } cases[] = {
        {"drive parameters", [](CParameterRestore&) {}, 0, IDYES, CMD_RESTORE_PARAMETERS, 40527},
        {"motor parameters",
         [](CParameterRestore& d) {
             // Box 1117 is ticked when the dialog opens, as the first case gets the drive
             // parameter code without a click. Motor parameters alone therefore need it clicked
             // off and 1118 clicked on.
             d.Item<QCheckBox>(1117)->click();
             d.Item<QCheckBox>(1118)->click();
         },
         0, IDYES, CMD_RESTORE_MOTOR_PARAMETERS, 40527},
        {"both", [](CParameterRestore& d) { d.Item<QCheckBox>(1118)->click(); }, 0, IDYES, 0x120C, 40527},
        {"maker group", [](CParameterRestore& d) { d.Item<QCheckBox>(1116)->click(); }, 0, IDYES, 0x120C,
         40527},
        {"maker group off again",
         [](CParameterRestore& d) {
             // Switching the maker group on gives the same 0x120C as both boxes together.
             // Switching it off again leaves nothing chosen, so the dialog refuses with code 0.
             d.Item<QCheckBox>(1116)->click();
             d.Item<QCheckBox>(1116)->click();
         },
         0, IDYES, 0, 39108},
        {"servo on", [](CParameterRestore&) {}, STATUS_SERVO_ENABLED, IDYES, 0, 39109},
        {"answered no", [](CParameterRestore&) {}, 0, IDNO, 0, 40527},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The status has to be set before the dialog is used: an enabled servo refuses the restore
        // even though the prepared answer is yes.
        main.SetStatusWord(c.status);
        folder.answer = c.answer;
        folder.boxes.clear();
        // A new dialog for each case, so the ticks start afresh.
        CParameterRestore dialog;
        dialog.Create(nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), GetLangText(40528));
        c.tick(dialog);
        dialog.Item<QPushButton>(1125)->click();
        // 0 stands for no restore, whether the dialog refused it or the user answered no.
        EXPECT_EQ(dialog.Code(), c.code);
        ASSERT_FALSE(folder.boxes.empty());
        EXPECT_EQ(folder.boxes.back().text, GetLangText(c.box));
        EXPECT_EQ(folder.boxes.back().caption, GetLangText(40528));
    }
    EXPECT_TRUE(main.Commands().empty()); // the dialog itself sends nothing
}

TEST_F(ParameterManager, ConfirmedRestoreSendsTheCommandAndReadsTheValuesAgain) {
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    page->m_nRestoreSettleMs = 100;
    main.SetCommandDuration(100ms);
    main.SetParameter(1, {9, 100, 0, 4, 0x40});
    // Index 7 * 64 + 10 is Pr7.10, with the value 3500 and the default 3000. The drive parameter
    // command must leave it at 3500, while Pr0.01 goes from 9 to its default 4.
    main.SetParameter(7 * 64 + 10, {3500, 6000, 0, 3000, 0x40});
    folder.answer = IDYES;
    WhenModal([](QDialog* d) {
        ASSERT_NE(dynamic_cast<CParameterRestore*>(d), nullptr);
        d->findChild<QPushButton*>("ctl1125")->click();
    });
    page->OnRestore();
    // OnRestore returns with the command still under way. The restore counts as running until the
    // values have been read again.
    EXPECT_EQ(page->RunningWork(), ParameterWork::Restore);
    Settle(page);
    EXPECT_EQ(main.Commands(), std::vector<std::uint16_t>{CMD_RESTORE_PARAMETERS});
    ASSERT_EQ(folder.boxes.size(), 1u); // the question only
    EXPECT_EQ(folder.boxes[0].type, MB_YESNO | MB_ICONEXCLAMATION);
    // The table was filled before the drive was changed, so 4 and 3500 can only come from the
    // upload that follows the command.
    EXPECT_EQ(g_ParameterTable.GetValue(3), 4);
    EXPECT_EQ(g_ParameterTable.GetValue(PARAM_ADDRESS_RULE(7, 10)), 3500);
    EXPECT_EQ(CellText(page->m_ParameterList, RowOf(page->m_ParameterList, 3), 3), "4");
    EXPECT_EQ(page->m_Progress->value(), 11);
}

TEST_F(ParameterManager, FileButtonsReadIntoTheListAndSaveTheTableAndCompareOpensItsDialog) {
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    std::string bytes;
    for (const char* line :
         {"DriverCode=5", "DeviceType=PQV2-0400", "ParameterClass=1000", "3=9:3040", "5=-2:3040"})
        AppendTextFileLine(bytes, line);
    testutil::WriteBytes(folder.dir / "in.qvr", bytes);
    const std::int32_t onDrive = main.Parameter(1).value;

    // Narrows the list first, so that seeing all parameters after the file read is the work of the
    // read.
    page->ShowParameters(129, 255);
    nextFile = folder.dir / "in.qvr";
    page->OnReadFile();
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_FALSE(fileDialogs[0].save);
    CParaListCtrl* list = page->m_ParameterList;
    EXPECT_EQ(ListedAddresses(list), NamedParameters(0, 1023, false)); // all of them again
    EXPECT_EQ(CellText(list, RowOf(list, 3), 3), "9");
    EXPECT_EQ(CellText(list, RowOf(list, 5), 3), "-2");
    // Marked as what a download will change.
    EXPECT_EQ(g_ParameterTable.IsModified(3), main.Parameter(1).value != 9 ? 1 : 0);
    EXPECT_EQ(g_ParameterTable.IsModified(5), 1);
    EXPECT_EQ(main.Parameter(1).value, onDrive); // a file read writes nothing to the drive
    EXPECT_TRUE(folder.boxes.empty());

    nextFile = folder.dir / "out.qvr";
    page->OnSaveFile();
    // Opened as binary so that the line ends are compared exactly as they were written.
    std::ifstream in(folder.dir / "out.qvr", std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str().rfind("DriverCode=5\r\n", 0), 0u);
    // The length 11 is given because the text ends in a zero byte, which a plain C string would
    // drop: 8 characters, CR, LF and the zero.
    EXPECT_NE(saved.str().find(std::string("3=9:3040\r\n\0", 11)), std::string::npos);

    // Cancelled dialogs change nothing.
    nextFile.clear();
    page->ShowParameters(129, 255);
    page->OnReadFile();
    // A cancelled read must not refill the list, so the narrow range stays.
    EXPECT_EQ(ListedAddresses(list), NamedParameters(129, 255, false));
    EXPECT_TRUE(folder.boxes.empty());

    // The compare button opens the compare dialog over the page.
    bool compared = false;
    WhenModal([&](QDialog* d) {
        compared = dynamic_cast<CParameterCompare*>(d) != nullptr && d->parentWidget() == page;
        d->reject();
    });
    QTest::mouseClick(page->m_btnCompare, Qt::LeftButton);
    EXPECT_TRUE(compared);
}

TEST_F(ParameterManager, DoubleClickOnAPinParameterOpensTheDigitalIoPage) {
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    CParaListCtrl* list = page->m_ParameterList;
    auto doubleClick = [&](unsigned address) {
        const int row = RowOf(list, address);
        ASSERT_GE(row, 0) << address;
        list->scrollToItem(list->item(row, 1));
        const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
        // The clicks go to column 1, away from the value column and its in-place editor.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        Pump();
    };
    doubleClick(3);
    EXPECT_FALSE(window->HasPage(196));
    doubleClick(PARAM_ADDRESS_RULE(4, 0)); // SI1
    EXPECT_TRUE(window->HasPage(196));

    // Drive types 0x4000 and 0x6000 have their pins elsewhere.
    window->OnPageClosed(window->FindPage(196));
    g_DriveType = DRIVE_TYPE_YB;
    g_HiddenParameterMode = -1; // these drives' pin parameters are hidden in the common definitions
    // The upload rebuilds the pin addresses for the new drive type and refills the list. The drive
    // type and hidden mode have to be set before it, as hidden rows appear from the next fill on.
    page->OnUpload();
    Settle(page);
    // Address 513 was a pin on the first series and is an ordinary parameter on this one.
    doubleClick(PARAM_ADDRESS_RULE(4, 0));
    EXPECT_FALSE(window->HasPage(196));
    doubleClick(PARAM_ADDRESS_RULE(2, 34)); // 325: SI1 of these drives
    EXPECT_TRUE(window->HasPage(196));
}

TEST_F(ParameterManager, LayoutFollowsThePageSizeAndMaximiseFillsThePageArea) {
    CParameterManage* page = Open();
    ASSERT_NE(page, nullptr);
    const QRect buttonBefore = page->m_btnUpload->geometry();
    page->Frame()->resize(1100, 700);
    Pump();
    // QRect's right() and bottom() name the last pixel inside. A bottom 6 above the bar's top
    // therefore leaves a gap of 5 pixels, the same margin as at the page's edges.
    const QRect client = page->rect();
    const QRect bar = page->m_Progress->geometry(), classes = page->m_ClassList->geometry(),
                list = page->m_ParameterList->geometry(), hidden = page->GetDlgItem(1217)->geometry();
    EXPECT_EQ(bar.left(), 5);
    EXPECT_EQ(bar.width(), client.width() - 10);
    EXPECT_EQ(bar.bottom(), client.bottom() - 5);
    EXPECT_EQ(classes.left(), 5);
    EXPECT_EQ(classes.bottom(), bar.top() - 6);
    EXPECT_EQ(list.left(), classes.right() + 6);
    EXPECT_EQ(list.top(), classes.top());
    EXPECT_EQ(list.right(), client.right() - 5);
    EXPECT_EQ(list.bottom(), classes.bottom());
    EXPECT_EQ(hidden.right(), client.right() - 2);
    // The buttons do not move with the page size; the lists and the bar take up the change.
    EXPECT_EQ(page->m_btnUpload->geometry(), buttonBefore);

    // Windows uses the low four bits of a WM_SYSCOMMAND code for itself, so the handler has to
    // mask them off. The added 2 checks that the command is still recognised.
    SendMessage(page->GetSafeHwnd(), platform::gui::WM_SYSCOMMAND, platform::gui::SC_MAXIMIZE | 2, 0);
    Pump();
    EXPECT_EQ(page->Frame()->geometry(), QRect(QPoint(0, 0), window->PageArea()->size()));
}

} // namespace
