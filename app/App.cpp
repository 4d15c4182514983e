/*
 * Starts the program: the pages are made known to the page factory, the translations and the
 * database are set up, and the main window then runs until it is closed. The registered functions
 * create their page only when the factory calls them, so registration itself builds no window.
 * InitInstance does all its work in one modal run, and the pages reach the main window through
 * g_pMainWnd while it lasts.
 */
#include "app/App.h"

#include "app/Connect.h"
#include "app/MainWindow.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "monitor/Alarm.h"
#include "monitor/AlarmThresholdSetting.h"
#include "monitor/StateMonitor.h"
#include "objdict/ObjectDictionary.h"
#include "objdict/ObjDicRegisterTool.h"
#include "objdict/ObjDicTool.h"
#include "params/BrakeSetting.h"
#include "params/CoderSetting.h"
#include "params/ControlCommand.h"
#include "params/GainAdjust.h"
#include "params/IoSetting.h"
#include "params/LimitSetting.h"
#include "params/LoopPages.h"
#include "params/MotorSetting.h"
#include "params/ParaGuide.h"
#include "params/ParameterManage.h"
#include "pr/PrModeSetting.h"
#include "scope/ScopeDisplay.h"
#include "testrun/InertiaTest.h"
#include "testrun/RunTest.h"

CVrmPrjApp theApp;

// A page that is not registered here is unknown to the factory. Each entry ties the page's own
// kPageId to a function that returns a new object, so the ids must differ from one another.
void RegisterTarnwellPages() {
    RegisterPageClass(CConnect::kPageId, [] { return new CConnect; });
    RegisterPageClass(CParameterManage::kPageId, [] { return new CParameterManage; });
    RegisterPageClass(CObjectDictionary::kPageId, [] { return new CObjectDictionary; });
    RegisterPageClass(CIOSetting::kPageId, [] { return new CIOSetting; });
    RegisterPageClass(CMotorSetting::kPageId, [] { return new CMotorSetting; });
    RegisterPageClass(CCoderSetting::kPageId, [] { return new CCoderSetting; });
    RegisterPageClass(CLimitSetting::kPageId, [] { return new CLimitSetting; });
    RegisterPageClass(CBreakeSetting::kPageId, [] { return new CBreakeSetting; });
    RegisterPageClass(CParaGuide::kPageId, [] { return new CParaGuide; });
    RegisterPageClass(CControlCommand::kPageId, [] { return new CControlCommand; });
    RegisterPageClass(CElectGearSetting::kPageId, [] { return new CElectGearSetting; });
    RegisterPageClass(CGainAdjust::kPageId, [] { return new CGainAdjust; });
    RegisterPageClass(CCurrentLoop::kPageId, [] { return new CCurrentLoop; });
    RegisterPageClass(CPositionLoop::kPageId, [] { return new CPositionLoop; });
    RegisterPageClass(CSpeedLoop::kPageId, [] { return new CSpeedLoop; });
    RegisterPageClass(CAlarm::kPageId, [] { return new CAlarm; });
    RegisterPageClass(CStateMonitor::kPageId, [] { return new CStateMonitor; });
    RegisterPageClass(CAlarmThresholdSetting::kPageId, [] { return new CAlarmThresholdSetting; });
    RegisterPageClass(CScopeDisplay::kPageId, [] { return new CScopeDisplay; });
    RegisterPageClass(CPrModeSetting::kPageId, [] { return new CPrModeSetting; });
    RegisterPageClass(CObjDicTool::kPageId, [] { return new CObjDicTool; });
    RegisterPageClass(CObjDicRegisterTool::kPageId, [] { return new CObjDicRegisterTool; });
    RegisterPageClass(CRunTest::kPageId, [] { return new CRunTest; });
    RegisterPageClass(CInertiaTest::kPageId, [] { return new CInertiaTest; });
}

BOOL CVrmPrjApp::InitInstance() {
    RegisterTarnwellPages();
    // Before the first box: the standard buttons of every box and dialog follow the language.
    InstallQtTranslations(CLanguageManager::ReadLanguageSetting());
    // Opened before the main window exists, so that the pages can query the database from their
    // first moment on.
    OpenDatabase();
    CVrmPrjDlg dlg;
    // Set before DoModal, because code running inside the window uses the pointer, such as the
    // connection page when it calls StopReconnect. The window is a local object, so the pointer is
    // good only until this function returns.
    g_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
