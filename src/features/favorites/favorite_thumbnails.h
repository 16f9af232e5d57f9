#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

namespace veltro {

// Small pictures of the favourites that are pictures, made on worker threads and kept per path. Nothing
// here touches the file system on the UI thread: a favourite on a network share that does not answer
// would otherwise freeze the board for many seconds.
class FavoriteThumbnails final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoriteThumbnails)

public:
    static constexpr int kSide = 72;

    explicit FavoriteThumbnails(QObject* parent = nullptr);

    // Whether the path is a picture worth a thumbnail: a picture's extension, not on a network share.
    [[nodiscard]] static bool wantsThumbnail(const QString& path);
    // Looks at the file again on a worker: a new or changed picture is decoded, a gone or unreadable one
    // loses its thumbnail. `ready` follows when what is shown changed, before `refresh` returns if the look
    // was already done.
    void refresh(const QString& path);
    // The thumbnail known now; a null image shows the type emoji.
    [[nodiscard]] QImage thumbnail(const QString& path) const;
    // Looks still running.
    [[nodiscard]] int pending() const { return int(m_running.size()); }

Q_SIGNALS:
    void ready(const QString& path);

private:
    struct Known {
        QDateTime modified;
        qint64 size = -1;
        QImage image;
    };
    QHash<QString, Known> m_known;
    QSet<QString> m_running;
};

} // namespace veltro
