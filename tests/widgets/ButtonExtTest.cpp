#include "app/widgets/ButtonExt.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

namespace {

// A parent that paints itself in one colour, as the main window paints its toolbar band.
class PaintedParent : public QWidget {
public:
    QColor colour = Qt::white;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

const QColor kNormal(0, 160, 0);
const QColor kHover(0, 0, 200);
const QColor kClick(200, 0, 0);
const QColor kParent(90, 60, 30);

// A 40 x 40 button at (20, 20) of a 100 x 100 parent, with 20 x 20 pictures in three colours;
// the rest of the button shows its background.
class ButtonExtTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        parent.resize(100, 100);
        button = new CButtonExt(&parent);
        button->setGeometry(20, 20, 40, 40);
        button->SetImages(Picture("Normal", kNormal), Picture("Hover", kHover), Picture("Click", kClick));
    }

    void Show(const QColor& colour = kParent) {
        parent.colour = colour;
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    std::string Picture(const QString& name, const QColor& colour) {
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = dir.filePath(name + ".png");
        EXPECT_TRUE(image.save(path));
        return path.toStdString();
    }

    // The colour of the picture the button shows now.
    QColor Shown() { return button->grab().toImage().pixelColor(5, 5); }
    QColor Background() { return button->grab().toImage().pixelColor(30, 30); }

    QTemporaryDir dir;
    PaintedParent parent;
    CButtonExt* button = nullptr;
};

TEST_F(ButtonExtTest, PictureFollowsHoverAndPress) {
    Show();
    struct Case {
        int hover, pressed;
        QColor picture;
    };
    const Case cases[] = {
        {0, 0, kNormal}, {1, 0, kHover}, {1, 1, kClick}, {0, 1, kNormal}, // pressed but not hovering
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hover " << c.hover << " pressed " << c.pressed);
        button->m_bHover = c.hover;
        button->m_bPressed = c.pressed;
        EXPECT_EQ(Shown(), c.picture);
        EXPECT_EQ(Background(), kParent);
    }
}

TEST_F(ButtonExtTest, MissingPictureLeavesTheBackground) {
    Show();
    button->SetImages(dir.filePath("none.png").toStdString(), "", "");
    EXPECT_EQ(Shown(), kParent);
}

// The hover picture shows only after the mouse has rested 50 ms; a press shows the click
// picture; dragged off while held (the button keeps the mouse, Qt sends it no leave) the button
// shows the normal picture, and the release there is no click.
TEST_F(ButtonExtTest, HoverPressAndDragOff) {
    Show();
    QWindow* window = parent.windowHandle();
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });

    QTest::mouseMove(window, QPoint(40, 40));
    EXPECT_EQ(button->m_bTracking, 1);
    EXPECT_EQ(button->m_bHover, 0);
    EXPECT_EQ(Shown(), kNormal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->m_bHover == 1; }, 1000));
    EXPECT_EQ(button->m_bTracking, 0);
    EXPECT_EQ(Shown(), kHover);

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(button->m_bPressed, 1);
    EXPECT_EQ(Shown(), kClick);

    QTest::mouseMove(window, QPoint(90, 90));
    EXPECT_EQ(button->m_bPressed, 1);
    EXPECT_EQ(button->m_bHover, 0);
    EXPECT_EQ(Shown(), kNormal);
    QTest::qWait(100); // no hover comes while the mouse is off the button
    EXPECT_EQ(Shown(), kNormal);

    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(90, 90));
    EXPECT_EQ(button->m_bPressed, 0);
    EXPECT_EQ(clicks, 0);

    // Back on the button, a full click reaches the owner.
    QTest::mouseMove(window, QPoint(41, 41));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->m_bHover == 1; }, 1000));
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(41, 41));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonExtTest, BackgroundTakenOnceFromAColouredParent) {
    EXPECT_EQ(button->m_BkColor, 0xFFFFFFu);
    Show(kParent); // paints the button
    EXPECT_EQ(button->m_BkColor, ToColorRef(kParent));
    EXPECT_EQ(Background(), kParent);
    EXPECT_EQ(button->m_BkColor, ToColorRef(kParent));

    parent.colour = QColor(10, 20, 250);
    parent.update();
    EXPECT_EQ(Background(), kParent);
    EXPECT_EQ(button->m_BkColor, ToColorRef(kParent));
}

TEST_F(ButtonExtTest, WhiteParentIsSampledAgainAtEveryPaint) {
    Show(Qt::white);
    EXPECT_EQ(Background(), QColor(Qt::white));
    EXPECT_EQ(button->m_BkColor, 0xFFFFFFu);

    parent.colour = QColor(10, 20, 250);
    EXPECT_EQ(Background(), QColor(10, 20, 250));
    EXPECT_EQ(button->m_BkColor, RGBColor(10, 20, 250));
}

// Only the parent's pixel at (1, 1) counts, also when the button itself covers it.
TEST_F(ButtonExtTest, SamplesTheParentsPixelAtOneOne) {
    class Corner : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.fillRect(rect(), Qt::white);
            p.fillRect(0, 0, 3, 3, QColor(1, 2, 3));
        }
    } corner;
    corner.resize(60, 60);
    CButtonExt b(&corner);
    b.setGeometry(0, 0, 30, 30);
    corner.show();
    EXPECT_EQ(b.grab().toImage().pixelColor(20, 20), QColor(1, 2, 3));
    EXPECT_EQ(b.m_BkColor, RGBColor(1, 2, 3));
}

} // namespace
