// The main window as it starts: menus and texts by language, the tree of the drive's series, the
// status bar, the splitter, the keys it keeps to itself.
#include "app/MainWindow.h"
#include "ProgramFolder.h"
#include "app/widgets/MenuIds.h"
#include "app/widgets/ToolTipCtrl.h"
#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/MultiConnect.h"
#include "core/ParameterTable.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// Collects the texts of the root's direct children, not of the root itself. An empty tree has a
// null root, which ends the loop at once and gives an empty list.
std::vector<std::string> TopLevelNodes(QTreeWidget* tree) {
    std::vector<std::string> names;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        names.push_back(root->child(i)->text(0).toStdString());
    return names;
}

// Every node's page id under the root, depth first.
std::vector<int> PageIds(QTreeWidgetItem* item) {
    // The item passed in is left out of its own result, and a null item gives an empty list.
    // Duplicates are kept.
    std::vector<int> ids;
    for (int i = 0; item && i < item->childCount(); ++i) {
        ids.push_back(item->child(i)->data(0, Qt::UserRole).toInt());
        // Each child's own id goes in before those of its subtree, so parents precede their
        // descendants in the result.
        for (int id : PageIds(item->child(i)))
            ids.push_back(id);
    }
    return ids;
}

bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

class MainWindow : public testing::TestWithParam<int> {
protected:
    // The folder is set up before the window and outlives it, so the window runs wholly within the
    // folder's language. Events queued while showing are handled before a test body starts.
    void SetUp() override {
        folder = std::make_unique<testutil::ProgramFolder>(GetParam());
        window = testutil::ShowMainWindow();
        QApplication::processEvents();
    }
    void TearDown() override {
        window.reset();
        folder.reset();
    }
    std::unique_ptr<testutil::ProgramFolder> folder;
    std::unique_ptr<CVrmPrjDlg> window;
};

TEST_P(MainWindow, StartsInTheLanguageOfTheSettings) {
    const bool chinese = GetParam() == LANGUAGE_CHINESE;
    QMenuBar* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // Stops the test here on a wrong count, since the indexed reads below need those entries to
    // exist.
    ASSERT_EQ(bar->actions().size(), 5);
    EXPECT_EQ(bar->actions()[0]->text().toStdString(), chinese ? "系统" : "System");
    EXPECT_EQ(bar->actions()[1]->text().toStdString(), chinese ? "功能" : "Funtions");
    EXPECT_TRUE(window->windowTitle().endsWith("  Ver1.0.0"));

    // Texts of this language, no message on the way, the drive not yet connected.
    EXPECT_TRUE(folder->boxes.empty());
    EXPECT_EQ(window->m_ConnectionItem.text, GetLangText(39501));
    EXPECT_EQ(window->m_ConnectionItem.state, 1);
    EXPECT_EQ(window->m_AlarmItem.state, 0);
    EXPECT_EQ(window->ToolTip()->GetText(window->GetDlgItem(1001)), GetLangText(39505));
    EXPECT_EQ(window->Tree()->topLevelItem(0)->text(0).toStdString(), GetLangText(40208));
    EXPECT_EQ(g_MultiConnect.m_ConnectType, CONNECT_RS232);
    EXPECT_EQ(g_MultiConnect.m_pLink->GetCurrentUseMode(), USE_MODE_OFFLINE);

    // Parameter definitions of the language and alarm names.
    EXPECT_EQ(g_ParameterTable.GetCount(), PARAMETER_TABLE_SLOTS);
    EXPECT_EQ(g_ParameterTable.GetPageNumber(927), "Pr7.15");
    EXPECT_FALSE(g_ParameterTable.GetName(3).empty());
    // A code without a known name falls back to "Err" and three hex digits. That is why the next
    // check compares with "Err0A1": 0x10A1 & 0xFFF is 0x0A1, and a real name must differ from the
    // bare fallback.
    EXPECT_EQ(window->GetAlarmText(0xFFF), "ErrFFF");
    EXPECT_NE(window->GetAlarmText(0x10A1), "Err0A1"); // a known alarm by its low 12 bits
}

TEST_P(MainWindow, TreeShowsTheNodesOfTheDriveSeries) {
    QTreeWidget* tree = window->Tree();
    EXPECT_EQ(TopLevelNodes(tree).size(), 4u);
    std::vector<int> general = PageIds(tree->topLevelItem(0));
    EXPECT_TRUE(Contains(general, 151));
    EXPECT_FALSE(Contains(general, 319)); // the base series has no PR programming

    // The tree takes the series and model from these globals only when it is rebuilt, so both are
    // set before the call. The root is fetched anew afterwards instead of keeping an item from
    // before the rebuild.
    g_DriveType = DRIVE_TYPE_XK;
    g_DriveModel = "XK3-0750";
    window->RebuildNavigateTree();
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "XK3-0750");
    std::vector<int> xk = PageIds(tree->topLevelItem(0));
    EXPECT_TRUE(Contains(xk, 319));
    EXPECT_TRUE(Contains(xk, -1)); // a function these drives lack

    // A node of a function the drive lacks answers with the not-supported box.
    QTreeWidgetItem* lacking = nullptr;
    // Walks the whole tree and keeps the last node marked -1. Which one it is does not matter, as
    // the double click is judged by that mark alone.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == -1)
            lacking = *it;
    ASSERT_NE(lacking, nullptr);
    window->OnTreeDblClk(lacking);
    ASSERT_EQ(folder->boxes.size(), 1u);
    EXPECT_EQ(folder->boxes[0].text, GetLangText(39111));
}

TEST_P(MainWindow, DoubleClickOnTheUnconnectedRootExpandsEverything) {
    QTreeWidget* tree = window->Tree();
    window->OnTreeDblClk(tree->topLevelItem(0));
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Leaves are passed over, because only a node with children has anything to expand.
        if ((*it)->childCount() > 0) {
            EXPECT_TRUE((*it)->isExpanded()) << (*it)->text(0).toStdString();
        }
    }
}

TEST_P(MainWindow, StatusFieldsAreRedOrGreenByTheirState) {
    // Grabs the client area anew on each call, so a state changed in between shows up. The pixel
    // lies 5 above the bottom edge, inside the status bar, and x picks the field: 10 the
    // connection, 310 the alarm, 610 the neutral grey one.
    auto colourAt = [&](int x) {
        QImage shot = window->Client()->grab().toImage();
        return QColor(shot.pixel(x, shot.height() - 5));
    };
    EXPECT_EQ(colourAt(10), QColor(0xFF, 0, 0)); // not connected
    // For the connection field 0 means green and 1 red. The alarm field likewise turns red on a
    // nonzero state, here the alarm code 0x0A1.
    window->m_ConnectionItem.state = 0;
    window->m_AlarmItem = {"Err0A1", 0x0A1};
    window->DrawStatusBar();
    EXPECT_EQ(colourAt(10), QColor(0x42, 0xD5, 0x45));
    EXPECT_EQ(colourAt(310), QColor(0xFF, 0, 0));
    EXPECT_EQ(colourAt(610), QColor(0xD2, 0xD2, 0xD2));
}

// Texts wider than their place are set smaller: the largest size of the row of sizes that fits, as
// trying each size from the largest down finds it (the window finds it trying only a few).
TEST_P(MainWindow, TextsAreSetAtTheLargestSizeThatFitsTheirPlace) {
    QFont base = window->font();
    base.setBold(true);
    struct Case {
        // Both size ranges are whole multiples of their step, e.g. (90 - 24) / 2 = 33 steps, so
        // the search below lands exactly on the smallest size and never under it.
        int largest, smallest, step, width;
        const char* text;
    } cases[] = {
        {90, 24, 2, 350, "Quorvan"},   {90, 24, 2, 350, "Quorvan drive tools for servo drives"},
        {90, 24, 2, 350, "QV"},        {90, 24, 2, 20, "Far too long for its place"},
        {20, 12, 1, 144, "Connected"}, {20, 12, 1, 144, "Alarm:Err0A1 Overcurrent of the power stage"},
        {20, 12, 1, 294, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        QFont font = base;
        font.setPixelSize(c.largest);
        QFont tried = font;
        // The plain search that serves as the reference. It stops at the smallest size even if the
        // text is still too wide, as a long text in 20 pixels may be, while the empty text has no
        // width and keeps the largest size.
        while (tried.pixelSize() > c.smallest && QFontMetrics(tried).horizontalAdvance(text) > c.width)
            tried.setPixelSize(tried.pixelSize() - c.step);
        EXPECT_EQ(window->FittedPixelSize(font, text, c.width, c.smallest, c.step), tried.pixelSize());
        // Asked again, the same.
        EXPECT_EQ(window->FittedPixelSize(font, text, c.width, c.smallest, c.step), tried.pixelSize());
    }
}

TEST_P(MainWindow, SplitterSetsTheTreeWidthUpTo350) {
    for (auto [releaseAt, width] : {std::pair{200, 200}, {600, 350}, {-20, -20}}) {
        // The splitter moves with the tree, so the press point is worked out from the current
        // width: after the first round leaves 200, the second presses at x = 209. Released at 600,
        // the width stops at 350 and the page area starts at 362.
        QTest::mousePress(window->Client(), Qt::LeftButton, {}, QPoint(5 + window->TreeWidth() + 4, 100));
        // The cursor is moved as well as the event's position, so both give the same point
        // whichever the window reads.
        QCursor::setPos(window->Client()->mapToGlobal(QPoint(releaseAt, 100)));
        QTest::mouseRelease(window->Client(), Qt::LeftButton, {}, QPoint(releaseAt, 100));
        EXPECT_EQ(window->TreeWidth(), width) << releaseAt;
        EXPECT_EQ(window->PageAreaRect().left(), width + 12);
    }
    // A press elsewhere drags nothing.
    QTest::mousePress(window->Client(), Qt::LeftButton, {}, QPoint(600, 100));
    QCursor::setPos(window->Client()->mapToGlobal(QPoint(100, 100)));
    QTest::mouseRelease(window->Client(), Qt::LeftButton, {}, QPoint(100, 100));
    // Still the width left by the last round of the loop above, so this check depends on that
    // order.
    EXPECT_EQ(window->TreeWidth(), -20);
}

TEST_P(MainWindow, EscapeNeverEndsTheWindow) {
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Lets a close that was only posted take effect before visibility is checked.
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
}

TEST_P(MainWindow, SaveQuestionPostsTheSaveCommandOnYesOnly) {
    std::vector<std::pair<UINT, WPARAM>> posted;
    // Setting a sink returns the one before it, which is needed here both to pass messages on and
    // to restore it at the end.
    auto forward = platform::SetMessageSink(nullptr);
    platform::SetMessageSink([&](platform::Delivery how, HWND wnd, UINT msg, WPARAM w, LPARAM l) {
        // Only messages to the main window are recorded, but every message is forwarded, so
        // delivery goes on as usual.
        if (wnd == window->GetSafeHwnd())
            posted.emplace_back(msg, w);
        return forward(how, wnd, msg, w, l);
    });
    folder->answer = IDNO;
    PromptSaveParameters();
    folder->answer = IDYES;
    PromptSaveParameters();
    // Restored before the ASSERT, which may leave the test early. The recording sink refers to
    // local variables and must not outlive them.
    platform::SetMessageSink(forward);
    ASSERT_EQ(folder->boxes.size(), 2u);
    EXPECT_EQ(folder->boxes[0].type, MB_YESNO | MB_ICONEXCLAMATION);
    // Exactly one entry for two questions: the No posted nothing to the window.
    EXPECT_EQ(posted, (std::vector<std::pair<UINT, WPARAM>>{{platform::gui::WM_COMMAND, ID_SAVE_PARAMETER}}));
}

// Runs each TEST_P above once per language; GetParam() hands the language to the fixture.
INSTANTIATE_TEST_SUITE_P(Languages, MainWindow, testing::Values(LANGUAGE_CHINESE, LANGUAGE_ENGLISH));

// Uses no fixture, because ProgramFolder would supply what this test does without. The program
// folder is an empty temporary directory, and the platform is set up by hand.
TEST(MainWindowWithoutDatabase, StillOpens) {
    testutil::TempDir dir;
    platform::OverrideExeDir(dir.Path());
    CLanguageManager::SetInstance(nullptr);
    platform::gui::Install();
    int boxes = 0;
    // Answers each box at once, so none waits for a user. It is installed before OpenDatabase so
    // that boxes raised there are counted too.
    platform::SetMessageBoxHandler([&](HWND, const std::string&, const std::string&, UINT, LANGID) {
        ++boxes;
        return IDOK;
    });
    OpenDatabase();
    {
        // The inner scope destroys the window while the handler and the folder override are still
        // in place, so a box raised during its destruction would also be counted.
        CVrmPrjDlg window;
        window.Create(nullptr);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(window.Tree()->topLevelItemCount(), 1);
        EXPECT_EQ(window.Tree()->topLevelItem(0)->childCount(), 0);
        EXPECT_FALSE(window.HasToolbarPicture()); // and its box was shown
    }
    EXPECT_GE(boxes, 3);
    // The handler holds a reference to the local counter, so it is removed before the test
    // returns. The language manager and the folder override are global and would otherwise carry
    // over into later tests.
    platform::SetMessageBoxHandler(nullptr);
    CLanguageManager::SetInstance(nullptr);
    platform::OverrideExeDir("");
}

} // namespace
