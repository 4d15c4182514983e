#pragma once
// Qt's own texts (standard buttons, file dialogs) in the program's language.

// Loads Qt's own translations for the program's language, in place of those loaded before;
// English needs none. True when a translation is in use afterwards.
bool InstallQtTranslations(int language);
