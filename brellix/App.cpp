#include "brellix/App.h"

#include "core/Database.h"
#include "core/Ini.h"
#include "core/LanguageManager.h"
#include "core/QtTranslations.h"
#include "brellix/MainDlg.h"

namespace brellix {

CNewZELExtApp theApp;

void UseBrellixLanguageSetting() {
    CLanguageManager::SetLanguageReader(
        [](CIni& ini, int systemDefault) { return ini.GetLangCode(systemDefault); });
}

BOOL CNewZELExtApp::InitInstance() {
    UseBrellixLanguageSetting();
    // Before the first box: the standard buttons of every box and dialog follow the language.
    InstallQtTranslations(CLanguageManager::ReadLanguageSetting());
    // One connection; a database that does not open is reported once and the program starts
    // without it.
    OpenDatabase(nullptr, {&g_Ado});
    CMainDlg dlg;
    dlg.DoModal();
    return FALSE;
}

} // namespace brellix
