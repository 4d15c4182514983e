// The parameter list and the object list: selecting a cell, opening the in-place editor on the
// second click, the checks at the end of an edit, what is stored and posted, the selection after
// the edit and on focus loss, and the colours of the rows.
#include "app/lists/DicListCtrl.h"
#include "app/lists/ListSupport.h"
#include "app/lists/ParaListCtrl.h"

#include "ListFixture.h"
#include "core/DriveState.h"
#include "core/ParameterTable.h"

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QToolTip>

#include <memory>
#include <optional>

namespace {

using listtest::Box;
using listtest::ListFixture;
using listtest::Posted;

QColor Rgb(COLORREF c) {
    return ToQColor(c);
}

// The background colour of a cell: a point near its right edge, clear of its text.
QColor CellBackground(QTableWidget* list, int row, int column) {
    list->viewport()->repaint();
    const QImage image = list->viewport()->grab().toImage();
    const QRect cell = list->visualRect(list->model()->index(row, column));
    return image.pixelColor(cell.right() - 6, cell.center().y());
}

// ---- The parameter list ----

struct ParaRow {
    unsigned address;
    std::uint32_t attribute;
    const char* value;
    const char* min;
    const char* max;
    int modified;
};

// Rows: 0 decimal RW, 1 RO, 2 hexadecimal RW, 3 WO, 4 RW modified, 5 RO modified.
const ParaRow kParaRows[] = {
    {0x10, PARA_ACCESS_RW, "10", "0", "100", 0},
    {0x12, PARA_ACCESS_RO, "7", "0", "100", 0},
    {0x14, PARA_ACCESS_RW | PARA_ATTR_HEX, "1F", "0", "FFFF", 0},
    {0x16, PARA_ACCESS_WO, "3", "0", "100", 0},
    {0x18, PARA_ACCESS_RW, "5", "-50", "50", 1},
    {0x1A, PARA_ACCESS_RO, "6", "0", "100", 1},
};

class ParaList : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        g_ParameterTable.Allocate(PARAMETER_TABLE_SLOTS);
        Rebuild();
    }
    void TearDown() override {
        delete list;
        g_ParameterTable.Allocate(0);
        g_HiddenParameterMode = 0;
        ListFixture::TearDown();
    }

    // A fresh list and fresh records.
    void Rebuild() {
        delete list;
        list = new CParaListCtrl;
        list->setColumnCount(7);
        list->setRowCount(static_cast<int>(std::size(kParaRows)));
        int row = 0;
        for (const ParaRow& r : kParaRows) {
            g_ParameterTable.SetAttribute(r.address, static_cast<int>(r.attribute));
            g_ParameterTable.SetPageNumber(r.address, "Pr0.0" + std::to_string(row));
            g_ParameterTable.SetName(r.address, "name" + std::to_string(row));
            g_ParameterTable.SetValue(r.address, 1000 + row);
            g_ParameterTable.SetModified(r.address, r.modified);
            const std::string texts[] = {std::to_string(r.address), "name", "", r.value, r.min, r.max, "rpm"};
            for (int c = 0; c < 7; ++c)
                list->setItem(row, c, new QTableWidgetItem(QString::fromStdString(texts[c])));
            ++row;
        }
        Show(list);
        ClearRecords();
    }

    CItemEdit* OpenEditor(int row, int column = 3) {
        Click(list, row, column);
        Click(list, row, column);
        return list->m_Edit;
    }

    CParaListCtrl* list = nullptr;
};

TEST_F(ParaList, FirstClickSelectsTheCellAndHighlightsItsRow) {
    Click(list, 4, 2);
    EXPECT_EQ(list->m_nRow, 4);
    EXPECT_EQ(list->m_nColumn, 2);
    EXPECT_EQ(list->m_nHighlightRow, 4);
    EXPECT_EQ(list->m_bCellSelected, 1);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ParaList, SecondClickOpensTheEditorByAccessAndColumn) {
    struct Case {
        int row;
        int column;
        std::int16_t hidden;
        bool opens;
        bool refused; // the access box instead of the editor
    };
    const Case cases[] = {
        {0, 3, 0, true, false},
        {0, 2, 0, true, false}, // any column but the address column
                                // edits the value
        {0, 0, 0, false, false},
        {1, 3, 0, false, true},
        {3, 3, 0, false, true},
        {1, 3, -1, true, false}, // hidden mode writes read-only entries too
        {3, 5, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "row " << c.row << " column " << c.column << " hidden " << c.hidden);
        g_HiddenParameterMode = c.hidden;
        Rebuild();
        CItemEdit* edit = OpenEditor(c.row, c.column);
        ASSERT_EQ(edit != nullptr, c.opens);
        if (edit) {
            EXPECT_EQ(edit->geometry(), list->visualRect(list->model()->index(c.row, 3)));
            EXPECT_TRUE(edit->isVisible());
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_EQ(edit->text().toStdString(), kParaRows[c.row].value);
        }
        if (c.refused)
            EXPECT_EQ(Boxes(), std::vector<Box>{Warning(list, "t39143", "t39142")});
        else
            EXPECT_TRUE(Boxes().empty());
        EXPECT_TRUE(Posts().empty());
    }
}

TEST_F(ParaList, OnlyASecondClickOnTheSameCellOpens) {
    Click(list, 0, 3);
    Click(list, 0, 2); // another cell of the same row: a new first click
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->m_nColumn, 2);
    Click(list, 0, 2);
    EXPECT_TRUE(list->IsEditing());

    Rebuild();
    Click(list, 0, 3);
    ClickAt(list, QPoint(5, list->viewport()->height() - 3)); // below the rows
    EXPECT_EQ(list->m_bCellSelected, 0);
    Click(list, 0, 3);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->m_bCellSelected, 1);
}

TEST_F(ParaList, EndOfEditChecksStoresAndPosts) {
    struct Case {
        int row;
        const char* typed;
        std::optional<int> stored; // the value taken, or none when refused
        const char* box;           // text of the box, caption beside it
    };
    const Case cases[] = {
        {0, "50", 50, nullptr},
        {0, "0", 0, nullptr},
        {0, "100", 100, nullptr},
        {0, "12.7", 12, nullptr},
        {0, "+8", 8, nullptr},
        {0, "-5", std::nullopt, "t39131"},
        {0, "101", std::nullopt, "t39131"},
        {0, "99999999999", std::nullopt, "t39131"},
        {0, "0x1F", std::nullopt, "t39141"}, // not decimal: refused, not read as 0
        {0, "1A", std::nullopt, "t39141"},
        {0, "-", std::nullopt, "t39141"},
        {0, "5 ", std::nullopt, "t39141"},
        {0, "a-b", std::nullopt, "t39141"},
        {4, "-50", -50, nullptr},
        {4, "-51", std::nullopt, "t39131"},
        {2, "0x1F", 31, nullptr},
        {2, "1f", 31, nullptr},
        {2, "FFFF", 0xFFFF, nullptr},
        {2, "10000", std::nullopt, "t39131"},
        {2, "100000000", std::nullopt, "t39131"}, // beyond 32 bits: not wrapped to 0
        {2, "-5", std::nullopt, "t39141"},
        {2, "12.5", std::nullopt, "t39141"},
        {2, "0x", std::nullopt, "t39141"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " typed \"" << c.typed << "\"");
        Rebuild();
        const unsigned address = kParaRows[c.row].address;
        const int before = g_ParameterTable.GetValue(address);
        CItemEdit* edit = OpenEditor(c.row);
        ASSERT_NE(edit, nullptr);
        Type(edit, c.typed, Qt::Key_Return);
        EXPECT_FALSE(list->IsEditing());
        if (c.stored) {
            EXPECT_EQ(g_ParameterTable.GetValue(address), *c.stored);
            EXPECT_EQ(CellText(list, c.row, 3), c.typed) << "the cell shows the text as typed";
            EXPECT_EQ(Posts(), std::vector<Posted>{Edited(c.row, 3)});
            EXPECT_TRUE(Boxes().empty());
        } else {
            EXPECT_EQ(g_ParameterTable.GetValue(address), before);
            EXPECT_EQ(CellText(list, c.row, 3), kParaRows[c.row].value);
            EXPECT_TRUE(Posts().empty());
            const bool range = std::string(c.box) == "t39131";
            // A value outside the limits is named with the limits its row shows.
            const ParaRow& r = kParaRows[c.row];
            const std::string text = range ? "t39131\nPr0.0" + std::to_string(c.row) + " name" +
                                                 std::to_string(c.row) + " " + r.min + ".." + r.max
                                           : c.box;
            EXPECT_EQ(Boxes(), std::vector<Box>{Warning(list, text, range ? "t39130" : "t39128")});
        }
    }
}

TEST_F(ParaList, CancelledOrEmptyEditTakesNothing) {
    const std::pair<const char*, Qt::Key> ends[] = {{"55", Qt::Key_Escape}, {"", Qt::Key_Return}};
    for (const auto& [typed, key] : ends) {
        SCOPED_TRACE(typed);
        Rebuild();
        CItemEdit* edit = OpenEditor(0);
        ASSERT_NE(edit, nullptr);
        Type(edit, typed, key);
        EXPECT_FALSE(list->IsEditing());
        EXPECT_EQ(CellText(list, 0, 3), "10");
        EXPECT_EQ(g_ParameterTable.GetValue(0x10), 1000);
        EXPECT_TRUE(Posts().empty());
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(list->m_bCellSelected, 1) << "the cursor stayed on the list";
    }
}

TEST_F(ParaList, SelectionAfterAnEditFollowsTheCursor) {
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "cursor inside" : "cursor outside");
        Rebuild();
        CItemEdit* edit = OpenEditor(0);
        ASSERT_NE(edit, nullptr);
        if (!inside)
            CursorAway();
        Type(edit, "20", Qt::Key_Return);
        EXPECT_EQ(Posts(), std::vector<Posted>{Edited(0, 3)});
        EXPECT_EQ(list->m_nRow, inside ? 0 : -1);
        EXPECT_EQ(list->m_nColumn, inside ? 3 : -1);
        EXPECT_EQ(list->m_bCellSelected, inside ? 1 : 0);
        EXPECT_EQ(list->m_nHighlightRow, 0) << "the highlight stays";
    }
}

TEST_F(ParaList, FocusLeavingTheEditorTakesTheText) {
    CItemEdit* edit = OpenEditor(0);
    ASSERT_NE(edit, nullptr);
    edit->setText("42");
    Click(list, 4, 3); // the list takes the focus, then the click selects the other cell
    EXPECT_EQ(g_ParameterTable.GetValue(0x10), 42);
    EXPECT_EQ(Posts(), std::vector<Posted>{Edited(0, 3)});
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->m_nRow, 4);
    EXPECT_EQ(list->m_bCellSelected, 1);

    ClearRecords();
    Click(list, 4, 3); // the cell is selected already: this is the second click
    edit = list->m_Edit;
    ASSERT_NE(edit, nullptr);
    edit->setText("77"); // out of range
    CursorAway();
    m_other->setFocus();
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(Boxes(), std::vector<Box>{Warning(list, "t39131\nPr0.04 name4 -50..50", "t39130")});
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(list->m_bCellSelected, 0);
}

TEST_F(ParaList, LosingTheFocusClearsTheSelectionUnlessTheCursorIsOnTheList) {
    Click(list, 0, 3);
    m_other->setFocus();
    EXPECT_EQ(list->m_bCellSelected, 1);
    EXPECT_EQ(list->m_nRow, 0);

    list->setFocus();
    CursorAway();
    m_other->setFocus();
    EXPECT_EQ(list->m_bCellSelected, 0);
    EXPECT_EQ(list->m_nRow, -1);
    EXPECT_EQ(list->m_nColumn, -1);
    EXPECT_EQ(list->m_nHighlightRow, 0);
}

TEST_F(ParaList, RightClickMovesTheHighlightOnly) {
    Click(list, 0, 3);
    Click(list, 4, 1, Qt::RightButton);
    EXPECT_EQ(list->m_nHighlightRow, 4);
    EXPECT_EQ(list->m_nRow, 0);
    EXPECT_EQ(list->m_bCellSelected, 1);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, list->viewport()->height() - 3));
    EXPECT_EQ(list->m_nHighlightRow, -1);
    EXPECT_TRUE(Posts().empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ParaList, RowsRefilledDuringAnEditTakeNothing) {
    CItemEdit* edit = OpenEditor(4);
    ASSERT_NE(edit, nullptr);
    list->setRowCount(2);
    Type(edit, "3", Qt::Key_Return);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(g_ParameterTable.GetValue(0x18), 1004);
    EXPECT_TRUE(Posts().empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ParaList, ColoursShowHighlightReadOnlyAndModified) {
    const QColor base = list->palette().color(QPalette::Base);
    const QColor highlight = Rgb(CValueListCtrl::kHighlightColour);
    const QColor readOnly = Rgb(CParaListCtrl::kReadOnlyColour);
    const QColor modified = Rgb(CValueListCtrl::kModifiedColour);
    EXPECT_EQ(readOnly, QColor(200, 240, 240));
    EXPECT_EQ(modified, QColor(255, 255, 128));
    EXPECT_EQ(highlight, QColor(0, 250, 128));

    // The clicks go to column 2 and the colours are read in column 1, away from the current cell's
    // focus mark.
    Click(list, 0, 2);
    const std::pair<int, QColor> first[] = {{0, highlight}, {1, readOnly}, {2, base},
                                            {3, base},      {4, modified}, {5, modified}};
    for (const auto& [row, colour] : first)
        EXPECT_EQ(CellBackground(list, row, 1), colour) << "row " << row;

    Click(list, 1, 2, Qt::RightButton); // read-only beats the highlight
    EXPECT_EQ(CellBackground(list, 1, 1), readOnly);
    EXPECT_EQ(CellBackground(list, 0, 1), base);
    Click(list, 4, 2);
    EXPECT_EQ(CellBackground(list, 4, 1), modified);
}

// While the editor is open, the part of the selected cell right of the editor shows the window
// colour (here the whole cell: it lies right of the value cell).
TEST_F(ParaList, SelectedCellRightOfTheEditorIsBlankedWhileEditing) {
    g_HiddenParameterMode = -1;
    Click(list, 3, 5);
    const QColor base = list->palette().color(QPalette::Base);
    EXPECT_NE(CellBackground(list, 3, 5), base);
    Click(list, 3, 5);
    ASSERT_TRUE(list->IsEditing());
    list->viewport()->repaint();
    const QImage image = list->viewport()->grab().toImage();
    const QRect cell = list->visualRect(list->model()->index(3, 5)).adjusted(1, 1, -2, -2);
    int others = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            others += image.pixelColor(x, y) != base;
    EXPECT_EQ(others, 0);
    EXPECT_EQ(CellBackground(list, 3, 4), Rgb(CValueListCtrl::kHighlightColour)) << "its neighbour is drawn";
}

// A list laid out as the parameter manager's: the address column hidden, columns wider than the
// list, long names and remarks.
class WideParaList : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        g_ParameterTable.Allocate(PARAMETER_TABLE_SLOTS);
        list = new CParaListCtrl;
        const int widths[] = {0, 60, 150, 80, 60, 80, 60, 60, 160};
        list->setColumnCount(9);
        list->setRowCount(30);
        list->setHorizontalHeaderLabels(
            {"", "No.", "Name", "Value", "Min", "Max", "Default value", "Unit", "Remark"});
        for (int row = 0; row < 30; ++row) {
            const unsigned address = static_cast<unsigned>(2 * row + 1);
            g_ParameterTable.SetAttribute(address, static_cast<int>(PARA_ACCESS_RW));
            const std::string texts[] = {std::to_string(address),
                                         "Pr0." + std::to_string(row),
                                         row == 2 ? kLongName : "Gain",
                                         "5",
                                         "0",
                                         "100",
                                         "1",
                                         "rpm",
                                         "0: off 1: on 2: automatic, as the drive decides"};
            for (int c = 0; c < 9; ++c)
                list->setItem(row, c, new QTableWidgetItem(QString::fromStdString(texts[c])));
        }
        for (int c = 0; c < 9; ++c)
            list->setColumnWidth(c, widths[c]);
        list->setColumnHidden(0, true);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_owner.resize(460, 400);
        Show(list);
        QApplication::processEvents();
        ClearRecords();
    }
    void TearDown() override {
        delete list;
        g_ParameterTable.Allocate(0);
        ListFixture::TearDown();
    }
    int Columns() const { return list->horizontalScrollBar()->value(); }
    // The first column that the list shows only in part at its right edge.
    int PartlyShownColumn() const {
        for (int c = 1; c < list->columnCount(); ++c) {
            const QRect cell = list->visualRect(list->model()->index(0, c));
            if (cell.left() < list->viewport()->width() && cell.right() >= list->viewport()->width())
                return c;
        }
        return -1;
    }
    // Shows the tooltip of a point of `w`; the tooltip's text, empty when none shows.
    static std::string TooltipAt(QWidget* w, QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &help);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    }

    static constexpr const char* kLongName = "Speed loop integration time constant, second gain set";
    CParaListCtrl* list = nullptr;
};

TEST_F(WideParaList, ClicksAndEditsKeepTheColumnsWhereTheyAre) {
    ASSERT_GT(list->horizontalScrollBar()->maximum(), 0);
    const int partly = PartlyShownColumn();
    ASSERT_GT(partly, 3);
    // First and second clicks on cells in view, among them one the list shows only in part.
    for (int column : {3, 2, partly, 4, partly, partly}) {
        Click(list, 1, column);
        EXPECT_EQ(Columns(), 0) << "click in column " << column;
    }
    ASSERT_TRUE(list->IsEditing());
    Type(list->m_Edit, "7", Qt::Key_Return);
    EXPECT_EQ(Columns(), 0);
    EXPECT_EQ(list->currentColumn(), partly); // the end of the edit does not move on like a Tab key

    // Edits one after the other, from the value column and from the column just left of the
    // partly shown one: none moves the current cell or the columns.
    for (int column : {3, partly - 1, partly - 1}) {
        for (int row : {4, 5}) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            Click(list, row, column);
            Click(list, row, column);
            ASSERT_TRUE(list->IsEditing());
            Type(list->m_Edit, "8", column == 3 ? Qt::Key_Return : Qt::Key_Escape);
            EXPECT_EQ(list->currentColumn(), column);
            EXPECT_EQ(Columns(), 0);
        }
    }
    EXPECT_EQ(Posts().size(), 3u); // the edits ended with Return
    EXPECT_EQ(QApplication::focusWidget(), list);

    // Rows still scroll to a cell out of view.
    list->scrollToItem(list->item(29, 3));
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
}

TEST_F(WideParaList, EditFromACellFarRightBringsTheValueCellIntoView) {
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    ASSERT_LT(list->visualRect(list->model()->index(1, 3)).right(), 0); // the value column out of view
    Click(list, 1, 8);
    Click(list, 1, 8);
    ASSERT_TRUE(list->IsEditing());
    EXPECT_TRUE(list->viewport()->rect().intersects(list->m_Edit->geometry()));
    EXPECT_EQ(list->m_Edit->geometry(), list->visualRect(list->model()->index(1, 3)));
}

TEST_F(WideParaList, TextsCutShortShowWholeInATooltip) {
    QHeaderView* header = list->horizontalHeader();
    const auto title = [&](int section) {
        return QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2);
    };
    const auto cell = [&](int row, int column) {
        return list->visualRect(list->model()->index(row, column)).center();
    };
    // Texts that fit show none (asked first: a tooltip once shown fades out only later).
    EXPECT_EQ(TooltipAt(list->viewport(), cell(3, 2)), "");
    EXPECT_EQ(TooltipAt(list->viewport(), cell(3, 3)), "");
    EXPECT_EQ(TooltipAt(header->viewport(), title(3)), "");
    // A name the cell cuts short; a column title its section cuts short.
    EXPECT_EQ(TooltipAt(list->viewport(), cell(2, 2)), kLongName);
    EXPECT_EQ(TooltipAt(header->viewport(), title(6)), "Default value");
    QToolTip::hideText();
}

// ---- The object list ----

class DicList : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        table.Allocate(OD_TABLE_SLOTS);
        // Rows: 0 RW (hexadecimal attribute), 1 RO, 2 RW; limits 0..100.
        const std::pair<unsigned, std::uint32_t> entries[] = {
            {0xAF00, PARA_ACCESS_RW | PARA_ATTR_HEX}, {0xAF02, PARA_ACCESS_RO}, {0xAF04, PARA_ACCESS_RW}};
        list = new CDicListCtrl;
        list->setColumnCount(9);
        list->setRowCount(3);
        int row = 0;
        for (const auto& [address, attribute] : entries) {
            table.SetAttribute(address, static_cast<int>(attribute));
            table.RecordOf(address)->MinValue = 0;
            table.SetMaxValue(address, 100);
            table.SetValue(address, 9);
            for (int c = 0; c < 9; ++c)
                list->setItem(row, c, new QTableWidgetItem(c == 1 ? QString::number(address) : QString("9")));
            ++row;
        }
        list->m_pTable = &table;
        Show(list);
        ClearRecords();
    }
    void TearDown() override {
        delete list;
        ListFixture::TearDown();
    }

    CItemEdit* OpenEditor(int row, int column = 7) {
        Click(list, row, column);
        Click(list, row, column);
        return list->m_Edit;
    }

    CParameterTable table;
    CDicListCtrl* list = nullptr;
};

TEST_F(DicList, LockAccessAndTableDecideTheSecondClick) {
    list->m_bLocked = 1;
    EXPECT_EQ(OpenEditor(0), nullptr);
    EXPECT_EQ(Boxes(), std::vector<Box>{Warning(list, "t39140", "")});

    ClearRecords();
    list->m_bLocked = 0;
    Click(list, 0, 7); // the lock box ended the second click; this is the third on the cell
    CItemEdit* edit = list->m_Edit;
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->geometry(), list->visualRect(list->model()->index(0, 7)));
    QTest::keyClick(edit, Qt::Key_Escape);

    EXPECT_EQ(OpenEditor(1), nullptr);
    EXPECT_EQ(Boxes(), std::vector<Box>{Warning(list, "t39143", "t39142")});

    ClearRecords();
    list->m_pTable = nullptr; // no table yet: nothing starts
    EXPECT_EQ(OpenEditor(2), nullptr);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Posts().empty());
}

TEST_F(DicList, EntryIsHexOnlyWithPrefixAndChecksTheTableLimits) {
    struct Case {
        int row;
        const char* typed;
        const char* box; // null: accepted
    };
    const Case cases[] = {
        {0, "0x1F", nullptr},  {2, "0x1F", nullptr}, {2, "50", nullptr},  {2, "100", nullptr},
        {2, "12.7", nullptr},  {2, "1F", "t39141"},  {2, "0x", "t39141"}, {2, "101", "t39131"},
        {2, "0x65", "t39131"}, {2, "-1", "t39131"},  {0, "1x", "t39141"}, {2, "0x1FFFFFFFF", "t39131"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " typed \"" << c.typed << "\"");
        ClearRecords();
        SetCellText(list, c.row, 7, "9");
        CItemEdit* edit = OpenEditor(c.row);
        ASSERT_NE(edit, nullptr);
        Type(edit, c.typed, Qt::Key_Return);
        EXPECT_FALSE(list->IsEditing());
        EXPECT_EQ(table.GetValue(0xAF00 + 2 * c.row), 9) << "the owner stores the value, not the list";
        if (!c.box) {
            EXPECT_EQ(CellText(list, c.row, 7), c.typed);
            EXPECT_EQ(Posts(), std::vector<Posted>{Edited(c.row, 7)});
            EXPECT_TRUE(Boxes().empty());
        } else {
            EXPECT_EQ(CellText(list, c.row, 7), "9");
            EXPECT_TRUE(Posts().empty());
            const char* caption = std::string(c.box) == "t39131" ? "t39130" : "t39128";
            EXPECT_EQ(Boxes(), std::vector<Box>{Warning(list, c.box, caption)});
        }
        Click(list, 2, 0); // away from the edited cell, so that the next case starts afresh
    }
}

TEST_F(DicList, ReadOnlyAndModifiedColours) {
    EXPECT_EQ(Rgb(CDicListCtrl::kReadOnlyColour), QColor(209, 218, 239));
    Click(list, 2, 4);
    EXPECT_EQ(CellBackground(list, 1, 3), QColor(209, 218, 239));
    EXPECT_EQ(CellBackground(list, 2, 3), Rgb(CValueListCtrl::kHighlightColour));
    table.SetModified(0xAF02, 1);
    EXPECT_EQ(CellBackground(list, 1, 3), Rgb(CValueListCtrl::kModifiedColour));
    EXPECT_EQ(CellBackground(list, 0, 3), list->palette().color(QPalette::Base));
}

} // namespace
