#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace veltro {

// The claim to be the one board of the teacher's login: a named mutex on Windows, a lock file in the
// user's private runtime folder elsewhere. It is held until the process ends, after the last write of the
// class's file, so a start never reads that file while an ending board still writes it.
class InstanceClaim final {
    Q_DISABLE_COPY_MOVE(InstanceClaim)

public:
    InstanceClaim();
    ~InstanceClaim();

    // True when this process holds the claim now. Needs no event loop: it is asked before anything reads
    // the class's file.
    [[nodiscard]] bool tryClaim();

private:
    std::unique_ptr<QLockFile> m_lock;
    QElapsedTimer m_unnamedSeen; // since this start first found the lock file naming no process
};

// The board's answer to later starts: it listens on a per-user local socket, and a later start asks it to
// come to the front and ends. A board that is ending stops listening, and a start in that time waits for
// it to end and then starts on the file it left.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // How long a later start waits for a board that is ending before it gives up and ends too.
    static constexpr int kWaitForEndMs = 60'000;

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // From a later start, with the application made: brings the running board to the front (false), or,
    // while that board is ending, waits until it has ended and takes the claim (true).
    [[nodiscard]] static bool claimOnceRunningEnds(InstanceClaim& claim);
    // Hears later starts from now on: the board shows itself and answers them.
    void listen();
    // The board is ending: later starts are not answered, and wait for this process to end.
    void stopListening();

Q_SIGNALS:
    // A later start asks the board to show itself; the board is in front once the handlers return.
    void showRequested();

private:
    // From a later start: asks the running board to show itself; true once it answered that it has.
    static bool askRunningToShow();
    void readRequest();

    QLocalServer* m_server = nullptr;
};

} // namespace veltro
