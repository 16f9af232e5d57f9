// Writes the files the Windows speech path would run for an announcement, for inspection:
// speech_files TEXT OUTDIR   (prints the script's path and the data file's path, one a line)
#include "core/sound/speech.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace veltro;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: speech_files TEXT OUTDIR\n";
        return 2;
    }
    if (!QDir().mkpath(args[2])) {
        err << "cannot make " << args[2] << "\n";
        return 1;
    }
    const std::optional<SpeechFiles> files = writeSpeechFiles(args[1], args[2], SpeechTone{}, 0.6);
    if (!files) {
        err << "nothing to speak, or the files could not be written\n";
        return 1;
    }
    QTextStream(stdout) << files->script << "\n" << files->data << "\n";
    return 0;
}
