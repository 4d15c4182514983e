// The parameter compare dialog on the program's parameter table and on parameter files: which
// sources it refuses, what it lists, how values that are not known show, that the table side is the
// table as it stands (no drive traffic), and that every compare reads its files as they are now.
#include "params/ParameterCompare.h"
#include "app/ui/ProgramFolder.h"
#include "common/TestFifo.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/ParameterTable.h"
#include "core/TextFormat.h"
#include "link/LinkFixture.h"
#include "sim/MainDrive.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <deque>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The bytes of a parameter file with these lines.
std::string FileBytes(std::initializer_list<const char*> lines) {
    std::string bytes;
    for (const char* line : lines)
        AppendTextFileLine(bytes, line);
    return bytes;
}

class ParameterCompareTest : public testing::Test {
protected:
    void SetUp() override {
        drive.SetStablePath(folder.dir / "ttySIM");
        ASSERT_TRUE(drive.Start());
        testutil::MapComPort(folder.dir, 7, drive.PortPath());
        g_StationAddress = 1;
        g_MultiConnect.m_ConnectType = CONNECT_RS232;
        g_MultiConnect.m_pLink->ConfigCom(7, static_cast<short>(38400));
        g_MultiConnect.m_pLink->SetReceiveTimeOut(100);
        ASSERT_EQ(g_MultiConnect.m_pLink->OpenCom(), 1);

        // Parameter index i has the address 2i + 1; the drive and the table hold every value at its
        // default.
        g_ParameterTable.Allocate(PARAMETER_TABLE_SLOTS);
        Define(0, "Pr0.00", "Mode", PARA_ATTR_VISIBLE, 0);
        Define(1, "Pr0.01", "Gain", PARA_ATTR_VISIBLE, 1);
        Define(2, "Pr0.02", "Mask", PARA_ATTR_VISIBLE | PARA_ATTR_HEX, 0x10);
        Define(3, "Pr0.03", "Factory trim", 0, 3); // not for ordinary users
        Define(4, "", "", PARA_ATTR_VISIBLE, 4);   // no name: no parameter of this drive
        Define(100, "Pr1.36", "Filter", PARA_ATTR_VISIBLE, 0);
        Define(510, "Pr7.62", "Last listed", PARA_ATTR_VISIBLE, 10);
        Define(511, "Pr7.63", "Beyond the compare", PARA_ATTR_VISIBLE, 11);

        platform::SetFileDialogHandler([this](const platform::FileDialogRequest& request) {
            requests.push_back(request);
            std::string path = chosen.empty() ? "" : chosen.front();
            if (!chosen.empty())
                chosen.pop_front();
            return path;
        });
        dialog = std::make_unique<CParameterCompare>();
        dialog->Create(nullptr);
    }
    void TearDown() override {
        dialog.reset();
        platform::SetFileDialogHandler(nullptr);
        g_MultiConnect.m_pLink->CloseCom();
        g_MultiConnect.m_ConnectType = 0;
        g_ParameterTable.FreeRecords();
        g_HiddenParameterMode = 0;
        g_DriverCode = savedDriverCode;
        g_DriveModel = savedDriveModel;
    }

    void Define(int index, const char* page, const char* name, std::uint32_t attribute, int defaultValue) {
        const auto address = static_cast<unsigned>(2 * index + 1);
        g_ParameterTable.SetPageNumber(address, page);
        g_ParameterTable.SetName(address, name);
        g_ParameterTable.SetAttribute(address, static_cast<int>(attribute));
        g_ParameterTable.RecordOf(address)->DefaultValue = defaultValue;
        SetTableValue(index, defaultValue);
        main.SetParameter(index, {defaultValue, 100000, -100000, defaultValue, attribute});
    }
    // A value of the table as an upload, an edit or a file read leaves it.
    void SetTableValue(int index, std::int32_t value) {
        CParameterRecord* r = g_ParameterTable.RecordOf(static_cast<unsigned>(2 * index + 1));
        r->Value = value;
        r->ValueKnown = 1;
    }
    void SetDriveValue(int index, std::int32_t value) {
        sim::ParameterPlanes p = main.Parameter(index);
        p.value = value;
        main.SetParameter(index, p);
    }
    // Chooses a source as the user does in the box.
    void ChooseSource(int side, int source) {
        auto* box = dialog->Item<QComboBox>(side == 0 ? 1118 : 1124);
        box->setCurrentIndex(source);
        emit box->activated(source);
    }
    // Presses the side's "..." button; the file dialog answers `path` ("" cancels).
    void Browse(int side, const std::string& path) {
        chosen.push_back(path);
        dialog->Item<QPushButton>(side == 0 ? 1120 : 1122)->click();
    }
    void Compare() { dialog->Item<QPushButton>(1123)->click(); }
    std::string File(const std::string& name, const std::string& bytes) {
        const std::string path = folder.dir / name;
        testutil::WriteBytes(path, bytes);
        return path;
    }
    Rows Result() const {
        Rows rows;
        const QTableWidget* list = dialog->m_ResultList;
        for (int r = 0; r < list->rowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < list->columnCount(); ++c)
                rows.back().push_back(list->item(r, c) ? list->item(r, c)->text().toStdString() : "");
        }
        return rows;
    }

    testutil::ProgramFolder folder{LANGUAGE_ENGLISH};
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    std::unique_ptr<CParameterCompare> dialog;
    std::deque<std::string> chosen;
    std::vector<platform::FileDialogRequest> requests;
    // Reading a file takes its header into these; the next test finds them as they were.
    const std::int32_t savedDriverCode = g_DriverCode;
    const std::string savedDriveModel = g_DriveModel;
};

const std::string kUnread = COMPARE_UNREAD_TEXT;

TEST_F(ParameterCompareTest, OpensWithDriveAgainstFileAndShowsPathsOnlyForFileSides) {
    EXPECT_EQ(dialog->windowTitle().toStdString(), GetLangText(40541));
    for (int id : {1118, 1124}) {
        const auto* box = dialog->Item<QComboBox>(id);
        ASSERT_EQ(box->count(), 3);
        EXPECT_EQ(box->itemText(0).toStdString(), GetLangText(40536));
        EXPECT_EQ(box->itemText(1).toStdString(), GetLangText(40535));
        EXPECT_EQ(box->itemText(2).toStdString(), GetLangText(40517));
    }
    EXPECT_EQ(dialog->Item<QComboBox>(1118)->currentIndex(), COMPARE_SOURCE_DRIVE);
    EXPECT_EQ(dialog->Item<QComboBox>(1124)->currentIndex(), COMPARE_SOURCE_FILE);
    EXPECT_FALSE(dialog->GetDlgItem(1119)->isEnabled());
    EXPECT_FALSE(dialog->GetDlgItem(1121)->isEnabled());
    const QTableWidget* list = dialog->m_ResultList;
    ASSERT_EQ(list->columnCount(), 5);
    EXPECT_TRUE(list->isColumnHidden(CParameterCompare::kAddressColumn));
    EXPECT_EQ(list->horizontalHeaderItem(3)->text().toStdString(), GetLangText(40533));
    EXPECT_EQ(list->horizontalHeaderItem(4)->text().toStdString(), GetLangText(40534));

    auto shown = [&](int edit, int button) {
        EXPECT_EQ(dialog->GetDlgItem(edit)->isHidden(), dialog->GetDlgItem(button)->isHidden());
        return !dialog->GetDlgItem(edit)->isHidden();
    };
    EXPECT_FALSE(shown(1119, 1120));
    EXPECT_TRUE(shown(1121, 1122));
    ChooseSource(0, COMPARE_SOURCE_FILE);
    ChooseSource(1, COMPARE_SOURCE_DEFAULT);
    EXPECT_TRUE(shown(1119, 1120));
    EXPECT_FALSE(shown(1121, 1122));
    ChooseSource(0, COMPARE_SOURCE_DRIVE);
    EXPECT_FALSE(shown(1119, 1120));
}

TEST_F(ParameterCompareTest, RefusesAMissingFileAndTheSameSourceTwice) {
    struct Case {
        int s1, s2;
        const char* p1;
        const char* p2;
        int refusal; // text of the warning box; 0 when the compare may run
    } cases[] = {
        {COMPARE_SOURCE_FILE, COMPARE_SOURCE_DRIVE, "", "", 39122},
        {COMPARE_SOURCE_DEFAULT, COMPARE_SOURCE_FILE, "a.qvr", "", 39122},
        {COMPARE_SOURCE_FILE, COMPARE_SOURCE_FILE, "x.qvr", "x.qvr", 39123},
        {COMPARE_SOURCE_DEFAULT, COMPARE_SOURCE_DEFAULT, "a.qvr", "b.qvr", 39123},
        {COMPARE_SOURCE_DRIVE, COMPARE_SOURCE_DRIVE, "", "", 39123},
        {COMPARE_SOURCE_FILE, COMPARE_SOURCE_FILE, "x.qvr", "X.qvr", 0}, // paths compare case-sensitively
        {COMPARE_SOURCE_DRIVE, COMPARE_SOURCE_DRIVE, "a.qvr", "b.qvr", 0},
        {COMPARE_SOURCE_DRIVE, COMPARE_SOURCE_DEFAULT, "", "", 0},
        {COMPARE_SOURCE_FILE, COMPARE_SOURCE_DEFAULT, "a.qvr", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s1 << "/" << c.s2 << " '" << c.p1 << "' '" << c.p2 << "'");
        ChooseSource(0, c.s1);
        ChooseSource(1, c.s2);
        dialog->SetDlgItemText(1119, c.p1);
        dialog->SetDlgItemText(1121, c.p2);
        folder.boxes.clear();
        EXPECT_EQ(dialog->CheckSources(), c.refusal == 0 ? 1 : 0);
        if (c.refusal == 0) {
            EXPECT_TRUE(folder.boxes.empty());
            continue;
        }
        ASSERT_EQ(folder.boxes.size(), 1u);
        EXPECT_EQ(folder.boxes[0].text, GetLangText(c.refusal));
        EXPECT_EQ(folder.boxes[0].caption, GetLangText(39121));
        EXPECT_EQ(folder.boxes[0].type & 0xF0, MB_ICONWARNING);

        // A refused compare leaves the list as it was.
        dialog->m_ResultList->setRowCount(1);
        Compare();
        EXPECT_EQ(dialog->m_ResultList->rowCount(), 1);
        dialog->m_ResultList->setRowCount(0);
    }

    // The table on both sides (allowed once the path fields differ) finds no difference.
    SetTableValue(1, 55);
    ChooseSource(0, COMPARE_SOURCE_DRIVE);
    ChooseSource(1, COMPARE_SOURCE_DRIVE);
    dialog->SetDlgItemText(1119, "a.qvr");
    dialog->SetDlgItemText(1121, "b.qvr");
    Compare();
    EXPECT_EQ(Result(), Rows{});
}

TEST_F(ParameterCompareTest, TableAgainstDefaultsListsNamedVisibleDifferencesInAddressOrder) {
    SetTableValue(1, 7);
    SetTableValue(2, -2); // hexadecimal: both columns in %X
    SetTableValue(3, 99); // not visible: never listed, also in hidden mode
    SetTableValue(4, 99); // no name
    SetTableValue(100, 5);
    SetTableValue(510, 11);
    SetTableValue(511, 77); // 1023 is not compared
    g_HiddenParameterMode = -1;
    ChooseSource(1, COMPARE_SOURCE_DEFAULT);
    Compare();
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(Result(), (Rows{
                            {"3", "Pr0.01", "Gain", "7", "1"},
                            {"5", "Pr0.02", "Mask", "FFFFFFFE", "10"},
                            {"201", "Pr1.36", "Filter", "5", "0"},
                            {"1021", "Pr7.62", "Last listed", "11", "10"},
                        }));

    // The sides swapped swap the value columns; a value changed since is compared as it is now.
    SetTableValue(1, 1);
    ChooseSource(0, COMPARE_SOURCE_DEFAULT);
    ChooseSource(1, COMPARE_SOURCE_DRIVE);
    Compare();
    EXPECT_EQ(Result(), (Rows{
                            {"5", "Pr0.02", "Mask", "10", "FFFFFFFE"},
                            {"201", "Pr1.36", "Filter", "0", "5"},
                            {"1021", "Pr7.62", "Last listed", "10", "11"},
                        }));
}

TEST_F(ParameterCompareTest, TheTableSideIsTheTableAsEditedWithoutAskingTheDrive) {
    // The drive holds other values than the table: an edit not yet written, a file just read.
    SetDriveValue(1, 40);
    SetDriveValue(100, 41);
    SetTableValue(1, 7);
    SetTableValue(100, 5);
    ChooseSource(1, COMPARE_SOURCE_DEFAULT);
    const std::size_t requests = drive.RequestCount();
    Compare();
    EXPECT_EQ(drive.RequestCount(), requests) << "the compare sent nothing to the drive";
    EXPECT_EQ(Result(), (Rows{{"3", "Pr0.01", "Gain", "7", "1"}, {"201", "Pr1.36", "Filter", "5", "0"}}));

    // Offline the table's values are compared all the same.
    g_MultiConnect.m_pLink->CloseCom();
    g_MultiConnect.m_ConnectType = 0;
    Compare();
    EXPECT_EQ(Result(), (Rows{{"3", "Pr0.01", "Gain", "7", "1"}, {"201", "Pr1.36", "Filter", "5", "0"}}));
}

TEST_F(ParameterCompareTest, ValuesOfTheTableThatAreNotKnownShowUnread) {
    // A value never read (or whose read failed) is not a number, even where it equals the default.
    g_ParameterTable.RecordOf(1)->ValueKnown = 0; // Pr0.00, value 0 = its default
    g_ParameterTable.RecordOf(5)->ValueKnown = 0; // Pr0.02, hexadecimal
    g_ParameterTable.RecordOf(7)->ValueKnown = 0; // not visible: still never listed
    ChooseSource(1, COMPARE_SOURCE_DEFAULT);
    Compare();
    EXPECT_EQ(Result(),
              (Rows{{"1", "Pr0.00", "Mode", kUnread, "0"}, {"5", "Pr0.02", "Mask", kUnread, "10"}}));

    // Once known, the value counts.
    SetTableValue(0, 0);
    SetTableValue(2, 0x10);
    Compare();
    EXPECT_EQ(Result(), Rows{});
}

TEST_F(ParameterCompareTest, TwoFilesAreComparedAndTheirMissingOrBadLinesShowUnread) {
    const std::string first =
        File("first.qvr", FileBytes({"DriverCode=7", "DeviceType=PQV2-0750", "ParameterClass=1000", "1=0:40",
                                     "3=5:40", "5=31:41", "201=0:40", "1021=10:40"}));
    const std::string second =
        File("second.qvr", FileBytes({"DriverCode=8", "DeviceType=PQV2-0400", "ParameterClass=1000", "1=0:40",
                                      "3=6:40", "5=abc:41", "201=0:40"}));
    ChooseSource(0, COMPARE_SOURCE_FILE);
    Browse(0, first);
    Browse(1, second);
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) {
        EXPECT_FALSE(r.save);
        EXPECT_EQ(r.title, GetLangText(40538));
        EXPECT_NE(r.filter.find("*.qvr"), std::string::npos);
    }
    EXPECT_EQ(dialog->GetDlgItemText(1119), first);
    EXPECT_EQ(dialog->GetDlgItemText(1121), second);
    // Choosing a file reads it (its header is taken like any parameter file's) and compares nothing.
    EXPECT_EQ(g_DriverCode, 8);
    EXPECT_EQ(g_DriveModel, "PQV2-0400");
    EXPECT_EQ(dialog->m_ResultList->rowCount(), 0);

    g_DriverCode = 0;
    Compare();
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(Result(), (Rows{
                            {"3", "Pr0.01", "Gain", "5", "6"},
                            {"5", "Pr0.02", "Mask", "1F", kUnread},
                            {"1021", "Pr7.62", "Last listed", "10", kUnread},
                        }));
    EXPECT_EQ(g_DriverCode, 0); // the compare itself leaves the file header alone
}

TEST_F(ParameterCompareTest, ASideHoldsOnlyWhatItsFileHoldsNow) {
    const std::string full =
        File("full.qvr", FileBytes({"DriverCode=1", "DeviceType=A", "ParameterClass=1000", "1=0:40", "3=9:40",
                                    "5=16:41", "201=0:40", "1021=10:40"}));
    const std::string partial =
        File("partial.qvr", FileBytes({"DriverCode=1", "DeviceType=A", "ParameterClass=1000", "1=0:40",
                                       "5=16:41", "201=0:40", "1021=10:40"}));
    ChooseSource(0, COMPARE_SOURCE_DEFAULT);
    Browse(1, full);
    Compare();
    ASSERT_EQ(Result(), (Rows{{"3", "Pr0.01", "Gain", "1", "9"}}));

    // The next file replaces the side's values whole: Pr0.01 is not in it.
    Browse(1, partial);
    Compare();
    EXPECT_EQ(Result(), (Rows{{"3", "Pr0.01", "Gain", "1", kUnread}}));

    // A file changed on disk after it was chosen is compared as it is now.
    testutil::WriteBytes(partial, FileBytes({"DriverCode=1", "DeviceType=A", "ParameterClass=1000", "1=0:40",
                                             "3=1:40", "5=17:41", "201=0:40", "1021=10:40"}));
    Compare();
    EXPECT_EQ(Result(), (Rows{{"5", "Pr0.02", "Mask", "10", "11"}}));

    // Cancel keeps the file.
    Browse(1, "");
    EXPECT_EQ(dialog->GetDlgItemText(1121), partial);
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(ParameterCompareTest, AFileThatCannotBeReadOrHoldsNoValuesIsNamedAndNotCompared) {
    const std::string good = File(
        "good.qvr", FileBytes({"DriverCode=1", "DeviceType=A", "ParameterClass=1000", "1=0:40", "3=9:40"}));
    testutil::TestFifo fifo(folder.dir / "fifo.qvr");
    std::string noise;
    for (int i = 0; i < 2000; ++i)
        noise += static_cast<char>((i * 37 + 11) % 251);
    const struct Case {
        const char* name;
        std::string path;
        int text;
    } cases[] = {
        {"missing", folder.dir / "missing.qvr", TEXT_FILE_NOT_READ},
        {"a FIFO", fifo.Path(), TEXT_FILE_NOT_READ},
        {"a folder", folder.dir.Path(), TEXT_FILE_NOT_READ},
        {"empty", File("empty.qvr", ""), TEXT_FILE_NO_VALUES},
        {"garbage", File("noise.qvr", noise), TEXT_FILE_NO_VALUES},
        {"lines of no parameter file",
         File("letter.qvr", FileBytes({"Dear user,", "the values follow.", "==="})), TEXT_FILE_NO_VALUES},
    };
    ChooseSource(0, COMPARE_SOURCE_DEFAULT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Browse(1, good);
        Compare();
        ASSERT_FALSE(Result().empty());
        folder.boxes.clear();
        Browse(1, c.path);
        EXPECT_EQ(dialog->GetDlgItemText(1121), c.path);
        Compare();
        ASSERT_EQ(folder.boxes.size(), 2u); // when chosen, and when compared
        for (const auto& box : folder.boxes) {
            EXPECT_EQ(box.text, Format(GetLangText(c.text), c.path));
            EXPECT_EQ(box.caption, GetLangText(39124));
        }
        EXPECT_TRUE(Result().empty()) << "nothing compared with it";
    }
    EXPECT_FALSE(fifo.Released()) << "the FIFO was never waited on";
}

TEST(ParseCompareFile, ReadsEveryGoodLinePastBadOnes) {
    std::string bytes = FileBytes({
        "DriverCode=3",
        "DeviceType=XK3-0750",
        "ParameterClass=2000", // not checked here
        "1=5:40",
        "",          // empty line
        "3=oops:40", // bad value: Pr0.01 stays unread
        "DriverCode=9",
        "DeviceType=B",
        "ParameterClass=1000", // a second header is no data
        "1=6:40",              // a later line wins
        "5=-7:41",
    });
    bytes += "7=8:40"; // no CR LF: no line
    const ParameterFileContent content = ParseCompareFile(bytes);
    EXPECT_EQ(content.driverCode, 3);
    EXPECT_EQ(content.deviceType, "XK3-0750");
    EXPECT_EQ(content.entries, (std::vector<ParameterFileEntry>{{1, 5, 0x40}, {1, 6, 0x40}, {5, -7, 0x41}}));
}

} // namespace
