// The connection window's offline page: the drive models of each series from the database, texts
// that fit, and working with a chosen model without a drive, end to end in the main window.
#include "ProgramFolder.h"
#include "app/App.h"
#include "app/Connect.h"
#include "app/MainWindow.h"
#include "common/EventLoop.h"
#include "core/DriveRegisters.h"
#include "core/MultiConnect.h"
#include "core/ParameterTable.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using testutil::WaitFor;

// Radio and list of each series, in the page's order.
const std::pair<int, int> kSeries[] = {{1014, 1015}, {1017, 1019}, {1020, 1200}, {1023, 1025}, {1026, 1028}};

std::vector<std::string> Texts(const QComboBox* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i)
        texts.push_back(list->itemText(i).toStdString());
    return texts;
}

class OfflineMode : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        RegisterTarnwellPages();
        g_MultiConnect.m_pLink->CloseCom();
        window = std::make_unique<CVrmPrjDlg>();
        window->Create(nullptr);
        window->resize(1200, 800);
        window->show();
        window->OpenPage(CConnect::kPageId);
        page = dynamic_cast<CConnect*>(window->FindPage(CConnect::kPageId));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        page->OnOfflineMode();
        offline = &page->m_OfflinePage;
    }
    void TearDown() override {
        window.reset();
        g_DriveType = 0;
        g_ParamTableExtName.clear();
    }
    QComboBox* List(int id) { return offline->Item<QComboBox>(id); }

    testutil::ProgramFolder folder{GetParam()};
    std::unique_ptr<CVrmPrjDlg> window;
    CConnect* page = nullptr;
    COfflineMode* offline = nullptr;
};

TEST_P(OfflineMode, EachSeriesListsItsModelsAndEveryTextFits) {
    EXPECT_TRUE(offline->isVisible());
    EXPECT_EQ(Texts(List(1015)),
              (std::vector<std::string>{"PQV2-0100", "PQV2-0200", "PQV2-0400", "PQV2-0750", "PQV2-1000"}));
    EXPECT_EQ(Texts(List(1200)), (std::vector<std::string>{"XK3-0400", "XK3-0750", "XK3-1500"}));
    for (const auto& [radio, list] : kSeries) {
        SCOPED_TRACE(radio);
        auto* button = offline->Item<QRadioButton>(radio);
        QComboBox* models = List(list);
        EXPECT_GT(models->count(), 0);
        EXPECT_EQ(models->currentIndex(), 0);
        EXPECT_EQ(models->isEnabled(), radio == 1014);
        // The radio's text whole beside its button, every model name whole in its closed list.
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        QStyleOptionComboBox option;
        option.initFrom(models);
        const QRect field = models->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, models);
        for (int i = 0; i < models->count(); ++i)
            EXPECT_LE(models->fontMetrics().horizontalAdvance(models->itemText(i)), field.width())
                << models->itemText(i).toStdString();
    }
    // Connect is offered for a chosen model, and not while the chosen series has none.
    EXPECT_TRUE(page->GetDlgItem(1007)->isEnabled());
    List(1028)->clear();
    offline->Item<QRadioButton>(1026)->click();
    EXPECT_FALSE(page->GetDlgItem(1007)->isEnabled());
    offline->Item<QRadioButton>(1017)->click();
    EXPECT_TRUE(page->GetDlgItem(1007)->isEnabled());
    page->OnOfflineMode(); // back to the online page
    EXPECT_TRUE(page->GetDlgItem(1007)->isEnabled());
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_P(OfflineMode, ConnectWorksWithTheChosenModelWithoutADrive) {
    offline->Item<QRadioButton>(1020)->click();
    QComboBox* models = List(1200);
    models->setCurrentIndex(models->findText("XK3-0750"));
    QTest::mouseClick(page->Item<QPushButton>(1007), Qt::LeftButton);

    // The main window takes it as a connection to a drive of that model.
    ASSERT_TRUE(WaitFor([&] { return window->Tree()->topLevelItem(0)->text(0) == "XK3-0750"; }, 3000));
    EXPECT_EQ(g_DriveType, DRIVE_TYPE_XK);
    EXPECT_EQ(g_DriveModel, "XK3-0750");
    EXPECT_EQ(g_ParamTableExtName, "XK");
    EXPECT_EQ(g_ParameterTable.GetAttribute(2 * 160 + 1), 0x3041u); // a parameter only XK drives have
    EXPECT_FALSE(g_ParameterTable.GetName(2 * 160 + 1).empty());
    // No drive is touched: the link stays closed, in its offline use mode.
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
    EXPECT_EQ(g_MultiConnect.m_pLink->GetCurrentUseMode(), USE_MODE_OFFLINE);
    // The window's work is done.
    EXPECT_TRUE(WaitFor([&] { return !window->HasPage(CConnect::kPageId); }, 3000));
    EXPECT_TRUE(folder.boxes.empty()) << folder.boxes[0].text;
}

INSTANTIATE_TEST_SUITE_P(Languages, OfflineMode, testing::Values(LANGUAGE_ENGLISH, LANGUAGE_CHINESE));

} // namespace
