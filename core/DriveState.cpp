/*
 * Holds the shared state of the connected drive and derives the series name and its display text
 * from the type code.
 */
#include "core/DriveState.h"

#include "core/LanguageManager.h"

std::atomic<std::int16_t> g_DriveType{0};
std::string g_DriveModel;
std::string g_ParamTableExtName;
std::string g_HelpBookPath;
std::atomic<void*> g_hScopeWnd{nullptr};
std::atomic<std::int16_t> g_HiddenParameterMode{0};
std::atomic<std::uint16_t> g_StatusWord{0};
std::atomic<std::int16_t> g_AlarmCode{0};

namespace {
// The order follows the type codes and the language texts from 44600.
constexpr const char* kSeries[] = {"PQV", "PQW", "NRT", "ZEL", "XK", "NRF", "YB", "NRG"};

// 0..7 for the exact series codes 0x0000..0x7000, else -1.
int SeriesIndex(int type = g_DriveType) {
    // 0x3000 gives 3, "ZEL"; 0x3001 is no exact multiple and gives -1.
    return type >= 0 && type <= 0x7000 && type % 0x1000 == 0 ? type / 0x1000 : -1;
}
} // namespace

std::string GetSeriesName() {
    int i = SeriesIndex();
    return i < 0 ? "PQV" : kSeries[i];
}

std::string GetSeriesText() {
    return GetSeriesText(g_DriveType);
}

std::string GetSeriesText(std::int16_t driveType) {
    const int i = SeriesIndex(driveType);
    return i < 0 ? std::string() : GetLangText(44600 + i);
}
