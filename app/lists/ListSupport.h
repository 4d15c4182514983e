#pragma once
// What the editable lists share: reading the numbers the user types into a cell, the texts of
// cells, the warning boxes, the post to the owner window and the right-click menu.
#include "core/Helpers.h"
#include "platform/Types.h"

#include <string>

class QComboBox;
class QPoint;
class QTableWidget;
class QWidget;

// Commands of the lists' right-click menu.
constexpr int ID_LIST_COPY = 2038;
constexpr int ID_LIST_PASTE = 2039;
constexpr int ID_LIST_DELETE = 2040;

// The rules of IsNumericText, except that 'x' and 'X' may stand anywhere.
bool IsPrNumericText(const std::string& text);

enum class NumberRead { Ok, NotANumber, OutOfRange };

// A typed decimal number: an optional sign, digits, optionally a point and more digits (the
// fraction is dropped: "12.7" reads 12). Anything else is not a number; a number beyond 32 bits
// is out of range.
NumberRead ReadTypedDecimal(const std::string& text, int* value);
// A typed hexadecimal number: an optional "0x" / "0X" prefix and at least one hexadecimal digit,
// nothing else. Up to 32 bits, taken as a signed 32-bit value as HexToInt gives it
// ("FFFFFFFF" reads -1); more bits are out of range.
NumberRead ReadTypedHex(const std::string& text, int* value);

// The text of a cell; empty for a cell outside the list or without an item.
std::string CellText(const QTableWidget* list, int row, int column);
// Sets the text of a cell inside the list, making its item when it has none.
void SetCellText(QTableWidget* list, int row, int column, const std::string& text);

// The window that receives what a list posts: the nearest registered window up the parent chain;
// without one, the direct parent.
HWND ListParentWindow(const QWidget* list);
// A warning box owned by the list with the language texts of two ids (caption 0: none).
void ListWarning(const QWidget* list, int textId, int captionId);
void ListWarning(const QWidget* list, const std::string& text, int captionId);
// The list's right-click menu ("Copy", "Paste", "Delete") at a screen point, owned by the list;
// the command chosen, 0 when none.
int TrackListPopup(QWidget* list, const QPoint& screenPos);
// True when the mouse cursor lies inside the widget's window rectangle.
bool CursorInside(const QWidget* w);

// Opens `combo` (a control of `host`, which holds `list`) over a cell of the list and drops its
// list down, as the pin lists edit a cell. When its list closes without a pick (Escape, a click
// elsewhere) the combo goes away again and nothing is chosen.
void DropChooserOverCell(QComboBox* combo, QTableWidget* list, int row, int column, QWidget* host);
