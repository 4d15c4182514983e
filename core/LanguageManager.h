#pragma once
// The texts of the user interface in the language of this run, by LanguageTable id. The language
// is read once, from [Language] LangCode of the settings file (the system's language when
// missing); a change takes effect at the next start.
#include "platform/Types.h"

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

class CIni;

constexpr int LANGUAGE_CHINESE = 4;
constexpr int LANGUAGE_ENGLISH = 9;

class CLanguageManager {
public:
    // The one manager of the process, created (and its texts loaded) by the first caller; thread-safe.
    // A failed load's warning box is shown by the creating caller after the manager is in place and
    // the creation lock is released, so texts asked for while the box is open are answered (empty).
    // The manager is never destroyed at exit: it outlives every global that may still ask for a text.
    static CLanguageManager* GetInstance();
    // Makes `manager` the one (taking ownership); a previous, different one is deleted. Only for a
    // point where no other thread uses the manager (start-up, tests).
    static void SetInstance(CLanguageManager* manager);

    // The language that a manager created now would take: [Language] LangCode of the settings file,
    // or the system's language when missing. Reads no texts.
    static int ReadLanguageSetting();
    // How ReadLanguageSetting reads [Language] LangCode: from the settings file `ini`, with the
    // system's language as `systemDefault`. The main program's reading (CIni::GetInt) unless a
    // program sets its own before the first text.
    using LanguageReader = int (*)(CIni& ini, int systemDefault);
    static void SetLanguageReader(LanguageReader reader);
    // The few texts that report a database that cannot be read, in a language, without the
    // database (and without making the manager, whose own load would fail first); "" for others.
    static std::string BuiltInText(unsigned id, int language);

    // The text of the id in this language; empty when there is none.
    std::string GetText(unsigned id) const;
    int GetLanguage() const { return m_language; }
    // "CN" / "EN" (short), "CHINESE" / "ENGLISH" (long).
    std::string GetLanguageName(bool shortForm) const;
    // Makes `language` current and writes it to the settings file; the loaded texts stay.
    void SaveSetting(int language);

private:
    // Reads the setting and loads the texts; a failed load leaves its warning in m_loadFailure.
    CLanguageManager();
    void ReadSetting();
    void LoadLanguageTable();

    std::atomic<int> m_language{LANGUAGE_CHINESE};
    std::unordered_map<unsigned, std::string> m_texts;
    std::string m_loadFailure; // the warning of a failed load, until GetInstance has shown it
};

extern std::atomic<CLanguageManager*> g_pLanguageManager;
extern std::mutex g_LanguageLock;

// The text of the id in this run's language. The texts that report a database that cannot be read
// (39000 to 39005) have built-in wordings for when the database did not supply them.
std::string GetLangText(int id);
// The language id of message boxes: 0x0804 for Chinese, else language | 0x0400.
// The message-box language id of a language code.
LANGID LangIdOf(int language);
LANGID GetLangId();
// "" for Chinese, "_EN" otherwise: appended to every table name but LanguageTable's.
std::string GetLangTableSuffix();
// <program folder>/Pic/CN or /Pic/EN.
std::string GetPicDir();
std::string GetLanguageNameOf(int language, bool shortForm);
