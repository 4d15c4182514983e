// The object dictionary editor on a simulated drive on a pseudo-terminal, in the main window, with
// the shipped database: the uploads under each set of feature flags, an edit and its read-back,
// the download of known values only, the watch, the save and restore dialogs, the file, the busy
// refusals, and the bad inputs (an unknown table, a drive silent while watched).
#include "objdict/ObjectDictionary.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/lists/DicListCtrl.h"
#include "app/lists/ListSupport.h"
#include "app/ui/ProgramFolder.h"
#include "common/EventLoop.h"
#include "core/AppMessages.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "objdict/ObjDictionaryDialogs.h"
#include "params/ParameterFile.h"
#include "platform/Messages.h"
#include "sim/MainDrive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using testutil::Pump;
using testutil::WaitFor;
using testutil::WhenModal;

class ObjectDictionaryIntegration : public testing::Test {
protected:
    void SetUp() override {
        RegisterTarnwellPages();
        window = testutil::ShowMainWindow(1500, 950);
        testutil::OpenArbiter(g_MultiConnect, folder.dir, drive, 5);
        g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
        platform::SetFileDialogHandler([this](const platform::FileDialogRequest&) { return nextFile; });
    }
    void TearDown() override {
        window.reset();
        platform::SetFileDialogHandler(nullptr);
        testutil::CloseArbiter(g_MultiConnect);
        g_HiddenParameterMode = 0;
        g_ExclusivePages = 0;
        g_StatusWord = 0;
    }

    // A drive with an object dictionary and these feature flags; the page opened and its uploads done.
    CObjectDictionary* Open(int flags = 0x0005) {
        sim::DriveIdentity id;
        id.odPresent = 1;
        id.featureFlags = static_cast<std::uint16_t>(flags);
        main.SetIdentity(id);
        window->OpenPage(CObjectDictionary::kPageId);
        auto* page = dynamic_cast<CObjectDictionary*>(window->FindPage(CObjectDictionary::kPageId));
        EXPECT_NE(page, nullptr);
        if (page)
            Settle(page);
        return page;
    }
    static void Settle(CObjectDictionary* page, int ms = 30000) {
        Pump();
        EXPECT_TRUE(WaitFor([&] { return !page->IsWorking(); }, ms));
        Pump();
    }
    void Reopen(CObjectDictionary*& page, int flags) {
        window->OnPageClosed(page);
        Pump();
        page = Open(flags);
    }
    static int RowOf(const QTableWidget* list, unsigned address) {
        for (int row = 0; row < list->rowCount(); ++row)
            if (CellText(list, row, 1) == std::to_string(address))
                return row;
        return -1;
    }
    std::string ValueShown(CObjectDictionary* page, unsigned address) {
        const int row = RowOf(page->ObjectList(), address);
        return row < 0 ? "(not listed)" : CellText(page->ObjectList(), row, 7);
    }
    static void Tick(CObjectDictionary* page, unsigned address, bool on = true) {
        const int row = RowOf(page->ObjectList(), address);
        ASSERT_GE(row, 0) << address;
        page->ObjectList()->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    sim::OdObject Object(std::uint16_t index, std::uint16_t sub) {
        return *main.Objects().FindObject(index, sub);
    }

    testutil::ProgramFolder folder{LANGUAGE_ENGLISH};
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    std::unique_ptr<CVrmPrjDlg> window;
    std::string nextFile;
};

TEST_F(ObjectDictionaryIntegration, OpensWithTheDrivesLimitsAttributesAndValues) {
    auto& od = main.Objects();
    const auto window = Object(0x6065, 0), target = Object(0x607A, 0), name = Object(0x1008, 0);
    od.SetValue(target, -1234);
    // Window B's maximum on the drive differs from the database's: the drive's is shown.
    drive.Registers().SetPair(static_cast<std::uint16_t>(OD_WINDOW_B_MAX + 2 * window.position), 777777);
    main.SetParameter(4, {250, 900, 5, 0, 0x3040});
    CObjectDictionary* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(folder.boxes.empty()) << folder.boxes[0].text;
    // Every label shows its text whole.
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && !label->wordWrap()) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
        }
    }
    EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(43980) + " Ver 1.02");
    EXPECT_EQ(g_ExclusivePages & EXCLUSIVE_PARAMETER_PAGE, EXCLUSIVE_PARAMETER_PAGE);

    EXPECT_EQ(ValueShown(page, target.Register()), "-1234");
    EXPECT_EQ(ValueShown(page, name.Register()), "PQV2"); // four characters, low byte first
    EXPECT_EQ(CellText(page->ObjectList(), RowOf(page->ObjectList(), window.Register()), 8), "0~777777");
    EXPECT_EQ(ValueShown(page, 8), "250");
    EXPECT_EQ(CellText(page->ObjectList(), RowOf(page->ObjectList(), 8), 8), "5~900");
    // The hidden maker objects are not listed; the rows go by index and subindex.
    EXPECT_EQ(RowOf(page->ObjectList(), Object(0x3000, 0).Register()), -1);
    std::uint32_t last = 0;
    for (int row = 0; row < page->ObjectList()->rowCount(); ++row) {
        const auto key = page->ObjectList()->item(row, 0)->data(Qt::UserRole).toUInt();
        EXPECT_LE(last, key);
        last = key;
    }
    EXPECT_EQ(page->ObjectList()->item(0, 0)->data(Qt::UserRole).toUInt(), 0x10000000u);

    // The tree's 402 item and a search that finds the hidden object too.
    auto* tree = page->Item<QTreeWidget>(CObjectDictionary::ID_TREE);
    tree->setCurrentItem(tree->topLevelItem(0)->child(2));
    page->OnTreeDblClk();
    for (int row = 0; row < page->ObjectList()->rowCount(); ++row)
        EXPECT_EQ(CellText(page->ObjectList(), row, 2).substr(0, 1), "6");
    page->SetDlgItemText(CObjectDictionary::ID_SEARCH_EDIT, "3000");
    page->OnSearch();
    ASSERT_EQ(page->ObjectList()->rowCount(), 1);
    page->SetDlgItemText(CObjectDictionary::ID_SEARCH_EDIT, "");
    page->OnSearch();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39128));
}

TEST_F(ObjectDictionaryIntegration, FeatureFlagsChooseWhatTheDataUploadReads) {
    const auto window = Object(0x6065, 0);
    const auto maxReg = static_cast<std::uint16_t>(OD_WINDOW_B_MAX + 2 * window.position);
    drive.Registers().SetPair(maxReg, 777777);
    main.SetParameter(4, {250, 900, 5, 0, 0x3040});
    const auto target = Object(0x607A, 0);
    main.Objects().SetValue(target, 42);
    struct Case {
        int flags;
        const char* paramRange;  // first block: the drive's planes with bit 0, else the database's
        const char* windowRange; // window B: the drive's planes with bit 2
        const char* value;       // no value upload for 0 and -1
    } cases[] = {{0x0004, "0~10000", "0~777777", "42"},
                 {0x0002, "0~10000", "0~2147483647", "42"},
                 {0x0005, "5~900", "0~777777", "42"},
                 {0, "0~10000", "0~2147483647", "0"},
                 {-1, "0~10000", "0~2147483647", "0"}};
    CObjectDictionary* page = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        if (page)
            Reopen(page, c.flags);
        else
            page = Open(c.flags);
        ASSERT_NE(page, nullptr);
        const int paramRow = RowOf(page->ObjectList(), 8),
                  windowRow = RowOf(page->ObjectList(), window.Register());
        ASSERT_GE(paramRow, 0);
        EXPECT_EQ(CellText(page->ObjectList(), paramRow, 8), c.paramRange);
        EXPECT_EQ(CellText(page->ObjectList(), windowRow, 8), c.windowRange);
        EXPECT_EQ(ValueShown(page, target.Register()), c.value);
        // Values never read are never downloaded.
        const bool read = c.flags != 0 && c.flags != -1;
        EXPECT_EQ(page->Table().RecordOf(target.Register())->ValueKnown.Get(), read ? 1 : 0);
    }
}

TEST_F(ObjectDictionaryIntegration, AnEditIsWrittenAndReadBackAndAFailedReadBackLeavesItUnread) {
    CObjectDictionary* page = Open();
    ASSERT_NE(page, nullptr);
    const auto target = Object(0x607A, 0);
    const int row = RowOf(page->ObjectList(), target.Register());
    ASSERT_GE(row, 0);
    const struct {
        const char* typed;
        int written;
    } edits[] = {{"0x10", 16}, {"10", 10}, {"-77", -77}};
    for (const auto& e : edits) {
        SetCellText(page->ObjectList(), row, 7, e.typed);
        page->OnValueEdited(row);
        EXPECT_EQ(main.Objects().Value(target), e.written) << e.typed;
        EXPECT_EQ(ValueShown(page, target.Register()), std::to_string(e.written));
    }
    EXPECT_EQ(page->Table().RecordOf(target.Register())->Modified.Get(), 1);

    main.FailRegister(target.Register(), sim::MainDrive::Access::Read);
    SetCellText(page->ObjectList(), row, 7, "5");
    page->OnValueEdited(row);
    EXPECT_EQ(main.Objects().Value(target), 5);
    EXPECT_EQ(ValueShown(page, target.Register()), "-1");
    EXPECT_EQ(page->Table().RecordOf(target.Register())->ValueKnown.Get(), 0);
    main.MendAllRegisters();
    // The unread value's chunk is left out of a download, and said so.
    folder.boxes.clear();
    main.Objects().SetValue(target, 99);
    page->OnDownload();
    Settle(page);
    EXPECT_EQ(main.Objects().Value(target), 99);
    EXPECT_EQ(page->LastSkipped(), std::vector<int>{12}); // window A, chunk 1
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_NE(folder.boxes[0].text.find("1 blocks were not downloaded"), std::string::npos)
        << folder.boxes[0].text;
}

TEST_F(ObjectDictionaryIntegration, EnterEndsAValueEditInTheListButNeverThePage) {
    CObjectDictionary* page = Open();
    ASSERT_NE(page, nullptr);
    const auto target = Object(0x607A, 0);
    CDicListCtrl* list = page->ObjectList();
    const int row = RowOf(list, target.Register());
    ASSERT_GE(row, 0);
    list->scrollToItem(list->item(row, 7));
    Pump();
    const QPoint cell = list->visualRect(list->model()->index(row, 7)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_TRUE(list->IsEditing());
    list->m_Edit->setText("42");
    QTest::keyClick(list->m_Edit, Qt::Key_Return);
    EXPECT_FALSE(list->IsEditing()) << "Enter left the editor open";
    EXPECT_TRUE(WaitFor([&] { return main.Objects().Value(target) == 42; }, 3000));
    EXPECT_EQ(ValueShown(page, target.Register()), "42");
    // Outside an edit, Enter (in the search edit, on the list) leaves the page open.
    QTest::keyClick(page->Item<QLineEdit>(CObjectDictionary::ID_SEARCH_EDIT), Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Return);
    Pump();
    EXPECT_EQ(window->FindPage(CObjectDictionary::kPageId), page);
    EXPECT_TRUE(page->isVisible());
}

TEST_F(ObjectDictionaryIntegration, TheTreeShowsItsGroupTextsWhole) {
    CObjectDictionary* page = Open();
    ASSERT_NE(page, nullptr);
    auto* tree = page->Item<QTreeWidget>(CObjectDictionary::ID_TREE);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    const QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 3);
    for (int i = 0; i < root->childCount(); ++i) {
        const QTreeWidgetItem* group = root->child(i);
        const QRect shown = tree->visualItemRect(group);
        const int needed = shown.left() + tree->fontMetrics().horizontalAdvance(group->text(0));
        EXPECT_GE(tree->header()->sectionSize(0), needed) << group->text(0).toStdString();
    }
}

TEST_F(ObjectDictionaryIntegration, DownloadWritesTheTablesValuesAndClosingMeanwhileIsRefused) {
    // Pr1.04 here takes negative values too.
    sim::ParameterPlanes negative = main.Parameter(68);
    negative.minimum = -100;
    main.SetParameter(68, negative);
    CObjectDictionary* page = Open();
    ASSERT_NE(page, nullptr);
    const auto window = Object(0x6065, 0), param = *main.Objects().FindObject(0x2104, 0);
    page->Table().SetValue(window.Register(), 4321);
    page->Table().SetValue(param.Register(), -8);
    drive.SetPacing(true);
    page->OnDownload();
    // A close and a second transfer while it runs are refused with the busy box.
    page->OnUpload();
    PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    Pump();
    EXPECT_NE(window.index, 0);
    EXPECT_NE(this->window->FindPage(CObjectDictionary::kPageId), nullptr);
    ASSERT_GE(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(39127));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39126));
    Settle(page);
    EXPECT_EQ(main.Objects().Value(window), 4321);
    EXPECT_EQ(main.Parameter(param.position).value, -8);
    EXPECT_TRUE(page->LastFailed().empty());
    EXPECT_TRUE(page->LastSkipped().empty());
}

TEST_F(ObjectDictionaryIntegration, WatchesTenObjectsWithTheDriveStates) {
    CObjectDictionary* page = Open();
    ASSERT_NE(page, nullptr);
    main.Objects().SetEsmState(8);
    main.Objects().SetPdsState(5);
    std::vector<unsigned> addresses;
    for (int row = 0; row < 11; ++row)
        addresses.push_back(static_cast<unsigned>(std::stoul(CellText(page->ObjectList(), row, 1))));
    for (unsigned a : addresses)
        Tick(page, a);
    page->OnTimer(CObjectDictionary::TIMER_OD_WATCH);
    // The 11th tick is taken back; ten rows are watched.
    EXPECT_EQ(page->WatchKeys().size(), 10u);
    EXPECT_EQ(page->WatchList()->rowCount(), 10);
    EXPECT_EQ(page->ObjectList()->item(RowOf(page->ObjectList(), addresses[10]), 0)->checkState(),
              Qt::Unchecked);
    EXPECT_TRUE(page->WatchList()->isVisibleTo(page));

    // The watched values come from the drive; the table keeps its own.
    const auto device = Object(0x1000, 0);
    ASSERT_EQ(addresses[0], device.Register());
    main.Objects().SetValue(device, 0x1234);
    page->OnTimer(CObjectDictionary::TIMER_OD_WATCH);
    EXPECT_EQ(CellText(page->WatchList(), 0, 7), "0x1234");
    EXPECT_EQ(page->Table().GetValue(device.Register()), 0x00020192);
    EXPECT_EQ(page->GetDlgItemText(CObjectDictionary::ID_ESM), "8:OP");
    EXPECT_EQ(page->GetDlgItemText(CObjectDictionary::ID_PDS), "5:Operation Enable");

    // A filter hides a watched row: it stays watched.
    testutil::Pump();
    page->Item<QComboBox>(CObjectDictionary::ID_FILTER_ACCESS)->setCurrentIndex(3); // RW
    page->OnFilterChanged();
    EXPECT_EQ(RowOf(page->ObjectList(), device.Register()), -1);
    page->OnTimer(CObjectDictionary::TIMER_OD_WATCH);
    page->OnTimer(CObjectDictionary::TIMER_OD_WATCH);
    EXPECT_EQ(page->WatchKeys().size(), 10u);

    // While the drive runs (status 0x800) values are locked; a silent drive shows -1 and unknown states.
    g_StatusWord = 0x0800;
    page->OnTimer(CObjectDictionary::TIMER_OD_WATCH);
    EXPECT_EQ(page->ObjectList()->m_bLocked, 1);
    EXPECT_EQ(page->GetDlgItemText(CObjectDictionary::ID_DRIVE_STATE), GetLangText(43915));
    g_StatusWord = 0;
    main.FailRegister(device.Register(), sim::MainDrive::Access::Read);
    main.FailRegister(REG_ESM_STATE, sim::MainDrive::Access::Read);
    page->OnTimer(CObjectDictionary::TIMER_OD_WATCH);
    EXPECT_EQ(CellText(page->WatchList(), 0, 7), "0xFFFFFFFF");
    EXPECT_EQ(page->GetDlgItemText(CObjectDictionary::ID_ESM), "-1:Unknown State");
    EXPECT_EQ(page->ObjectList()->m_bLocked, 0);
}

TEST_F(ObjectDictionaryIntegration, SaveAndRestoreDialogsSendTheTickedGroups) {
    CObjectDictionary* page = Open();
    ASSERT_NE(page, nullptr);
    page->m_nSaveSettleMs = page->m_nRestoreSettleMs = 50;
    main.SetCommandDuration(std::chrono::milliseconds(300));
    auto run = [&](auto opener, std::vector<int> ticks) {
        WhenModal([ticks](QDialog* d) {
            auto* dialog = dynamic_cast<CObjDictionaryCommandDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            for (int id : ticks)
                dialog->Item<QCheckBox>(id)->click();
            dialog->Item<QPushButton>(CObjDictionaryCommandDialog::ID_OK)->click();
            if (dialog->isVisible()) // refused: the dialog stays until closed
                dialog->EndDialog(platform::gui::IDC_CANCEL);
        });
        (page->*opener)();
        Settle(page);
    };
    using D = CObjDictionaryCommandDialog;
    // "All" ticked and the three unticked again sends nothing.
    run(&CObjectDictionary::OnSave, {D::ID_ALL, D::ID_COMM, D::ID_CIA402, D::ID_MAKER});
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(39145));
    EXPECT_TRUE(main.Commands().empty());
    folder.boxes.clear();
    run(&CObjectDictionary::OnSave, {D::ID_MAKER});
    run(&CObjectDictionary::OnSave, {D::ID_ALL});
    EXPECT_EQ(main.Commands(), (std::vector<std::uint16_t>{CMD_SAVE_PARAMETERS, 0x1107}));
    ASSERT_EQ(folder.boxes.size(), 2u);
    EXPECT_EQ(folder.boxes[1].text, GetLangText(39146));

    // A restore answered No writes nothing; Yes restores and uploads the values again.
    const auto window = Object(0x6065, 0);
    main.Objects().SetValue(window, 5);
    folder.boxes.clear();
    folder.answer = IDNO;
    run(&CObjectDictionary::OnRestore, {D::ID_CIA402});
    EXPECT_EQ(main.Commands().size(), 2u);
    folder.answer = IDYES;
    run(&CObjectDictionary::OnRestore, {D::ID_CIA402});
    Settle(page); // the value upload that follows
    EXPECT_EQ(main.Commands().back(), CMD_RESTORE_CIA402_OBJECTS);
    EXPECT_EQ(ValueShown(page, window.Register()), "100000");

    // A command the drive does not take fails at once.
    folder.boxes.clear();
    folder.answer = IDOK;
    main.FailRegister(REG_COMMAND, sim::MainDrive::Access::Write);
    run(&CObjectDictionary::OnSave, {D::ID_COMM});
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(39147));
}

TEST_F(ObjectDictionaryIntegration, ProgramExitEndsTheWaitForASaveAtOnce) {
    CObjectDictionary* page = Open();
    ASSERT_NE(page, nullptr);
    page->m_nSaveSettleMs = 0;
    main.SetCommandsNeverFinish(true);
    WhenModal([](QDialog* d) {
        auto* dialog = dynamic_cast<CObjDictionaryCommandDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->Item<QCheckBox>(CObjDictionaryCommandDialog::ID_COMM)->click();
        dialog->Item<QPushButton>(CObjDictionaryCommandDialog::ID_OK)->click();
    });
    // The drive's progress reads, seen on the wire: the page is in its wait for the command.
    auto progressReads = std::make_shared<std::atomic<int>>(0);
    drive.SetRequestObserver([progressReads](const sim::Bytes& request) {
        if (request.size() >= 4 && request[1] == 0x03 &&
            ((request[2] << 8) | request[3]) == REG_COMMAND_PROGRESS)
            ++*progressReads;
    });
    page->OnSave();
    // The drive took the command; the page follows its progress, which never reaches 100.
    ASSERT_TRUE(WaitFor([&] { return *progressReads >= 2; }, 10000));
    ASSERT_FALSE(main.Commands().empty());
    ASSERT_TRUE(page->IsWorking());
    QElapsedTimer t;
    t.start();
    window.reset();
    drive.SetRequestObserver(nullptr);
    EXPECT_LT(t.elapsed(), 5000); // not the rest of the wait's 10 s
}

TEST_F(ObjectDictionaryIntegration, ADownloadTheDriveRefusesNamesTheValuesBeyondTheirLimits) {
    // Only the drive's refusals are to fail here, not an answer a loaded machine delays.
    g_MultiConnect.m_pLink->SetReceiveTimeOut(1000);
    CObjectDictionary* page = Open();
    ASSERT_NE(page, nullptr);
    const sim::OdObject polarity = Object(0x607E, 0), modes = Object(0x6060, 0);
    struct Case {
        sim::OdObject object;
        std::int32_t value;            // beyond the object's limits
        std::string value_, low, high; // as the box shows them
        std::string reloaded;          // what the list shows after a reload
    };
    const Case cases[] = {
        {polarity, 300, "0x12C", "0x0", "0xFF", "0x0"}, // window B, shown in hexadecimal
        {modes, 11, "11", "-128", "10", "8"},           // window A
    };
    for (const Case& c : cases)
        page->Table().SetValue(c.object.Register(), c.value);
    page->OnDownload();
    Settle(page);
    ASSERT_EQ(folder.boxes.size(), 1u);
    const std::string& text = folder.boxes[0].text;
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(40540));
    // Two blocks of the 24 were not taken; the box names each value beyond its object's limits.
    EXPECT_NE(text.find(Format(GetLangText(97411), 2, 24)), std::string::npos) << text;
    for (const Case& c : cases) {
        const CParameterRecord* r = page->Table().RecordOf(c.object.Register());
        ASSERT_NE(r, nullptr);
        const std::string name = Format("%04Xh:%02X ", c.object.index, c.object.sub) + r->Name;
        EXPECT_NE(text.find(Format(GetLangText(97203), name, c.value_, c.low, c.high)), std::string::npos)
            << name << " in " << text;
        // The drive keeps its own value, and a reload shows it.
        EXPECT_EQ(main.Objects().Value(c.object), c.object.defaultValue);
    }
    folder.boxes.clear();
    page->OnUpload();
    Settle(page);
    for (const Case& c : cases)
        EXPECT_EQ(ValueShown(page, c.object.Register()), c.reloaded);
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(ObjectDictionaryIntegration, FileBytesRoundTripAndBadFiles) {
    CObjectDictionary* page = Open();
    ASSERT_NE(page, nullptr);
    const auto target = Object(0x607A, 0);
    page->Table().SetValue(target.Register(), -5);
    const std::string path = folder.dir.Path() + "/a.ObjDic";
    {
        std::ofstream old(path);
        old << std::string(100000, 'x'); // an older, longer file is replaced whole
    }
    ASSERT_TRUE(page->WriteObjDicFile(path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), FormatObjDicFile(page->Table(), g_DriverCode, g_DriveModel));
    EXPECT_EQ(SplitTextFileLines(bytes.str()).size(), 3u + OD_TABLE_SLOTS);

    page->Table().SetValue(target.Register(), 1);
    page->ReadObjDicFilePath(path);
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(ValueShown(page, target.Register()), "-5");

    // A parameter file is rejected at its class line; nothing changes.
    std::string param;
    for (const char* l : {"DriverCode=0", "DeviceType=X", "ParameterClass=1000", "44928=7:3040"})
        AppendTextFileLine(param, l);
    WriteTextFileReplacing(path, param);
    page->ReadObjDicFilePath(path);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39124));
    EXPECT_EQ(ValueShown(page, target.Register()), "-5");

    // A file without a single line (empty, or its lines ended by LF alone) is refused as well.
    for (const char* content : {"", "DriverCode=0\nDeviceType=X\nParameterClass=2000\n44928=7:3040\n"}) {
        folder.boxes.clear();
        WriteTextFileReplacing(path, content);
        page->ReadObjDicFilePath(path);
        ASSERT_EQ(folder.boxes.size(), 1u) << '"' << content << '"';
        EXPECT_EQ(folder.boxes[0].text, GetLangText(39125));
        EXPECT_EQ(ValueShown(page, target.Register()), "-5");
    }
}

TEST_F(ObjectDictionaryIntegration, AnUnknownTableOpensAnEmptyListWithTheDatabaseMessage) {
    sim::DriveIdentity id;
    id.odPresent = 1;
    id.odDbExtCode = 77;
    main.SetIdentity(id);
    window->OpenPage(CObjectDictionary::kPageId);
    auto* page = dynamic_cast<CObjectDictionary*>(window->FindPage(CObjectDictionary::kPageId));
    ASSERT_NE(page, nullptr);
    Settle(page);
    ASSERT_GE(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, "Error reading ObjectDictionaryTable_EN");
    EXPECT_EQ(page->ObjectList()->rowCount(), 0);
}

} // namespace
