// Every page that reads a file the user picks, given a file of another kind or something that is no
// file at all (a FIFO, a folder, a device): the refusal is said, and nothing changes, neither what
// the page shows nor the drive's identity (driver code and model) that later files are written with.
// A FIFO never holds the window.
#include "common/EventLoop.h"
#include "common/TestFifo.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "objdict/ObjDicModel.h"
#include "objdict/ObjectDictionary.h"
#include "params/ParameterFile.h"
#include "params/ParameterManage.h"
#include "params/ui/DrivePageFixture.h"
#include "platform/Dialogs.h"
#include "pr/PrFile.h"
#include "pr/PrModeSetting.h"
#include "scope/Scope.h"
#include "scope/ScopeDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace {

using testutil::WaitFor;

enum class Kind { Parameter, Pr, ObjDic, Scope, Brellix, Fifo, Folder, Device };

const char* NameOf(Kind kind) {
    switch (kind) {
    case Kind::Parameter:
        return "parameter file";
    case Kind::Pr:
        return "PR file";
    case Kind::ObjDic:
        return "object dictionary file";
    case Kind::Scope:
        return "scope file";
    case Kind::Brellix:
        return "brellix parameter file";
    case Kind::Fifo:
        return "FIFO";
    case Kind::Folder:
        return "folder";
    case Kind::Device:
        return "device";
    }
    return "";
}

// The identity the files carry, and the one the program has before it reads them.
constexpr std::int32_t kFileCode = 7;
constexpr const char* kFileModel = "M";
constexpr std::int32_t kDriveCode = 11;
constexpr const char* kDriveModel = "BEFORE";

// The bytes of each kind of file, as the programs write them.
std::string FileBytes(Kind kind) {
    switch (kind) {
    case Kind::Parameter: {
        CParameterTable table;
        table.Allocate(PARAMETER_TABLE_SLOTS);
        return FormatParameterFile(table, kFileCode, kFileModel);
    }
    case Kind::Pr:
        return FormatPrFile(CPrParameter(), kFileCode, kFileModel);
    case Kind::ObjDic: {
        CParameterTable table;
        table.Allocate(OD_TABLE_SLOTS);
        return FormatObjDicFile(table, kFileCode, kFileModel);
    }
    case Kind::Scope: {
        ScopeFileContent content;
        content.deviceType = kFileModel;
        content.channels = {1, 2, 0, 0};
        content.framePoints = content.receivePoints = 40;
        for (int i = 0; i < 40; ++i)
            content.samples[0][i] = content.samples[1][i] = 100 - i;
        return FormatScopeFile(content);
    }
    case Kind::Brellix: {
        // UTF-16LE text without a byte-order mark, lines ended by CR LF.
        const std::string text = "DriverCode|7\r\nDriverType|M\r\n1|P00.00|Mode|5|0~10||\r\n";
        std::string bytes;
        for (char c : text)
            bytes += std::string{c, '\0'};
        return bytes;
    }
    default:
        return {};
    }
}

struct Reader {
    const char* name;
    int pageId;
    int readButton;
    Kind own;
    // Whether the text of the page's box refuses the file at `path` of kind `kind`; the text of
    // its box for a path it cannot read.
    std::function<bool(const std::string& text, const std::string& path, Kind kind)> refusesWrongKind;
    std::function<std::string(const std::string& path)> notReadText;
};

bool BadLineText(const std::string& text, const std::string&, Kind) {
    return text == GetLangText(39125);
}
// A parameter file's refusal names the file and the line where the reading stopped (one of the
// first three, where a file of another kind shows itself), and says that nothing of it was taken;
// a file without any line to read is named as such.
bool DriveFileRefusal(const std::string& text, const std::string& path, Kind) {
    if (text == Format(GetLangText(TEXT_FILE_NO_VALUES), path))
        return true;
    for (int line = 1; line <= 3; ++line)
        if (text ==
            Format(GetLangText(TEXT_FILE_BAD_LINE), path, line) + " " + GetLangText(TEXT_FILE_NOTHING_TAKEN))
            return true;
    return false;
}
// The PR window names the file and the line that is none of a PR file.
std::string NoPrFileText(const std::string& path, Kind kind) {
    switch (kind) {
    case Kind::Parameter:
        return Format(GetLangText(97207), path, 3, "ParameterClass=1000");
    case Kind::ObjDic:
        return Format(GetLangText(97207), path, 3, "ParameterClass=2000");
    case Kind::Scope:
        return Format(GetLangText(97207), path, 1, std::string("DeviceType,") + kFileModel);
    default:
        return Format(GetLangText(97206), path); // no line ends in UTF-16 text
    }
}
// The oscilloscope names the file and its first line that is not a scope file's.
std::string NoScopeFileText(const std::string& path, Kind kind) {
    if (kind == Kind::Brellix)
        return Format(GetLangText(97190), path, 0);
    return Format(GetLangText(97191), path, 1, "DeviceType");
}
std::string NotReadText(const std::string& path) {
    return Format(GetLangText(TEXT_FILE_NOT_READ), path);
}
std::string ScopeNotLoadedText(const std::string& path) {
    return Format(GetLangText(97144), path);
}
bool NoPrFile(const std::string& text, const std::string& path, Kind kind) {
    return text == NoPrFileText(path, kind);
}
bool NoScopeFile(const std::string& text, const std::string& path, Kind kind) {
    return text == NoScopeFileText(path, kind);
}

void PrintTo(const Reader& r, std::ostream* os) {
    *os << r.name;
}

const Reader kReaders[] = {
    {"parameter manager", CParameterManage::kPageId, 1019, Kind::Parameter, DriveFileRefusal, NotReadText},
    {"PR window", CPrModeSetting::kPageId, CPrModeSetting::ID_READ_FILE, Kind::Pr, NoPrFile, NotReadText},
    {"object dictionary editor", CObjectDictionary::kPageId, CObjectDictionary::ID_READ_FILE, Kind::ObjDic,
     BadLineText, NotReadText},
    {"oscilloscope", CScopeDisplay::kPageId, CScopeDisplay::IDC_READ_FILE, Kind::Scope, NoScopeFile,
     ScopeNotLoadedText},
};

// What a page shows of what it read, for comparing before and after.
using Shown = std::map<std::string, std::vector<double>>;

std::vector<double> TableValues(const CParameterTable& table) {
    std::vector<double> values;
    for (int slot = 0; slot < table.GetCount(); ++slot) {
        const CParameterRecord r = table.CopyRecordAt(slot);
        values.push_back(r.Value.Get());
        values.push_back(r.Attribute.Get());
    }
    return values;
}

Shown ShownBy(CMyDialogEx* page) {
    Shown shown;
    if (dynamic_cast<CParameterManage*>(page)) {
        shown["table"] = TableValues(g_ParameterTable);
    } else if (auto* pr = dynamic_cast<CPrModeSetting*>(page)) {
        std::vector<double>& image = shown["image"];
        for (unsigned r = REG_PR_AREA; r <= REG_PR_AREA_LAST; ++r)
            image.push_back(pr->PrParameter().Value(r));
    } else if (auto* od = dynamic_cast<CObjectDictionary*>(page)) {
        shown["table"] = TableValues(od->Table());
    } else if (auto* scope = dynamic_cast<CScopeDisplay*>(page)) {
        for (int k = 0; k < SCOPE_CHANNELS; ++k) {
            std::vector<double>& curve = shown["curve" + std::to_string(k)];
            for (std::size_t i = 0; i < scope->Plot()->m_Curves[k].size(); ++i)
                curve.push_back(scope->Plot()->m_Curves[k][i].y);
            shown["channel" + std::to_string(k)] = {static_cast<double>(scope->Plot()->m_ChannelNumber[k])};
        }
        shown["frame"] = {static_cast<double>(scope->m_FramePoints), scope->m_ShownIntervalMs};
    }
    return shown;
}

class FileKinds : public testing::TestWithParam<Reader> {
protected:
    void SetUp() override {
        platform::SetFileDialogHandler([this](const platform::FileDialogRequest&) { return m_next; });
    }
    void TearDown() override {
        platform::SetFileDialogHandler(nullptr);
        env.Close();
        g_ExclusivePages = 0;
    }

    CMyDialogEx* Open(const Reader& reader) {
        sim::DriveIdentity identity;
        if (reader.pageId == CObjectDictionary::kPageId) {
            identity.odPresent = 1;
            identity.featureFlags = 0x0005;
        }
        auto* page = env.Open<CMyDialogEx>(reader.pageId, identity, [&] { env.drive.SetPacing(false); });
        if (page) {
            EXPECT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 30000));
        }
        testutil::Pump();
        return page;
    }
    // The user picks `path` in the page's open dialog.
    void ReadWith(CMyDialogEx* page, const Reader& reader, const std::string& path) {
        m_next = path;
        testutil::DrivePage::Click(*page, reader.readButton);
        testutil::Pump();
    }

    testutil::DrivePage env;
    std::string m_next;
};

TEST_P(FileKinds, AFileOfAnotherKindOrNoFileAtAllChangesNothing) {
    const Reader& reader = GetParam();
    CMyDialogEx* page = Open(reader);
    ASSERT_NE(page, nullptr);
    const std::string dir = env.folder.dir.Path();
    if (reader.own == Kind::Scope) {
        // A frame on screen, from a file of the page's own kind.
        testutil::WriteBytes(dir + "/own", FileBytes(Kind::Scope));
        ReadWith(page, reader, dir + "/own");
        ASSERT_EQ(dynamic_cast<CScopeDisplay*>(page)->Plot()->m_Curves[0].size(), 40u);
    }
    g_DriverCode = kDriveCode;
    g_DriveModel = kDriveModel;
    const Shown before = ShownBy(page);

    testutil::TestFifo fifo(dir + "/fifo");
    std::filesystem::create_directory(dir + "/folder");
    for (Kind kind : {Kind::Parameter, Kind::Pr, Kind::ObjDic, Kind::Scope, Kind::Brellix, Kind::Fifo,
                      Kind::Folder, Kind::Device}) {
        if (kind == reader.own)
            continue;
        SCOPED_TRACE(NameOf(kind));
        std::string path;
        bool file = false;
        switch (kind) {
        case Kind::Fifo:
            path = fifo.Path();
            break;
        case Kind::Folder:
            path = dir + "/folder";
            break;
        case Kind::Device:
            path = "/dev/zero";
            break;
        default:
            path = dir + "/" + NameOf(kind);
            testutil::WriteBytes(path, FileBytes(kind));
            file = true;
            break;
        }
        env.folder.boxes.clear();
        // A reader that waited on the FIFO is let go after a while, and Released() tells it.
        ReadWith(page, reader, path);
        ASSERT_EQ(env.folder.boxes.size(), 1u) << "the refusal is said, once";
        if (file)
            EXPECT_TRUE(reader.refusesWrongKind(env.folder.boxes[0].text, path, kind))
                << env.folder.boxes[0].text;
        else
            EXPECT_EQ(env.folder.boxes[0].text, reader.notReadText(path));
        EXPECT_EQ(g_DriverCode, kDriveCode);
        EXPECT_EQ(g_DriveModel, kDriveModel);
        EXPECT_TRUE(ShownBy(page) == before) << "what the page shows changed";
    }
    EXPECT_FALSE(fifo.Released()) << "a reader waited on the FIFO";
}

INSTANTIATE_TEST_SUITE_P(Readers, FileKinds, testing::ValuesIn(kReaders));

} // namespace
