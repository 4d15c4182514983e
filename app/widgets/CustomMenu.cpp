/*
 * Gives a menu bar and its menus a coloured look through a proxy style. MakeOwnerDraw fills
 * m_Items and stamps the actions with their entry's index. When Qt later asks the style for a size
 * or a drawing, the style finds the action behind the request, reads the index back and calls
 * MeasureItem or DrawItem. A request that leads to no entry goes on to QProxyStyle. The style is
 * shared by the recorded widgets and owned by CCustomMenu, so they must be detached before it is
 * destroyed.
 */
#include "app/widgets/CustomMenu.h"

#include "app/widgets/MenuDef.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QVariant>

#include <algorithm>

namespace {

// Name of the dynamic property that ties an action to its index in m_Items.
constexpr char kEntryProperty[] = "customMenuEntry";

// The text of a menu item without the shortcut that a menu appends after a tab.
QString WithoutShortcut(const QString& text) {
    // "Open\tCtrl+O" becomes "Open", which can then be compared with an action's own text cut the
    // same way.
    const qsizetype tab = text.indexOf(u'\t');
    return tab < 0 ? text : text.left(tab);
}

// The action whose item a style option describes. Drawing options carry the item's rectangle;
// size requests carry only the text and the kind, so the action is found by those.
const QAction* ActionOf(const QStyleOptionMenuItem* opt, const QWidget* w, bool byRect) {
    if (!w)
        return nullptr;
    if (byRect && opt->rect.isValid()) {
        const QPoint centre = opt->rect.center();
        if (auto* menu = qobject_cast<const QMenu*>(w))
            return menu->actionAt(centre);
        if (auto* bar = qobject_cast<const QMenuBar*>(w))
            return bar->actionAt(centre);
    }
    // The first visible match wins. Separators measure alike, so the first one can stand for the
    // others.
    const bool separator = opt->menuItemType == QStyleOptionMenuItem::Separator;
    const QString text = WithoutShortcut(opt->text);
    const QList<QAction*> actions = w->actions();
    auto it = std::find_if(actions.begin(), actions.end(), [&](const QAction* a) {
        if (!a->isVisible())
            return false;
        return separator ? a->isSeparator() : !a->isSeparator() && WithoutShortcut(a->text()) == text;
    });
    return it == actions.end() ? nullptr : *it;
}

// Hands the menu items that the owner-drawn menu recorded to its MeasureItem and DrawItem; all
// else (and items it did not record) is drawn as usual.
class OwnerDrawStyle : public QProxyStyle {
public:
    explicit OwnerDrawStyle(const CCustomMenu* menu) : m_menu(menu) {}

    void drawControl(ControlElement element, const QStyleOption* opt, QPainter* p,
                     const QWidget* w) const override {
        const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
        if (mi && element == CE_MenuBarEmptyArea) {
            m_menu->DrawMenuBarBackground(p, mi->rect);
            return;
        }
        if (mi && (element == CE_MenuItem || element == CE_MenuBarItem)) {
            // Entry 0 is a real item, so the test below has to be >= 0; -1 means not recorded.
            const int entry = CCustomMenu::EntryOf(ActionOf(mi, w, true));
            if (entry >= 0) {
                CCustomMenu::DrawItemStruct dis;
                dis.dc = p;
                dis.itemData = entry;
                dis.rcItem = mi->rect;
                dis.itemState = StateOf(element, mi);
                // QRect::right() is the last column inside the rectangle, hence the + 1 for an
                // edge.
                dis.clientRight = w ? w->window()->width() : mi->rect.right() + 1;
                // The pen and font set here must not leak into what the caller paints next with
                // the same painter.
                p->save();
                // The active text colour is used even for a disabled item, because DrawItem picks
                // the grey pen itself.
                p->setPen(mi->palette.color(QPalette::Active, QPalette::WindowText));
                p->setFont(element == CE_MenuItem ? mi->font : (w ? w->font() : p->font()));
                m_menu->DrawItem(&dis);
                p->restore();
                return;
            }
        }
        QProxyStyle::drawControl(element, opt, p, w);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* opt, const QSize& size,
                           const QWidget* w) const override {
        const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
        if (mi && (type == CT_MenuItem || type == CT_MenuBarItem)) {
            const int entry = CCustomMenu::EntryOf(ActionOf(mi, w, false));
            if (entry >= 0) {
                CCustomMenu::MeasureItemStruct mis;
                mis.itemData = entry;
                // Must be the font that drawControl sets for the same kind of item, or the
                // measured width would not fit the drawn text.
                mis.font = type == CT_MenuItem ? mi->font : (w ? w->font() : mi->font);
                m_menu->MeasureItem(&mis);
                return QSize(mis.itemWidth, mis.itemHeight);
            }
        }
        return QProxyStyle::sizeFromContents(type, opt, size, w);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* opt, const QWidget* w) const override {
        switch (metric) {
        // The menu-bar items sit side by side from the bar's left edge, without a frame.
        case PM_MenuBarItemSpacing:
        // These metrics have to be zero together: spacing, margins or a frame would shift the
        // items away from the bar's edge or apart.
        case PM_MenuBarHMargin:
        case PM_MenuBarVMargin:
        case PM_MenuBarPanelWidth:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, opt, w);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w,
                  QStyleHintReturn* ret) const override {
        // A disabled command is highlighted like any other when the mouse is on it.
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, opt, w, ret);
    }

private:
    // Translates Qt's state flags to the ODS_ bits. A disabled command under the mouse gives
    // ODS_GRAYED, ODS_DISABLED and ODS_SELECTED together, 0x0007.
    static unsigned StateOf(ControlElement element, const QStyleOptionMenuItem* mi) {
        unsigned state = 0;
        if (!(mi->state & State_Enabled))
            state |= CCustomMenu::ODS_GRAYED | CCustomMenu::ODS_DISABLED;
        if (mi->state & State_Selected) {
            // On the menu bar an item is hot under the mouse and selected while its menu is open.
            if (element == CE_MenuBarItem && !(mi->state & State_Sunken))
                state |= CCustomMenu::ODS_HOTLIGHT;
            else
                state |= CCustomMenu::ODS_SELECTED;
        }
        if (element == CE_MenuItem && mi->checked)
            state |= CCustomMenu::ODS_CHECKED;
        return state;
    }

    const CCustomMenu* m_menu;
};

// Draws a one-pixel frame lying wholly inside r; with a height of 1 the top and bottom edges
// coincide and the frame is a single line.
void FrameRect(QPainter* dc, const QRect& r, const QColor& colour) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    dc->fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    dc->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    dc->fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    dc->fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

} // namespace

CCustomMenu::CCustomMenu() : m_style(std::make_unique<OwnerDrawStyle>(this)) {}

// The body runs before m_style is destroyed, so no widget is left pointing to a deleted style. A
// QPointer whose widget has already gone reads as null and is skipped.
CCustomMenu::~CCustomMenu() {
    // The menus may outlive this object: they go back to the application's style.
    for (const QPointer<QWidget>& w : m_styled)
        if (w)
            w->setStyle(nullptr);
}

int CCustomMenu::EntryOf(const QAction* action) {
    if (!action)
        return -1;
    const QVariant entry = action->property(kEntryProperty);
    return entry.isValid() ? entry.toInt() : -1;
}

// Records an item first and then its submenu. For a bar with File holding a command, a separator
// and a nested popup, the entries are File at 0 (id -2), the command at 1 (image 0), the separator
// at 2 and the popup at 3 (image 1).
int CCustomMenu::MakeOwnerDraw(QWidget* menu, bool topLevel) {
    if (!menu)
        return 1;
    for (QAction* action : menu->actions()) {
        QMenu* sub = action->menu();
        // A full table leaves the remaining items as they are.
        if (m_nItemCount < CUSTOM_MENU_ITEMS) {
            CustomMenuItem& item = m_Items[m_nItemCount];
            // A submenu decides the kind before anything else; at the top level the next test
            // turns its -1 into kMenuBarItem.
            int id = sub ? kPopup : action->isSeparator() ? kSeparator : CommandIdOf(action);
            if (id < 0 && topLevel) {
                id = kMenuBarItem;
            } else if (sub && id != kMenuBarItem && !topLevel) {
                id = kPopup;
                // Commands and nested popups share one image count in recording order, so the
                // owner's icon list must follow that same order.
                item.image = m_nImageCount++;
            } else if (id > 0) {
                item.image = m_nImageCount++;
            }
            item.id = id;
            item.text = action->text().toStdString();
            action->setProperty(kEntryProperty, m_nItemCount);
            ++m_nItemCount;
        }
        // Outside the capacity test on purpose: a submenu is still walked when the table is full,
        // and its unrecorded items fall back to the usual drawing.
        if (sub)
            MakeOwnerDraw(sub, false);
    }
    // Set last, so that the menu measures its items again with the recorded entries.
    if (std::find(m_styled.begin(), m_styled.end(), menu) == m_styled.end()) {
        menu->setStyle(m_style.get());
        m_styled.emplace_back(menu);
    }
    return 1;
}

void CCustomMenu::MeasureItem(MeasureItemStruct* mis) const {
    if (!mis || mis->itemData < 0 || mis->itemData >= m_nItemCount)
        return;
    const CustomMenuItem& item = m_Items[mis->itemData];
    mis->itemHeight = item.id == kSeparator ? 1 : kItemHeight;
    if (item.id == kSeparator) {
        mis->itemWidth = kItemWidth;
        return;
    }
    // The text is drawn as DrawItem draws it: one line, the mnemonic marker not shown.
    const int text = QFontMetrics(mis->font)
                         .size(Qt::TextSingleLine | Qt::TextShowMnemonic, QString::fromStdString(item.text))
                         .width();
    // A row text 60 pixels wide needs 36 + 60 + 12 = 108 and gets the usual 120; one of 100 pixels
    // gets 148. On the bar the text outgrows the usual 60 once it is wider than 52.
    mis->itemWidth = item.id == kMenuBarItem ? std::max(kMenuBarItemWidth, text + 2 * kMenuBarTextMargin)
                                             : std::max(kItemWidth, kTextIndent + text + kTextEndMargin);
}

void CCustomMenu::DrawImage(QPainter* dc, int index, const QRect& rc) const {
    // Without an image list, or with an index past its end, the row simply has no icon.
    if (!m_pImageList || index < 0 || index >= static_cast<int>(m_pImageList->size()))
        return;
    const QPixmap& icon = (*m_pImageList)[static_cast<std::size_t>(index)];
    // A 24-pixel icon set in by 2 leaves 2 pixels below it in a 28-pixel row and ends at 26, clear
    // of the text at 36.
    if (!icon.isNull())
        dc->drawPixmap(rc.left() + 2, rc.top() + 2, icon);
}

void CCustomMenu::DrawMenuBarBackground(QPainter* dc, const QRect& rect) const {
    if (dc)
        dc->fillRect(rect, ToQColor(kHighlightColour));
}

// Picks the drawing by the entry's id: separator, menu-bar item, nested popup, and otherwise a
// command. The text comes from the table, so a later change to the action's text does not show
// here.
void CCustomMenu::DrawItem(const DrawItemStruct* dis) const {
    if (!dis || !dis->dc || dis->itemData < 0 || dis->itemData >= m_nItemCount)
        return;
    QPainter* dc = dis->dc;
    const QRect& rc = dis->rcItem;
    const CustomMenuItem& item = m_Items[dis->itemData];
    const QString text = QString::fromStdString(item.text);
    const unsigned state = dis->itemState;
    const bool lit = state & (ODS_SELECTED | ODS_HOTLIGHT);
    const int textFlags = Qt::TextSingleLine | Qt::TextShowMnemonic;
    const QRect textRect = rc.adjusted(kTextIndent, 0, 0, 0);

    if (item.id == kSeparator) {
        FrameRect(dc, rc.adjusted(30, 0, 0, 0), Qt::white);
    } else if (item.id == kMenuBarItem) {
        if (lit) {
            dc->fillRect(rc, Qt::black);
            // Filling one pixel further in leaves the black fill visible as a border.
            dc->fillRect(rc.adjusted(1, 1, -1, -1), ToQColor(kHotBarColour));
        } else {
            dc->fillRect(rc, ToQColor(kHighlightColour));
            // The rest of the bar right of the five items, up to the client area's edge.
            const int left = 5 * rc.width();
            const int right = dis->clientRight + 4;
            if (right > left)
                dc->fillRect(QRect(left, rc.top(), right - left, rc.height()), ToQColor(kHighlightColour));
        }
        dc->drawText(rc, Qt::AlignCenter | textFlags, text);
    } else if (item.id == kPopup) {
        dc->fillRect(rc, lit ? ToQColor(kHighlightColour) : QColor(Qt::white));
        dc->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | textFlags, text);
        // Index 0 of the list is the check mark, so image n sits at n + 1.
        DrawImage(dc, item.image + 1, rc);
    } else {
        const bool grayed = state & ODS_GRAYED;
        QColor background = Qt::white;
        // Selection wins over grey for the background, while the text of a greyed command stays
        // grey either way.
        if (state & ODS_SELECTED)
            background = ToQColor(kHighlightColour);
        else if (grayed)
            background = ToQColor(kGrayedColour);
        dc->fillRect(rc, background);
        if (grayed) {
            dc->save();
            dc->setPen(ToQColor(kGrayedTextColour));
            dc->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | textFlags, text);
            dc->restore();
        } else {
            dc->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | textFlags, text);
        }
        // The check mark replaces the command's own icon; it is not drawn beside it.
        DrawImage(dc, (state & ODS_CHECKED) ? 0 : item.image + 1, rc);
    }
}
