#pragma once
// The report lists of the pages (pins, alarms, monitor values): headed columns of given widths (0:
// hidden), grid lines, whole rows selected, not edited in place.
#include <string>
#include <utility>
#include <vector>

class QTableWidget;

// Columns by heading text id and width in pixels; the list is emptied.
void SetUpReportList(QTableWidget* list, const std::vector<std::pair<int, int>>& columns);
// Sets the texts of a row (made when the list is shorter), from column 0 on.
void SetRowTexts(QTableWidget* list, int row, const std::vector<std::string>& texts);
// Fits the columns to their texts once the list holds rows: each shown column but the last as wide
// as its heading and its longest text, the last filling what is left, so that no
// text is cut where the list has room and the list scrolls sideways only when its texts need it.
// An empty list keeps the widths it was set up with.
void FitColumnsToTexts(QTableWidget* list);
