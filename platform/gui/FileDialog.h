#pragma once
// The file dialog of both programs: Qt's own dialog (the same on every desktop), whose icons and
// type names come from the file names alone. Qt's default guesses a file's type from its first
// bytes when its name does not tell: a path typed into the name field (/proc/, a folder of device
// files or pipes) then has the window's thread read a file that never ends or never answers, and
// the program freezes. No file's contents are read while the dialog is open.
#include "platform/Dialogs.h"

#include <QFileIconProvider>

#include <memory>

class QFileDialog;
class QWidget;

namespace platform::gui {

// Icons and type names of files by their names and kinds (folder, file, drive): no file is opened.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The dialog of `request`, owned by `owner`, not yet shown: open (an existing file) or save (any
// name, an existing file only after a question), starting at the request's folder and file name.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const FileDialogRequest& request);

// Shows the dialog of `request` modally; the path chosen, or "" when cancelled.
std::string ShowQtFileDialog(QWidget* owner, const FileDialogRequest& request);

} // namespace platform::gui
