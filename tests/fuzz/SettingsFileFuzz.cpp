// The settings file reader and writer.
//
// Input: a section, a key and a value to write, a second key to watch, an integer, then the bytes
// of the file as it was. Properties: a value read never holds a line break; what the writer
// accepted reads back exactly as written (blanks or quotes around a value are kept by quoting it); writing or
// deleting one key leaves every other key as it was; an integer written through CIni reads back the same.
#include "FuzzCheck.h"
#include "core/Ini.h"
#include "platform/Profile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

testutil::TempDir* g_dir = nullptr;
const std::string kMissing = "\x01(missing)";

std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    const std::string x = Trim(a), y = Trim(b);
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(x[i]) != lower(y[i]))
            return false;
    }
    return true;
}

std::string Read(const std::string& section, const std::string& key, const std::string& path) {
    const std::string value = platform::GetProfileString(section, key, kMissing, path);
    FUZZ_CHECK(value == kMissing || value.find_first_of("\r\n") == std::string::npos,
               "[" + section + "] " + key + " read as " + fuzz::Quoted(value) + " from " +
                   fuzz::Quoted(testutil::ReadBytes(path)));
    return value;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = new testutil::TempDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(24);
    const std::string key = in.ConsumeRandomLengthString(24);
    const std::string value = in.ConsumeRandomLengthString(48);
    const std::string otherSection = in.ConsumeRandomLengthString(24);
    const std::string otherKey = in.ConsumeRandomLengthString(24);
    const int number = in.ConsumeIntegral<int>();
    const std::string before = in.ConsumeRemainingBytesAsString();

    const std::string path = *g_dir / "EnvSetting.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << before;
    }
    const std::string what = "file " + fuzz::Quoted(before) + "\nsection " + fuzz::Quoted(section) + " key " +
                             fuzz::Quoted(key) + " value " + fuzz::Quoted(value);
    const bool sameKey = SameName(section, otherSection) && SameName(key, otherKey);

    std::string other = Read(otherSection, otherKey, path);
    for (const auto& [name, v] : platform::GetProfileSection(section, path))
        FUZZ_CHECK(v.find_first_of("\r\n") == std::string::npos, what + "\nsection value " + fuzz::Quoted(v));
    platform::GetProfileInt(section, key, 7, path);

    if (platform::WriteProfileString(section, key, value, path)) {
        const std::string after = testutil::ReadBytes(path);
        FUZZ_CHECK(Read(section, key, path) == value, what + "\nwritten " + fuzz::Quoted(after));
        if (!sameKey)
            FUZZ_CHECK(Read(otherSection, otherKey, path) == other, what + "\n[" + otherSection + "] " +
                                                                        otherKey + " changed; written " +
                                                                        fuzz::Quoted(after));
        bool listed = false;
        for (const auto& [name, v] : platform::GetProfileSection(section, path))
            listed = listed || (SameName(name, key) && v == value);
        FUZZ_CHECK(listed, what + "\nnot in its section; written " + fuzz::Quoted(after));
    }

    // CIni takes C texts: its names end at a 0 byte.
    other = Read(otherSection, otherKey, path);
    const std::string cSection = section.c_str(), cKey = key.c_str();
    CIni ini;
    ini.SetPathName(path.c_str());
    if (ini.WriteInt(cSection.c_str(), cKey.c_str(), number)) {
        FUZZ_CHECK(ini.GetInt(cSection.c_str(), cKey.c_str(), ~number) == number,
                   what + "\nnumber " + std::to_string(number));
        if (!(SameName(cSection, otherSection) && SameName(cKey, otherKey)))
            FUZZ_CHECK(Read(otherSection, otherKey, path) == other, what + "\nother key changed by WriteInt");
    }
    ini.GetBool(cSection.c_str(), cKey.c_str());
    ini.GetLangCode(4);

    // An empty key would delete the whole section.
    other = Read(otherSection, otherKey, path);
    if (!Trim(key).empty() && platform::DeleteProfileKey(section, key, path)) {
        FUZZ_CHECK(Read(section, key, path) == kMissing, what + "\nstill there after its deletion");
        if (!sameKey)
            FUZZ_CHECK(Read(otherSection, otherKey, path) == other,
                       what + "\nother key changed by the deletion");
    }
    return 0;
}
