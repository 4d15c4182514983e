// End to end on the simulated ZEL drive over a pseudo-terminal: the parameter page reads all
// values, takes edits (in place and in the I/O function editor), downloads, has the drive store
// and restore its parameters, filters by class, and saves and opens parameter files.
#include "ZelSimPort.h"
#include "brellix/ZelParameterFile.h"
#include "brellix/ZelRegisters.h"
#include "common/TestFifo.h"
#include "core/TextFormat.h"
#include "link/LinkFixture.h"
#include "platform/Messages.h"
#include "sim/DriveSim.h"
#include "sim/ZelDrive.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

using namespace brellix;
using testutil::Pump;
using testutil::WaitFor;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class BrellixParameters : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testutil::StartZelDrive(folder.dir, 38400, drive, zel));
        zel->Parameters().SetBusyTime(std::chrono::milliseconds(100));
        dlg = folder.ShowMainDialog();
        platform::SetFileDialogHandler([this](const platform::FileDialogRequest& r) {
            dialogs.push_back(r);
            return nextPath;
        });
    }
    void TearDown() override { platform::SetFileDialogHandler(nullptr); }

    // Connects (or, when connected, disconnects) as the user does on the connection page.
    void Connect(std::int16_t code) {
        zel->SetIdentity({code, 300, 7, 250});
        testutil::ConnectOnPage(*dlg);
        dlg->ShowPage(MAIN_PAGE_PARAMETER);
        Pump();
    }
    CParameterManage& Page() { return dlg->m_ParameterManage; }
    CListCtrlExt& List() { return *Page().m_List; }
    bool WaitIdle(int ms = 5000) {
        return WaitFor([&] { return !Page().IsBusy(); }, ms);
    }
    void Read() {
        Page().OnRead();
        ASSERT_TRUE(WaitIdle());
        Pump();
    }
    int RowOf(int address, const char* name = nullptr) {
        for (int row = 0; row < List().rowCount(); ++row)
            if (List().CellText(row, 0) == std::to_string(address) &&
                (!name || List().CellText(row, 2).find(name) != std::string::npos))
                return row;
        return -1;
    }
    // Puts a parameter file of the connected drive holding `rows` in the folder and opens it.
    std::string OpenRows(const std::string& name, const std::vector<ParameterRow>& rows) {
        const std::string path = folder.dir / name;
        PutFile(path, FormatZelParameterFile(0x101, "ZEL3-0101", rows));
        nextPath = path;
        folder.boxes.clear();
        Page().OnOpen();
        return path;
    }
    // Downloads the list and waits for the end, with the boxes it gave.
    void Download() {
        folder.boxes.clear();
        Page().OnDownload();
        ASSERT_TRUE(WaitIdle());
        Pump();
    }
    std::string Value(int address, const char* name = nullptr) {
        return List().CellText(RowOf(address, name), 3);
    }
    void Click(int row, int column) {
        List().scrollTo(List().model()->index(row, column));
        const QRect cell = List().visualRect(List().model()->index(row, column));
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, cell.center());
        Pump();
    }
    // Edits a value in place: two clicks, the text, Enter.
    void Edit(int row, const std::string& text) {
        Click(row, 3);
        Click(row, 3);
        ASSERT_TRUE(List().IsEditing());
        List().m_Edit->setText(QString::fromStdString(text));
        QTest::keyClick(List().m_Edit, Qt::Key_Return);
        Pump();
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& b : folder.boxes)
            texts.push_back(b.text);
        return texts;
    }
    std::vector<std::vector<std::string>> Rows() {
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < List().rowCount(); ++row) {
            rows.emplace_back();
            for (int c = 0; c < 7; ++c)
                rows.back().push_back(List().CellText(row, c));
        }
        return rows;
    }

    testutil::BrellixFolder folder{LANGUAGE_ENGLISH};
    std::unique_ptr<sim::DriveSim> drive;
    std::unique_ptr<sim::ZelDrive> zel;
    std::unique_ptr<CMainDlg> dlg;
    std::vector<platform::FileDialogRequest> dialogs;
    std::string nextPath;
};

TEST_F(BrellixParameters, ReadAllEditAndReadBack) {
    Connect(0x101);
    EXPECT_EQ(List().rowCount(), 0); // nothing is listed before a read
    sim::RegisterSpace& regs = drive->Registers();
    regs.Set(256, 0xFFFF);
    zel->FailRegister(257, sim::ZelDrive::Access::Read);
    folder.boxes.clear();
    Read();
    EXPECT_EQ(List().rowCount(), 40);
    EXPECT_EQ(Page().Item<QProgressBar>(1012)->value(), 40);
    EXPECT_EQ(Value(14), "1000");
    EXPECT_EQ(Value(165), "50000"); // unsigned
    EXPECT_EQ(Value(256), "-1");    // signed
    EXPECT_EQ(Value(255, "EDGE"), "1");
    EXPECT_EQ(Value(255, "MODE"), "1");
    EXPECT_EQ(Value(255, "DIRECTION"), "0");
    EXPECT_EQ(Value(105), std::to_string(0x314));
    // The unanswered register shows no value and is marked unread; the count is in the singular.
    EXPECT_EQ(Value(257), "");
    EXPECT_TRUE(Page().IsRowUnread(RowOf(257)));
    EXPECT_FALSE(Page().IsRowUnread(RowOf(256)));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"1 parameter could not be read from the drive."});

    // An edit in range goes to the drive and the read-back shows.
    folder.boxes.clear();
    Edit(RowOf(258), "1234");
    EXPECT_EQ(regs.Get(258), 1234);
    EXPECT_EQ(Value(258), "1234");
    // Out of range or no whole number: the box names the parameter, and neither the cell nor the
    // drive change.
    const struct {
        const char* typed;
        const char* box;
        int caption;
    } refused[] = {
        {"6000", "Speed loop P gain: the value must lie between 0 and 5000. Nothing was written.", 39130},
        {"70000", "Speed loop P gain: the value must lie between 0 and 5000. Nothing was written.", 39130},
        {"77mm", "Speed loop P gain: the text entered is not a whole decimal number. Nothing was written.",
         39128},
        {"abc", "Speed loop P gain: the text entered is not a whole decimal number. Nothing was written.",
         39128},
        {"1.5", "Speed loop P gain: the text entered is not a whole decimal number. Nothing was written.",
         39128},
        {"0x1F", "Speed loop P gain: the text entered is not a whole decimal number. Nothing was written.",
         39128},
    };
    for (const auto& r : refused) {
        folder.boxes.clear();
        Edit(RowOf(258), r.typed);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{r.box}) << r.typed;
        EXPECT_EQ(folder.boxes.at(0).caption, GetLangText(r.caption));
        EXPECT_EQ(regs.Get(258), 1234);
        EXPECT_EQ(Value(258), "1234");
    }
    // Blanks around a number, and a minus zero, are the number.
    folder.boxes.clear();
    Edit(RowOf(258), " 77 ");
    EXPECT_EQ(regs.Get(258), 77);
    EXPECT_EQ(Value(258), "77");
    Edit(RowOf(258), "-0");
    EXPECT_EQ(regs.Get(258), 0);
    // A bit of register 255: the other two bits stay.
    Edit(RowOf(255, "DIRECTION"), "1");
    EXPECT_EQ(regs.Get(255), 0x7);
    EXPECT_EQ(Value(255, "DIRECTION"), "1");
    // A second click on another column only selects.
    Click(RowOf(14), 2);
    Click(RowOf(14), 2);
    EXPECT_FALSE(List().IsEditing());
    EXPECT_EQ(List().m_nHotRow, RowOf(14));
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(BrellixParameters, AnEditEndedByTheClickOnReadIsWrittenAsTyped) {
    Connect(0x101);
    sim::RegisterSpace& regs = drive->Registers();
    regs.Set(258, 300); // not the database's value of the row
    Read();
    const int row = RowOf(258);
    Click(row, 3);
    Click(row, 3);
    ASSERT_TRUE(List().IsEditing());
    // The press on the read button takes the focus from the editor, which ends the edit; its
    // release (the button's click) is handled before the posted end of the edit reaches the page.
    List().OnEndLabelEdit(std::string("1234"));
    Page().OnRead();
    ASSERT_TRUE(WaitIdle());
    Pump();
    // Neither lost nor replaced by the database's value of the row refilled at that index.
    EXPECT_EQ(regs.Get(258), 1234);
    EXPECT_EQ(Value(258), "1234");
}

TEST_F(BrellixParameters, IoFunctionRowsOnDriveCodes101And102) {
    Connect(0x101);
    Read();
    const int row = RowOf(105);
    Click(row, 3);
    Click(row, 3);
    CIOSettings& io = List().m_IoSettings;
    ASSERT_TRUE(io.isVisible());
    EXPECT_FALSE(List().IsEditing());
    EXPECT_EQ(io.m_nValue, 0x314);
    EXPECT_EQ(io.m_nAddress, 105);
    EXPECT_EQ(io.GetDlgItemText(1068), "314");
    auto* function = io.Item<QComboBox>(1069);
    EXPECT_EQ(function->count(), 9);
    EXPECT_EQ(function->currentText().toStdString(), GetLangText(40024));
    EXPECT_EQ(io.IsDlgButtonChecked(1071), platform::gui::BST_CHECKED);
    EXPECT_EQ(io.Item<QComboBox>(1070)->currentText(), "3:4ms");
    // B connection: 0x394.
    io.Item<QRadioButton>(1072)->click();
    EXPECT_EQ(io.m_nValue, 0x394);
    EXPECT_EQ(io.GetDlgItemText(1068), "394");
    // A text with a sign passes the number test but is no hexadecimal number: the value stays.
    QTest::keyClicks(io.Item<QLineEdit>(1068), "-");
    EXPECT_EQ(io.m_nValue, 0x394);
    // OK with a text that is no hexadecimal number of one register: the editor stays open, the
    // parameter named, and nothing goes to the drive.
    for (const char* typed : {"394-", "12345", ""}) {
        folder.boxes.clear();
        io.SetDlgItemText(1068, typed);
        QTest::mouseClick(io.GetDlgItem(1073), Qt::LeftButton);
        Pump();
        EXPECT_EQ(BoxTexts(),
                  std::vector<std::string>{
                      "SI5 input function: enter a hexadecimal number from 0 to FFFF. Nothing was written."})
            << typed;
        EXPECT_TRUE(io.isVisible());
        EXPECT_EQ(drive->Registers().Get(105), 0x314);
    }
    folder.boxes.clear();
    io.SetDlgItemText(1068, "394");
    // OK: no range check; the value goes to the drive and is read back.
    QTest::mouseClick(io.GetDlgItem(1073), Qt::LeftButton);
    Pump();
    EXPECT_FALSE(io.isVisible());
    EXPECT_EQ(drive->Registers().Get(105), 0x394);
    EXPECT_EQ(Value(105), std::to_string(0x394));

    // An output: its own list, no filter time; an output value keeps bits 7-11.
    const int out = RowOf(113);
    drive->Registers().Set(113, 0xF80);
    Edit(RowOf(14), "1000"); // any other edit: the output is read below
    Read();
    Click(out, 3);
    Click(out, 3);
    ASSERT_TRUE(io.isVisible());
    EXPECT_EQ(io.Item<QComboBox>(1069)->count(), 4);
    EXPECT_TRUE(io.GetDlgItem(1070)->isHidden());
    EXPECT_TRUE(io.GetDlgItem(1101)->isHidden());
    EXPECT_EQ(io.IsDlgButtonChecked(1072), platform::gui::BST_CHECKED);
    io.Item<QComboBox>(1069)->setCurrentIndex(1);
    io.Item<QComboBox>(1069)->activated(1);
    EXPECT_EQ(io.m_nValue, 0xF82);
    // Cancel sends nothing.
    QTest::mouseClick(io.GetDlgItem(platform::gui::IDC_CANCEL), Qt::LeftButton);
    Pump();
    EXPECT_EQ(drive->Registers().Get(113), 0xF80);

    // OK posts row and address in wParam, the value in lParam.
    WPARAM posted = 0;
    LPARAM value = 0;
    platform::MessageSink previous = platform::SetMessageSink(nullptr);
    platform::SetMessageSink([&](platform::Delivery how, HWND wnd, UINT msg, WPARAM w, LPARAM l) {
        if (msg == WM_IO_VALUE_CHOSEN) {
            posted = w;
            value = l;
            return LRESULT{1};
        }
        return previous(how, wnd, msg, w, l);
    });
    io.m_nRow = 7;
    io.m_nAddress = 105;
    io.SetDlgItemText(1068, "394");
    io.OnOK();
    platform::SetMessageSink(previous);
    EXPECT_EQ(posted, 0x70069u);
    EXPECT_EQ(value, 0x394);

    // Drive code 0x102: its own lists.
    Connect(0x102); // the port closes
    Connect(0x102);
    ASSERT_EQ(g_ZelDriverCode, 0x102);
    Read();
    Click(RowOf(101), 3);
    Click(RowOf(101), 3);
    ASSERT_TRUE(io.isVisible());
    EXPECT_EQ(io.Item<QComboBox>(1069)->count(), 15);
    EXPECT_FALSE(io.GetDlgItem(1070)->isHidden());
    Click(RowOf(114), 3);
    EXPECT_FALSE(io.isVisible()); // every click hides it
    Click(RowOf(114), 3);
    EXPECT_EQ(io.Item<QComboBox>(1069)->count(), 7);
    EXPECT_EQ(io.Item<QComboBox>(1069)->currentIndex(), -1); // no item has code 2: none shown
    // The connection alone changes: the function code that no item carries stays.
    const std::int32_t shown = io.m_nValue;
    io.Item<QRadioButton>(io.IsDlgButtonChecked(1071) == platform::gui::BST_CHECKED ? 1072 : 1071)->click();
    EXPECT_EQ(io.m_nValue, shown ^ 0x80);
    io.Item<QComboBox>(1070)->activated(0);
    EXPECT_EQ(io.m_nValue & 0x3F, shown & 0x3F);
    // Item 0 chosen by the user is taken.
    io.Item<QComboBox>(1069)->setCurrentIndex(0);
    io.Item<QComboBox>(1069)->activated(0);
    EXPECT_EQ(io.m_nValue & 0x3F, 0x06);

    // The list scrolled (which moves what its viewport holds): the editor still opens at its place.
    io.hide();
    QScrollBar* bar = List().verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    Pump();
    List().OpenIoSettings(RowOf(114));
    EXPECT_EQ(io.pos(), QPoint(100, 25));
}

TEST_F(BrellixParameters, DownloadSkipsUnreadRowsAndKeepsUnlistedBits) {
    Connect(0x101);
    sim::RegisterSpace& regs = drive->Registers();
    zel->FailRegister(257, sim::ZelDrive::Access::Read);
    Read();
    zel->MendAllRegisters();
    // The drive changes behind the list; a download puts the list's values back, except the
    // row whose read failed.
    regs.Set(14, 1);
    regs.Set(257, 4242);
    regs.Set(255, 0);
    folder.boxes.clear();
    Page().OnDownload();
    EXPECT_FALSE(Page().GetDlgItem(1015)->isEnabled());
    ASSERT_TRUE(WaitIdle());
    Pump();
    EXPECT_EQ(regs.Get(14), 1000);
    EXPECT_EQ(regs.Get(257), 4242);
    EXPECT_EQ(regs.Get(255), 0x3);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"1 parameter was not downloaded: it had no value to send "
                                                   "(not read from the drive, not held by the file, or "
                                                   "outside its range)."});
    EXPECT_TRUE(Page().GetDlgItem(1016)->isEnabled());

    // A class with one bit row: the other two bits keep the drive's values.
    auto* combo = Page().Item<QComboBox>(1036);
    combo->setCurrentIndex(combo->findText("Trigger"));
    Page().OnRead();
    ASSERT_TRUE(WaitIdle());
    Pump();
    ASSERT_EQ(List().rowCount(), 1);
    EXPECT_EQ(Value(255, "EDGE"), "1");
    regs.Set(255, 0x6); // edge 1, direction 1
    Edit(0, "0");
    EXPECT_EQ(regs.Get(255), 0x4);
    regs.Set(255, 0x5);
    folder.boxes.clear();
    Page().OnDownload();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(regs.Get(255), 0x5);
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(BrellixParameters, SaveAndFactoryRestore) {
    Connect(0x101);
    Page().m_nCommandSettleMs = 150;
    Page().m_nCommandPollMs = 50;
    std::vector<int> answers;
    platform::SetMessageBoxHandler(
        [&](HWND, const std::string& text, const std::string& caption, UINT, LANGID) {
            folder.boxes.push_back({text, caption});
            return IDYES;
        });
    auto run = [&](bool save) {
        folder.boxes.clear();
        if (save)
            Page().OnSaveToDrive();
        else
            Page().OnFactoryReset();
        EXPECT_TRUE(Page().IsBusy());
        EXPECT_FALSE(Page().GetDlgItem(1017)->isEnabled());
        EXPECT_TRUE(WaitIdle());
        Pump();
        return BoxTexts();
    };
    // Done.
    EXPECT_EQ(run(true), std::vector<std::string>{GetLangText(40524)});
    EXPECT_EQ(zel->Parameters().Saves(), 1);
    drive->Registers().Set(300, 9);
    drive->Registers().Set(14, 5);
    Read();
    ASSERT_EQ(Value(14), "5");
    EXPECT_EQ(run(false), (std::vector<std::string>{GetLangText(40527), GetLangText(40529)}));
    EXPECT_EQ(drive->Registers().Get(300), 300 % 100);
    // The list is read again after the restore: it shows the factory values, which a download
    // would write back.
    ASSERT_TRUE(WaitIdle());
    Pump();
    EXPECT_EQ(Value(14), "1000");
    // Deaf: the unanswered write fails at once, before any wait.
    zel->Parameters().SetCommandFault(ZEL_REG_SAVE, sim::ZelParameters::CommandFault::Deaf);
    Page().m_nCommandSettleMs = 3000;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run(true), std::vector<std::string>{GetLangText(40525)});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_EQ(zel->Parameters().Saves(), 1);
    // Stuck: ten polls, then the failure.
    Page().m_nCommandSettleMs = 150;
    zel->Parameters().SetCommandFault(ZEL_REG_FACTORY_RESET, sim::ZelParameters::CommandFault::Stuck);
    drive->Registers().Set(300, 9);
    EXPECT_EQ(run(false), (std::vector<std::string>{GetLangText(40527), GetLangText(40530)}));
    EXPECT_EQ(drive->Registers().Get(300), 9);
    // Offline: nothing reaches a drive, nothing is reported done.
    zel->Parameters().SetCommandFault(ZEL_REG_SAVE, sim::ZelParameters::CommandFault::None);
    g_Link.SetCurrentUseMode(USE_MODE_OFFLINE);
    EXPECT_EQ(run(true), std::vector<std::string>{GetLangText(40525)});
    EXPECT_EQ(zel->Parameters().Saves(), 1);
    // The question answered No: nothing is sent.
    platform::SetMessageBoxHandler(
        [&](HWND, const std::string& text, const std::string& caption, UINT, LANGID) {
            folder.boxes.push_back({text, caption});
            return IDNO;
        });
    g_Link.SetCurrentUseMode(USE_MODE_ONLINE);
    folder.boxes.clear();
    Page().OnFactoryReset();
    EXPECT_FALSE(Page().IsBusy());
    EXPECT_EQ(zel->Parameters().Resets(), 1);
}

TEST_F(BrellixParameters, ClassChangeDuringAReadAll) {
    Connect(0x120);
    drive->SetPacing(true);
    auto* combo = Page().Item<QComboBox>(1036);
    combo->setCurrentIndex(0);
    Page().OnRead();
    ASSERT_TRUE(WaitFor([&] { return Page().Item<QProgressBar>(1012)->value() > 20; }, 5000));
    ASSERT_TRUE(Page().IsBusy());
    combo->setCurrentIndex(combo->findText("Gain"));
    // A drive slow to answer keeps the new read going for longer than a busy machine can hold up
    // this thread before the checks below.
    drive->SetTurnaround(std::chrono::milliseconds(30));
    Page().OnRead(); // stops the first read between two rows and reads the class
    // The end of the stopped read neither ends nor waits for the new one.
    Pump();
    EXPECT_EQ(Page().CurrentWork(), CParameterManage::WORK_READ);
    EXPECT_LT(Page().Item<QProgressBar>(1012)->value(), List().rowCount());
    ASSERT_TRUE(WaitIdle(10000));
    Pump();
    ASSERT_GT(List().rowCount(), 20);
    for (int row = 0; row < List().rowCount(); ++row) {
        const auto address = static_cast<std::uint16_t>(std::stoi(List().CellText(row, 0)));
        EXPECT_EQ(List().CellText(row, 3),
                  std::to_string(static_cast<std::int16_t>(drive->Registers().Get(address))))
            << row;
        EXPECT_FALSE(Page().IsRowUnread(row));
    }
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(BrellixParameters, FileRoundTripByteForByte) {
    Connect(0x101);
    nextPath = folder.dir / "drive";
    auto* combo = Page().Item<QComboBox>(1036);
    combo->setCurrentIndex(combo->findText("Trigger"));
    Page().OnSaveAs(); // lists and reads every row, whatever the class
    ASSERT_TRUE(WaitIdle());
    Pump();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, GetLangText(40501));
    const std::string path = nextPath + ".qvr";
    const std::string bytes = FileBytes(path);
    std::vector<ParameterRow> rows;
    for (const auto& r : Rows())
        rows.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6]});
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(bytes, FormatZelParameterFile(0x101, "ZEL3-0101", rows));
    EXPECT_EQ(bytes.substr(0, 4), std::string("D\0r\0", 4));
    const auto before = Rows();

    // Open it again, then save it under another name: the same bytes.
    Edit(RowOf(14), "5");
    ASSERT_EQ(Value(14), "5");
    drive->Registers().Set(14, 1000);
    nextPath = path;
    folder.boxes.clear();
    Page().OnOpen();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Rows(), before);
    nextPath = folder.dir / "again.qvr";
    Page().OnSaveAs();
    ASSERT_TRUE(WaitIdle());
    Pump();
    EXPECT_EQ(FileBytes(nextPath), FileBytes(path));

    // Another drive's file: answered No, the list keeps its rows; Yes takes the file's.
    const std::string other = folder.dir / "other.qvr";
    PutFile(other, FormatZelParameterFile(0x102, "ZEL3-0102", {{"300", "1", "X", "5", "0~9", "", ""}}));
    platform::SetMessageBoxHandler(
        [&](HWND, const std::string& text, const std::string& caption, UINT, LANGID) {
            folder.boxes.push_back({text, caption});
            return IDNO;
        });
    folder.boxes.clear();
    nextPath = other;
    Page().OnOpen();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(40507), "ZEL3-0101", "ZEL3-0102")});
    EXPECT_EQ(Rows(), before);
    platform::SetMessageBoxHandler(
        [&](HWND, const std::string& text, const std::string& caption, UINT, LANGID) {
            folder.boxes.push_back({text, caption});
            return IDYES;
        });
    Page().OnOpen();
    ASSERT_EQ(List().rowCount(), 1);
    EXPECT_EQ(List().CellText(0, 2), "X");

    // A read that fails: no file, and the page says so.
    zel->FailRegister(257, sim::ZelDrive::Access::Read);
    folder.boxes.clear();
    nextPath = folder.dir / "failed.qvr";
    Page().OnSaveAs();
    ASSERT_TRUE(WaitIdle());
    Pump();
    EXPECT_FALSE(std::filesystem::exists(nextPath));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"1 parameter could not be read: the file was not saved."});
}

// A value that is no whole number, or lies outside its range, is a bad line of the file: the read
// names the line and loads nothing of that row's value, and a download writes no value the file
// did not hold, counting exactly what it left.
TEST_F(BrellixParameters, AFileWithBadValuesLoadsNoneOfThemAndDownloadWritesNone) {
    Connect(0x101);
    Read();
    sim::RegisterSpace& regs = drive->Registers();
    OpenRows("bad-values.qvr", {{"256", "27", "Current loop P gain", "x9", "0~5000", "mA", ""},
                                {"257", "28", "Current loop I gain", "5001", "0~5000", "mA", ""},
                                {"258", "29", "Speed loop P gain", "12", "0~5000", "0.1Hz", ""},
                                {"14", "1", "Station range", "70000", "0~99999", "", ""},
                                {"259", "30", "Speed loop I time", " -7 ", "-1000~5000", "0.1ms", ""}});
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{
                  "On these lines of the file the value is not a whole number or lies outside its "
                  "range; those values were not loaded:\n  line 3: Current loop P gain (x9)\n"
                  "  line 4: Current loop I gain (5001)\n  line 6: Station range (70000)"});
    ASSERT_EQ(List().rowCount(), 5);
    for (int address : {256, 257, 14}) {
        EXPECT_EQ(Value(address), "") << address;
        EXPECT_TRUE(Page().IsRowUnread(RowOf(address))) << address;
    }
    EXPECT_EQ(Value(258), "12");
    EXPECT_FALSE(Page().IsRowUnread(RowOf(258)));

    Download();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(40540), 3)});
    EXPECT_EQ(regs.Get(256), 56);
    EXPECT_EQ(regs.Get(257), 57);
    EXPECT_EQ(regs.Get(14), 1000);
    EXPECT_EQ(regs.Get(258), 12);
    EXPECT_EQ(regs.Get(259), static_cast<std::uint16_t>(-7));

    // One value left: the count is in the singular.
    OpenRows("bad-values.qvr", {{"256", "27", "Current loop P gain", "1.5", "0~5000", "mA", ""}});
    Download();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "1 parameter was not downloaded: it had no value to send (not read from the "
                              "drive, not held by the file, or outside its range)."});
    EXPECT_EQ(regs.Get(256), 56);
}

// A row's own range does not widen its parameter's: a file edited by hand to "0~99999" has its
// value checked against the range the database lists, the row shows that range, and neither a
// download nor an edit sends the value. A register the database does not list keeps the file's
// range, and is never written.
TEST_F(BrellixParameters, AFileRowsOwnRangeDoesNotWidenTheDatabases) {
    Connect(0x101);
    Read();
    sim::RegisterSpace& regs = drive->Registers();
    OpenRows("wide.qvr", {{"256", "27", "Current loop P gain", "6000", "0~99999", "mA", ""},
                          {"257", "28", "Current loop I gain", "4000", "0~99999", "mA", ""},
                          {"600", "90", "Spare A", "12", "0~10", "", ""},
                          {"601", "91", "Spare B", "9000", "0~9999", "", ""},
                          {"9", "92", "Spare C", "1", "0~65535", "", ""}});
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{Format(GetLangText(40565), "\n  line 3: Current loop P gain (6000)"
                                                                  "\n  line 5: Spare A (12)")});
    ASSERT_EQ(List().rowCount(), 5);
    EXPECT_EQ(Value(256), "");
    EXPECT_TRUE(Page().IsRowUnread(RowOf(256)));
    EXPECT_EQ(Value(257), "4000");
    EXPECT_EQ(Value(600), "");
    EXPECT_EQ(Value(601), "9000");
    for (auto [address, range] : {std::pair{256, "0~5000"}, {257, "0~5000"}, {600, "0~10"}, {601, "0~9999"}})
        EXPECT_EQ(List().CellText(RowOf(address), 4), range) << address;

    // Rows of registers that are no parameter of the drive (9 starts a test run) are listed as the
    // file holds them, and never written.
    Download();
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{Format(GetLangText(40554), 3), Format(GetLangText(40560), 1)}));
    EXPECT_EQ(regs.Get(256), 56);
    EXPECT_EQ(regs.Get(257), 4000);
    EXPECT_EQ(regs.Get(600), 0);
    EXPECT_EQ(regs.Get(601), 0);
    EXPECT_EQ(regs.Get(9), 0);

    // Typed into the row, the value meets the same range; a register that is no parameter takes
    // nothing typed either.
    folder.boxes.clear();
    Edit(RowOf(256), "6000");
    EXPECT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(regs.Get(256), 56);
    folder.boxes.clear();
    Edit(RowOf(9), "1");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(40556), "Spare C", 9)});
    EXPECT_EQ(regs.Get(9), 0);
}

TEST_F(BrellixParameters, BadInputKeepsTheList) {
    Connect(0x101);
    Read();
    const auto before = Rows();
    ASSERT_EQ(before.size(), 40u);
    struct Case {
        const char* what;
        std::string bytes;
        int text;
    } cases[] = {
        {"odd byte count", Utf8ToUtf16Le("DriverCode|257\r\nDriverType|x\r\n") + "x", 40544},
        {"not UTF-16", "DriverCode|257\r\nDriverType|x\r\n14|1|N|5|0~9||\r\n", 40544},
        {"empty file", "", 40544},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextPath = folder.dir / "bad.qvr";
        PutFile(nextPath, c.bytes);
        folder.boxes.clear();
        Page().OnOpen();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(c.text), nextPath)});
        EXPECT_EQ(Rows(), before);
    }
    // What cannot be read, or is no file at all, is named; a FIFO does not hold the window.
    testutil::TestFifo fifo(folder.dir / "fifo");
    std::filesystem::create_directory(folder.dir / "folder");
    for (const std::string& path :
         {folder.dir / "missing.qvr", fifo.Path(), folder.dir / "folder", std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        nextPath = path;
        folder.boxes.clear();
        Page().OnOpen();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(40543), nextPath)});
        EXPECT_EQ(Rows(), before);
    }
    EXPECT_FALSE(fifo.Released());

    // Lines without a valid address are skipped and counted; the rest is taken.
    nextPath = folder.dir / "some.qvr";
    PutFile(nextPath,
            Utf8ToUtf16Le("DriverCode|257\r\nDriverType|ZEL3-0101\r\n\r\nx|1|N|1|||\r\n14|1|N|5\r\n"));
    folder.boxes.clear();
    Page().OnOpen();
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{
                  "2 lines of the file have no valid address and were skipped:\n  line 3\n  line 4"});
    ASSERT_EQ(List().rowCount(), 1);
    EXPECT_EQ(List().CellText(0, 6), "5");

    // A file that cannot be written: the old one is kept.
    Read();
    const auto listed = Rows();
    nextPath = folder.dir / "nofolder/x.qvr";
    folder.boxes.clear();
    Page().OnSaveAs();
    ASSERT_TRUE(WaitIdle());
    Pump();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(40545), nextPath)});

    // A missing table: the database's message, the list as it was.
    const std::string table = g_ParaTableName;
    g_ParaTableName = "NoSuchTable";
    folder.boxes.clear();
    Page().OnRead();
    Pump();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39003));
    EXPECT_EQ(Rows(), listed);
    EXPECT_FALSE(Page().IsBusy());
    g_ParaTableName = table;

    // No class selected.
    Page().Item<QComboBox>(1036)->setCurrentIndex(-1);
    folder.boxes.clear();
    Page().OnRead();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(40547)});
    EXPECT_EQ(Rows(), listed);

    // A drive that does not answer: the read ends, every row without a value and unread, and a
    // download writes none of them.
    Page().Item<QComboBox>(1036)->setCurrentIndex(0);
    g_Link.SetReceiveTimeOut(20);
    drive->InjectFault(sim::Fault::NoAnswer, 1000);
    folder.boxes.clear();
    Read();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(40615), 0, 40)});
    for (int row = 0; row < List().rowCount(); ++row) {
        EXPECT_EQ(List().CellText(row, 3), "") << row;
        EXPECT_TRUE(Page().IsRowUnread(row)) << row;
    }
    drive->ClearFaults();
    const int writesBefore = static_cast<int>(drive->RequestCount());
    Download();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(40540), 40)});
    EXPECT_EQ(static_cast<int>(drive->RequestCount()), writesBefore);

    // No link at all (after a disconnect): the rows are listed without values, and the page says
    // it is not connected instead of counting failed reads; nothing else starts.
    g_Link.CloseCom();
    ASSERT_EQ(g_Link.GetCurrentUseMode(), USE_MODE_ONLINE);
    for (auto action : {&CParameterManage::OnRead, &CParameterManage::OnDownload, &CParameterManage::OnSaveAs,
                        &CParameterManage::OnSaveToDrive, &CParameterManage::OnFactoryReset}) {
        folder.boxes.clear();
        (Page().*action)();
        Pump();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(40573)});
        EXPECT_FALSE(Page().IsBusy());
    }
    ASSERT_EQ(List().rowCount(), 40);
    EXPECT_EQ(Value(14), "");
    EXPECT_EQ(Value(255, "EDGE"), "");
    EXPECT_TRUE(Page().IsRowUnread(RowOf(14)));
}

// An I/O function the drive did not answer opens with no value: OK alone writes nothing (no 0 in
// place of what the drive holds) until the user gives the whole value.
TEST_F(BrellixParameters, AnUnreadIoFunctionOpensWithNoValueAndOkAloneWritesNothing) {
    Connect(0x101);
    zel->FailRegister(105, sim::ZelDrive::Access::Read, sim::RegisterHooks::Refusal::Exception);
    Read();
    zel->MendAllRegisters();
    const int row = RowOf(105);
    ASSERT_TRUE(Page().IsRowUnread(row));
    Click(row, 3);
    Click(row, 3);
    CIOSettings& io = List().m_IoSettings;
    ASSERT_TRUE(io.isVisible());
    EXPECT_EQ(io.GetDlgItemText(1068), "");
    EXPECT_EQ(io.Item<QComboBox>(1069)->currentIndex(), -1);
    EXPECT_EQ(io.IsDlgButtonChecked(1071), platform::gui::BST_UNCHECKED);
    EXPECT_EQ(io.IsDlgButtonChecked(1072), platform::gui::BST_UNCHECKED);
    std::atomic<int> writes{0};
    drive->SetRequestObserver([&](const qvcom::Bytes& r) {
        if (r[1] == 0x06 || r[1] == 0x10)
            ++writes;
    });
    folder.boxes.clear();
    QTest::mouseClick(io.GetDlgItem(1073), Qt::LeftButton);
    Pump();
    EXPECT_EQ(folder.boxes.size(), 1u);
    EXPECT_TRUE(io.isVisible());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(drive->Registers().Get(105), 0x314);
    // The whole value typed goes to the drive.
    io.SetDlgItemText(1068, "394");
    QTest::mouseClick(io.GetDlgItem(1073), Qt::LeftButton);
    Pump();
    EXPECT_EQ(drive->Registers().Get(105), 0x394);
    EXPECT_EQ(Value(105), std::to_string(0x394));
    drive->SetRequestObserver(nullptr);
}

// A parameter whose range reaches beyond 32767 holds an unsigned number, whatever its register: a
// value with bit 15 typed, read back, read again, saved or opened is the number typed, never a
// negative one outside the range that a download then leaves out.
TEST_F(BrellixParameters, AValueWithBit15OfAnUnsignedRangeStaysTheNumberTyped) {
    Connect(0x120); // no I/O function parameters: register 101 is a plain row
    Read();
    const int row = RowOf(101);
    ASSERT_GE(row, 0);
    ASSERT_EQ(List().CellText(row, 4), "0~65535");
    Edit(row, "40000");
    EXPECT_EQ(drive->Registers().Get(101), 40000);
    EXPECT_EQ(Value(101), "40000");
    Read();
    EXPECT_EQ(Value(101), "40000");
    // A signed range keeps the sign.
    ASSERT_EQ(List().CellText(RowOf(259), 4), "-1000~5000");
    drive->Registers().Set(259, 0xFFFF);
    Read();
    EXPECT_EQ(Value(259), "-1");
    drive->Registers().Set(259, 5);
    drive->Registers().Set(101, 7);
    Download();
    EXPECT_TRUE(folder.boxes.empty()) << (folder.boxes.empty() ? "" : folder.boxes[0].text);
    EXPECT_EQ(drive->Registers().Get(101), 40000);
    EXPECT_EQ(drive->Registers().Get(259), 0xFFFF);
    // Saved and opened again, the row keeps its value and downloads.
    nextPath = folder.dir / "unsigned.qvr";
    Page().OnSaveAs();
    ASSERT_TRUE(WaitIdle());
    Pump();
    folder.boxes.clear();
    Page().OnOpen();
    Pump();
    EXPECT_TRUE(folder.boxes.empty()) << (folder.boxes.empty() ? "" : folder.boxes[0].text);
    EXPECT_EQ(Value(101), "40000");
    EXPECT_FALSE(Page().IsRowUnread(RowOf(101)));
}

// A list belongs to the drive it was read from: after a connection to a drive of another code,
// Download and an edit refuse, naming both drives, and nothing reaches the second drive until its
// own list is read. A file of another drive, opened while no drive was connected, is written into
// the drive connected later only once the user says so.
TEST_F(BrellixParameters, AListOfAnotherDriveIsNeverWrittenIntoTheConnectedOne) {
    Connect(0x120);
    Read();
    ASSERT_EQ(List().rowCount(), 200);
    Edit(RowOf(18), "1234");
    ASSERT_EQ(drive->Registers().Get(18), 1234);
    Connect(0x120); // disconnect
    ASSERT_EQ(g_Link.GetConnectStatus(), 0);
    Connect(0x101);
    ASSERT_EQ(g_ZelDriverCode, 0x101);
    drive->Registers().Set(18, 3000);
    const std::string refused = Format(GetLangText(40613), "ZEL3-0120S (0x120)", "ZEL3-0101 (0x101)");
    // What the drive is asked to write (the link watchdog's reads may come at any time).
    std::atomic<int> writes{0};
    drive->SetRequestObserver([&](const qvcom::Bytes& r) {
        if (r[1] == 0x06 || r[1] == 0x10)
            ++writes;
    });
    Download();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{refused});
    folder.boxes.clear();
    Edit(RowOf(256), "7");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{refused});
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(drive->Registers().Get(18), 3000);
    // Its own list downloads.
    Read();
    ASSERT_EQ(List().rowCount(), 40);
    Download();
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_GE(writes, 38);
    drive->SetRequestObserver(nullptr);

    // Offline, a file of drive 0x102 opens without a question; connected to 0x101, its Download asks.
    Connect(0x101); // disconnect
    dlg->m_Connect.OnOffline();
    Pump();
    dlg->ShowPage(MAIN_PAGE_PARAMETER);
    nextPath = folder.dir / "other.qvr";
    PutFile(nextPath,
            FormatZelParameterFile(0x102, "ZEL3-0102",
                                   {{"256", "27", "Current loop P gain", "42", "0~5000", "mA", ""}}));
    Page().OnOpen();
    ASSERT_EQ(List().rowCount(), 1);
    Connect(0x101);
    ASSERT_EQ(g_Link.GetCurrentUseMode(), USE_MODE_ONLINE);
    int answer = IDNO;
    platform::SetMessageBoxHandler(
        [&](HWND, const std::string& text, const std::string& caption, UINT, LANGID) {
            folder.boxes.push_back({text, caption});
            return answer;
        });
    const std::string question = Format(GetLangText(40614), "ZEL3-0102 (0x102)", "ZEL3-0101 (0x101)");
    const std::size_t before = drive->RequestCount();
    Download();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{question});
    EXPECT_EQ(drive->RequestCount(), before);
    EXPECT_EQ(drive->Registers().Get(256), 56);
    answer = IDYES;
    Download();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{question});
    EXPECT_EQ(drive->Registers().Get(256), 42);
    // Taken for this drive: no second question.
    Download();
    EXPECT_TRUE(folder.boxes.empty());
}

// A drive that falls silent ends a read, a download or the read of a save as once a few registers
// in a row went unanswered: the rows not reached are not asked for, the page says how far it came,
// and nothing is saved. The link's answer tells the silence; nothing else is asked of the drive to
// find out, so the transfer always ends at the same register. A drive that refuses many values in
// a row but answers is not taken for silent, and its box names a few of them.
TEST_F(BrellixParameters, ASilentDriveEndsATransferAfterAFewRegisters) {
    Connect(0x101);
    dlg->KillTimer(TIMER_LINK_WATCHDOG);
    g_Link.SetReceiveTimeOut(50);
    std::mutex lock;
    std::vector<std::pair<int, int>> seen; // function, register, of the requests answered
    int refusedBefore = 0;
    drive->SetRequestObserver([&](const qvcom::Bytes& r) {
        std::lock_guard<std::mutex> guard(lock);
        seen.emplace_back(r[1], r[2] << 8 | r[3]);
    });
    auto asked = [&](int function, int reg) {
        std::lock_guard<std::mutex> guard(lock);
        return std::count(seen.begin(), seen.end(), std::pair{function, reg}) > 0;
    };
    // The silent registers are not asked for one by one: fewer requests go unanswered than they
    // are many.
    const int silentRows = 34;
    auto silence = [&] {
        // The first six rows (registers 14, 18, 165 and the three bits of 255) still answer.
        for (auto [first, last] : {std::pair{101, 120}, std::pair{256, 269}})
            for (int reg = first; reg <= last; ++reg)
                zel->FailRegister(static_cast<std::uint16_t>(reg));
        refusedBefore = zel->RefusedRequests();
        std::lock_guard<std::mutex> guard(lock);
        seen.clear();
    };
    auto unanswered = [&] { return zel->RefusedRequests() - refusedBefore; };

    silence();
    folder.boxes.clear();
    Read();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(40615), 6, 40)});
    EXPECT_EQ(Value(165), "50000");
    EXPECT_EQ(Value(101), "");
    for (int row = 6; row < 40; ++row)
        EXPECT_TRUE(Page().IsRowUnread(row)) << row;
    EXPECT_LT(unanswered(), silentRows);
    EXPECT_EQ(Page().Item<QProgressBar>(1012)->value(), 9);
    EXPECT_FALSE(asked(0x03, ZEL_REG_DRIVER_CODE));

    zel->MendAllRegisters();
    Read();
    silence();
    Download();
    // Writes of 14, 18 and 165, then three unanswered ones: the bits of 255 come last, and are
    // not written.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(40616), 3, 38)});
    EXPECT_TRUE(asked(0x06, 165));
    EXPECT_LT(unanswered(), silentRows);
    EXPECT_FALSE(asked(0x06, 255));
    EXPECT_FALSE(asked(0x03, ZEL_REG_DRIVER_CODE));

    folder.boxes.clear();
    nextPath = folder.dir / "silent.qvr";
    Page().OnSaveAs();
    ASSERT_TRUE(WaitIdle());
    Pump();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(40617), 6, 40)});
    EXPECT_FALSE(std::filesystem::exists(nextPath));

    // Refused, not silent: all twenty I/O functions are written to, and the box names ten.
    zel->MendAllRegisters();
    Read();
    for (int reg = 101; reg <= 120; ++reg)
        zel->FailRegister(static_cast<std::uint16_t>(reg), sim::ZelDrive::Access::Write,
                          sim::ZelDrive::Refusal::Exception);
    Download();
    std::string names;
    for (int row = 6; row < 16; ++row)
        names += "\n  " + List().CellText(row, 2);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{Format(GetLangText(40549), 20, names + "\n  ... and 10 more")});
    EXPECT_TRUE(asked(0x06, 120));
    EXPECT_TRUE(asked(0x06, 269));
}

TEST_F(BrellixParameters, OfflineSaveAsWritesZerosAndOpenNeverAsks) {
    dlg->m_Connect.OnOffline();
    Pump();
    dlg->ShowPage(MAIN_PAGE_PARAMETER);
    ASSERT_EQ(g_ZelDriverCode, 0);
    nextPath = folder.dir / "offline.qvr";
    Page().OnSaveAs();
    ASSERT_TRUE(WaitIdle());
    Pump();
    ZelParameterFile file;
    ASSERT_EQ(ParseZelParameterFile(FileBytes(nextPath), file), ZelFileParse::Ok);
    EXPECT_EQ(file.driverCode, 0);
    ASSERT_EQ(file.rows.size(), 40u);
    for (const ParameterRow& row : file.rows)
        EXPECT_EQ(row[3], "0") << row[0];
    // Offline, another drive's file opens without a question.
    PutFile(nextPath, FormatZelParameterFile(0x102, "ZEL3-0102", {{"300", "1", "X", "5", "0~9", "", ""}}));
    folder.boxes.clear();
    Page().OnOpen();
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(List().rowCount(), 1);
}

} // namespace
