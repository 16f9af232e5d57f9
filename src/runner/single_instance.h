#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLockFile;

namespace veltro {

// One board per teacher's login. The first start claims the instance (a named mutex on Windows, a
// lock file in the user's private runtime folder elsewhere) and listens on a per-user local socket;
// a later start only asks it to come to the front and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // True for the first instance, which from now on hears later starts.
    [[nodiscard]] bool claim();
    // From a later start: asks the running board to show itself; false when it could not be reached.
    static bool askRunningToShow();

Q_SIGNALS:
    void showRequested();

private:
    void readRequest();

    QLockFile* m_lock = nullptr;
    QLocalServer* m_server = nullptr;
};

} // namespace veltro
