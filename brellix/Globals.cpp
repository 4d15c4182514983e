#include "brellix/Globals.h"

#include "core/LanguageManager.h"

namespace brellix {

CQVCOM g_Link;

unsigned char g_StationAddress = 0;
std::int16_t g_ZelDriverCode = 0;
std::int16_t g_ProtocolVersion = 0;
std::int32_t g_FeatureMask = 0;
std::int16_t g_SamplePoints = 0;
std::string g_DriverTypeName;
std::string g_ParaTableName;
bool g_OfflineMode = false;
std::string g_LinkBaudText = "38400";

std::string StartParaTableName() {
    // In the language's rows, as the class list of the parameter page reads them.
    return "ParameterTable" + GetLangTableSuffix();
}

std::atomic<bool> g_ProgramEnding{false};

} // namespace brellix
