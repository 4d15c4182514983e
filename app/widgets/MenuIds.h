/*
 * Compile-time constants shared by the menu tables and the code that handles their commands. The
 * command ids must be distinct and not 0, since an item with id 0 and no sub-items becomes a
 * separator.
 */
#pragma once
// The main window's menus and the command ids of their items.

constexpr int IDR_MENU_CHINESE = 130;
constexpr int IDR_MENU_ENGLISH = 326;

constexpr int ID_CONNECT = 32771;
constexpr int ID_EXIT = 32772;
constexpr int ID_SAVE_PARAMETER = 32778;
constexpr int ID_SERIAL_PORT_TOOL = 32780;
constexpr int ID_USB_TOOL = 32781;
constexpr int ID_PLATFORM_INFO = 32783;
constexpr int ID_LANGUAGE_CHINESE = 32784;
constexpr int ID_LANGUAGE_ENGLISH = 32785;
constexpr int ID_OBJECT_DICT_TOOL = 32786;
constexpr int ID_REGISTER_TOOL = 32787;
constexpr int ID_SOFTWARE_RESET = 32788;
constexpr int ID_PARAMETER_DOC = 32789;
