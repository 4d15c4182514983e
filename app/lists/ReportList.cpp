/*
 * Sets up and fills plain read-only tables in three steps. SetUpReportList fixes the columns,
 * SetRowTexts writes rows, and FitColumnsToTexts adjusts the widths. The last step measures what
 * the cells hold, so it belongs after the filling.
 */
#include "app/lists/ReportList.h"

#include "app/lists/ListSupport.h"
#include "core/LanguageManager.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableWidget>

void SetUpReportList(QTableWidget* list, const std::vector<std::pair<int, int>>& columns) {
    list->setRowCount(0);
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->setWordWrap(false);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const auto& [textId, width] = columns[static_cast<std::size_t>(c)];
        list->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromStdString(GetLangText(textId))));
        list->setColumnWidth(c, width);
        // Hiding is set both ways, so a second set-up with a width other than 0 shows a column
        // that an earlier one hid.
        list->setColumnHidden(c, width == 0);
    }
}

void SetRowTexts(QTableWidget* list, int row, const std::vector<std::string>& texts) {
    // Writing row 4 of a list with two rows makes five; rows 2 and 3 stay blank until they are
    // written. The list never shrinks here.
    if (list->rowCount() <= row)
        list->setRowCount(row + 1);
    // Columns beyond the given texts keep what they held before.
    for (int c = 0; c < static_cast<int>(texts.size()); ++c)
        SetCellText(list, row, c, texts[static_cast<std::size_t>(c)]);
}

void FitColumnsToTexts(QTableWidget* list) {
    if (list->rowCount() == 0 || list->columnCount() == 0)
        return;
    // The last column stretches over what is left; its own width counts only when the others leave
    // it less than its texts need.
    for (int c = 0; c < list->columnCount(); ++c)
        if (!list->isColumnHidden(c))
            list->resizeColumnToContents(c);
}
