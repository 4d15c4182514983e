// The file dialog of both programs: it reads no file while it lists a folder or the user types a
// path (a file that never ends, such as /proc/kmsg, would freeze the program), and it returns the
// path chosen.
#include "platform/gui/FileDialog.h"
#include "platform/gui/Window.h"

#include "common/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

namespace {

// Runs `whileOpen` on the file dialog that ShowFileDialog opens, then returns what it returned.
std::string WithDialog(const platform::FileDialogRequest& request,
                       const std::function<void(QFileDialog&)>& whileOpen) {
    platform::gui::Install();
    QTimer::singleShot(0, [&] {
        QPointer<QFileDialog> dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return;
        whileOpen(*dialog);
        // A dialog that did not take what the test chose would wait for a user: it is closed.
        QTimer::singleShot(1000, [dialog] {
            EXPECT_TRUE(!dialog || !dialog->isVisible()) << "the dialog stayed open";
            if (dialog && dialog->isVisible())
                dialog->reject();
        });
    });
    return ShowFileDialog(request);
}

// The names of the files in `dir` opened since the watch began (folders opened to list them are
// not counted).
class OpenedFiles {
public:
    explicit OpenedFiles(const std::string& dir) : m_fd(inotify_init1(IN_NONBLOCK)) {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, dir.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~OpenedFiles() {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Watching() const { return m_fd >= 0; }
    std::set<std::string> Names() {
        alignas(inotify_event) char buffer[8192];
        ssize_t n;
        while ((n = read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && !(e->mask & IN_ISDIR))
                    m_names.insert(e->name);
                p += sizeof(inotify_event) + e->len;
            }
        }
        return m_names;
    }

private:
    int m_fd;
    std::set<std::string> m_names;
};

TEST(FileDialog, ListingAFolderOrTypingItsPathReadsNoFile) {
    testutil::TempDir dir;
    // A picture whose name does not say so: only its first bytes would tell.
    testutil::WriteBytes(dir / "picture.qvr",
                         std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + std::string(64, '\0'));
    testutil::WriteBytes(dir / "notes.txt", "notes\n");
    testutil::WriteBytes(dir / "readme", "#!/bin/sh\necho\n");
    OpenedFiles opened(dir.Path());
    ASSERT_TRUE(opened.Watching());

    for (const bool save : {false, true}) {
        platform::FileDialogRequest request;
        request.save = save;
        request.title = "Files";
        request.folder = dir.Path();
        request.filter = "All Files(*.*)";
        const std::string chosen = WithDialog(request, [&](QFileDialog& dialog) {
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
            // The user types the folder's path into the name field, as into the save dialog of
            // the object dictionary; the list and the completion show its files with their types.
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            for (const QChar c : QString::fromStdString(dir.Path() + "/"))
                QTest::keyClick(name, c.toLatin1(), Qt::NoModifier, 5);
            auto* model = dialog.findChild<QFileSystemModel*>();
            ASSERT_NE(model, nullptr);
            const QString picture = QString::fromStdString(dir / "picture.qvr");
            const QString notes = QString::fromStdString(dir / "notes.txt");
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return !model->type(model->index(picture)).isEmpty() &&
                           !model->type(model->index(notes)).isEmpty();
                },
                10000));
            // Its type by its name: a plain file, not the picture its bytes are.
            EXPECT_EQ(model->type(model->index(picture)), QFileDialog::tr("File"));
            EXPECT_NE(model->type(model->index(notes)), QFileDialog::tr("File"));
            QTest::qWait(200); // what the dialog still does after it has shown them
            dialog.reject();
        });
        EXPECT_EQ(chosen, "");
        EXPECT_EQ(opened.Names(), std::set<std::string>()) << (save ? "save" : "open");
    }
}

TEST(FileDialog, ReturnsThePathChosenAndAsksBeforeAFileIsReplaced) {
    testutil::TempDir dir;
    testutil::WriteBytes(dir / "old.qvr", "x");
    platform::FileDialogRequest request;
    request.folder = dir.Path();
    request.fileName = "old.qvr";
    request.filter = "qvr Files(*.qvr);;All Files(*.*)";

    // Open: starts at the proposed file, which the user takes.
    std::string chosen = WithDialog(request, [](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(chosen, dir / "old.qvr");

    // Save: a new name, taken at once; an existing file only after a question.
    request.save = true;
    chosen = WithDialog(request, [](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.selectFile("new.qvr");
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(chosen, dir / "new.qvr");
    std::string question;
    chosen = WithDialog(request, [&](QFileDialog& dialog) {
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, &dialog);
            for (const QLabel* label : box->findChildren<QLabel*>())
                question += label->text().toStdString();
            box->close(); // not replaced
        });
        QMetaObject::invokeMethod(&dialog, "accept");
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    EXPECT_EQ(chosen, "");
    EXPECT_NE(question.find("old.qvr"), std::string::npos) << question;
}

} // namespace
