#pragma once
// What the main program knows of the connected drive.
#include <atomic>
#include <cstdint>
#include <string>

// Drive type code (REG_DRIVE_TYPE); its exact value names the series.
extern std::atomic<std::int16_t> g_DriveType;
// The drive's model text; the root of the navigation tree. UI thread only.
extern std::string g_DriveModel;
// Table-name extension of the drive's parameter definitions. UI thread only.
extern std::string g_ParamTableExtName;
// The drive's help book. UI thread only.
extern std::string g_HelpBookPath;

// The oscilloscope page's window while it exists (null before).
extern std::atomic<void*> g_hScopeWnd;

// The last status word and alarm code (low 16 bits) of the status poll (0xFFFF, -1 after a
// failed read).
extern std::atomic<std::uint16_t> g_StatusWord;
extern std::atomic<std::int16_t> g_AlarmCode;

// -1 once the parameter manager's hidden mode was entered: hidden parameters are listed and
// read-only ones can be edited. 0 at start; never cleared.
extern std::atomic<std::int16_t> g_HiddenParameterMode;

// Series code of g_DriveType, as the database's SupportSeries texts name it ("PQV" for an
// unknown type).
std::string GetSeriesName();
// The series as the user reads it (language texts 44600..44607); empty for an unknown type.
std::string GetSeriesText();
// The same for a drive type read from a drive.
std::string GetSeriesText(std::int16_t driveType);
