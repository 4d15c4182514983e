// The PR window on a simulated drive: opened from the page factory, its transfers, files, refusals
// and what it reports.
#include "pr/PrModeSetting.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/lists/ListSupport.h"
#include "app/lists/PrParameterEditListCtrl.h"
#include "app/ui/ProgramFolder.h"
#include "common/EventLoop.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "link/ModbusFrame.h"
#include "platform/Messages.h"
#include "pr/PrControlSetting.h"
#include "pr/PrFile.h"
#include "pr/PrHandOperation.h"
#include "pr/PrPageRules.h"
#include "pr/PrParameterManage.h"
#include "pr/PrPathSetting.h"
#include "sim/MainDrive.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace {

using testutil::Pump;
using testutil::WaitFor;

class PrWindow : public testing::Test {
protected:
    void SetUp() override {
        pr.SetPins(0, 0);
        main.SetCommandDuration(std::chrono::milliseconds(300));
        // Every read and write of the PR area and its planes, as (function, first register).
        drive.SetRequestObserver([this](const sim::Bytes& request) {
            if (request.size() < 6)
                return;
            const unsigned reg = (request[2] << 8) | request[3];
            if (reg >= REG_PR_AREA && reg < REG_PR_AREA + 0xA00) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_requests.push_back({request[1], reg});
            }
        });
        RegisterTarnwellPages();
        window = testutil::ShowMainWindow(1400, 900);
        testutil::OpenArbiter(g_MultiConnect, folder.dir, drive, 5);
        // Requests are counted and blocks reported: an answer a loaded machine delays must not
        // pass for one the drive never gave. Tests of a silent drive shorten it.
        g_MultiConnect.m_pLink->SetReceiveTimeOut(1000);
        g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
        platform::SetFileDialogHandler([this](const platform::FileDialogRequest& r) {
            fileDialogs.push_back(r);
            return nextFile;
        });
    }
    void TearDown() override {
        window.reset();
        platform::SetFileDialogHandler(nullptr);
        testutil::CloseArbiter(g_MultiConnect);
        drive.SetRequestObserver(nullptr);
    }

    // Opens the window from the factory and waits for the upload it starts.
    CPrModeSetting* Open() {
        window->OpenPage(CPrModeSetting::kPageId);
        auto* page = dynamic_cast<CPrModeSetting*>(window->FindPage(CPrModeSetting::kPageId));
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(page->IsBusy()); // the upload started at once
            page->m_nSaveSettleMs = 0;
            page->m_nRestoreSettleMs = 0;
            Settle(page);
        }
        return page;
    }
    static void Settle(CPrModeSetting* page, int ms = 20000) {
        Pump();
        EXPECT_TRUE(WaitFor([&] { return !page->IsBusy(); }, ms));
        Pump();
    }
    static void Click(CPrModeSetting* page, int id) { page->Item<QAbstractButton>(id)->click(); }

    // Requests of the PR area since the last call: block reads of values, of planes, block writes.
    struct Counts {
        int valueReads = 0, planeReads = 0, writes = 0;
        std::set<unsigned> written;
    };
    Counts TakeRequests() {
        std::lock_guard<std::mutex> lock(m_lock);
        Counts c;
        for (const auto& [function, reg] : m_requests) {
            if (function == 0x03 && reg <= REG_PR_AREA_LAST)
                ++c.valueReads;
            else if (function == 0x03)
                ++c.planeReads;
            else if (function == 0x10) {
                ++c.writes;
                c.written.insert(reg);
            }
        }
        m_requests.clear();
        return c;
    }
    // The drive's word of a register.
    std::uint16_t DriveWord(unsigned reg) { return drive.Registers().Get(static_cast<std::uint16_t>(reg)); }
    bool ImageIsTheDrives(const CPrParameter& image) {
        for (unsigned r = REG_PR_AREA; r <= REG_PR_AREA_LAST; ++r)
            if (image.Value(r) != DriveWord(r))
                return false;
        return true;
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : folder.boxes)
            texts.push_back(b.text);
        return texts;
    }

    testutil::ProgramFolder folder{LANGUAGE_ENGLISH};
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    sim::PrArea& pr = main.SetPrValues();
    std::unique_ptr<CVrmPrjDlg> window;
    std::vector<platform::FileDialogRequest> fileDialogs;
    std::string nextFile;

    // Block reads of values since the last TakeRequests.
    int ValueReadsSoFar() {
        std::lock_guard<std::mutex> lock(m_lock);
        int n = 0;
        for (const auto& [function, reg] : m_requests)
            n += function == 0x03 && reg <= REG_PR_AREA_LAST;
        return n;
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<int, unsigned>> m_requests;
};

TEST_F(PrWindow, OpeningUploadsValuesAndPlanesOnceAndASecondUploadOnlyTheValues) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(44104));
    EXPECT_TRUE(folder.boxes.empty());
    const Counts first = TakeRequests();
    EXPECT_EQ(first.valueReads, PR_BLOCKS);
    EXPECT_EQ(first.planeReads, 4 * PR_BLOCKS);
    CPrParameter& image = page->PrParameter();
    EXPECT_TRUE(ImageIsTheDrives(image));
    EXPECT_EQ(image.GetMax32(REG_PR_PATH_COUNT), PR_PATHS);
    EXPECT_EQ(image.GetDefault32(PrPathRegister(1, PR_PATH_POSITION)), -5000);
    EXPECT_TRUE(image.IsHex(REG_PR_CONTROL));
    EXPECT_FALSE(image.IsVisible(REG_PR_TRIGGER));
    EXPECT_EQ(page->GetDlgItemText(CPrModeSetting::ID_PROGRESS_TEXT), "100/100");

    main.SetObject(PrPathRegister(7, PR_PATH_SPEED), -1234);
    Click(page, CPrModeSetting::ID_UPLOAD);
    // A second click while the upload runs is refused and starts nothing.
    Click(page, CPrModeSetting::ID_UPLOAD);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(39127));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39126));
    Settle(page);
    const Counts second = TakeRequests();
    EXPECT_EQ(second.valueReads, PR_BLOCKS);
    EXPECT_EQ(second.planeReads, 0);
    EXPECT_EQ(image.Get32(PrPathRegister(7, PR_PATH_SPEED)), -1234);
}

TEST_F(PrWindow, DownloadSendsTheImageAsItStoodAtTheClick) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    TakeRequests();
    CPrParameter& image = page->PrParameter();
    image.Set32(PrPathRegister(4, PR_PATH_SPEED), 2500);
    const unsigned lastValue = PrPathRegister(15, PR_PATH_DELAY); // in the last block of 12 registers
    image.Set32(lastValue, 9999);
    // A motion command left in the image (by a file, say) never starts a path.
    image.Set32(REG_PR_TRIGGER, PR_TRIGGER_PATH + 1);
    // The path table shows the image (a download stores the table into the image first).
    page->OnPrRefresh();
    Click(page, CPrModeSetting::ID_DOWNLOAD);
    // Changed after the click: not sent.
    image.Set32(PrPathRegister(4, PR_PATH_DELAY), 777);
    Click(page, CPrModeSetting::ID_SAVE); // refused: busy
    Settle(page);
    EXPECT_EQ(main.Object(PrPathRegister(4, PR_PATH_SPEED)), 2500);
    EXPECT_EQ(main.Object(static_cast<std::uint16_t>(lastValue)), 9999);
    EXPECT_EQ(main.Object(PrPathRegister(4, PR_PATH_DELAY)), 0);
    const Counts sent = TakeRequests();
    EXPECT_EQ(sent.writes, PR_BLOCKS);
    EXPECT_EQ(*sent.written.rbegin(), 0xA1F4u); // the last block of 12 registers, nothing beyond
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(39127)});
    EXPECT_TRUE(main.Commands().empty());
    for (const sim::PrArea::TriggerWrite& t : pr.Triggers())
        EXPECT_EQ(t.code, 0);
}

TEST_F(PrWindow, SaveAndRestoreReportTheirOutcomeAndARestoreReadsTheAreaAgain) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    main.SetObject(PrPathRegister(2, PR_PATH_SPEED), 4321);
    Click(page, CPrModeSetting::ID_SAVE);
    Settle(page);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(40524)});
    EXPECT_EQ(pr.SavedValues()[PrPathRegister(2, PR_PATH_SPEED) - REG_PR_AREA], 4321);

    // A restore the user does not confirm sends nothing.
    folder.boxes.clear();
    folder.answer = IDNO;
    Click(page, CPrModeSetting::ID_RESTORE);
    EXPECT_FALSE(page->IsBusy());
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(40528));

    folder.boxes.clear();
    folder.answer = IDYES;
    TakeRequests();
    Click(page, CPrModeSetting::ID_RESTORE);
    Settle(page);
    // The restore ended and started the upload of the restored values, which Settle waited for.
    EXPECT_EQ(folder.boxes.size(), 1u); // the question only
    EXPECT_EQ(page->PrParameter().Get32(PrPathRegister(2, PR_PATH_SPEED)), 200);
    EXPECT_EQ(TakeRequests().valueReads, PR_BLOCKS);
    EXPECT_EQ(main.Commands(), (std::vector<std::uint16_t>{CMD_SAVE_PR, CMD_RESTORE_PR}));
}

TEST_F(PrWindow, ACommandTheDriveDoesNotTakeOrNeverFinishesIsReported) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    main.FailRegister(REG_COMMAND, sim::MainDrive::Access::Write);
    Click(page, CPrModeSetting::ID_SAVE);
    Settle(page);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(40525)});
    main.MendAllRegisters();

    folder.boxes.clear();
    folder.answer = IDYES;
    main.SetCommandsNeverFinish(true);
    page->PrParameter().Set32(PrPathRegister(2, PR_PATH_SPEED), 999);
    Click(page, CPrModeSetting::ID_RESTORE);
    Settle(page);
    ASSERT_EQ(folder.boxes.size(), 2u);
    EXPECT_EQ(folder.boxes[1].text, GetLangText(40530));
    EXPECT_EQ(folder.boxes[1].caption, GetLangText(40528));
    EXPECT_FALSE(page->IsBusy()); // no upload followed
    EXPECT_EQ(page->PrParameter().Get32(PrPathRegister(2, PR_PATH_SPEED)), 999);
}

TEST_F(PrWindow, BlocksThatFailAreReportedAndKeepTheirValues) {
    pr.FailBlock(3, sim::PrArea::BlockAccess::Read);
    pr.FailBlock(0, sim::PrArea::BlockAccess::Planes);
    pr.FailBlock(5, sim::PrArea::BlockAccess::Planes);
    // Short enough for the failing blocks, long enough for the others on a loaded machine.
    g_MultiConnect.m_pLink->SetReceiveTimeOut(300);
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    CPrParameter& image = page->PrParameter();
    ASSERT_EQ(folder.boxes.size(), 1u);
    const std::string& text = folder.boxes[0].text;
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(40539));
    EXPECT_NE(text.find("1 of 11 blocks"), std::string::npos) << text;
    EXPECT_NE(text.find("Pr8.75 .. Pr8.99"), std::string::npos) << text;
    EXPECT_NE(text.find("limits, defaults and attributes of 2 of 11"), std::string::npos) << text;
    EXPECT_EQ(image.Value(PrBlockFirst(3) + 1), 0); // never read
    EXPECT_EQ(image.Get32(PrPathRegister(1, PR_PATH_POSITION)), -5000);
    EXPECT_FALSE(image.HasLimits());
    const unsigned speed0 = PrPathRegister(0, PR_PATH_SPEED), speed5 = PrPathRegister(5, PR_PATH_SPEED);
    ASSERT_EQ(PrBlockOf(speed0), 5);
    EXPECT_EQ(image.GetMax32(speed0), 0);    // block 5's planes failed
    EXPECT_FALSE(image.IsVisible(speed0));   // and with them its listed and hex bits
    EXPECT_EQ(image.GetMax32(speed5), 6000); // other blocks' planes came

    // Without the failures the next upload reads the planes of the two blocks that lack them, and
    // only those, and says nothing.
    pr.MendBlocks();
    g_MultiConnect.m_pLink->SetReceiveTimeOut(1000);
    folder.boxes.clear();
    TakeRequests();
    Click(page, CPrModeSetting::ID_UPLOAD);
    Settle(page);
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_TRUE(image.HasLimits());
    EXPECT_EQ(image.GetMax32(speed0), 6000);
    EXPECT_TRUE(image.IsVisible(speed0));
    EXPECT_EQ(TakeRequests().planeReads, 4 * 2);

    // A block the drive does not take is reported as not written.
    pr.FailBlock(10, sim::PrArea::BlockAccess::Write);
    Click(page, CPrModeSetting::ID_DOWNLOAD);
    Settle(page);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(40540));
    EXPECT_NE(folder.boxes[0].text.find("did not take 1 of 11"), std::string::npos) << folder.boxes[0].text;
    EXPECT_NE(folder.boxes[0].text.find("Pr9.122 .. Pr9.127"), std::string::npos) << folder.boxes[0].text;
}

TEST_F(PrWindow, ADownloadSendsNoBlockWhoseValuesWereNeverRead) {
    pr.FailBlock(3, sim::PrArea::BlockAccess::Read);
    g_MultiConnect.m_pLink->SetReceiveTimeOut(300);
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    // The drive's programme in block 3, which the image never saw.
    const unsigned reg = PrBlockFirst(3) + 1;
    const std::uint16_t drives = 7;
    drive.Registers().Set(static_cast<std::uint16_t>(reg), drives);
    ASSERT_EQ(page->PrParameter().Value(reg), 0); // never read

    // The image's zeros of block 3 would replace the drive's programme: nothing goes out.
    pr.MendBlocks();
    g_MultiConnect.m_pLink->SetReceiveTimeOut(1000);
    folder.boxes.clear();
    TakeRequests();
    Click(page, CPrModeSetting::ID_DOWNLOAD);
    Settle(page);
    EXPECT_EQ(TakeRequests().writes, 0);
    EXPECT_EQ(DriveWord(reg), drives);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(40540));
    EXPECT_NE(folder.boxes[0].text.find("Pr8.75 .. Pr8.99"), std::string::npos) << folder.boxes[0].text;
    // Nor are they saved as a PR file: no file is asked for or written.
    folder.boxes.clear();
    nextFile = folder.dir / "unread";
    const std::size_t asked = fileDialogs.size();
    Click(page, CPrModeSetting::ID_SAVE_AS);
    EXPECT_EQ(fileDialogs.size(), asked);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(nextFile)));
    ASSERT_EQ(folder.boxes.size(), 1u);
    const std::string saved = GetLangText(97205), head = saved.substr(0, saved.find("%s"));
    EXPECT_EQ(folder.boxes[0].text.substr(0, head.size()), head);
    EXPECT_NE(folder.boxes[0].text.find("Pr8.75 .. Pr8.99"), std::string::npos) << folder.boxes[0].text;

    // Once every block was read the download goes out whole.
    drive.Registers().Set(static_cast<std::uint16_t>(reg), 0);
    Click(page, CPrModeSetting::ID_UPLOAD);
    Settle(page);
    folder.boxes.clear();
    TakeRequests();
    Click(page, CPrModeSetting::ID_DOWNLOAD);
    Settle(page);
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(TakeRequests().writes, PR_BLOCKS);
}

TEST_F(PrWindow, OnlyTheBlocksAPrFileHoldsWholeAreDownloadedOrSaved) {
    // Blocks 3 and 4 never come from the drive.
    pr.FailBlock(3, sim::PrArea::BlockAccess::Read);
    pr.FailBlock(4, sim::PrArea::BlockAccess::Read);
    g_MultiConnect.m_pLink->SetReceiveTimeOut(300);
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    pr.MendBlocks();
    g_MultiConnect.m_pLink->SetReceiveTimeOut(1000);
    const auto label = [](int block) {
        const unsigned first = PrBlockFirst(block);
        return PrValueName(first) + " .. " + PrValueName(first + PrBlockRegisters(block) - 1);
    };
    const std::string crlf("\r\n\0", 3);
    const std::string header = "DriverCode=3" + crlf + "DeviceType=XK3" + crlf;
    // The files hold the drive's programme.
    const auto registers = [&](unsigned first, unsigned last) {
        std::string lines;
        for (unsigned reg = first; reg <= last; ++reg)
            lines +=
                std::to_string(reg) + "=" + std::to_string(static_cast<std::int16_t>(DriveWord(reg))) + crlf;
        return lines;
    };
    const auto download = [&] {
        folder.boxes.clear();
        TakeRequests();
        Click(page, CPrModeSetting::ID_DOWNLOAD);
        Settle(page);
        return TakeRequests().writes;
    };

    // A file of its two header lines alone: no block becomes known, and the file says what it holds.
    nextFile = folder.dir / "header.Pr";
    testutil::WriteBytes(nextFile, header);
    folder.boxes.clear();
    Click(page, CPrModeSetting::ID_READ_FILE);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Format(GetLangText(97209), nextFile, 0, PR_AREA_REGISTERS, 2));
    EXPECT_EQ(download(), 0);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_NE(folder.boxes[0].text.find(label(3)), std::string::npos) << folder.boxes[0].text;
    EXPECT_NE(folder.boxes[0].text.find(label(4)), std::string::npos) << folder.boxes[0].text;
    const std::size_t asked = fileDialogs.size();
    Click(page, CPrModeSetting::ID_SAVE_AS);
    EXPECT_EQ(fileDialogs.size(), asked);

    // A file cut short within block 4: block 3, which it holds whole, is known; block 4 is not.
    nextFile = folder.dir / "short.Pr";
    testutil::WriteBytes(nextFile, header + registers(REG_PR_AREA, PrBlockFirst(4) + 9) + "4");
    folder.boxes.clear();
    Click(page, CPrModeSetting::ID_READ_FILE);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Format(GetLangText(97209), nextFile, PrBlockFirst(4) + 10 - REG_PR_AREA,
                                           PR_AREA_REGISTERS, PrBlockFirst(4) + 10 - REG_PR_AREA + 2));
    EXPECT_EQ(download(), 0);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text.find(label(3)), std::string::npos) << folder.boxes[0].text;
    EXPECT_NE(folder.boxes[0].text.find(label(4)), std::string::npos) << folder.boxes[0].text;

    // A whole file: everything goes out.
    nextFile = folder.dir / "whole.Pr";
    testutil::WriteBytes(nextFile, header + registers(REG_PR_AREA, REG_PR_AREA_LAST));
    folder.boxes.clear();
    Click(page, CPrModeSetting::ID_READ_FILE);
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(download(), PR_BLOCKS);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    g_DriverCode = 0;
    g_DriveModel.clear();
}

TEST_F(PrWindow, ValuesBeyondTheDrivesLimitsAreReportedByNameAndTheDriveKeepsItsOwn) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(folder.boxes.empty());
    auto* tabs = page->Item<QTabWidget>(CPrModeSetting::ID_TAB);
    auto* control = dynamic_cast<CPrControlSetting*>(page->Page(PR_TAB_CONTROL));
    auto* paths = dynamic_cast<CPrPathSetting*>(page->Page(PR_TAB_PATH));
    auto* hand = dynamic_cast<CPrHandOperation*>(page->Page(PR_TAB_HAND));
    auto* list = dynamic_cast<CPrParameterManage*>(page->Page(PR_TAB_PARAMETER));
    ASSERT_TRUE(control && paths && hand && list);
    auto download = [&] {
        Click(page, CPrModeSetting::ID_DOWNLOAD);
        Settle(page);
    };
    auto typeInTable = [&](int row, int column, const char* text) {
        paths->m_PathList->EditCell(row, column);
        paths->m_PathList->m_Edit->setText(text);
        ASSERT_TRUE(paths->m_PathList->EndEdit());
    };
    auto listRow = [&](unsigned reg) {
        for (int r = 0; r < list->m_ParameterList->rowCount(); ++r)
            if (CellText(list->m_ParameterList, r, 0) == std::to_string(reg))
                return r;
        return -1;
    };
    const unsigned acc2 = PrPathRegister(2, PR_PATH_ACC), speed0 = PrPathRegister(0, PR_PATH_SPEED),
                   speed1 = PrPathRegister(1, PR_PATH_SPEED), byte1 = PrPathByteRegister(1);
    const std::string beyond = GetLangText(97203);
    auto limits = [&](const std::string& name, const std::string& value, const std::string& low,
                      const std::string& high) { return Format(beyond, name, value, low, high); };
    // A value the drive did not take is named as the parameter list names it.
    auto listed = [&](unsigned reg, const std::string& number) {
        const std::string name = list->ListedName(reg);
        EXPECT_EQ(name.substr(0, number.size() + 1), number + " ");
        return name;
    };
    struct Case {
        const char* what;
        PrTab tab;
        std::function<void()> enter;     // types the value and sends it as the page does
        std::vector<std::string> boxHas; // the box that reports the refusal names the value
        unsigned reg;
        int driveValue;                     // what the drive keeps
        std::function<std::string()> shown; // the page after a reload
        std::string shownAfterReload;
    };
    const Case cases[] = {
        {"homing high speed",
         PR_TAB_CONTROL,
         [&] {
             control->SetDlgItemText(CPrControlSetting::IDC_HIGH_SPEED, "5000");
             download();
         },
         {GetLangText(40540), "Pr8.00 .. Pr8.24",
          limits(listed(REG_PR_HOMING_HIGH_SPEED, "Pr8.15"), "5000", "1", "3000")},
         REG_PR_HOMING_HIGH_SPEED,
         100,
         [&] { return control->GetDlgItemText(CPrControlSetting::IDC_HIGH_SPEED); },
         "100"},
        {"stop time",
         PR_TAB_CONTROL,
         [&] {
             control->SetDlgItemText(CPrControlSetting::IDC_STOP_TIME, "0");
             download();
         },
         {limits(listed(REG_PR_STOP_TIME, "Pr8.23"), "0", "1", "10000")},
         REG_PR_STOP_TIME,
         50,
         [&] { return control->GetDlgItemText(CPrControlSetting::IDC_STOP_TIME); },
         "50"},
        {"path acceleration",
         PR_TAB_PATH,
         [&] {
             typeInTable(2, 4, "20000");
             download();
         },
         {limits(listed(acc2, "Pr9.20"), "20000", "0", "10000")},
         acc2,
         50,
         [&] { return CellText(paths->m_PathList, 2, 4); },
         "50"},
        {"path byte",
         PR_TAB_PATH,
         [&] {
             typeInTable(1, 7, "0x1FF");
             download();
         },
         {limits(listed(byte1, "Pr8.49"), "0x1FF", "0x0", "0xFF")},
         byte1,
         0,
         [&] { return CellText(paths->m_PathList, 1, 7); },
         "0x00"},
        {"hand speed",
         PR_TAB_HAND,
         [&] {
             hand->SetDlgItemText(CPrHandOperation::IDC_SPEED, "7000");
             hand->OnStart();
         },
         {GetLangText(39159), limits(GetLangText(44068) + "(rpm)", "7000", "-6000", "6000")},
         speed0,
         300,
         [&] { return hand->GetDlgItemText(CPrHandOperation::IDC_SPEED); },
         "300"},
        {"listed path speed",
         PR_TAB_PARAMETER,
         [&] {
             const int row = listRow(speed1);
             ASSERT_GE(row, 0);
             QTest::mouseDClick(
                 list->m_ParameterList->viewport(), Qt::LeftButton, {},
                 list->m_ParameterList->visualRect(list->m_ParameterList->model()->index(row, 3)).center());
             ASSERT_TRUE(list->m_ParameterList->m_Edit);
             list->m_ParameterList->m_Edit->setText("7000");
             list->m_ParameterList->EndEdit();
             Pump();
         },
         {GetLangText(39131)},
         speed1,
         500,
         [&] { return CellText(list->m_ParameterList, listRow(speed1), 3); },
         "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tabs->setCurrentIndex(c.tab);
        Pump();
        folder.boxes.clear();
        auto started = [&] {
            // A download carries the trigger as 0; anything else would start a motion.
            const auto t = pr.Triggers();
            return std::count_if(t.begin(), t.end(), [](const auto& w) { return w.code != 0; });
        };
        const auto triggers = started();
        c.enter();
        ASSERT_EQ(folder.boxes.size(), 1u) << testing::PrintToString(BoxTexts());
        const std::string box = folder.boxes[0].caption + "|" + folder.boxes[0].text;
        for (const std::string& part : c.boxHas)
            EXPECT_NE(box.find(part), std::string::npos) << part << " in " << box;
        EXPECT_EQ(main.Object(static_cast<std::uint16_t>(c.reg)), c.driveValue);
        EXPECT_EQ(started(), triggers); // nothing was started
        // Reloaded, the page shows what the drive holds.
        folder.boxes.clear();
        Click(page, CPrModeSetting::ID_UPLOAD);
        Settle(page);
        tabs->setCurrentIndex(c.tab == PR_TAB_CONTROL ? PR_TAB_PARAMETER : PR_TAB_CONTROL);
        tabs->setCurrentIndex(c.tab);
        Pump();
        EXPECT_EQ(c.shown(), c.shownAfterReload);
        EXPECT_TRUE(folder.boxes.empty()) << testing::PrintToString(BoxTexts());
    }
}

TEST_F(PrWindow, APathEditThatIsNoNumberIsRefusedWhereItIsTypedAndKeptAsTyped) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    auto* tabs = page->Item<QTabWidget>(CPrModeSetting::ID_TAB);
    auto* paths = dynamic_cast<CPrPathSetting*>(page->Page(PR_TAB_PATH));
    ASSERT_NE(paths, nullptr);
    tabs->setCurrentIndex(PR_TAB_PATH);
    Pump();
    CPrPathEditListCtrl* list = paths->m_PathList;
    const std::string refused = "Path 2 [2,3]," + GetLangText(39141);
    list->EditCell(2, 3);
    for (const char* bad : {"12ab", "1.5", ""}) {
        folder.boxes.clear();
        list->m_Edit->setText(bad);
        // Leaving the tab takes the edit: refused, naming the cell; the tab, the edit and the text stay.
        tabs->setCurrentIndex(PR_TAB_CONTROL);
        Pump();
        ASSERT_EQ(folder.boxes.size(), 1u) << bad;
        EXPECT_EQ(folder.boxes[0].text, refused);
        EXPECT_EQ(folder.boxes[0].caption, GetLangText(39128));
        EXPECT_EQ(page->SelectedTab(), PR_TAB_PATH);
        EXPECT_TRUE(list->m_bEditing);
        EXPECT_EQ(list->m_Edit->text().toStdString(), bad);
        // Enter ends it the same way.
        QTest::keyClick(list->m_Edit, Qt::Key_Return);
        Pump();
        EXPECT_EQ(folder.boxes.size(), 2u);
        EXPECT_TRUE(list->m_bEditing);
        EXPECT_EQ(CellText(list, 2, 3), "200"); // the cell keeps the number it had
    }
    // A click on another tab is refused the same way, before the tab changes.
    folder.boxes.clear();
    QTabBar* bar = tabs->tabBar();
    QSignalSpy changes(tabs, &QTabWidget::currentChanged);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(PR_TAB_HAND).center());
    Pump();
    EXPECT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(tabs->currentIndex(), PR_TAB_PATH);
    EXPECT_EQ(changes.count(), 0); // the hand page was never shown under the box
    // Another cell is not edited while this one holds a refused text.
    folder.boxes.clear();
    list->EditCell(3, 4);
    EXPECT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(list->m_EditRow, 2);
    // Mended, the text goes into the table and, with the tab change, into the image.
    folder.boxes.clear();
    list->m_Edit->setText("123");
    tabs->setCurrentIndex(PR_TAB_CONTROL);
    Pump();
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(page->SelectedTab(), PR_TAB_CONTROL);
    EXPECT_EQ(page->PrParameter().Get32(PrPathRegister(2, PR_PATH_SPEED)), 123);
}

TEST_F(PrWindow, ClosingIsRefusedDuringATransferAndExitStopsItBetweenBlocks) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    Click(page, CPrModeSetting::ID_UPLOAD);
    ASSERT_TRUE(page->IsBusy());
    page->close();
    Pump();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(39127)});
    EXPECT_EQ(window->FindPage(CPrModeSetting::kPageId), page);
    Settle(page);
    EXPECT_TRUE(ImageIsTheDrives(page->PrParameter()));

    // Escape leaves the window open; closing it when idle closes it.
    QTest::keyClick(page, Qt::Key_Escape);
    Pump();
    EXPECT_TRUE(page->isVisible());
    page->close();
    Pump();
    EXPECT_EQ(window->FindPage(CPrModeSetting::kPageId), nullptr);

    // Program exit with a download under way: it stops between two blocks and is joined.
    page = Open();
    ASSERT_NE(page, nullptr);
    TakeRequests();
    Click(page, CPrModeSetting::ID_DOWNLOAD);
    QElapsedTimer t;
    t.start();
    window.reset();
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_LT(TakeRequests().writes, PR_BLOCKS);
}

TEST_F(PrWindow, APathStartedByHandDuringAnUploadIsNotUndoneByIt) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    auto* hand = dynamic_cast<CPrHandOperation*>(page->Page(PR_TAB_HAND));
    ASSERT_NE(hand, nullptr);
    hand->Item<QLineEdit>(CPrHandOperation::IDC_POSITION)->setText("4321");
    TakeRequests();
    Click(page, CPrModeSetting::ID_UPLOAD);
    // The upload has read every block (path 0 as it was) but has not ended on this thread yet.
    QElapsedTimer t;
    t.start();
    while (ValueReadsSoFar() < PR_BLOCKS && t.elapsed() < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(page->IsBusy());
    hand->OnStart();
    ASSERT_EQ(main.Object(PrPathRegister(0, PR_PATH_POSITION)), 4321);
    Settle(page);
    // The image, and so the path table and the next download, hold the path 0 the drive holds.
    EXPECT_EQ(page->PrParameter().Get32(PrPathRegister(0, PR_PATH_POSITION)), 4321);
    for (unsigned r = REG_PR_PATH; r < REG_PR_PATH + PR_PATH_REGISTERS; ++r)
        EXPECT_EQ(page->PrParameter().Value(r), DriveWord(r)) << r;
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(PrWindow, FilesAreWrittenWholeAndABadLineStopsTheReading) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    g_DriverCode = 7;
    g_DriveModel = "PQV2-0400";
    nextFile = folder.dir / "paths";
    Click(page, CPrModeSetting::ID_SAVE_AS);
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_TRUE(fileDialogs[0].save);
    EXPECT_EQ(fileDialogs[0].title, GetLangText(43983));
    EXPECT_EQ(testutil::ReadBytes(nextFile + ".Pr"), FormatPrFile(page->PrParameter(), 7, "PQV2-0400"));

    // A file with a bad line: the lines before it are applied, then the file and the line are named.
    const std::string crlf("\r\n\0", 3);
    nextFile = folder.dir / "bad.Pr";
    testutil::WriteBytes(nextFile, "DriverCode=3" + crlf + "DeviceType=XK3" + crlf + "40961=1" + crlf +
                                       "40963=70000" + crlf + "40965=5" + crlf);
    Click(page, CPrModeSetting::ID_READ_FILE);
    EXPECT_EQ(fileDialogs.back().title, GetLangText(40537));
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Format(GetLangText(97208), nextFile, 4, "40963=70000"));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39124));
    EXPECT_EQ(page->PrParameter().Value(0xA001), 1);
    EXPECT_EQ(page->PrParameter().Value(0xA003), DriveWord(0xA003));
    EXPECT_EQ(g_DriverCode, 3);
    EXPECT_EQ(g_DriveModel, "XK3");

    // The saved file reads back into the image; a missing one is named.
    page->PrParameter().SetValue(0xA001, 0);
    folder.boxes.clear();
    nextFile = folder.dir / "paths.Pr";
    Click(page, CPrModeSetting::ID_READ_FILE);
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_TRUE(ImageIsTheDrives(page->PrParameter()));
    nextFile = folder.dir / "none.Pr";
    Click(page, CPrModeSetting::ID_READ_FILE);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_NE(folder.boxes[0].text.find("none.Pr"), std::string::npos);

    // An empty file, and one of another kind, are named and change nothing.
    const CPrParameter before = page->PrParameter();
    nextFile = folder.dir / "empty.Pr";
    testutil::WriteBytes(nextFile, "");
    folder.boxes.clear();
    Click(page, CPrModeSetting::ID_READ_FILE);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(GetLangText(97206), nextFile)});
    nextFile = folder.dir / "picture.Pr";
    testutil::WriteBytes(nextFile, std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\r\n", 18));
    folder.boxes.clear();
    Click(page, CPrModeSetting::ID_READ_FILE);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{Format(GetLangText(97207), nextFile, 1, AnsiToWide("\x89PNG"))});
    EXPECT_TRUE(page->PrParameter() == before);
    EXPECT_EQ(g_DriverCode, 7); // of the last file read

    // While a transfer runs a file is not read.
    folder.boxes.clear();
    const std::size_t dialogs = fileDialogs.size();
    Click(page, CPrModeSetting::ID_UPLOAD);
    Click(page, CPrModeSetting::ID_READ_FILE);
    EXPECT_EQ(fileDialogs.size(), dialogs);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(39127)});
    Settle(page);
    g_DriverCode = 0;
    g_DriveModel.clear();
}

// Pages that say what the window asked of them, to show the window's rules for its tabs; the
// pages themselves are tested on their own.
class LoggingPage : public CPrTabPage {
public:
    LoggingPage(CPrPageHost& host, PrTab tab, std::vector<std::string>& log)
        : CPrTabPage(host, 1279 + tab, 300, 200), m_tab(tab), m_log(log) {}
    PrTab Tab() const override { return m_tab; }
    int TabTextId() const override { return m_tab == PR_TAB_PARAMETER ? 40549 : 44050 + m_tab; }
    void Refresh() override { Log("Refresh"); }
    bool Validate() override {
        Log("Validate");
        return valid;
    }
    void Store() override {
        Log("Store");
        // What a page stores goes into the image.
        m_pOwner->PrParameter().Set32(PrPathRegister(m_tab, PR_PATH_DELAY), 100 + m_tab);
    }
    void OnTabSelected() override {
        Log("Selected");
        CPrTabPage::OnTabSelected();
    }
    void NewPaths() override { Log("NewPaths"); }
    bool valid = true;

private:
    void Log(const char* what) { m_log.push_back(std::to_string(m_tab) + " " + what); }
    PrTab m_tab;
    std::vector<std::string>& m_log;
};

class PrWindowTabs : public PrWindow {
protected:
    void SetUp() override {
        PrWindow::SetUp();
        RegisterPageClass(CPrModeSetting::kPageId, [this] {
            return new CPrModeSetting([this](CPrPageHost& host) {
                std::vector<std::unique_ptr<CPrTabPage>> made;
                // In any order: the window puts them in the order of their tabs.
                for (PrTab tab : {PR_TAB_HAND, PR_TAB_CONTROL, PR_TAB_PARAMETER, PR_TAB_PATH}) {
                    auto page = std::make_unique<LoggingPage>(host, tab, log);
                    pages[tab] = page.get();
                    made.push_back(std::move(page));
                }
                return made;
            });
        });
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
    using Log = std::vector<std::string>;

    std::vector<std::string> log;
    LoggingPage* pages[PR_TABS] = {};
};

TEST_F(PrWindowTabs, TabChangesStoreAndRefreshAsTheirRulesSay) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    auto* tabs = page->Item<QTabWidget>(CPrModeSetting::ID_TAB);
    ASSERT_EQ(tabs->count(), PR_TABS);
    for (int tab = 0; tab < PR_TABS; ++tab)
        EXPECT_EQ(tabs->tabText(tab).toStdString(), GetLangText(tab == 3 ? 40549 : 44050 + tab));
    // The upload refreshed the pages that show the image from the control tab.
    EXPECT_EQ(TakeLog(), (Log{"0 Refresh", "1 Refresh", "3 Refresh"}));

    tabs->setCurrentIndex(PR_TAB_PATH);
    EXPECT_EQ(TakeLog(), (Log{"1 Selected", "1 Refresh"}));
    // Back to the control tab: the path table goes into the image, unchecked.
    tabs->setCurrentIndex(PR_TAB_CONTROL);
    EXPECT_EQ(TakeLog(), (Log{"0 Selected", "0 Refresh", "1 Store"}));
    tabs->setCurrentIndex(PR_TAB_HAND);
    EXPECT_EQ(TakeLog(), (Log{"2 Selected", "2 Refresh"}));
    // From the hand tab an upload refreshes the parameter list only.
    Click(page, CPrModeSetting::ID_UPLOAD);
    Settle(page);
    EXPECT_EQ(TakeLog(), (Log{"3 Refresh"}));
    tabs->setCurrentIndex(PR_TAB_PARAMETER);
    EXPECT_EQ(TakeLog(), (Log{"3 Selected", "3 Refresh"}));

    PostMessage(page->GetSafeHwnd(), WM_PR_REFRESH, 0, 0);
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"0 Refresh", "1 Refresh"}));
    Click(page, CPrModeSetting::ID_NEW_PATHS);
    EXPECT_EQ(TakeLog(), (Log{"1 NewPaths"}));

    // A PR file read refreshes the three pages that show the image.
    nextFile = folder.dir / "p.Pr";
    ASSERT_EQ(WritePrFile(nextFile, page->PrParameter()), TextFileWrite::Written);
    Click(page, CPrModeSetting::ID_READ_FILE);
    EXPECT_EQ(TakeLog(), (Log{"0 Refresh", "1 Refresh", "3 Refresh"}));
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(PrWindowTabs, ADownloadStartsOnlyWhenBothPagesAcceptAndSendsWhatTheyStored) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    TakeLog();
    TakeRequests();
    pages[PR_TAB_CONTROL]->valid = false;
    Click(page, CPrModeSetting::ID_DOWNLOAD);
    EXPECT_EQ(TakeLog(), (Log{"0 Validate"}));
    pages[PR_TAB_CONTROL]->valid = true;
    pages[PR_TAB_PATH]->valid = false;
    Click(page, CPrModeSetting::ID_DOWNLOAD);
    EXPECT_EQ(TakeLog(), (Log{"0 Validate", "1 Validate"}));
    EXPECT_FALSE(page->IsBusy());
    EXPECT_EQ(TakeRequests().writes, 0);

    pages[PR_TAB_PATH]->valid = true;
    Click(page, CPrModeSetting::ID_DOWNLOAD);
    EXPECT_EQ(TakeLog(), (Log{"0 Validate", "1 Validate", "0 Store", "1 Store"}));
    Settle(page);
    EXPECT_EQ(TakeRequests().writes, PR_BLOCKS);
    EXPECT_EQ(main.Object(PrPathRegister(0, PR_PATH_DELAY)), 100);
    EXPECT_EQ(main.Object(PrPathRegister(1, PR_PATH_DELAY)), 101);
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(PrWindow, ADriveSilentMidTransferIsReportedAndNothingPassesAsDone) {
    CPrModeSetting* page = Open();
    ASSERT_NE(page, nullptr);
    page->PrParameter().Set32(PrPathRegister(9, PR_PATH_SPEED), 3333);
    g_MultiConnect.m_pLink->SetReceiveTimeOut(200);
    Click(page, CPrModeSetting::ID_DOWNLOAD);
    // The drive falls silent after the first blocks: every attempt of the next blocks goes unanswered.
    ASSERT_TRUE(
        WaitFor([&] { return page->GetDlgItemText(CPrModeSetting::ID_PROGRESS_TEXT) != "0/100"; }, 5000));
    drive.InjectFault(sim::Fault::NoAnswer, 12);
    Settle(page);
    ASSERT_FALSE(folder.boxes.empty());
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(40540));
    EXPECT_NE(folder.boxes[0].text.find("did not take"), std::string::npos) << folder.boxes[0].text;
}

TEST_F(PrWindow, ADriveWithoutPrPathsDoesNotOpenTheWindow) {
    sim::DriveIdentity identity;
    identity.prPresent = 0;
    main.SetIdentity(identity);
    window->OpenPage(CPrModeSetting::kPageId);
    EXPECT_EQ(window->FindPage(CPrModeSetting::kPageId), nullptr);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39156));
    EXPECT_NE(folder.boxes[0].text.find("Pr"), std::string::npos);
}

} // namespace
