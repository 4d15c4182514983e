#pragma once
// A program folder of the test's own whose texts come from the shipped database (or from a small
// database built from `sql`), in one language: the language manager and `g_Ado` read it until the
// object goes. Needs QV_TARNWELL_DIR (the built program folder).
#include "common/TempDir.h"
#include "common/TestDatabase.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "platform/Paths.h"

#include <filesystem>
#include <string>

namespace testutil {

class LanguageTexts {
public:
    explicit LanguageTexts(int language, const std::string& sql = "") {
        namespace fs = std::filesystem;
        const std::string db = m_dir / "DATA.db";
        if (sql.empty())
            fs::create_symlink(fs::path(QV_TARNWELL_DIR) / "DATA.db", db);
        else
            MakeDatabase(db, sql);
        WriteBytes(m_dir / "Init/EnvSetting.ini", "[Language]\nLangCode=" + std::to_string(language) + "\n");
        platform::OverrideExeDir(m_dir.Path());
        CLanguageManager::SetInstance(nullptr);
        g_Ado.OpenConnection(db);
    }
    ~LanguageTexts() {
        g_Ado.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        platform::OverrideExeDir("");
    }
    LanguageTexts(const LanguageTexts&) = delete;
    LanguageTexts& operator=(const LanguageTexts&) = delete;

private:
    TempDir m_dir;
};

} // namespace testutil
