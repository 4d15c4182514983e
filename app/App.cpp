#include "app/App.h"

#include "app/Database.h"
#include "app/MainWindow.h"

CVrmPrjApp theApp;

BOOL CVrmPrjApp::InitInstance() {
    OpenDatabase();
    CVrmPrjDlg dlg;
    g_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
