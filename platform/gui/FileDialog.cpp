#include "platform/gui/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

namespace platform::gui {

namespace {

// One provider for every dialog: it keeps no state of a dialog.
NameOnlyIconProvider& Provider() {
    static NameOnlyIconProvider provider;
    return provider;
}

bool IsRoot(const QFileInfo& info) {
    return info.isRoot() || QDir(info.absoluteFilePath()).isRoot();
}

} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    if (IsRoot(info))
        return icon(QAbstractFileIconProvider::Drive);
    if (info.isDir())
        return icon(QAbstractFileIconProvider::Folder);
    if (info.isFile()) {
        // The type the name gives (a plain file when it gives none), drawn from the icon theme.
        const QMimeType type =
            QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        const QIcon generic = icon(QAbstractFileIconProvider::File);
        if (type.isDefault())
            return generic;
        return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), generic));
    }
    return icon(QAbstractFileIconProvider::File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    if (!IsRoot(info) && info.isFile()) {
        const QMimeType type =
            QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        if (type.isDefault())
            return QFileDialog::tr("File");
        return type.comment().isEmpty() ? type.name() : type.comment();
    }
    // Drives, folders, links to nothing and special files are told by their kind alone.
    return QFileIconProvider::type(info);
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const FileDialogRequest& request) {
    const QString start = QString::fromStdString(
        request.folder.empty() ? request.fileName : request.folder + "/" + request.fileName);
    auto dialog = std::make_unique<QFileDialog>(owner, QString::fromStdString(request.title), start,
                                                QString::fromStdString(request.filter));
    // A desktop's own dialog would draw its icons its own way.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setIconProvider(&Provider());
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    return dialog;
}

std::string ShowQtFileDialog(QWidget* owner, const FileDialogRequest& request) {
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(owner, request);
    if (dialog->exec() != QDialog::Accepted)
        return std::string();
    const QStringList chosen = dialog->selectedFiles();
    return chosen.isEmpty() ? std::string() : chosen.first().toStdString();
}

} // namespace platform::gui
