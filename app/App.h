#pragma once
// The main program's application object.
#include "platform/Types.h"

class CVrmPrjApp {
public:
    // Opens the database and runs the main window; FALSE when the run is over.
    BOOL InitInstance();
};

extern CVrmPrjApp theApp;

// Makes the page factory know the pages of the program.
void RegisterTarnwellPages();

// Loads Qt's own translations (standard buttons, file dialogs) for the program's language, in place
// of those loaded before; English needs none. True when a translation is in use afterwards.
bool InstallQtTranslations(int language);
