/*
 * Finds installed font families by reading the font files in the given folders and merging their
 * faces into one entry per case-blind family name, with Hangul families first. It then keeps only
 * those Hangul families whose names really change how two probe texts measure, compared with a
 * family no font has. The catalog caches both futures, so the scan and the measuring each happen
 * once per run. usableFonts waits on installedFonts' future, then measures on the UI thread in
 * batches, and each batch carries its progress forward as resolveFrom's arguments.
 */
#include "core/system/installed_fonts.h"

#include "core/system/font_faces.h"
#include "platform/font_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QMap>
#include <QTextLayout>
#include <QTimer>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Only the extension decides, case aside, so "ARIAL.TTF" passes; a file that is not really a font
// gives no faces in readFontFileFaces.
bool isFontFile(const QString& path) {
    const QString lower = path.toLower();
    return lower.endsWith(u".ttf"_s) || lower.endsWith(u".otf"_s) || lower.endsWith(u".ttc"_s) ||
           lower.endsWith(u".otc"_s);
}

// Folds one more face into a family's entry; `old` is null for the family's first face.
InstalledFont merged(const InstalledFont* old, const FontFace& face) {
    InstalledFont font;
    font.family = old ? old->family : face.family;
    // A display name that still equals the family means no Korean name was found yet, so this
    // face's koreanName replaces it; that name itself falls back to this face's family.
    font.displayName = old && old->displayName != old->family ? old->displayName : face.koreanName;
    font.hangul = (old && old->hangul) || face.hasHangul;
    font.otherNames = old ? old->otherNames : QStringList();
    for (const QString& name : face.otherNames) {
        if (!font.otherNames.contains(name))
            font.otherNames.append(name);
    }
    return font;
}

} // namespace

QList<InstalledFont> scanFontFolders(const QStringList& folders) {
    QMap<QString, InstalledFont> byFamily;
    QStringList order; // keys in order of first appearance, so equal names sort as found
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        // Missing folders and paths that are not directories are skipped without error.
        if (!info.isDir())
            continue;
        // An existing folder that cannot be read aborts the whole scan; in the catalog this
        // exception reaches both futures.
        if (!info.isReadable())
            throw FontReadError("cannot list the font folder " + folder.toStdString());
        // Name order makes first appearance, and so the order of ties after sorting, the same on
        // every scan.
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (!isFontFile(entry.filePath()))
                continue;
            for (const FontFace& face : readFontFileFaces(entry.filePath())) {
                // "Arial" and "ARIAL" merge into one entry, which keeps the spelling read first.
                const QString key = face.family.toLower();
                const auto old = byFamily.constFind(key);
                if (old == byFamily.cend())
                    order.append(key);
                // The old entry is read by merged before insert replaces it.
                byFamily.insert(key, merged(old == byFamily.cend() ? nullptr : &*old, face));
            }
        }
    }
    QList<InstalledFont> fonts;
    fonts.reserve(order.size());
    for (const QString& key : std::as_const(order))
        fonts.append(byFamily.value(key));
    // Hangul fonts sort first; stable_sort leaves display names equal apart from case in
    // first-appearance order.
    std::stable_sort(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
        if (a.hangul != b.hangul)
            return a.hangul;
        return a.displayName.toLower() < b.displayName.toLower();
    });
    return fonts;
}

qreal textWidthInFamily(const QString& family, const QString& text) {
    QFont font;
    font.setFamilies({family});
    font.setPixelSize(int(kFontProbeSize));
    return laidOutTextWidth(font, text);
}

qreal laidOutTextWidth(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // Without a valid line the width is 0.
    return line.isValid() ? line.naturalTextWidth() : 0;
}

InstalledFontCatalog::InstalledFontCatalog(std::function<QStringList()> folders, TextWidth width, QObject* parent)
    : QObject(parent), m_folders(std::move(folders)), m_width(std::move(width)) {}

InstalledFontCatalog& InstalledFontCatalog::instance() {
    static InstalledFontCatalog catalog(&platform::installedFontFolders, &textWidthInFamily);
    return catalog;
}

QFuture<QList<InstalledFont>> InstalledFontCatalog::installedFonts() {
    // Later calls, even after a failed scan, return this same future; the lambda copies the folder
    // function so the worker never touches the catalog.
    if (!m_installed)
        m_installed = QtConcurrent::run([folders = m_folders] { return scanFontFolders(folders()); });
    return *m_installed;
}

QFuture<QList<UsableFont>> InstalledFontCatalog::usableFonts() {
    if (m_usable)
        return *m_usable;
    // Shared because the promise must outlive this call and every batch's timer callback.
    auto promise = std::make_shared<QPromise<QList<UsableFont>>>();
    promise->start();
    // Set before any measuring runs, so a second call meanwhile gets the same future.
    m_usable = promise->future();
    installedFonts().then(this, [this, promise](QFuture<QList<InstalledFont>> scan) {
        QList<InstalledFont> fonts;
        try {
            // result() rethrows the scan's exception, which is passed on to the usable list's
            // future.
            fonts = scan.result();
        } catch (...) {
            promise->setException(std::current_exception());
            promise->finish();
            return;
        }
        // A family the engine does not know is drawn in its fallback font, so a name that measures
        // exactly like a name no font has is not really there.
        const QString missing = kFontProbeMissingFamily.toString();
        const qreal korean = m_width(missing, kFontProbeKorean.toString());
        const qreal latin = m_width(missing, kFontProbeLatin.toString());
        resolveFrom(promise, fonts, 0, korean, latin, {});
    });
    return *m_usable;
}

void InstalledFontCatalog::resolveFrom(std::shared_ptr<QPromise<QList<UsableFont>>> promise, QList<InstalledFont> fonts,
                                       qsizetype next, qreal koreanReference, qreal latinReference,
                                       QList<UsableFont> usable) {
    const auto differs = [](qreal a, qreal b) { return std::abs(a - b) > kFontProbeTolerance; };
    // A name counts as drawn when either probe differs by more than the tolerance: with a Korean
    // reference of 300.00, 300.005 is the fallback font and 312 is found.
    const auto found = [&](const QString& family) {
        return differs(m_width(family, kFontProbeKorean.toString()), koreanReference) ||
               differs(m_width(family, kFontProbeLatin.toString()), latinReference);
    };
    for (qsizetype i = next; i < fonts.size(); ++i) {
        const InstalledFont& font = fonts[i];
        if (!font.hangul)
            continue;
        // The family name is tried before the other names; the first that is drawn becomes the
        // usable name.
        const QStringList candidates = QStringList{font.family} + font.otherNames;
        const auto hit = std::find_if(candidates.cbegin(), candidates.cend(), found);
        if (hit != candidates.cend())
            usable.append(UsableFont{.font = font, .family = *hit});
        // After the 16th, 32nd, … font (i = 15, 31, …) the rest continues from i + 1 on a later
        // event-loop turn, unless that font was the last; the lists travel by value into the
        // callback.
        if (i % kFontProbeBatch == kFontProbeBatch - 1 && i + 1 < fonts.size()) {
            // Let the screen breathe between batches of measuring.
            QTimer::singleShot(
                0, this, [=, this] { resolveFrom(promise, fonts, i + 1, koreanReference, latinReference, usable); });
            return;
        }
    }
    // The list is delivered once, after every font is measured.
    promise->addResult(usable);
    promise->finish();
}

QFuture<QList<InstalledFont>> installedFonts() {
    return InstalledFontCatalog::instance().installedFonts();
}

QFuture<QList<UsableFont>> usableFonts() {
    return InstalledFontCatalog::instance().usableFonts();
}

} // namespace veltro
