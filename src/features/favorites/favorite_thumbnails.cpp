#include "features/favorites/favorite_thumbnails.h"

#include "core/logic/links/favorites.h"

#include <QFileInfo>
#include <QFuture>
#include <QCoreApplication>
#include <QImageReader>
#include <QThreadPool>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace veltro {

namespace favorite_thumbnails_detail {

struct Look {
    bool isFile = false;
    QDateTime modified;
    qint64 size = -1;
    bool decoded = false; // false: the file is as it was, keep what is known
    QImage image;
};

// The picture scaled to cover the square and cut to it, decoded at that size so a large photo never
// sits in memory whole.
QImage coverSquare(const QString& path, int side) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty())
        reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.width() != side && image.height() != side)
        image = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

Look lookAt(const QString& path, const QDateTime& knownModified, qint64 knownSize, int side) {
    const QFileInfo info(path);
    Look look;
    // Only a regular file is read: a pipe or device named like a picture would block the worker for good.
    look.isFile = info.isFile();
    if (!look.isFile)
        return look;
    look.modified = info.lastModified();
    look.size = info.size();
    if (look.modified == knownModified && look.size == knownSize)
        return look;
    look.decoded = true;
    look.image = coverSquare(path, side);
    return look;
}

// Pictures are read on a pool of their own: a hundred large photos must not hold up the worker that
// looks whether a favourite the teacher just tapped still exists.
QThreadPool& picturePool() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool(qApp);
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

} // namespace favorite_thumbnails_detail

FavoriteThumbnails::FavoriteThumbnails(QObject* parent) : QObject(parent) {}

bool FavoriteThumbnails::wantsThumbnail(const QString& path) {
    static const QSet<QString> pictures{u"png"_s, u"jpg"_s, u"jpeg"_s, u"gif"_s, u"bmp"_s, u"webp"_s};
    const QString trimmed = path.trimmed();
    // A network share is contacted only when the teacher opens the favourite.
    if (trimmed.startsWith(u"\\\\"_s) || trimmed.startsWith(u"//"_s))
        return false;
    return pictures.contains(extOf(trimmed));
}

void FavoriteThumbnails::refresh(const QString& path) {
    using namespace favorite_thumbnails_detail;
    if (!wantsThumbnail(path) || m_running.contains(path))
        return;
    m_running.insert(path);
    const Known known = m_known.value(path);
    QtConcurrent::run(&picturePool(), [path, modified = known.modified, size = known.size] {
        return lookAt(path, modified, size, kSide);
    }).then(this, [this, path](const Look& look) {
        m_running.remove(path);
        Known& known = m_known[path];
        const bool hadImage = !known.image.isNull();
        if (!look.isFile) {
            known = {};
        } else if (look.decoded) {
            known = {look.modified, look.size, look.image};
        }
        if (look.decoded || hadImage != !known.image.isNull())
            Q_EMIT ready(path);
    });
}

QImage FavoriteThumbnails::thumbnail(const QString& path) const {
    return m_known.value(path).image;
}

} // namespace veltro
