#pragma once
// The owner-drawn look of the main window's menu bar: coloured menu-bar items, coloured rows with
// an icon for each command, and a filled menu-bar background. MakeOwnerDraw walks an existing
// menu bar (and all its menus), records every item in the item table and marks its action with
// the entry's index; from then on a style installed on the bar and its menus asks MeasureItem and
// DrawItem for the size and the drawing of every recorded item.
#include "app/widgets/ColorRef.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRect>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QPainter;
class QStyle;
class QWidget;

constexpr int CUSTOM_MENU_ITEMS = 50;

struct CustomMenuItem {
    std::string text; // the item's text when it was recorded
    int id = 0;       // command (> 0), separator (0), nested popup (-1), menu-bar item (-2)
    int image = 0;    // for commands and nested popups: index in the image list, less one
};

class CCustomMenu {
public:
    // Item ids of the table besides the commands.
    static constexpr int kSeparator = 0;
    static constexpr int kPopup = -1;
    static constexpr int kMenuBarItem = -2;

    // Item states of a draw request.
    static constexpr unsigned ODS_SELECTED = 0x0001;
    static constexpr unsigned ODS_GRAYED = 0x0002;
    static constexpr unsigned ODS_DISABLED = 0x0004;
    static constexpr unsigned ODS_CHECKED = 0x0008;
    static constexpr unsigned ODS_HOTLIGHT = 0x0040;

    // Colours of the drawing.
    static constexpr COLORREF kHighlightColour = 0xFCD3BA; // menu bar, selected rows
    static constexpr COLORREF kHotBarColour = 0xB5EBFF;    // inside of a hot menu-bar item
    static constexpr COLORREF kGrayedColour = 0xE1EEF0;    // background of a greyed command
    static constexpr COLORREF kGrayedTextColour = 0x7F7F7F;

    static constexpr int kItemHeight = 28;
    static constexpr int kMenuBarItemWidth = 60;
    static constexpr int kItemWidth = 120;
    static constexpr int kTextIndent = 36;
    // Room right of a row's text, and each side of a menu-bar item's text, when the text is
    // wider than the item's usual width.
    static constexpr int kTextEndMargin = 12;
    static constexpr int kMenuBarTextMargin = 4;

    // A size request: itemData is the entry's index (-1: none) and font the font its text is
    // drawn in; the answer goes to width, height. An item is as wide as its kind says, or wider
    // when its text needs more.
    struct MeasureItemStruct {
        int itemData = -1;
        QFont font;
        int itemWidth = 0;
        int itemHeight = 0;
    };
    // A drawing request: the entry's index (-1: none), the item's ODS_ state, its rectangle, and
    // the right edge of the main window's client area (for the menu-bar strip). The painter's
    // pen is the text colour of an item that is not greyed.
    struct DrawItemStruct {
        QPainter* dc = nullptr;
        int itemData = -1;
        unsigned itemState = 0;
        QRect rcItem;
        int clientRight = 0;
    };

    CCustomMenu();
    ~CCustomMenu();
    CCustomMenu(const CCustomMenu&) = delete;
    CCustomMenu& operator=(const CCustomMenu&) = delete;

    // Records every item of `menu` (a QMenuBar or a QMenu) and, depth first, of its submenus, and
    // draws them from then on. The owner calls it once with the menu bar and topLevel true.
    // Items beyond the table's CUSTOM_MENU_ITEMS entries keep the ordinary look. Returns 1.
    int MakeOwnerDraw(QWidget* menu, bool topLevel);

    void MeasureItem(MeasureItemStruct* mis) const;
    void DrawItem(const DrawItemStruct* dis) const;
    // The menu bar's area right of its items.
    void DrawMenuBarBackground(QPainter* dc, const QRect& rect) const;

    // The index of the entry that an action was recorded in, or -1.
    static int EntryOf(const QAction* action);

    std::array<CustomMenuItem, CUSTOM_MENU_ITEMS> m_Items;
    int m_nItemCount = 0;
    int m_nImageCount = 0;
    // The owner's icons (24 x 24), not owned; index 0 marks checked commands, index n + 1 the
    // command or nested popup with image n. Set by the owner after MakeOwnerDraw.
    const std::vector<QPixmap>* m_pImageList = nullptr;

private:
    void DrawImage(QPainter* dc, int index, const QRect& rc) const;

    std::unique_ptr<QStyle> m_style;
    std::vector<QPointer<QWidget>> m_styled;
};
