#pragma once
// The settings file Init/EnvSetting.ini of the program's folder: short-lived objects that read or
// write one value. A missing file, section or key reads as the caller's default.
#include "platform/Types.h"

#include <string>

class CIni {
public:
    // Values longer than this are cut by GetString.
    static constexpr int kMaxValueLength = 64;

    CIni() = default;
    virtual ~CIni() = default;

    // A null path empties the stored path.
    void SetPathName(const char* path);
    const std::string& GetPathName() const { return m_pszPathName; }

    // The key's whole value; `def` (or the empty text) when the key is missing, or when section or
    // key is null.
    std::string GetStringAlloc(const char* section, const char* key, const char* def = nullptr);
    // The value cut to its first 64 characters into `buffer` (when given); returns the value's
    // length, at most 64.
    int GetString(const char* section, const char* key, std::string* buffer);
    // An empty or missing value gives `def`; otherwise the leading decimal number (as a 32-bit
    // unsigned reading taken as signed: "-5" gives -5, "0017" 17, letters 0).
    int GetInt(const char* section, const char* key, int def);
    BOOL WriteInt(const char* section, const char* key, int value);

    // [Display] Caption, "ZELExt" when missing.
    std::string GetCaption();
    // [Language] LangCode as an unsigned decimal number; `def` when empty or missing.
    int GetLangCode(int def);
    // Empty: FALSE; "true" or "yes" in any case: TRUE; otherwise the leading signed number != 0.
    BOOL GetBool(const char* section, const char* key);

    // The settings file of this program: <program folder>/Init/EnvSetting.ini.
    static std::string DefaultPath();

private:
    std::string m_pszPathName;
};
