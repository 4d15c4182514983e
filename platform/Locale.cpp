/*
 * Lets the first variable that is set and not empty decide alone: LC_ALL=en_US gives 0x0409 even
 * with LANG=zh_CN.
 */
#include "platform/Locale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

LANGID GetSystemDefaultLangID() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::strncmp(value, "zh", 2) == 0 ? 0x0804 : 0x0409;
    }
    return 0x0409;
}
