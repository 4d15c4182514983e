/*
 * Checks that a CLongPressButton reports left presses and releases as messages carrying its id,
 * and to which window they go. Most tests feed mouse events straight to a button and read what the
 * fixture's message sink recorded. One test instead installs the GUI layer and lets a real dialog
 * collect the messages through the event loop. The sink is global state, set before each test and
 * cleared after it.
 */
#include "app/widgets/LongPressButton.h"

#include "core/AppMessages.h"
#include "platform/Messages.h"
#include "platform/gui/Dialog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using platform::gui::HwndOf;

namespace {

struct Posted {
    HWND wnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    // Memberwise equality lets whole vectors be compared, so order, count, target window and id
    // are all checked at once.
    bool operator==(const Posted&) const = default;
};

// GoogleTest uses this to print mismatches. The stream stays in hex until told otherwise, so
// std::dec is needed to keep the id readable: 1234 would otherwise appear as 4d2.
std::ostream& operator<<(std::ostream& os, const Posted& p) {
    return os << "{" << p.wnd << ", 0x" << std::hex << p.msg << std::dec << ", " << p.wParam << ", "
              << p.lParam << "}";
}

// Catches what is posted, as the message sink of the platform layer.
class LongPressButtonTest : public testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageSink(
            [this](platform::Delivery how, HWND wnd, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                // Other kinds of delivery are answered with 1 as well but leave no record.
                if (how == platform::Delivery::Post) {
                    std::lock_guard<std::mutex> lock(mutex);
                    posted.push_back({wnd, msg, w, l});
                }
                return 1;
            });
        parent.resize(200, 100);
    }
    // The sink captures the fixture by pointer, so it has to go before the fixture is destroyed.
    void TearDown() override { platform::SetMessageSink(nullptr); }

    // sendEvent delivers synchronously and bypasses the event queue, so the handler has finished
    // when this returns and the tests can check without waiting.
    static void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button) {
        const QPointF at(5, 5);
        // Qt reports the buttons still held after the event, so a release carries none while a
        // press includes its own button.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    std::mutex mutex;
    std::vector<Posted> posted;
    QWidget parent;
};

// A quick second press arrives as a double click; it is a press all the same.
TEST_F(LongPressButtonTest, TwoQuickPressesPostDownUpDownUpWithTheId) {
    CLongPressButton button(&parent, 1234);
    button.setGeometry(10, 10, 60, 30);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });

    Send(&button, QEvent::MouseButtonPress, Qt::LeftButton);
    Send(&button, QEvent::MouseButtonRelease, Qt::LeftButton);
    // Qt sends a double click in place of the second press, so a button handling only
    // MouseButtonPress would post a single DOWN here.
    Send(&button, QEvent::MouseButtonDblClick, Qt::LeftButton);
    Send(&button, QEvent::MouseButtonRelease, Qt::LeftButton);

    const HWND p = HwndOf(&parent);
    const std::vector<Posted> expected = {
        {p, WM_LONG_PRESS_DOWN, 1234, 0},
        {p, WM_LONG_PRESS_UP, 1234, 0},
        {p, WM_LONG_PRESS_DOWN, 1234, 0},
        {p, WM_LONG_PRESS_UP, 1234, 0},
    };
    EXPECT_EQ(posted, expected);
    // The ordinary clicked signal must survive next to the posts, once per press and release pair.
    EXPECT_EQ(clicks, 2);
}

TEST_F(LongPressButtonTest, OtherButtonsPostNothing) {
    CLongPressButton button(&parent, 7);
    Send(&button, QEvent::MouseButtonPress, Qt::RightButton);
    Send(&button, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_TRUE(posted.empty());
}

// A dialog that records the messages it receives.
class JogPage : public platform::gui::CDialogBase {
public:
    JogPage() : CDialogBase(900, 200, 100) {}
    std::vector<Posted> received;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override {
        using platform::gui::ControlKind;
        // The factory passes on only the parent and no id, so 1100 and 1101 can reach the buttons
        // only from the table entries.
        auto make = [](QWidget* parent) -> QWidget* { return new CLongPressButton(parent); };
        return {{1100, ControlKind::Custom, "Jog+", 10, 10, 40, 14, make},
                {1101, ControlKind::Custom, "Jog-", 60, 10, 40, 14, make}};
    }
    LRESULT OnUserMessage(UINT msg, WPARAM w, LPARAM l) override {
        received.push_back({GetSafeHwnd(), msg, w, l});
        return 0;
    }
};

// Through the GUI layer: the buttons of a dialog take their ids from the dialog's table and the
// dialog receives the posts on the UI thread.
TEST_F(LongPressButtonTest, DialogReceivesPressAndReleaseOfEachButton) {
    // The fixture's sink only records and forwards nothing, so this test relies on the GUI layer's
    // own delivery and looks at page.received instead of posted.
    platform::gui::Install();
    JogPage page;
    page.Create(nullptr);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* plus = page.Item<CLongPressButton>(1100);
    auto* minus = page.Item<CLongPressButton>(1101);
    ASSERT_TRUE(plus && minus);

    QTest::mousePress(plus, Qt::LeftButton);
    QTest::mouseRelease(plus, Qt::LeftButton);
    QTest::mousePress(minus, Qt::LeftButton);
    QTest::mouseRelease(minus, Qt::LeftButton);
    // Posted messages arrive through the event loop, which qWaitFor keeps running for up to 1000
    // ms. It ends at the fourth message, and the comparison below then checks content and order.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.received.size() >= 4; }, 1000));

    const HWND p = page.GetSafeHwnd();
    const std::vector<Posted> expected = {
        {p, WM_LONG_PRESS_DOWN, 1100, 0},
        {p, WM_LONG_PRESS_UP, 1100, 0},
        {p, WM_LONG_PRESS_DOWN, 1101, 0},
        {p, WM_LONG_PRESS_UP, 1101, 0},
    };
    EXPECT_EQ(page.received, expected);
}

// A dialog may keep its controls in a client widget of its own; the posts still go to the
// dialog.
TEST_F(LongPressButtonTest, PostsToTheNearestWindowThatTakesMessages) {
    // Registers itself as a message receiver, while the plain client widget between it and the
    // button does not. The button's direct parent is therefore the wrong target, and the post must
    // go one level further up.
    class Receiver : public QWidget, public platform::gui::MessageReceiver {
    public:
        Receiver() { platform::gui::RegisterWindow(this, this); }
        ~Receiver() override { platform::gui::UnregisterWindow(this); }
        LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
        bool IsShown() const override { return true; }
    } window;
    // Declared after the window and before the button, so destruction runs from child to parent
    // and no parent deletes a child that lives on the stack.
    QWidget client(&window);
    CLongPressButton button(&client, 55);

    Send(&button, QEvent::MouseButtonPress, Qt::LeftButton);
    // Stops the test here if nothing was posted, since posted[0] would then be out of range.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], (Posted{HwndOf(&window), WM_LONG_PRESS_DOWN, 55, 0}));
}

} // namespace
