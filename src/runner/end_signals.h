#pragma once

#include <QObject>

class QSocketNotifier;

namespace veltro {

// The system or a person asking the program to end: SIGTERM, SIGHUP and SIGINT on Linux (a shutdown, a
// closed session, a kill, Ctrl+C in the terminal that started the board). The handler only writes a byte
// into a pipe, which the event loop reads and reports as `received`. Nothing elsewhere: on Windows the end
// of the session comes through the toolkit's session manager. One at a time; the signals' default handling
// is back once it is gone.
class EndSignals final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EndSignals)

public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

Q_SIGNALS:
    void received();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace veltro
