#pragma once
#include "platform/Types.h"

// The user's default language as a language id: 0x0804 when the locale (LC_ALL, LC_MESSAGES or
// LANG) is Chinese, 0x0409 otherwise. Its low 10 bits are the primary language (4 Chinese, 9 English).
LANGID GetSystemDefaultLangID();
