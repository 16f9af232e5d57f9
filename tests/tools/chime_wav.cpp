// Writes one chime file exactly as the board does: chime_wav KIND OUT.wav
// KIND is klass, breakTime, lunch or timer.
#include "core/sound/chime.h"
#include "core/store/atomic_file.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace veltro;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: chime_wav KIND OUT.wav\n";
        return 2;
    }
    for (ChimeKind kind : kAllChimeKinds) {
        if (chimeKindName(kind) != args[1])
            continue;
        if (const FileResult written = writeFileAtomically(args[2], chimeWav(kind)); !written) {
            err << "cannot write " << args[2] << ": " << written.error().detail << "\n";
            return 1;
        }
        return 0;
    }
    err << "unknown chime: " << args[1] << " (klass, breakTime, lunch, timer)\n";
    return 2;
}
