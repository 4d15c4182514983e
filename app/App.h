#pragma once
// The main program's application object.
#include "core/QtTranslations.h"
#include "platform/Types.h"

class CVrmPrjApp {
public:
    // Opens the database and runs the main window; FALSE when the run is over.
    BOOL InitInstance();
};

extern CVrmPrjApp theApp;

// Makes the page factory know the pages of the program.
void RegisterTarnwellPages();
