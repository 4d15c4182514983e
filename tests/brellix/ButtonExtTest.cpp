// Brellix's picture button: the look by mouse state, drawn from the program's bitmap resources.
#include "brellix/ButtonExt.h"
#include "BrellixFolder.h"

#include <QTest>

namespace {

using namespace brellix;

TEST(BrellixButton, LookFollowsHoverAndPress) {
    testutil::BrellixFolder folder(LANGUAGE_ENGLISH);
    CButtonExt button;
    // The size has to be that of the bitmaps, because the image comparison below also fails on
    // different dimensions.
    button.resize(106, 85);
    button.m_nNormalBitmap = 175;
    button.m_nHoverBitmap = 174;
    button.m_nPressedBitmap = 173;
    struct Case {
        int hover, pressed;
        UINT shown;
    } cases[] = {{0, 0, 175}, {1, 0, 174}, {1, 1, 173}, {0, 1, 175}}; // pressed before the hover notice
    for (const Case& c : cases) {
        // The state is set straight into the fields, without mouse events, so this checks only the
        // choice of bitmap and the painting. Pressed counts only together with hover: 0 and 1
        // still give the normal bitmap 175.
        button.m_bHover = c.hover;
        button.m_bPressed = c.pressed;
        EXPECT_EQ(button.CurrentBitmap(), c.shown);
        // The bitmap covers the whole button.
        const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Both images are brought to one format first, so that a different pixel layout does not
        // count as a difference.
        EXPECT_EQ(shown, LoadBitmapResource(c.shown).convertToFormat(QImage::Format_RGB32)) << c.shown;
    }
    // No bitmap for the look: the black fill alone.
    button.m_nNormalBitmap = 0;
    // The last case left the button pressed; both flags are cleared so that the missing normal
    // bitmap is the one chosen.
    button.m_bHover = button.m_bPressed = 0;
    const QImage blank = button.grab().toImage();
    EXPECT_EQ(blank.pixelColor(50, 40), QColor(Qt::black));
    EXPECT_EQ(blank.pixelColor(0, 0), QColor(Qt::black));
}

TEST(BrellixButton, RestingMouseShowsTheHoverLookAndAClickReachesTheOwner) {
    testutil::BrellixFolder folder(LANGUAGE_ENGLISH);
    QWidget parent;
    parent.resize(200, 150);
    // The parent deletes the button when it goes out of scope, so the test must not.
    auto* button = new CButtonExt(&parent);
    button->setGeometry(10, 10, 106, 85);
    button->m_nNormalBitmap = 175;
    button->m_nHoverBitmap = 174;
    button->m_nPressedBitmap = 173;
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // The events go to the window, not to the button, so Qt itself finds the widget under the
    // pointer. The button covers x 10 to 115 and y 10 to 94: (50, 50) is on it, (190, 140) is not.
    QWindow* window = parent.windowHandle();
    QTest::mouseMove(window, QPoint(50, 50));
    // Entering alone does not change the look. The hover bitmap comes only once the mouse has
    // rested, hence the wait of up to a second on the next line.
    EXPECT_EQ(button->CurrentBitmap(), 175u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->CurrentBitmap() == 174u; }, 1000));
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(button->CurrentBitmap(), 173u);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(50, 50));
    // The pointer is still over the button, so the look falls back to hover and not to normal.
    EXPECT_EQ(button->CurrentBitmap(), 174u);
    EXPECT_EQ(clicks, 1);
    QTest::mouseMove(window, QPoint(190, 140));
    // Leaving takes effect at once, unlike entering, so there is no wait here.
    EXPECT_EQ(button->CurrentBitmap(), 175u);
}

} // namespace
