/*
 * Holds the interface texts of one language in a process-wide object and answers lookups by id.
 * The first GetInstance call constructs it, and the constructor reads the language first because
 * LoadLanguageTable picks its table column by it. GetLangText, GetLangId, GetLangTableSuffix and
 * GetPicDir go through that instance. g_LanguageLock guards only the creation; lookups read
 * m_texts without a lock, since it is filled before the pointer is published.
 */
#include "core/LanguageManager.h"

#include "core/Database.h"
#include "core/Helpers.h"
#include "core/Ini.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"

#include <cstdlib>

std::atomic<CLanguageManager*> g_pLanguageManager{nullptr};
std::mutex g_LanguageLock;

namespace {

const char* kLoadFailed = "CLanguageManager::LoadLanguageTable failed";

// The texts that report a database that cannot be read: they must not depend on that database.
struct BuiltInText {
    unsigned id;
    const char* chinese;
    const char* english;
};
// Both wordings of an id must keep the same placeholders, since either may be returned for it.
constexpr BuiltInText kBuiltInTexts[] = {
    {39000, "无法从数据库读取数据：记录集未能打开。",
     "Cannot read from the database: the record set did not open."},
    {39001, "数据库错误", "Database error"},
    {39002, "（已读取 %d 行）", " (rows read: %d)"},
    {39003, "数据库访问错误", "Database access error"},
    {39004, "打开数据库", "Open database"},
    {39005, "读取 %s 出错", "Error reading %s"},
};

} // namespace

CLanguageManager* CLanguageManager::GetInstance() {
    if (CLanguageManager* m = g_pLanguageManager.load(std::memory_order_acquire))
        return m;
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(g_LanguageLock);
        // Checked again under the lock: another thread may have created the manager while this one
        // waited.
        if (!g_pLanguageManager.load()) {
            auto* created = new CLanguageManager;
            // Taken out before SetInstance publishes the object, so no other thread can see the
            // field change.
            failure = std::move(created->m_loadFailure);
            created->m_loadFailure.clear();
            SetInstance(created);
        }
    }
    // Shown outside the lock: the box's event loop may ask for texts (of this or another thread).
    if (!failure.empty())
        MessageBoxExW(nullptr, failure, kLoadFailed, MB_ICONWARNING, 0);
    return g_pLanguageManager.load();
}

void CLanguageManager::SetInstance(CLanguageManager* manager) {
    // The new pointer is in place before the old object is deleted, and passing the current
    // manager again deletes nothing.
    CLanguageManager* previous = g_pLanguageManager.exchange(manager, std::memory_order_acq_rel);
    if (previous != manager)
        delete previous;
}

CLanguageManager::CLanguageManager() {
    ReadSetting();
    LoadLanguageTable();
}

namespace {
std::atomic<CLanguageManager::LanguageReader> g_languageReader{
    [](CIni& ini, int systemDefault) { return ini.GetInt("Language", "LangCode", systemDefault); }};
} // namespace

void CLanguageManager::SetLanguageReader(LanguageReader reader) {
    g_languageReader = reader;
}

int CLanguageManager::ReadLanguageSetting() {
    // The low ten bits of a language id are the primary language: 0x0804 & 0x3FF is 4, Chinese.
    // Any other system language falls back to English.
    const int fallback =
        (GetSystemDefaultLangID() & 0x3FF) == LANGUAGE_CHINESE ? LANGUAGE_CHINESE : LANGUAGE_ENGLISH;
    CIni ini;
    ini.SetPathName(CIni::DefaultPath().c_str());
    return g_languageReader.load()(ini, fallback);
}

void CLanguageManager::ReadSetting() {
    m_language = ReadLanguageSetting();
}

void CLanguageManager::LoadLanguageTable() {
    m_texts.clear();
    const std::string column = GetLanguageName(false);
    try {
        CADORecordset& rs = g_Ado.OpenRecordset("Select * from LanguageTable");
        if (!g_Ado.IsOpenSet()) {
            m_loadFailure = "g_Ado.IsOpenSet error!";
            return;
        }
        while (!rs.IsEOF()) {
            // The id as a decimal number: blanks and a sign first, digits up to the first other
            // character, 0 without digits.
            unsigned id =
                static_cast<unsigned>(std::strtol(VariantToString(rs.Collect("LanId")).c_str(), nullptr, 10));
            // A later row with the same id replaces the earlier one, and a CDbError in mid-table
            // keeps the rows stored so far.
            m_texts[id] = VariantToString(rs.Collect(column));
            rs.MoveNext();
        }
        rs.Close();
    } catch (const CDbError&) {
        m_loadFailure = "Exception!";
    }
}

std::string CLanguageManager::GetText(unsigned id) const {
    auto it = m_texts.find(id);
    // A table entry wins even when its text is empty; the built-in wording serves only ids absent
    // from the map.
    if (it != m_texts.end())
        return it->second;
    return BuiltInText(id, m_language);
}

std::string CLanguageManager::BuiltInText(unsigned id, int language) {
    // The leading :: names the struct, which the member function of the same name would otherwise
    // hide.
    for (const ::BuiltInText& t : kBuiltInTexts)
        if (t.id == id)
            return language == LANGUAGE_CHINESE ? t.chinese : t.english;
    return std::string();
}

std::string CLanguageManager::GetLanguageName(bool shortForm) const {
    return GetLanguageNameOf(m_language, shortForm);
}

void CLanguageManager::SaveSetting(int language) {
    // The language name, table suffix and picture folder follow m_language at once, while m_texts
    // keeps the column loaded at construction.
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

LANGID LangIdOf(int language) {
    // Chinese needs its own value, as 4 | 0x0400 would be 0x0404, Traditional Chinese; English
    // gives 9 | 0x0400 = 0x0409.
    return language == LANGUAGE_CHINESE ? 0x0804 : static_cast<LANGID>(language | 0x0400);
}

LANGID GetLangId() {
    return LangIdOf(CLanguageManager::GetInstance()->GetLanguage());
}

std::string GetLangTableSuffix() {
    return CLanguageManager::GetInstance()->GetLanguage() == LANGUAGE_CHINESE ? "" : "_EN";
}

std::string GetPicDir() {
    return GetExeDir() + "/Pic/" + CLanguageManager::GetInstance()->GetLanguageName(true);
}
