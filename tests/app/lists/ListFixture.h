/*
 * Sets up a small world on disk and on screen for each test: a temporary program directory with a
 * settings file and a language database, and a shown window that holds the list under test.
 * Message boxes and messages are caught by two handlers that capture the fixture, so nothing waits
 * for a user and nothing reaches a real receiver. A test calls Show with its list, drives it with
 * the mouse and key helpers, then compares Boxes and Posts with the records that Warning and
 * Edited build. A derived fixture must run this SetUp before it creates its list and this TearDown
 * last.
 */
#pragma once
// What the list tests share: language texts named by their id ("t39141"), message boxes and posts
// recorded, an owner window that takes messages with a plain widget between it and the list, and
// mouse and key input on the list.
#include "common/TempDir.h"
#include "common/TestDatabase.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace listtest {

struct Box {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    // Lets a test compare whole vectors of records in one EXPECT_EQ, which checks the number and
    // order of the boxes too.
    bool operator==(const Box&) const = default;
};

// GoogleTest prints a record through this operator when a comparison fails; the type is shown in
// hex and the stream set back to decimal afterwards.
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "{" << b.owner << ", \"" << b.text << "\", \"" << b.caption << "\", 0x" << std::hex << b.type
              << std::dec << "}";
}

struct Posted {
    HWND wnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Posted& p) {
    return os << "{" << p.wnd << ", 0x" << std::hex << p.msg << std::dec << ", " << p.wParam << ", "
              << p.lParam << "}";
}

// A window registered as a message receiver, as the search for the list's parent window needs it.
// It unregisters itself in its destructor, while the QWidget part still exists.
class OwnerWindow : public QWidget, public platform::gui::MessageReceiver {
public:
    OwnerWindow() { platform::gui::RegisterWindow(this, this); }
    ~OwnerWindow() override { platform::gui::UnregisterWindow(this); }
    LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
    bool IsShown() const override { return isVisible(); }
};

class ListFixture : public testing::Test {
protected:
    void SetUp() override {
        // Comes before the files are used, so that paths relative to the program directory lead
        // into the temporary one.
        platform::OverrideExeDir(m_dir.Path());
        testutil::WriteBytes(m_dir / "Init/EnvSetting.ini", "[Language]\nLangCode=9\n");
        std::string sql =
            "CREATE TABLE LanguageTable (LanId INTEGER PRIMARY KEY, CHINESE TEXT, ENGLISH TEXT);";
        // The two language columns differ in their first letter, so a text taken from the wrong
        // one shows up as "c39141" instead of "t39141".
        for (int id : {39128, 39130, 39131, 39140, 39141, 39142, 39143})
            sql += "INSERT INTO LanguageTable VALUES (" + std::to_string(id) + ", 'c" + std::to_string(id) +
                   "', 't" + std::to_string(id) + "');";
        // The parameter and the limits of a refused entry.
        sql += "INSERT INTO LanguageTable VALUES (97302, '%s %s..%s', '%s %s..%s');";
        testutil::MakeDatabase(m_dir / "DATA.db", sql);
        g_Ado.OpenConnection(m_dir / "DATA.db");
        // No language manager of an earlier test may stay in place with its texts; TearDown clears
        // it again for the next one.
        CLanguageManager::SetInstance(nullptr);

        m_previousBox = platform::SetMessageBoxHandler(
            [this](HWND owner, const std::string& text, const std::string& caption, UINT type, LANGID lang) {
                // 0x0409 is US English, which goes with the LangCode 9 written above.
                EXPECT_EQ(lang, 0x0409);
                std::lock_guard<std::mutex> lock(m_lock);
                m_boxes.push_back({owner, text, caption, type});
                return IDOK;
            });
        m_previousSink =
            platform::SetMessageSink([this](platform::Delivery how, HWND wnd, UINT msg, WPARAM w, LPARAM l) {
                // Only posted messages are recorded. A sent one is answered with 1 like the rest
                // but leaves no trace, so Posts says nothing about it.
                if (how == platform::Delivery::Post) {
                    std::lock_guard<std::mutex> lock(m_lock);
                    m_posted.push_back({wnd, msg, w, l});
                }
                return LRESULT(1);
            });

        m_owner.resize(700, 400);
        auto* layout = new QVBoxLayout(&m_owner);
        layout->addWidget(m_client = new QWidget(&m_owner));
        layout->addWidget(m_other = new QWidget(&m_owner));
        m_other->setFocusPolicy(Qt::StrongFocus);
        m_other->setFixedHeight(30);
        new QVBoxLayout(m_client);
    }

    // The handlers go back first because they capture this fixture and must not outlive it. The
    // database is closed here, before the temporary directory is destroyed as a member.
    void TearDown() override {
        platform::SetMessageSink(m_previousSink);
        platform::SetMessageBoxHandler(m_previousBox);
        g_Ado.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        platform::OverrideExeDir("");
    }

    // Puts the list into the owner window (behind the plain client widget) and shows it.
    void Show(QTableWidget* list) {
        m_client->layout()->addWidget(list);
        list->show();
        m_owner.show();
        m_client->layout()->activate();
        m_owner.activateWindow();
        // The list needs an active window to take the focus. A failed ASSERT leaves only Show; the
        // calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_owner));
        ASSERT_TRUE(list->isVisible());
        list->setFocus();
        CursorInto(list);
    }

    static void CursorInto(QWidget* w) { QCursor::setPos(w->mapToGlobal(w->rect().center())); }
    void CursorAway() { QCursor::setPos(m_owner.mapToGlobal(QPoint(-200, -200))); }

    // visualRect answers in viewport coordinates, which is why the mouse helpers send their events
    // to the viewport and not to the list.
    static QPoint CellPoint(QTableWidget* list, int row, int column) {
        return list->visualRect(list->model()->index(row, column)).center();
    }
    static void Click(QTableWidget* list, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(list->viewport(), button, {}, CellPoint(list, row, column));
    }
    static void ClickAt(QTableWidget* list, QPoint at) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Sends the first click before the double click, as a user's mouse does, so the list's
    // single-click handling runs too.
    static void DoubleClick(QTableWidget* list, int row, int column) {
        const QPoint at = CellPoint(list, row, column);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // `edit` must really be a QLineEdit, as the cast is not checked. The text is replaced as a
    // whole, then `end` is pressed as the key that finishes the entry.
    static void Type(QWidget* edit, const std::string& text, Qt::Key end) {
        static_cast<QLineEdit*>(edit)->setText(QString::fromStdString(text));
        QTest::keyClick(edit, end);
    }

    std::vector<Box> Boxes() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_boxes;
    }
    std::vector<Posted> Posts() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_posted;
    }
    void ClearRecords() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_boxes.clear();
        m_posted.clear();
    }
    Box Warning(QWidget* list, const std::string& text, const std::string& caption) const {
        return {platform::gui::HwndOf(list), text, caption, MB_ICONWARNING};
    }
    // The expected receiver is the owner window, not the plain client widget that is the list's
    // direct parent. The row travels in wParam, the second number in lParam.
    Posted Edited(int row, int column) const {
        return {platform::gui::HwndOf(&m_owner), 0x7EB, static_cast<WPARAM>(row), column};
    }

    testutil::TempDir m_dir;
    OwnerWindow m_owner;
    QWidget* m_client = nullptr; // not a window: posts pass it by
    QWidget* m_other = nullptr;  // another control of the window that can take the focus

private:
    std::mutex m_lock;
    std::vector<Box> m_boxes;
    std::vector<Posted> m_posted;
    platform::MessageBoxHandler m_previousBox;
    platform::MessageSink m_previousSink;
};

} // namespace listtest
