// The file dialog function: where a dialog starts.
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FileDialogs : public testing::Test {
protected:
    void SetUp() override {
        m_previous = platform::SetFileDialogHandler([this](const platform::FileDialogRequest& r) {
            m_folders.push_back(r.folder);
            return m_answer;
        });
    }
    void TearDown() override { platform::SetFileDialogHandler(m_previous); }
    // Shows a dialog (open or save, with or without a start folder) that answers `answer`.
    std::string Show(const std::string& answer, bool save = false, const std::string& folder = "") {
        m_answer = answer;
        platform::FileDialogRequest r;
        r.save = save;
        r.folder = folder;
        return ShowFileDialog(r);
    }

    platform::FileDialogHandler m_previous;
    std::string m_answer;
    std::vector<std::string> m_folders;
};

TEST_F(FileDialogs, StartInTheFolderOfTheFileChosenLast) {
    EXPECT_EQ(Show("/data/drives/a.qvr"), "/data/drives/a.qvr");
    Show("");                         // cancelled: the folder stays
    Show("/data/backup/b.qvr", true); // a save counts as well
    Show("", false, "/etc/explicit"); // an explicit start folder is kept
    Show("");
    EXPECT_EQ(m_folders, (std::vector<std::string>{m_folders[0], "/data/drives", "/data/drives",
                                                   "/etc/explicit", "/data/backup"}));
}

} // namespace
