/*
 * Checks how CCustomMenu takes over the look of a QMenuBar and its popups, and the tables the bar
 * is built from. BuildMenuBar turns a MenuTable into actions; MakeOwnerDraw then walks them,
 * records text, id and image number in m_Items and ties each recorded action to its entry index.
 * MeasureItem and DrawItem work from that index, so some tests call them directly with an index
 * and a QImage, while others show real widgets and read pixels from grabs. A bar has to be built
 * before it is converted, and m_pImageList set before icons can appear.
 */
#include "app/widgets/CustomMenu.h"
#include "app/widgets/MenuDef.h"
#include "app/widgets/MenuIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QColor kHighlight(186, 211, 252);
const QColor kHotInside(255, 235, 181);
const QColor kGrayed(240, 238, 225);
const QColor kGreyText(127, 127, 127);
// Fill colour of the test pictures. A pixel that still has it after a draw was not painted, which
// is how the tests find the edges of what DrawItem covers.
const QColor kUntouched(255, 0, 255);

// Icon n of the test image list is one flat colour of its own.
QColor IconColour(int n) {
    return QColor(20 + 15 * n, 60, 90);
}

// The pixmaps are 24 x 24, the size of the icon square whose corners CommandRows probes, so an
// icon fills its square exactly. The position in the list is the icon number.
std::vector<QPixmap> ImageList(int count) {
    std::vector<QPixmap> list;
    for (int i = 0; i < count; ++i) {
        QPixmap p(24, 24);
        p.fill(IconColour(i));
        list.push_back(p);
    }
    return list;
}

// Goes one level deep: a nested popup would appear as its own action, without its contents. Each
// top-level action must have a menu, because top->menu() is used unchecked.
std::vector<QAction*> Commands(const QMenuBar& bar) {
    std::vector<QAction*> commands;
    for (QAction* top : bar.actions())
        for (QAction* a : top->menu()->actions())
            commands.push_back(a);
    return commands;
}

// ---- the menus of the main window and the builder ----

TEST(MenuTables, MainMenusBuildFiveMenusWithTheCommandsOfTheMainWindow) {
    // In walk order, menu by menu from top to bottom. The list is compared with the ids the
    // callback receives, so a swapped pair of commands fails as well as a missing one.
    const std::vector<int> ids = {ID_CONNECT,          ID_EXIT,
                                  ID_SAVE_PARAMETER,   ID_SOFTWARE_RESET,
                                  ID_LANGUAGE_CHINESE, ID_LANGUAGE_ENGLISH,
                                  ID_SERIAL_PORT_TOOL, ID_USB_TOOL,
                                  ID_OBJECT_DICT_TOOL, ID_REGISTER_TOOL,
                                  ID_PLATFORM_INFO,    ID_PARAMETER_DOC};
    struct Case {
        int menu;
        std::vector<std::string> titles;
        std::string connect, parameterDoc;
    };
    const Case cases[] = {
        {IDR_MENU_ENGLISH, {"System", "Funtions", "Language", "Tools", "About"}, "Connect", "Parameter Doc"},
        {IDR_MENU_CHINESE, {"系统", "功能", "语言", "工具", "关于"}, "通信连接", "参数文档"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        QMenuBar bar;
        std::vector<int> triggered;
        // The callback stores ids in triggered, a local of this loop pass, so the actions may be
        // triggered only while this pass lasts.
        BuildMenuBar(&bar, MainMenuTable(c.menu), [&](int id) { triggered.push_back(id); });

        std::vector<std::string> titles;
        for (QAction* top : bar.actions()) {
            // Has to stop the test here, since Commands dereferences the menu of each top-level
            // action.
            ASSERT_NE(top->menu(), nullptr);
            titles.push_back(top->text().toStdString());
        }
        EXPECT_EQ(titles, c.titles);

        const std::vector<QAction*> commands = Commands(bar);
        ASSERT_EQ(commands.size(), ids.size());
        EXPECT_EQ(commands.front()->text().toStdString(), c.connect);
        EXPECT_EQ(commands.back()->text().toStdString(), c.parameterDoc);
        // Triggering the actions in walk order makes the callback append one id per command; a
        // command wired to the wrong id shows up at its place in the list.
        for (QAction* a : commands)
            a->trigger();
        EXPECT_EQ(triggered, ids);
    }
    // An unknown menu id gives an empty table rather than one of the two languages.
    EXPECT_TRUE(MainMenuTable(999).empty());
}

TEST(MenuTables, SeparatorsNestedPopupsAndCheckableItems) {
    // The fields are text, command id, checkable and sub-items. An empty {} becomes a separator,
    // and an entry with sub-items becomes a popup, here one inside another.
    const MenuTable table = {
        {"File", 0, false, {{"Open", 1}, {}, {"Recent", 0, false, {{"a.qvr", 2, true}}}}},
    };
    QMenuBar bar;
    int last = 0;
    BuildMenuBar(&bar, table, [&](int id) { last = id; });
    const QList<QAction*> file = bar.actions().front()->menu()->actions();
    ASSERT_EQ(file.size(), 3);
    EXPECT_TRUE(file[1]->isSeparator());
    ASSERT_NE(file[2]->menu(), nullptr);
    QAction* recent = file[2]->menu()->actions().front();
    EXPECT_TRUE(recent->isCheckable());
    EXPECT_EQ(CommandIdOf(recent), 2);
    recent->trigger();
    EXPECT_EQ(last, 2);
    // QAction flips a checkable action when it is triggered. This one started unchecked, so a
    // single trigger leaves it checked.
    EXPECT_TRUE(recent->isChecked());
}

// ---- conversion ----

TEST(CustomMenuConversion, FiveMenusGiveSeventeenEntriesAndImagesInWalkOrder) {
    QMenuBar bar;
    BuildMenuBar(&bar, MainMenuTable(IDR_MENU_ENGLISH), nullptr);
    CCustomMenu menu;
    EXPECT_EQ(menu.MakeOwnerDraw(&bar, true), 1);

    struct Entry {
        std::string text;
        int id, image;
    };
    // Titles of the bar get id -2 and use up no image number. The numbers run on from menu to menu
    // instead of starting again: Exit has 1, and Save Parameter in the next menu has 2. Five
    // titles and twelve commands give 17 entries and 12 images.
    const std::vector<Entry> expected = {
        {"System", -2, 0},
        {"Connect", ID_CONNECT, 0},
        {"Exit", ID_EXIT, 1},
        {"Funtions", -2, 0},
        {"Save Parameter", ID_SAVE_PARAMETER, 2},
        {"Software Reset", ID_SOFTWARE_RESET, 3},
        {"Language", -2, 0},
        {"Chinese", ID_LANGUAGE_CHINESE, 4},
        {"English", ID_LANGUAGE_ENGLISH, 5},
        {"Tools", -2, 0},
        {"Serial Port Tool", ID_SERIAL_PORT_TOOL, 6},
        {"USB Tool", ID_USB_TOOL, 7},
        {"Object Dict Tool", ID_OBJECT_DICT_TOOL, 8},
        {"Register Tool", ID_REGISTER_TOOL, 9},
        {"About", -2, 0},
        {"Platform Info", ID_PLATFORM_INFO, 10},
        {"Parameter Doc", ID_PARAMETER_DOC, 11},
    };
    // Guards the loop below, which reads 17 entries.
    ASSERT_EQ(menu.m_nItemCount, 17);
    EXPECT_EQ(menu.m_nImageCount, 12);
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(menu.m_Items[i].text, expected[i].text);
        EXPECT_EQ(menu.m_Items[i].id, expected[i].id);
        // The image number is compared for commands only; for the titles the 0 in the table is
        // just a filler.
        if (expected[i].id > 0) {
            EXPECT_EQ(menu.m_Items[i].image, expected[i].image);
        }
    }
    // Every action points to its entry, in the same walk order.
    int entry = 0;
    for (QAction* top : bar.actions()) {
        EXPECT_EQ(CCustomMenu::EntryOf(top), entry++);
        for (QAction* a : top->menu()->actions())
            EXPECT_EQ(CCustomMenu::EntryOf(a), entry++);
    }
    // A null bar also returns 1 and adds nothing to the table.
    EXPECT_EQ(menu.MakeOwnerDraw(nullptr, true), 1);
    EXPECT_EQ(menu.m_nItemCount, 17);
}

TEST(CustomMenuConversion, SeparatorsAndNestedPopups) {
    const MenuTable table = {
        {"File", 0, false, {{"Open", 1}, {}, {"Recent", 0, false, {{"a.qvr", 2}}}, {"Close", 3}}},
    };
    QMenuBar bar;
    BuildMenuBar(&bar, table, nullptr);
    CCustomMenu menu;
    menu.MakeOwnerDraw(&bar, true);

    // The walk is depth first, so a.qvr comes before Close although Close is in the outer menu. A
    // nested popup has id -1 and takes an image number (1 here), which moves a.qvr to 2 and Close
    // to 3. The separator has id 0 and takes none.
    const std::vector<std::pair<int, int>> idAndImage = {{-2, 0}, {1, 0}, {0, 0}, {-1, 1}, {2, 2}, {3, 3}};
    ASSERT_EQ(menu.m_nItemCount, static_cast<int>(idAndImage.size()));
    for (std::size_t i = 0; i < idAndImage.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu.m_Items[i].id, idAndImage[i].first);
        EXPECT_EQ(menu.m_Items[i].image, idAndImage[i].second);
    }
}

// Four menus of fourteen commands: 60 items, of which the first 50 in walk order are recorded;
// the rest keep the ordinary look, also when more menus are converted later.
TEST(CustomMenuConversion, ItemsBeyondTheTableAreLeftAlone) {
    MenuTable table;
    for (int m = 0; m < 4; ++m) {
        MenuDef popup{"Menu " + std::to_string(m), 0, false, {}};
        // Ids tell menu and position: command 3 of the fourth menu is 100 * 4 + 3 = 403.
        for (int c = 0; c < 14; ++c)
            popup.items.push_back({"Command " + std::to_string(c), 100 * (m + 1) + c});
        table.push_back(popup);
    }
    QMenuBar bar;
    BuildMenuBar(&bar, table, nullptr);
    CCustomMenu menu;
    menu.MakeOwnerDraw(&bar, true);

    // Each menu needs 15 entries, its title and 14 commands. Three menus fill entries 0 to 44, the
    // fourth title is entry 45, and commands 0 to 3 take 46 to 49. The last recorded id is
    // therefore 403, and the images number 42 + 4 = 46.
    EXPECT_EQ(menu.m_nItemCount, CUSTOM_MENU_ITEMS);
    EXPECT_EQ(menu.m_nImageCount, 3 * 14 + 4);
    EXPECT_EQ(menu.m_Items[CUSTOM_MENU_ITEMS - 1].id, 403);
    const QList<QAction*> last = bar.actions()[3]->menu()->actions();
    EXPECT_EQ(CCustomMenu::EntryOf(last[3]), CUSTOM_MENU_ITEMS - 1);
    // -1 marks an action without an entry. Commands 4 to 13 of the fourth menu found the table
    // full.
    for (int c = 4; c < 14; ++c)
        EXPECT_EQ(CCustomMenu::EntryOf(last[c]), -1);

    QMenuBar more;
    // The table is shared by all bars given to the same CCustomMenu and is not emptied between
    // calls, so even the first title of this second bar finds no room.
    BuildMenuBar(&more, MainMenuTable(IDR_MENU_ENGLISH), nullptr);
    menu.MakeOwnerDraw(&more, true);
    EXPECT_EQ(menu.m_nItemCount, CUSTOM_MENU_ITEMS);
    EXPECT_EQ(CCustomMenu::EntryOf(more.actions().front()), -1);

    // The unrecorded items are drawn by the ordinary style.
    const std::vector<QPixmap> images = ImageList(60);
    menu.m_pImageList = &images;
    // This popup mixes both kinds of row: four recorded commands followed by ten unrecorded ones.
    QMenu* lastMenu = bar.actions()[3]->menu();
    lastMenu->popup(QPoint(0, 0));
    EXPECT_FALSE(lastMenu->grab().isNull());
    lastMenu->hide();
}

// ---- measuring and drawing ----

TEST(CustomMenuMeasure, SizesByKindOfItem) {
    const MenuTable table = {{"File", 0, false, {{"Open", 1}, {}, {"Recent", 0, false, {{"a.qvr", 2}}}}}};
    QMenuBar bar;
    BuildMenuBar(&bar, table, nullptr);
    CCustomMenu menu;
    menu.MakeOwnerDraw(&bar, true);

    // Entries 0 to 4 in walk order: File on the bar, Open, the separator, Recent and a.qvr. No
    // widget or font is passed in, so these are the basic sizes; rows widened for long texts are
    // tested with real menus further down.
    const std::vector<QSize> sizes = {{60, 28}, {120, 28}, {120, 1}, {120, 28}, {120, 28}};
    for (int entry = 0; entry < 5; ++entry) {
        SCOPED_TRACE(entry);
        CCustomMenu::MeasureItemStruct mis;
        mis.itemData = entry;
        menu.MeasureItem(&mis);
        EXPECT_EQ(QSize(mis.itemWidth, mis.itemHeight), sizes[entry]);
    }
}

// The draws of one item on a picture filled with magenta.
class CustomMenuDraw : public testing::Test {
protected:
    // Gives entries 0 to 16 as listed in the conversion test. The tests below address items by
    // these numbers.
    void SetUp() override {
        BuildMenuBar(&bar, MainMenuTable(IDR_MENU_ENGLISH), nullptr);
        menu.MakeOwnerDraw(&bar, true);
        menu.m_pImageList = &images;
    }

    // Draws one entry through DrawItem without a widget. The picture is larger than the item, so
    // that pixels just outside it can be checked too; the width of 520 leaves room for the bar's
    // strip, which reaches x = 503.
    QImage Draw(int entry, unsigned state, QRect rc, int clientRight = 0, QSize size = {520, 40}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(kUntouched);
        QPainter p(&image);
        QFont font = p.font();
        // Smoothed glyph edges would blend text and background colours. Without antialiasing the
        // text has its exact colour, which HasColour relies on.
        font.setStyleStrategy(QFont::NoAntialias);
        font.setPixelSize(13);
        p.setFont(font);
        p.setPen(Qt::black);
        CCustomMenu::DrawItemStruct dis;
        dis.dc = &p;
        dis.itemData = entry;
        dis.itemState = state;
        dis.rcItem = rc;
        dis.clientRight = clientRight;
        menu.DrawItem(&dis);
        return image;
    }

    // Looks for an exact match. QRect's right() and bottom() are the last pixels inside the area,
    // hence the <=. The area must lie within the image.
    static bool HasColour(const QImage& image, const QRect& area, const QColor& colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }

    QMenuBar bar;
    CCustomMenu menu;
    const std::vector<QPixmap> images = ImageList(13);
};

TEST_F(CustomMenuDraw, CommandRows) {
    using M = CCustomMenu;
    // Entry numbers count the titles too: Tools is 9 and Serial Port Tool 10, so USB Tool is 11.
    const int connect = 1, exit = 2, chinese = 7, usbTool = 11;
    struct Case {
        const char* name;
        int entry;
        unsigned state;
        QColor background;
        int icon;
        bool greyText;
    };
    // The icon drawn is the image number plus one, because icon 0 is the check mark: USB Tool has
    // image 7 and shows icon 8. Chinese would show icon 5 but is checked, so it shows 0. Selection
    // wins over grey for the background, while the text stays grey.
    const Case cases[] = {
        {"plain", connect, 0, Qt::white, 1, false},
        {"selected", connect, M::ODS_SELECTED, kHighlight, 1, false},
        {"greyed", exit, M::ODS_GRAYED | M::ODS_DISABLED, kGrayed, 2, true},
        {"greyed and selected", exit, M::ODS_GRAYED | M::ODS_DISABLED | M::ODS_SELECTED, kHighlight, 2, true},
        {"checked", chinese, M::ODS_CHECKED, Qt::white, 0, false},
        {"checked and selected", chinese, M::ODS_CHECKED | M::ODS_SELECTED, kHighlight, 0, false},
        {"eighth command", usbTool, 0, Qt::white, 8, false},
    };
    const QRect rc(0, 6, 200, 28);
    // Begins at x = 36, right of the icon, and covers the rest of the row.
    const QRect textArea(36, 6, 164, 28);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Draw(c.entry, c.state, rc);
        // The row covers x 0 to 199 and y 6 to 33. Two opposite corners and a point right of the
        // text must have the background, and the pixels just above and just right of the row must
        // be untouched.
        EXPECT_EQ(image.pixelColor(0, 6), c.background);
        EXPECT_EQ(image.pixelColor(199, 33), c.background);
        EXPECT_EQ(image.pixelColor(190, 20), c.background);
        EXPECT_EQ(image.pixelColor(0, 5), kUntouched);
        EXPECT_EQ(image.pixelColor(200, 20), kUntouched);
        // The icon at (left + 2, top + 2), 24 x 24.
        EXPECT_EQ(image.pixelColor(2, 8), IconColour(c.icon));
        // Last pixel of the icon: 2 + 24 - 1 = 25 across and 8 + 24 - 1 = 31 down.
        EXPECT_EQ(image.pixelColor(25, 31), IconColour(c.icon));
        EXPECT_EQ(image.pixelColor(1, 7), c.background);
        // The two text colours exclude each other: a grey row must have no black pixel, and a
        // black row no grey one.
        EXPECT_EQ(HasColour(image, textArea, kGreyText), c.greyText);
        EXPECT_EQ(HasColour(image, textArea, Qt::black), !c.greyText);
        EXPECT_FALSE(HasColour(image, QRect(26, 6, 10, 28), Qt::black)); // text starts at 36
    }
}

TEST_F(CustomMenuDraw, MenuBarItems) {
    using M = CCustomMenu;
    // Entry of the last title. It is drawn at x 60 to 119, a place chosen by the test and not the
    // one it has on the bar.
    const int about = 14;
    for (unsigned lit : {M::ODS_HOTLIGHT, M::ODS_SELECTED}) {
        SCOPED_TRACE(lit);
        // The client edge of 500 is passed here as well, so the missing strip is due to the state
        // and not to a missing width.
        const QImage image = Draw(about, lit, QRect(60, 0, 60, 28), 500);
        EXPECT_EQ(image.pixelColor(60, 0), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(119, 27), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(61, 1), kHotInside);
        EXPECT_EQ(image.pixelColor(118, 26), kHotInside);
        EXPECT_EQ(image.pixelColor(400, 10), kUntouched); // no strip
    }
    // Otherwise the item and the strip from 5 x 60 to the client area's right edge + 4.
    const QImage image = Draw(about, 0, QRect(60, 0, 60, 28), 500);
    EXPECT_EQ(image.pixelColor(60, 0), kHighlight);
    EXPECT_EQ(image.pixelColor(119, 27), kHighlight);
    // The gap between the item and x = 300 belongs to the other items, so drawing this one must
    // not touch it.
    EXPECT_EQ(image.pixelColor(200, 10), kUntouched);
    EXPECT_EQ(image.pixelColor(299, 10), kUntouched);
    EXPECT_EQ(image.pixelColor(300, 0), kHighlight);
    EXPECT_EQ(image.pixelColor(503, 27), kHighlight);
    // The strip ends before 500 + 4 = 504, which makes 503 its last column. It is as high as the
    // item, so row 28 is free.
    EXPECT_EQ(image.pixelColor(504, 10), kUntouched);
    EXPECT_EQ(image.pixelColor(300, 28), kUntouched);
    // Text centred: dark pixels on both sides of the centre, none near the edges.
    EXPECT_TRUE(HasColour(image, QRect(70, 0, 20, 28), Qt::black));
    // The item's centre is x = 90; this is the right half, the line before is the left.
    EXPECT_TRUE(HasColour(image, QRect(90, 0, 20, 28), Qt::black));
    EXPECT_FALSE(HasColour(image, QRect(60, 0, 4, 28), Qt::black));
}

TEST_F(CustomMenuDraw, SeparatorsNestedPopupsAndItemsWithoutData) {
    const MenuTable table = {{"File", 0, false, {{}, {"Recent", 0, false, {{"a.qvr", 2}}}}}};
    QMenuBar other;
    BuildMenuBar(&other, table, nullptr);
    // Computed before the conversion, which adds to the 17 entries already there: File becomes 17,
    // the separator 18 and Recent 19.
    const int separator = menu.m_nItemCount + 1, popup = menu.m_nItemCount + 2;
    menu.MakeOwnerDraw(&other, true);
    ASSERT_EQ(menu.m_Items[separator].id, 0);
    ASSERT_EQ(menu.m_Items[popup].id, -1);
    // Image numbers also carry on from the first bar, whose commands used 0 to 11. Recent would
    // thus show icon 13, one past the end of the 13 pictures.
    ASSERT_EQ(menu.m_Items[popup].image, 12);

    // The line leaves out the first 30 pixels of the row and runs to its right edge.
    QImage image = Draw(separator, 0, QRect(0, 10, 120, 1));
    EXPECT_EQ(image.pixelColor(29, 10), kUntouched);
    EXPECT_EQ(image.pixelColor(30, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(119, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(120, 10), kUntouched);
    // In a higher row it turns out to be an outline: the left column and the bottom row are white,
    // but the inside at (31, 11) keeps the fill colour.
    image = Draw(separator, 0, QRect(0, 10, 120, 4));
    EXPECT_EQ(image.pixelColor(30, 11), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(31, 11), kUntouched);
    EXPECT_EQ(image.pixelColor(31, 13), QColor(Qt::white));

    for (unsigned state : {0u, CCustomMenu::ODS_SELECTED}) {
        image = Draw(popup, state, QRect(0, 0, 200, 28), 0, QSize(200, 28));
        const QColor background = state ? kHighlight : QColor(Qt::white);
        EXPECT_EQ(image.pixelColor(190, 1), background);
        // (10, 10) lies inside the icon square, so finding the background there proves that no
        // icon was drawn.
        EXPECT_EQ(image.pixelColor(10, 10), background) << "image 13 is missing: no icon";
    }
    const std::vector<QPixmap> fourteen = ImageList(14);
    // With a fourteenth picture the same entry gets its icon, so it was the length of the list
    // that held it back.
    menu.m_pImageList = &fourteen;
    image = Draw(popup, 0, QRect(0, 0, 200, 28));
    EXPECT_EQ(image.pixelColor(10, 10), IconColour(13));
    // Without a list the row is still drawn, just without an icon.
    menu.m_pImageList = nullptr;
    image = Draw(1, CCustomMenu::ODS_SELECTED, QRect(0, 0, 200, 28));
    EXPECT_EQ(image.pixelColor(10, 10), kHighlight);

    // The two indexes next to the valid range, -1 and CUSTOM_MENU_ITEMS, must paint no highlight.
    // The selected state is passed because a drawn row would show it.
    image = Draw(-1, CCustomMenu::ODS_SELECTED, QRect(0, 0, 200, 28));
    EXPECT_FALSE(HasColour(image, image.rect(), kHighlight));
    image = Draw(CUSTOM_MENU_ITEMS, CCustomMenu::ODS_SELECTED, QRect(0, 0, 200, 28));
    EXPECT_FALSE(HasColour(image, image.rect(), kHighlight));
}

// ---- the real menu bar and menus ----

class CustomMenuWidgets : public testing::Test {
protected:
    void SetUp() override {
        window.resize(800, 200);
        bar = new QMenuBar(&window);
        BuildMenuBar(bar, MainMenuTable(IDR_MENU_ENGLISH), nullptr);
        // Must come before sizeHint below, so that the bar's height is worked out from the custom
        // item size.
        menu.MakeOwnerDraw(bar, true);
        menu.m_pImageList = &images;
        bar->setGeometry(0, 0, 800, bar->sizeHint().height());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QImage Bar() { return bar->grab().toImage(); }

    // The menu is given the address of this list. As the first member it is destroyed last, after
    // the widgets and the menu that use it.
    const std::vector<QPixmap> images = ImageList(13);
    QWidget window;
    QMenuBar* bar = nullptr;
    CCustomMenu menu;
};

TEST_F(CustomMenuWidgets, MenuBarItemsSideBySideAndTheRestFilled) {
    EXPECT_EQ(bar->height(), 28);
    const QList<QAction*> tops = bar->actions();
    ASSERT_EQ(tops.size(), 5);
    // 60 pixels each where the text fits (a wider text is ItemsAreAsWideAsTheirTexts' case).
    int left = 0;
    // Each item must start where the one before ended. The left edge is carried along instead of
    // computed as 60 * i, since a title with a wide text may push the later ones to the right.
    for (int i = 0; i < 5; ++i) {
        const QRect item = bar->actionGeometry(tops[i]);
        EXPECT_EQ(item.topLeft(), QPoint(left, 0));
        EXPECT_EQ(item.height(), 28);
        EXPECT_GE(item.width(), 60);
        left = item.right() + 1;
    }
    EXPECT_EQ(bar->actionGeometry(tops[0]).width(), 60);
    EXPECT_EQ(bar->actionGeometry(tops[3]).width(), 60);
    // The mouse is on no item, so items and strip share one colour and the bar looks like a single
    // band up to its last pixel, 799.
    const QImage image = Bar();
    EXPECT_EQ(image.pixelColor(1, 1), kHighlight);
    EXPECT_EQ(image.pixelColor(299, 27), kHighlight);
    EXPECT_EQ(image.pixelColor(300, 0), kHighlight);
    EXPECT_EQ(image.pixelColor(799, 27), kHighlight);
}

// Hot-lighting an item with the mouse draws its frame; leaving it draws it plain again.
TEST_F(CustomMenuWidgets, HotItemFollowsTheMouse) {
    // With the first item 60 wide, x = 90 falls in the second. The bar sits at the window's
    // origin, so window and bar coordinates agree.
    QTest::mouseMove(window.windowHandle(), QPoint(90, 14));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == bar->actions()[1]; }, 1000));
    QImage image = Bar();
    EXPECT_EQ(image.pixelColor(60, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(119, 27), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(61, 1), kHotInside);
    // The first item stays plain: the frame belongs to the hot item alone.
    EXPECT_EQ(image.pixelColor(1, 1), kHighlight);

    // A point below the bar, so that no item is under the mouse any more.
    QTest::mouseMove(window.windowHandle(), QPoint(400, 150));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == nullptr; }, 1000));
    image = Bar();
    EXPECT_EQ(image.pixelColor(60, 0), kHighlight);
    EXPECT_EQ(image.pixelColor(61, 1), kHighlight);
}

TEST_F(CustomMenuWidgets, MenuRowsWithIconsCheckMarksAndDisabledSelection) {
    QMenu* language = bar->actions()[2]->menu();
    QAction* chinese = language->actions()[0];
    QAction* english = language->actions()[1];
    chinese->setCheckable(true);
    chinese->setChecked(true);
    english->setEnabled(false);
    language->popup(QPoint(0, 28));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(language));

    const QRect c = language->actionGeometry(chinese);
    const QRect e = language->actionGeometry(english);
    EXPECT_EQ(c.size(), QSize(120, 28));
    EXPECT_EQ(e.size(), QSize(120, 28));

    // Chinese has image 4 but is checked and shows icon 0. English has image 5 and shows icon 6,
    // disabled or not.
    QImage image = language->grab().toImage();
    EXPECT_EQ(image.pixelColor(c.topLeft() + QPoint(2, 2)), IconColour(0)); // checked
    EXPECT_EQ(image.pixelColor(e.topLeft() + QPoint(2, 2)), IconColour(6));
    // The sample point is near the row's upper right corner, clear of icon and text, and so shows
    // the background.
    EXPECT_EQ(image.pixelColor(c.right() - 1, c.top() + 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(e.right() - 1, e.top() + 1), kGrayed);

    // Selects the disabled row from code. Its background changes from grey to the highlight, as in
    // the "greyed and selected" case above, and the other row must not change.
    language->setActiveAction(english);
    image = language->grab().toImage();
    EXPECT_EQ(image.pixelColor(e.right() - 1, e.top() + 1), kHighlight);
    EXPECT_EQ(image.pixelColor(c.right() - 1, c.top() + 1), QColor(Qt::white));
    language->hide();
}

// Every text is whole: a row is at least as wide as its icon column and its text, a menu-bar item
// as its text; items whose text fits keep their usual widths.
TEST(CustomMenuWidget, ItemsAreAsWideAsTheirTexts) {
    for (int menuId : {IDR_MENU_ENGLISH, IDR_MENU_CHINESE}) {
        SCOPED_TRACE(menuId);
        QWidget window;
        window.resize(800, 200);
        auto* bar = new QMenuBar(&window);
        BuildMenuBar(bar, MainMenuTable(menuId), nullptr);
        CCustomMenu menu;
        menu.MakeOwnerDraw(bar, true);
        bar->setGeometry(0, 0, 800, bar->sizeHint().height());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        // Measures with the widget's own font, since bar and popup may differ. TextShowMnemonic
        // treats an ampersand as the mnemonic mark and not as a character with a width.
        const auto textWidth = [](const QWidget* w, const QAction* a) {
            return QFontMetrics(w->font()).size(Qt::TextSingleLine | Qt::TextShowMnemonic, a->text()).width();
        };
        int right = 0;
        int widest = 0;
        for (QAction* top : bar->actions()) {
            SCOPED_TRACE(top->text().toStdString());
            const QRect item = bar->actionGeometry(top);
            EXPECT_EQ(item.left(), right); // side by side
            EXPECT_GE(item.width(), std::max(CCustomMenu::kMenuBarItemWidth, textWidth(bar, top)));
            right = item.right() + 1;

            QMenu* popup = top->menu();
            popup->popup(QPoint(0, 28));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
            for (QAction* a : popup->actions()) {
                SCOPED_TRACE(a->text().toStdString());
                // A row needs the icon column in front of its text, so the indent is added here
                // but not for bar items.
                const int needed = CCustomMenu::kTextIndent + textWidth(popup, a);
                widest = std::max(widest, needed);
                EXPECT_GE(popup->actionGeometry(a).width(), std::max(CCustomMenu::kItemWidth, needed));
            }
            popup->hide();
        }
        if (menuId == IDR_MENU_ENGLISH) {
            // At least one English row must need more than the usual width, or the checks above
            // would pass without a single widened row. The Chinese texts are not held to this.
            EXPECT_GT(widest, CCustomMenu::kItemWidth); // the case this is about
        }
    }
}

TEST(CustomMenuWidget, SeparatorRowIsOnePixelHigh) {
    const MenuTable table = {{"File", 0, false, {{"Open", 1}, {}, {"Close", 2}}}};
    QMenuBar bar;
    BuildMenuBar(&bar, table, nullptr);
    CCustomMenu menu;
    menu.MakeOwnerDraw(&bar, true);
    QMenu* file = bar.actions()[0]->menu();
    file->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    const QList<QAction*> items = file->actions();
    EXPECT_EQ(file->actionGeometry(items[0]).height(), 28);
    EXPECT_EQ(file->actionGeometry(items[1]).height(), 1);
    // The third row starts 28 + 1 = 29 pixels below the first, so the separator adds its one pixel
    // and no spacing.
    EXPECT_EQ(file->actionGeometry(items[2]).top(), file->actionGeometry(items[0]).top() + 29);
    file->hide();
}

} // namespace
