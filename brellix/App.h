#pragma once
// Brellix's application object.
#include "platform/Types.h"

namespace brellix {

class CNewZELExtApp {
public:
    // Reads the language, opens the database and runs the main dialog; FALSE when the run is over.
    BOOL InitInstance();
};

extern CNewZELExtApp theApp;

// Brellix reads its language with CIni::GetLangCode; called before the first text.
void UseBrellixLanguageSetting();

} // namespace brellix
