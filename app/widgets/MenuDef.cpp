/*
 * Turns a menu table into Qt menus by walking it recursively: AddItems goes through a list, and
 * AddItem makes one entry and calls AddItems again for a popup's sub-items. The commands at every
 * depth share one callback and pass it their own id, which is also stored on the action for
 * CommandIdOf to read back. The main window's two tables are kept here too, with the same ids in
 * both languages, so a command handler need not know which one is shown.
 */
#include "app/widgets/MenuDef.h"

#include "app/widgets/MenuIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

#include <memory>

namespace {

using Callback = std::shared_ptr<const std::function<void(int)>>;

void AddItems(QWidget* menu, const std::vector<MenuDef>& items, const Callback& onCommand);

void AddItem(QWidget* menu, const MenuDef& def, const Callback& onCommand) {
    const QString text = QString::fromStdString(def.text);
    if (def.IsPopup()) {
        auto* popup = new QMenu(text, menu);
        // The popup's own action gets no id property; the id and checkable flag of such an entry
        // are ignored.
        menu->addAction(popup->menuAction());
        AddItems(popup, def.items, onCommand);
        return;
    }
    auto* action = new QAction(text, menu);
    if (def.IsSeparator()) {
        action->setSeparator(true);
    } else {
        action->setProperty(kCommandIdProperty, def.id);
        action->setCheckable(def.checkable);
        // Copied because the lambda outlives this call and may outlive the table. With menu as the
        // context, the connection ends when that menu is destroyed.
        const int id = def.id;
        QObject::connect(action, &QAction::triggered, menu, [onCommand, id] {
            // Calling an empty std::function would throw.
            if (*onCommand)
                (*onCommand)(id);
        });
    }
    menu->addAction(action);
}

void AddItems(QWidget* menu, const std::vector<MenuDef>& items, const Callback& onCommand) {
    for (const MenuDef& def : items)
        AddItem(menu, def, onCommand);
}

} // namespace

int CommandIdOf(const QAction* action) {
    // Without the property Qt returns an invalid QVariant, whose toInt is 0.
    return action ? action->property(kCommandIdProperty).toInt() : 0;
}

void BuildMenuBar(QMenuBar* bar, const MenuTable& table, std::function<void(int id)> onCommand) {
    if (!bar)
        return;
    AddItems(bar, table, std::make_shared<const std::function<void(int)>>(std::move(onCommand)));
}

const MenuTable& MainMenuTable(int menuId) {
    // Built once, at the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const MenuTable chinese = {
        {"系统", 0, false, {{"通信连接", ID_CONNECT}, {"退出", ID_EXIT}}},
        {"功能", 0, false, {{"保存参数", ID_SAVE_PARAMETER}, {"软件复位", ID_SOFTWARE_RESET}}},
        {"语言", 0, false, {{"中文", ID_LANGUAGE_CHINESE}, {"英文", ID_LANGUAGE_ENGLISH}}},
        {"工具",
         0,
         false,
         {{"串口工具", ID_SERIAL_PORT_TOOL},
          {"USB工具", ID_USB_TOOL},
          {"对象字典工具", ID_OBJECT_DICT_TOOL},
          {"寄存器工具", ID_REGISTER_TOOL}}},
        {"关于", 0, false, {{"平台信息", ID_PLATFORM_INFO}, {"参数文档", ID_PARAMETER_DOC}}},
    };
    static const MenuTable english = {
        {"System", 0, false, {{"Connect", ID_CONNECT}, {"Exit", ID_EXIT}}},
        {"Funtions",
         0,
         false,
         {{"Save Parameter", ID_SAVE_PARAMETER}, {"Software Reset", ID_SOFTWARE_RESET}}},
        {"Language", 0, false, {{"Chinese", ID_LANGUAGE_CHINESE}, {"English", ID_LANGUAGE_ENGLISH}}},
        {"Tools",
         0,
         false,
         {{"Serial Port Tool", ID_SERIAL_PORT_TOOL},
          {"USB Tool", ID_USB_TOOL},
          {"Object Dict Tool", ID_OBJECT_DICT_TOOL},
          {"Register Tool", ID_REGISTER_TOOL}}},
        {"About", 0, false, {{"Platform Info", ID_PLATFORM_INFO}, {"Parameter Doc", ID_PARAMETER_DOC}}},
    };
    static const MenuTable none;
    switch (menuId) {
    case IDR_MENU_CHINESE:
        return chinese;
    case IDR_MENU_ENGLISH:
        return english;
    default:
        return none;
    }
}
