// The PR parameter list: the edit box of a double click, the end of the edit by a click or Enter,
// the range check of the value, and the right-click menu whose commands it leaves alone.
#include "app/lists/PrParameterEditListCtrl.h"

#include "ListFixture.h"
#include "app/lists/ListSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

using listtest::Box;
using listtest::ListFixture;
using listtest::Posted;

// Rows: 0 range -100~100, 1 range 0x0~0xFFFF, 2 range without tilde.
const char* const kRanges[] = {"-100~100", "0x0~0xFFFF", "100"};

// Three rows of five columns; the tests edit column 3, which starts as "5", and column 4 holds the
// range that its value is checked against.
class PrList : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        list = new CPrParameterEditListCtrl;
        list->setColumnCount(5);
        list->setRowCount(3);
        for (int row = 0; row < 3; ++row) {
            // The first column is written in decimal: 40960, 40962 and 40964.
            const QString texts[] = {QString::number(0xA000 + 2 * row), "name", "unit", "5", kRanges[row]};
            for (int c = 0; c < 5; ++c)
                list->setItem(row, c, new QTableWidgetItem(texts[c]));
        }
        Show(list);
        // Drops whatever was recorded while the list was filled and shown, so that each test sees
        // only its own messages.
        ClearRecords();
    }
    void TearDown() override {
        // The list goes while the recording handlers and the database are still in place. Its
        // deletion also takes it out of the owner window, which would otherwise delete it later.
        delete list;
        ListFixture::TearDown();
    }

    CPrParameterEditListCtrl* list = nullptr;
};

TEST_F(PrList, DoubleClickOnTheValueOpensTheEditBox) {
    DoubleClick(list, 1, 3);
    QLineEdit* edit = list->m_Edit;
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->objectName(), "ctl1111");
    // The box is a child of the viewport, so its geometry can be compared directly with the cell's
    // visualRect.
    EXPECT_EQ(edit->parentWidget(), list->viewport());
    EXPECT_EQ(edit->geometry(), list->visualRect(list->model()->index(1, 3)));
    EXPECT_EQ(edit->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "5");
    // The cursor stands behind the "5" with nothing selected, so typing appends to the old value
    // instead of replacing it.
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(list->m_bEditing, 1);
    EXPECT_EQ(list->m_nEditRow, 1);
    EXPECT_EQ(list->m_nEditColumn, 3);

    // The same box serves the next edit.
    QTest::keyClick(edit, Qt::Key_Return);
    DoubleClick(list, 2, 3);
    EXPECT_EQ(list->m_Edit, edit);
    EXPECT_EQ(edit->geometry(), list->visualRect(list->model()->index(2, 3)));
}

// A double click in column 2 is remembered as the edit cell although no box opens. One in column 0
// is not even remembered, so row and column keep the 2 and 2 of the first click.
TEST_F(PrList, DoubleClickElsewhereOpensNothing) {
    DoubleClick(list, 2, 2);
    EXPECT_EQ(list->m_Edit, nullptr);
    EXPECT_EQ(list->m_bEditing, 0);
    EXPECT_EQ(list->m_nEditRow, 2);
    EXPECT_EQ(list->m_nEditColumn, 2);

    DoubleClick(list, 1, 0);
    EXPECT_EQ(list->m_nEditRow, 2) << "column 0 is not stored";
    EXPECT_EQ(list->m_nEditColumn, 2);
    EXPECT_EQ(list->m_bEditing, 0);
    EXPECT_TRUE(Posts().empty());
}

TEST_F(PrList, ValueMustBeANumberInsideTheRange) {
    struct Case {
        int row;
        const char* text;
        const char* box; // null: accepted
    };
    // Row 1 takes hex and decimal alike: "0x10" and "16" both pass. "0x1FFFF" is 131071, above
    // 65535, and "0x1FFFFFFFF" does not fit 32 bits; both get the range message, not the number
    // message. Row 2 has a single number as its range, and there 50 passes while -1 and 101 are
    // refused. "1x5" is made of permitted characters but is no number.
    const Case cases[] = {
        {0, "-100", nullptr},     {0, "100", nullptr},          {0, "0", nullptr},
        {0, "12.7", nullptr},     {0, "-101", "t39131"},        {0, "101", "t39131"},
        {1, "0x10", nullptr},     {1, "16", nullptr},           {1, "0XFFFF", nullptr},
        {1, "0x1FFFF", "t39131"}, {1, "0x1FFFFFFFF", "t39131"}, {1, "-1", "t39131"},
        {2, "50", nullptr},       {2, "-1", "t39131"},          {2, "101", "t39131"},
        {0, "1x5", "t39141"},     {1, "0x", "t39141"},          {1, "10x5", "t39141"},
        {0, "abc", "t39141"},     {0, "5~", "t39141"},          {0, "", "t39141"},
        {0, "1 0", "t39141"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " \"" << c.text << "\"");
        ClearRecords();
        EXPECT_EQ(list->ValidateValue(c.text, c.row), c.box ? FALSE : TRUE);
        if (c.box) {
            // Each refusal has its own caption: 39130 goes with the range text 39131, 39128 with
            // the number text 39141.
            const char* caption = std::string(c.box) == "t39131" ? "t39130" : "t39128";
            EXPECT_EQ(Boxes(), std::vector<Box>{Warning(list, c.box, caption)});
        } else {
            EXPECT_TRUE(Boxes().empty());
        }
    }
    EXPECT_TRUE(Posts().empty());
}

// Both ways of ending an edit must have the same effect. The second pass starts from the "-42"
// that the first one left in the cell, and its "77" shows that the value was taken anew.
TEST_F(PrList, ClickOrEnterTakesAnAcceptedValue) {
    const std::pair<const char*, bool> ends[] = {{"Enter in the box", true}, {"click in the list", false}};
    for (const auto& [name, enter] : ends) {
        SCOPED_TRACE(name);
        ClearRecords();
        DoubleClick(list, 0, 3);
        ASSERT_EQ(list->m_bEditing, 1);
        list->m_Edit->setText(enter ? "-42" : "77");
        if (enter)
            QTest::keyClick(list->m_Edit, Qt::Key_Return);
        else
            Click(list, 2, 1);
        EXPECT_EQ(list->m_bEditing, 0);
        EXPECT_FALSE(list->m_Edit->isVisible());
        EXPECT_EQ(CellText(list, 0, 3), enter ? "-42" : "77");
        // Exactly one post per edit; its second number is 0, not the edited column 3.
        EXPECT_EQ(Posts(), std::vector<Posted>{Edited(0, 0)});
        EXPECT_TRUE(Boxes().empty());
    }
    // Enter on the list itself with no edit open does nothing more.
    ClearRecords();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(Posts().empty());
}

// A refusal ends the edit state but leaves the box open with its text, so m_bEditing is 0 while
// the box is visible. The user can correct the entry there, and the cell keeps its old value.
TEST_F(PrList, RejectedValueStaysInTheBoxAndIsNotTakenLater) {
    DoubleClick(list, 0, 3);
    list->m_Edit->setText("500");
    QTest::keyClick(list->m_Edit, Qt::Key_Return);
    EXPECT_EQ(Boxes(), std::vector<Box>{Warning(list, "t39131", "t39130")});
    EXPECT_EQ(list->m_bEditing, 0);
    EXPECT_TRUE(list->m_Edit->isVisible());
    EXPECT_EQ(list->m_Edit->text(), "500");

    // A click in the list takes nothing from the box.
    Click(list, 2, 1);
    // Still the one box from before: with m_bEditing at 0 the click does not check the text again.
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Posts().empty());
    // Enter in the box checks its text again: refused again, never taken silently nor dropped.
    QTest::keyClick(list->m_Edit, Qt::Key_Return);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(CellText(list, 0, 3), "5");
    EXPECT_TRUE(list->m_Edit->isVisible());
}

// The edited row 2 no longer exists once the list is cut to one row. "50" would be accepted for
// it, so the missing post and box show that the edit is dropped because of the row, not the value.
TEST_F(PrList, RowsRefilledDuringAnEditTakeNothing) {
    DoubleClick(list, 2, 3);
    list->m_Edit->setText("50");
    list->setRowCount(1);
    QTest::keyClick(list->m_Edit, Qt::Key_Return);
    EXPECT_EQ(list->m_bEditing, 0);
    EXPECT_TRUE(Posts().empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PrList, RightClickMenuCommandsChangeNothing) {
    for (int pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE(pick);
        QStringList texts;
        // Queued before the right click, because that click returns only after the menu has
        // closed.
        QTimer::singleShot(0, [&texts, pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions())
                texts << a->text();
            menu->setActiveAction(menu->actions().at(pick));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        Click(list, 1, 2, Qt::RightButton);
        EXPECT_EQ(texts, QStringList({"Copy", "Paste", "Delete"}));
        // Checks the value column of every row, so a paste or delete that hit a row other than the
        // clicked one would be noticed too.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(CellText(list, row, 3), "5");
        EXPECT_TRUE(Posts().empty());
        EXPECT_TRUE(Boxes().empty());
    }
}

} // namespace
