#pragma once
// The texts of the user interface in the language of this run, by LanguageTable id. The language
// is read once, from [Language] LangCode of the settings file (the system's language when
// missing); a change takes effect at the next start.
#include "platform/Types.h"

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

constexpr int LANGUAGE_CHINESE = 4;
constexpr int LANGUAGE_ENGLISH = 9;

class CLanguageManager {
public:
    // The one manager of the process, created (and its texts loaded) by the first caller; thread-safe.
    static CLanguageManager* GetInstance();
    // Makes `manager` the one (taking ownership); a previous, different one is deleted.
    static void SetInstance(CLanguageManager* manager);

    CLanguageManager();

    // The text of the id in this language; empty when there is none.
    std::string GetText(unsigned id) const;
    int GetLanguage() const { return m_language; }
    // "CN" / "EN" (short), "CHINESE" / "ENGLISH" (long).
    std::string GetLanguageName(bool shortForm) const;
    // Makes `language` current and writes it to the settings file; the loaded texts stay.
    void SaveSetting(int language);

private:
    void ReadSetting();
    void LoadLanguageTable();

    std::atomic<int> m_language{LANGUAGE_CHINESE};
    std::unordered_map<unsigned, std::string> m_texts;
};

extern std::atomic<CLanguageManager*> g_pLanguageManager;
extern std::mutex g_LanguageLock;

std::string GetLangText(int id);
// The language id of message boxes: 0x0804 for Chinese, else language | 0x0400.
LANGID GetLangId();
// "" for Chinese, "_EN" otherwise: appended to every table name but LanguageTable's.
std::string GetLangTableSuffix();
// <program folder>/Pic/CN or /Pic/EN.
std::string GetPicDir();
std::string GetLanguageNameOf(int language, bool shortForm);
