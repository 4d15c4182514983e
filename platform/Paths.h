#pragma once
#include <string>

namespace platform {

// Folder of the running executable, with a trailing '/'. Settings, database and pictures are
// found relative to it.
std::string GetExeDir();

// Makes GetExeDir answer another folder (used by tests and tools that run outside a program
// folder); an empty text returns to the executable's own folder.
void OverrideExeDir(const std::string& dir);

// The settings file, <exe dir>/Init/EnvSetting.ini.
std::string GetSettingsFilePath();

} // namespace platform
