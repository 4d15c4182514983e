#include "app/App.h"

#include "app/Connect.h"
#include "core/Database.h"
#include "app/MainWindow.h"
#include "params/ParameterManage.h"

CVrmPrjApp theApp;

void RegisterTarnwellPages() {
    RegisterPageClass(CConnect::kPageId, [] { return new CConnect; });
    RegisterPageClass(CParameterManage::kPageId, [] { return new CParameterManage; });
}

BOOL CVrmPrjApp::InitInstance() {
    RegisterTarnwellPages();
    OpenDatabase();
    CVrmPrjDlg dlg;
    g_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
