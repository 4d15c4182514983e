/*
 * Reads typed numbers, gets and sets table cells within their bounds, raises warnings and a popup
 * menu for a list, and lays a combo box over a cell as its chooser. The number readers tell
 * malformed text from a number that does not fit, and write through `value` only when they return
 * Ok. A combo box used as a chooser keeps an event filter and a marking property from its first
 * use on.
 */
#include "app/lists/ListSupport.h"

#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

#include <cstdint>
#include <limits>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Hides a cell's chooser when its drop-down list closes. A pick is handled by the combo's owner all
// the same: the combo tells it after its list has closed.
class ChooserCloser : public QObject {
public:
    // The combo is also the parent, so the filter is destroyed along with it.
    explicit ChooserCloser(QComboBox* combo) : QObject(combo), m_combo(combo) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Not while the combo goes (it is then no longer a combo box): its list closes with it.
        if (e->type() == QEvent::Hide)
            if (auto* combo = qobject_cast<QComboBox*>(m_combo.data()))
                combo->hide();
        return false;
    }

private:
    QPointer<QObject> m_combo;
};

} // namespace

bool IsPrNumericText(const std::string& text) {
    return IsNumberCharacters(text, false);
}

// Takes a sign, digits and a fraction that is read over, not rounded: "-12.9" gives -12 and "5."
// gives 5, but ".5" is not a number because no digit precedes the point.
NumberRead ReadTypedDecimal(const std::string& text, int* value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    const std::size_t digitsStart = i;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // The clamp keeps a long run of digits from overflowing 64 bits. The loop goes on, so that
        // "99999999999x" is still reported as not a number instead of out of range.
        if (magnitude > 0x80000000LL) {
            tooLarge = true;
            magnitude = 0x80000000LL;
        }
    }
    if (i == digitsStart)
        return NumberRead::NotANumber;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
        }
    if (i != text.size())
        return NumberRead::NotANumber;
    const std::int64_t v = negative ? -magnitude : magnitude;
    // The flag is needed beside the range test: "-3000000000" is clamped to -2147483648, which on
    // its own would pass as a valid number.
    if (tooLarge || v > std::numeric_limits<std::int32_t>::max() ||
        v < std::numeric_limits<std::int32_t>::min())
        return NumberRead::OutOfRange;
    *value = static_cast<int>(v);
    return NumberRead::Ok;
}

NumberRead ReadTypedHex(const std::string& text, int* value) {
    std::size_t i = 0;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        i = 2;
    // The prefix is optional, but "0x" alone has no digits and is refused like empty text.
    if (i == text.size())
        return NumberRead::NotANumber;
    std::uint64_t v = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        const int d = HexDigitValue(text[i]);
        if (d < 0)
            return NumberRead::NotANumber;
        v = v * 16 + static_cast<std::uint64_t>(d);
        if (v > 0xFFFFFFFFULL) {
            tooLarge = true;
            v = 0xFFFFFFFFULL;
        }
    }
    // What fits in 32 bits is taken as a bit pattern: "7FFFFFFF" gives the largest int, "FFFFFFFF"
    // gives -1.
    if (tooLarge)
        return NumberRead::OutOfRange;
    *value = static_cast<int>(static_cast<std::uint32_t>(v));
    return NumberRead::Ok;
}

std::string CellText(const QTableWidget* list, int row, int column) {
    if (row < 0 || column < 0 || row >= list->rowCount() || column >= list->columnCount())
        return {};
    const QTableWidgetItem* item = list->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

void SetCellText(QTableWidget* list, int row, int column, const std::string& text) {
    if (row < 0 || column < 0 || row >= list->rowCount() || column >= list->columnCount())
        return;
    // An existing item is reused, which keeps its colours and flags; a new one passes into the
    // ownership of the table.
    if (QTableWidgetItem* item = list->item(row, column))
        item->setText(QString::fromStdString(text));
    else
        list->setItem(row, column, new QTableWidgetItem(QString::fromStdString(text)));
}

HWND ListParentWindow(const QWidget* list) {
    QWidget* target = list->parentWidget();
    // Looks for the nearest ancestor that WindowOf knows, passing plain container widgets; when
    // there is none, the direct parent is used.
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (platform::gui::WindowOf(platform::gui::HwndOf(w))) {
            target = w;
            break;
        }
    }
    return target ? platform::gui::HwndOf(target) : nullptr;
}

void ListWarning(const QWidget* list, int textId, int captionId) {
    ListWarning(list, GetLangText(textId), captionId);
}

void ListWarning(const QWidget* list, const std::string& text, int captionId) {
    MessageBoxExW(platform::gui::HwndOf(list), text, captionId ? GetLangText(captionId) : "", MB_ICONWARNING,
                  GetLangId());
}

int TrackListPopup(QWidget* list, const QPoint& screenPos) {
    QMenu menu(list);
    const std::pair<const char*, int> entries[] = {
        {"Copy", ID_LIST_COPY}, {"Paste", ID_LIST_PASTE}, {"Delete", ID_LIST_DELETE}};
    for (const auto& [text, id] : entries)
        menu.addAction(QString::fromLatin1(text))->setData(id);
    const platform::gui::ModalLoopScope loop(list); // the list's dialog is not closed under its menu
    const QAction* chosen = menu.exec(screenPos);
    // A menu closed without a choice gives 0, so no entry may have 0 as its id.
    return chosen ? chosen->data().toInt() : 0;
}

bool CursorInside(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(QCursor::pos());
}

void DropChooserOverCell(QComboBox* combo, QTableWidget* list, int row, int column, QWidget* host) {
    // The property marks a combo that already has its filter; without it each drop would install
    // another one.
    if (!combo->property("qvChooserCloser").toBool()) {
        combo->view()->window()->installEventFilter(new ChooserCloser(combo));
        combo->setProperty("qvChooserCloser", true);
    }
    const QRect cell = list->visualRect(list->model()->index(row, column));
    // visualRect is relative to the viewport while setGeometry is relative to the combo's parent,
    // so `host` has to be that parent and an ancestor of the list.
    const QPoint origin = list->viewport()->mapTo(host, cell.topLeft());
    combo->setGeometry(origin.x() + 2, origin.y() - 2, cell.width() - 2, combo->sizeHint().height());
    combo->show();
    combo->raise();
    // The list opens from the event loop, once the current event is handled. With the combo as
    // context the call is dropped if the combo is destroyed first, and a combo hidden meanwhile
    // stays closed.
    QTimer::singleShot(0, combo, [combo] {
        if (combo->isVisible())
            combo->showPopup();
    });
}
