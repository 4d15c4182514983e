// What may be written to the drive, end to end on a simulated drive: the main window reads the
// drive's attribute planes after a connection, and the parameter list's edit and the download then
// follow the access the drive gives each parameter.
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/lists/ListSupport.h"
#include "app/lists/ParaListCtrl.h"
#include "app/ui/ProgramFolder.h"
#include "common/EventLoop.h"
#include "core/ArbiterFixture.h"
#include "core/MultiConnect.h"
#include "core/ParameterTable.h"
#include "params/ParameterManage.h"
#include "params/ShowModifyParameter.h"
#include "sim/MainDrive.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using testutil::Pump;
using testutil::WaitFor;

int RowOf(CParaListCtrl* list, unsigned address) {
    for (int row = 0; row < list->rowCount(); ++row)
        if (CellText(list, row, CParaListCtrl::kAddressColumn) == std::to_string(address))
            return row;
    return -1;
}

class WritableParameters : public testing::Test {
protected:
    void SetUp() override {
        RegisterTarnwellPages();
        window = testutil::ShowMainWindow(1400, 900);
        testutil::OpenArbiter(g_MultiConnect, folder.dir, drive, 5);
        g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
    }
    void TearDown() override {
        window.reset();
        testutil::CloseArbiter(g_MultiConnect);
        g_ExclusivePages = 0;
    }
    // Two clicks on a parameter's value cell; true when the editor opened.
    static bool OpenEditor(CParaListCtrl* list, unsigned address) {
        const int row = RowOf(list, address);
        EXPECT_GE(row, 0) << address;
        list->scrollToItem(list->item(row, CParaListCtrl::kValueColumn));
        const QPoint at = list->visualRect(list->model()->index(row, CParaListCtrl::kValueColumn)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        return list->IsEditing();
    }

    testutil::ProgramFolder folder{LANGUAGE_ENGLISH};
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    std::unique_ptr<CVrmPrjDlg> window;
};

TEST_F(WritableParameters, TheDrivesAccessDecidesWhatEditAndDownloadWrite) {
    // Pr0.03 (address 7) is read-only on this drive although its family's definitions make it
    // writable; Pr7.24 (address 945) is read-only in both.
    main.SetParameter(3, {13, 80, 0, 13, PARA_ACCESS_RO | PARA_ATTR_VISIBLE});
    window->OnDriveConnected();
    ASSERT_TRUE(WaitFor([&] { return !window->ParameterReader().IsRunning(); }, 10000));
    EXPECT_EQ(g_ParameterTable.GetAccessText(5), "RW");
    EXPECT_EQ(g_ParameterTable.GetAccessText(7), "RO");
    EXPECT_EQ(g_ParameterTable.GetAccessText(945), "RO");

    window->OpenPage(CParameterManage::kPageId);
    auto* page = dynamic_cast<CParameterManage*>(window->FindPage(CParameterManage::kPageId));
    ASSERT_NE(page, nullptr);
    Pump();
    ASSERT_TRUE(WaitFor([&] { return !page->IsBusy(); }, 20000));
    Pump();
    CParaListCtrl* list = page->m_ParameterList;

    // A writable parameter is edited and goes to the drive.
    ASSERT_TRUE(OpenEditor(list, 5));
    list->m_Edit->setText("2");
    QTest::keyClick(list->m_Edit, Qt::Key_Return);
    Pump();
    EXPECT_EQ(main.Parameter(2).value, 2);
    EXPECT_TRUE(folder.boxes.empty());

    // Read-only ones refuse the editor with their box and the drive keeps its values.
    for (unsigned address : {7u, 945u}) {
        SCOPED_TRACE(address);
        folder.boxes.clear();
        EXPECT_FALSE(OpenEditor(list, address));
        ASSERT_EQ(folder.boxes.size(), 1u);
        EXPECT_EQ(folder.boxes[0].text, GetLangText(39143));
        EXPECT_EQ(folder.boxes[0].caption, GetLangText(39142));
    }

    // The table holds other values, as a parameter file of another drive would bring them; the
    // download writes the writable one and leaves the read-only ones alone.
    g_ParameterTable.SetValue(5, 1);
    g_ParameterTable.SetValue(7, 55);
    g_ParameterTable.SetValue(945, 2500);
    folder.boxes.clear();
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (auto* dialog = dynamic_cast<CShowModifyParameter*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            dialog->Item<QPushButton>(1)->click();
        }
    });
    poll->start(10);
    page->OnDownload();
    Pump();
    ASSERT_TRUE(WaitFor([&] { return !page->IsBusy(); }, 20000));
    Pump();
    EXPECT_TRUE(folder.boxes.empty()) << folder.boxes[0].text;
    EXPECT_EQ(main.Parameter(2).value, 1);
    EXPECT_EQ(main.Parameter(3).value, 13);
    EXPECT_EQ(main.Parameter(472).value, 472 % 100);
}

} // namespace
