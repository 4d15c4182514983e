// Values beyond the simulated drive's limits, on every page of brellix that writes: the page
// reports the refusal through its rule for writes the drive did not take, naming the field, the
// drive keeps its value, and the page shows the drive's value again when it reads it.
#include "ZelPageFixture.h"
#include "brellix/ZelParameterFile.h"
#include "brellix/ZelRegisters.h"
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QTest>

#include <fstream>
#include <functional>

namespace {

using namespace brellix;
using testutil::Pump;
using testutil::WaitFor;

class BrellixDriveRefusals : public testutil::ZelPageTest {
protected:
    std::string ParameterValue(int address) {
        CListCtrlExt& list = *dlg->m_ParameterManage.m_List;
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.CellText(row, 0) == std::to_string(address))
                return list.CellText(row, 3);
        return "(not listed)";
    }
    int ParameterRow(int address) {
        CListCtrlExt& list = *dlg->m_ParameterManage.m_List;
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.CellText(row, 0) == std::to_string(address))
                return row;
        return -1;
    }
    bool ParameterPageIdle() {
        return WaitFor([&] { return !dlg->m_ParameterManage.IsBusy(); }, 10000);
    }
    // A file that gives the parameter at 256 a value within the range the database lists for it:
    // the page takes it, and a drive with a narrower limit of its own refuses it.
    void OpenFile(const char* value) {
        const std::string path = folder->dir / "values.qvr";
        std::ofstream(path, std::ios::binary) << FormatZelParameterFile(
            0x101, "ZEL3-0101", {{"256", "27", "Current loop P gain", value, "0~5000", "mA", ""}});
        platform::SetFileDialogHandler([path](const platform::FileDialogRequest&) { return path; });
        dlg->m_ParameterManage.OnOpen();
        platform::SetFileDialogHandler(nullptr);
        Pump();
    }
    // Two clicks on the value cell: an edit box, or the editor of an I/O function row.
    CListCtrlExt& ClickValueTwice(int address) {
        CListCtrlExt& list = *dlg->m_ParameterManage.m_List;
        const QModelIndex cell = list.model()->index(ParameterRow(address), 3);
        list.scrollTo(cell);
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(cell).center());
            Pump();
        }
        return list;
    }
    // The text, Enter.
    void EditParameter(int address, const char* text) {
        CListCtrlExt& list = ClickValueTwice(address);
        ASSERT_TRUE(list.IsEditing());
        list.m_Edit->setText(text);
        QTest::keyClick(list.m_Edit, Qt::Key_Return);
        Pump();
    }
    void OpenIoSettings(int address) { ASSERT_TRUE(ClickValueTwice(address).m_IoSettings.isVisible()); }
    void StartTest() {
        dlg->m_RunTest.OnStartStop();
        Pump();
    }
};

TEST_F(BrellixDriveRefusals, EveryPageReportsTheRefusalAndShowsTheDrivesValueAgain) {
    Start();
    g_FeatureMask = ZEL_FEATURE_OBJECT_PAGE | ZEL_FEATURE_REGISTER_PAGE | ZEL_FEATURE_SAMPLING;
    // This drive limits the current loop P gain more tightly than the database's 0..5000.
    zel->SetRegisterLimit(256, sim::ZelLimit{0, 3000});
    struct Row {
        const char* page;
        const char* field;
        std::function<void()> enter;         // types the value beyond the limit and writes it
        std::string box;                     // the page's report
        std::uint16_t reg;                   // the drive's register (0: the object 6060:00)
        std::uint32_t kept;                  // what the drive keeps
        std::function<std::string()> reload; // what the page shows once it reads again
        std::string shown;
    } rows[] = {
        {"parameters, download", "Current loop P gain",
         [&] {
             dlg->ShowPage(MAIN_PAGE_PARAMETER);
             OpenFile("4000");
             dlg->m_ParameterManage.OnDownload();
             ASSERT_TRUE(ParameterPageIdle());
             Pump();
         },
         "1 parameter could not be written to the drive; the drive keeps what it held:\n  Current loop P "
         "gain",
         256, 56,
         [&] {
             dlg->m_ParameterManage.OnRead();
             EXPECT_TRUE(ParameterPageIdle());
             Pump();
             return ParameterValue(256);
         },
         "56"},
        {"parameters, edit", "Current loop P gain", [&] { EditParameter(256, "4500"); },
         "Current loop P gain: the drive did not take the value 4500. The list shows the value the drive "
         "holds.",
         256, 56, [&] { return ParameterValue(256); }, "56"},
        // The I/O functions take every word of their register: this drive refuses the write of
        // one as a drive refuses a value it does not know.
        {"parameters, I/O function editor", "SI5 input function",
         [&] {
             drive->Registers().Set(105, 0x314);
             dlg->m_ParameterManage.OnRead();
             ASSERT_TRUE(ParameterPageIdle());
             Pump();
             zel->FailRegister(105, sim::ZelDrive::Access::Write, sim::RegisterHooks::Refusal::Exception);
             OpenIoSettings(105);
             CIOSettings& io = dlg->m_ParameterManage.m_List->m_IoSettings;
             io.SetDlgItemText(1068, "394");
             QTest::mouseClick(io.GetDlgItem(1073), Qt::LeftButton);
             Pump();
         },
         "SI5 input function: the drive did not take the value 916. The list shows the value the drive "
         "holds.",
         105, 0x314,
         [&] {
             zel->MendRegister(105);
             dlg->m_ParameterManage.OnRead();
             EXPECT_TRUE(ParameterPageIdle());
             Pump();
             return ParameterValue(105);
         },
         "788"},
        {"test page, trapezoid run", "Speed (rpm)",
         [&] {
             dlg->ShowPage(MAIN_PAGE_RUN_TEST);
             dlg->m_RunTest.SelectMode(RUN_MODE_TRAPEZOID);
             dlg->m_RunTest.m_TWaveMode.SetDlgItemText(1037, "6001");
             StartTest();
         },
         "The drive did not take these settings, and the test was not started:\n  Speed (rpm)",
         ZEL_REG_TRAP_SPEED, 100,
         [&] {
             dlg->m_RunTest.RefreshSettings();
             return dlg->m_RunTest.m_TWaveMode.GetDlgItemText(1037);
         },
         "100"},
        {"test page, current loop", "Test current(A)",
         [&] {
             dlg->m_RunTest.SelectMode(RUN_MODE_CURRENT_LOOP);
             dlg->m_RunTest.m_TorqueMode.SetDlgItemText(1052, "10.5");
             StartTest();
         },
         "The drive did not take these settings, and the test was not started:\n  Test current(A)",
         ZEL_REG_TEST_CURRENT, 0,
         [&] {
             dlg->m_RunTest.RefreshSettings();
             return dlg->m_RunTest.m_TorqueMode.GetDlgItemText(1052);
         },
         "0.000"},
        {"test page, waveform", "Sampling interval",
         [&] {
             dlg->m_RunTest.SelectMode(RUN_MODE_WAVEFORM);
             dlg->m_RunTest.m_ScopeMode.SetDlgItemText(1054, "1001");
             StartTest();
         },
         "The drive did not take these settings, and the test was not started:\n  Sampling interval",
         ZEL_REG_SAMPLE_PERIOD, 1,
         [&] {
             dlg->m_RunTest.RefreshSettings();
             return dlg->m_RunTest.m_ScopeMode.GetDlgItemText(1054);
         },
         "1"},
        {"object page", "Object 6060:00",
         [&] {
             dlg->ShowPage(MAIN_PAGE_OBJECT);
             CObjDictionary& page = dlg->m_ObjDictionary;
             page.SetDlgItemText(IDC_OD_WRITE_INDEX, "6060");
             page.SetDlgItemText(IDC_OD_WRITE_SUBINDEX, "0");
             page.SetDlgItemText(IDC_OD_WRITE_HEX, "B");
             page.Item<QAbstractButton>(IDC_OD_WRITE)->click();
             Pump();
         },
         "Object 6060:00: the drive did not take the value B; the object keeps what it held.", 0, 8,
         [&] {
             CObjDictionary& page = dlg->m_ObjDictionary;
             page.SetDlgItemText(IDC_OD_READ1_INDEX, "6060");
             page.SetDlgItemText(IDC_OD_READ1_SUBINDEX, "0");
             page.ReadArea1();
             return page.GetDlgItemText(IDC_OD_READ1_DECIMAL);
         },
         "8"},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.page);
        Boxes().clear();
        r.enter();
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, r.box);
        EXPECT_NE(Boxes()[0].text.find(r.field), std::string::npos);
        if (r.reg != 0) {
            EXPECT_EQ(drive->Registers().Get(r.reg), r.kept);
        } else {
            EXPECT_EQ(zel->Objects().Object(0x6060, 0), r.kept);
        }
        EXPECT_EQ(r.reload(), r.shown);
        EXPECT_EQ(dlg->m_RunTest.m_bRunning, 0); // a test whose settings were refused does not run
    }
    // Nothing started a run of the drive.
    for (const testutil::ZelRequest& q : Requests())
        EXPECT_FALSE(q.function == testutil::kWrite &&
                     (q.reg == ZEL_REG_TRAPEZOID_RUN || q.reg == ZEL_REG_CURRENT_RUN) && q.word == 1);
}

} // namespace
