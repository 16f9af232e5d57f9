#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace veltro {

// What the teacher is asked to choose. The purpose becomes the dialog's object name, so each use can be
// told apart (and driven in tests).
struct FileChoice {
    enum class Kind { openFile, openFiles, folder, save };

    Kind kind = Kind::openFile;
    QString purpose;
    QString title;
    QStringList nameFilters; // "Veltro 백업 (*.vtbackup *.json)"; none offers every file
    QString proposedName;    // saving: the name suggested in the field
    QString acceptLabel;     // none keeps the system's own wording
};

// Opens the system's file chooser without blocking the board. `done` gets the chosen paths once the teacher
// confirms; `cancelled`, when given, runs when the chooser is closed without a choice. Neither is called once
// `parent` has gone.
void chooseFiles(QWidget* parent, const FileChoice& choice, std::function<void(const QStringList& paths)> done,
                 std::function<void()> cancelled = {});

} // namespace veltro
