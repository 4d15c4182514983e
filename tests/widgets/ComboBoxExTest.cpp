/*
 * Checks that MyComboBoxEx makes its brush lazily. A test writes a colour into m_BkColor, and the
 * brush follows at the next paint or OnCtlColor call, provided the colour differs from that of the
 * current brush. BrushesMade counts the brushes, so a reused one can be told from a new one.
 */
#include "app/widgets/ComboBoxEx.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ComboBoxExTest : public testing::Test {
protected:
    void SetUp() override {
        combo = new MyComboBoxEx(&window);
        combo->setGeometry(10, 10, 150, 26);
        combo->addItems({"CH1", "CH2"});
        window.resize(200, 60);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Painted once with the default colours; the first test still finds a count of 0 after
        // this.
        combo->grab();
    }

    QWidget window;
    MyComboBoxEx* combo = nullptr;
};

TEST_F(ComboBoxExTest, NewColourMakesOneBrushAtTheNextColouringRequest) {
    // Red sits in the low byte: 0x0000FF is QColor(255, 0, 0).
    EXPECT_EQ(combo->m_TextColor, 0x0000FFu);
    EXPECT_EQ(combo->m_BrushColor, 0xFFFFFFu);

    combo->m_BkColor = RGBColor(0, 200, 0);
    EXPECT_EQ(combo->m_BrushColor, 0xFFFFFFu);
    EXPECT_EQ(combo->BrushesMade(), 0);

    combo->grab();
    combo->grab();
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(combo->BrushesMade(), 1);
    EXPECT_EQ(combo->m_BrushColor, RGBColor(0, 200, 0));
    EXPECT_EQ(combo->m_Brush.color(), QColor(0, 200, 0));
    EXPECT_EQ(combo->palette().color(QPalette::Base), QColor(0, 200, 0));
    EXPECT_EQ(combo->palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST_F(ComboBoxExTest, ColourOfTheCurrentBrushMakesNone) {
    combo->m_BkColor = 0xFFFFFF;
    combo->grab();
    EXPECT_EQ(combo->BrushesMade(), 0);

    combo->m_BkColor = RGBColor(0, 0, 200);
    combo->grab();
    combo->m_BkColor = RGBColor(0, 0, 200);
    combo->grab();
    combo->OnCtlColor();
    EXPECT_EQ(combo->BrushesMade(), 1);

    // White was the first colour, but blue has replaced it, so going back costs a second brush.
    combo->m_BkColor = 0xFFFFFF;
    EXPECT_EQ(combo->OnCtlColor().color(), QColor(Qt::white));
    EXPECT_EQ(combo->BrushesMade(), 2);
}

// The edit field of an editable combo box shows the colours.
TEST_F(ComboBoxExTest, EditFieldIsPaintedInTheColours) {
    combo->setEditable(true);
    combo->m_BkColor = RGBColor(240, 200, 0);
    combo->m_TextColor = RGBColor(0, 0, 0);
    // Without text no glyph can cover the centre pixel.
    combo->lineEdit()->clear();
    const QImage image = window.grab().toImage();
    // The field's geometry is relative to the combo box, the grab to the window.
    const QPoint inside = combo->lineEdit()->geometry().center() + combo->pos();
    EXPECT_EQ(image.pixelColor(inside), QColor(240, 200, 0));
}

} // namespace
