/*
 * Looks for the Korean toolkit catalogue in two folders, in order, and installs it from the first
 * folder that loads it.
 */
#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace veltro {

bool installQtKorean(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    for (const QString& folder : {QString(QCoreApplication::applicationDirPath() + u"/translations"_s),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(u"qtbase_ko"_s, folder))
            return QCoreApplication::installTranslator(translator);
    }
    // No folder had the catalogue, so the unused translator is freed now rather than left on the
    // application.
    delete translator;
    return false;
}

} // namespace veltro
