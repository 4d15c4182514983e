#include "app/App.h"

#include "app/Connect.h"
#include "app/MainWindow.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "monitor/Alarm.h"
#include "monitor/AlarmThresholdSetting.h"
#include "monitor/StateMonitor.h"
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
#include "scope/ScopeDisplay.h"
#include "testrun/InertiaTest.h"
#include "testrun/RunTest.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

CVrmPrjApp theApp;

bool InstallQtTranslations(int language) {
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (language != LANGUAGE_CHINESE)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = translator.release();
    return true;
}

void RegisterTarnwellPages() {
    RegisterPageClass(CConnect::kPageId, [] { return new CConnect; });
    RegisterPageClass(CParameterManage::kPageId, [] { return new CParameterManage; });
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
    RegisterPageClass(CRunTest::kPageId, [] { return new CRunTest; });
    RegisterPageClass(CInertiaTest::kPageId, [] { return new CInertiaTest; });
}

BOOL CVrmPrjApp::InitInstance() {
    RegisterTarnwellPages();
    // Before the first box: the standard buttons of every box and dialog follow the language.
    InstallQtTranslations(CLanguageManager::ReadLanguageSetting());
    OpenDatabase();
    CVrmPrjDlg dlg;
    g_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
