#pragma once
// Menus described by a table: a menu bar is a list of items, an item with sub-items opens a
// popup, an item with neither sub-items nor a command id is a separator. BuildMenuBar makes the
// Qt menus; every command reaches the owner through one callback with the command id.
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenuBar;

struct MenuDef {
    std::string text; // UTF-8
    int id = 0;       // command id; 0 with no sub-items: a separator
    bool checkable = false;
    std::vector<MenuDef> items = {}; // not empty: a popup

    bool IsPopup() const { return !items.empty(); }
    bool IsSeparator() const { return items.empty() && id == 0; }
};

using MenuTable = std::vector<MenuDef>;

// The QAction property that holds a command's id.
inline constexpr char kCommandIdProperty[] = "commandId";

// The command id of an action made by BuildMenuBar (0 for separators, popups and other actions).
int CommandIdOf(const QAction* action);

// Adds the table's items to the menu bar. Triggering a command calls onCommand(its id).
void BuildMenuBar(QMenuBar* bar, const MenuTable& table, std::function<void(int id)> onCommand);

// The main window's menus: IDR_MENU_CHINESE (130) or IDR_MENU_ENGLISH (326); empty for others.
const MenuTable& MainMenuTable(int menuId);
