#include "core/LanguageManager.h"

#include "core/Database.h"
#include "core/Helpers.h"
#include "core/Ini.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"

#include <cstdlib>
#include <memory>

std::atomic<CLanguageManager*> g_pLanguageManager{nullptr};
std::mutex g_LanguageLock;

namespace {
// Owns the manager until the program ends.
std::unique_ptr<CLanguageManager>& Holder() {
    static std::unique_ptr<CLanguageManager> holder;
    return holder;
}

const char* kLoadFailed = "CLanguageManager::LoadLanguageTable failed";
} // namespace

CLanguageManager* CLanguageManager::GetInstance() {
    if (CLanguageManager* m = g_pLanguageManager.load(std::memory_order_acquire))
        return m;
    std::lock_guard<std::mutex> lock(g_LanguageLock);
    if (!g_pLanguageManager.load())
        SetInstance(new CLanguageManager);
    return g_pLanguageManager.load();
}

void CLanguageManager::SetInstance(CLanguageManager* manager) {
    if (Holder().get() == manager)
        return;
    g_pLanguageManager.store(manager, std::memory_order_release);
    Holder().reset(manager);
}

CLanguageManager::CLanguageManager() {
    ReadSetting();
    LoadLanguageTable();
}

void CLanguageManager::ReadSetting() {
    const int fallback =
        (GetSystemDefaultLangID() & 0x3FF) == LANGUAGE_CHINESE ? LANGUAGE_CHINESE : LANGUAGE_ENGLISH;
    CIni ini;
    ini.SetPathName(CIni::DefaultPath().c_str());
    m_language = ini.GetInt("Language", "LangCode", fallback);
}

void CLanguageManager::LoadLanguageTable() {
    m_texts.clear();
    const std::string column = GetLanguageName(false);
    try {
        CADORecordset& rs = g_Ado.OpenRecordset("Select * from LanguageTable");
        if (!g_Ado.IsOpenSet()) {
            MessageBoxExW(nullptr, "g_Ado.IsOpenSet error!", kLoadFailed, MB_ICONWARNING, 0);
            return;
        }
        while (!rs.IsEOF()) {
            // The id as a decimal number: blanks and a sign first, digits up to the first other
            // character, 0 without digits.
            unsigned id =
                static_cast<unsigned>(std::strtol(VariantToString(rs.Collect("LanId")).c_str(), nullptr, 10));
            m_texts[id] = VariantToString(rs.Collect(column));
            rs.MoveNext();
        }
        rs.Close();
    } catch (const CDbError&) {
        MessageBoxExW(nullptr, "Exception!", kLoadFailed, MB_ICONWARNING, 0);
    }
}

std::string CLanguageManager::GetText(unsigned id) const {
    auto it = m_texts.find(id);
    return it == m_texts.end() ? std::string() : it->second;
}

std::string CLanguageManager::GetLanguageName(bool shortForm) const {
    return GetLanguageNameOf(m_language, shortForm);
}

void CLanguageManager::SaveSetting(int language) {
    m_language = language;
    CIni ini;
    ini.SetPathName(CIni::DefaultPath().c_str());
    ini.WriteInt("Language", "LangCode", language);
}

std::string GetLanguageNameOf(int language, bool shortForm) {
    if (language == LANGUAGE_CHINESE)
        return shortForm ? "CN" : "CHINESE";
    return shortForm ? "EN" : "ENGLISH";
}

std::string GetLangText(int id) {
    return CLanguageManager::GetInstance()->GetText(static_cast<unsigned>(id));
}

LANGID GetLangId() {
    int language = CLanguageManager::GetInstance()->GetLanguage();
    return language == LANGUAGE_CHINESE ? 0x0804 : static_cast<LANGID>(language | 0x0400);
}

std::string GetLangTableSuffix() {
    return CLanguageManager::GetInstance()->GetLanguage() == LANGUAGE_CHINESE ? "" : "_EN";
}

std::string GetPicDir() {
    return GetExeDir() + "/Pic/" + CLanguageManager::GetInstance()->GetLanguageName(true);
}
