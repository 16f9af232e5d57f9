/*
 * Sets up a non-blocking QFileDialog from a FileChoice, with the kind choosing the file mode, the
 * accept mode and the folders-only option, and reports the outcome through one finished handler.
 * Chosen paths are turned into native separators and passed to done; an empty result goes to
 * cancelled, whether the dialog was rejected or accepted with nothing chosen.
 */
#include "features/common/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace veltro {

void chooseFiles(QWidget* parent, const FileChoice& choice, std::function<void(const QStringList& paths)> done,
                 std::function<void()> cancelled) {
    auto* dialog = new QFileDialog(parent, choice.title);
    dialog->setObjectName(choice.purpose);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    switch (choice.kind) {
    case FileChoice::Kind::openFile:
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case FileChoice::Kind::openFiles:
        dialog->setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileChoice::Kind::folder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    case FileChoice::Kind::save:
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // Only saving proposes a name; for the other kinds proposedName is ignored.
        dialog->selectFile(choice.proposedName);
        break;
    }
    if (!choice.nameFilters.isEmpty())
        dialog->setNameFilters(choice.nameFilters);
    if (!choice.acceptLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, choice.acceptLabel);
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, owner = QPointer<QWidget>(parent), done = std::move(done),
                      cancelled = std::move(cancelled)](int result) {
                         if (!owner)
                             return;
                         QStringList paths;
                         if (result == QDialog::Accepted) {
                             for (const QString& path : dialog->selectedFiles())
                                 paths.append(QDir::toNativeSeparators(path));
                         }
                         // Example: a rejected dialog leaves paths empty and calls cancelled if
                         // one was given; accepting two files calls done with both paths.
                         if (!paths.isEmpty()) {
                             if (done)
                                 done(paths);
                         } else if (cancelled) {
                             cancelled();
                         }
                     });
    dialog->open();
}

} // namespace veltro
