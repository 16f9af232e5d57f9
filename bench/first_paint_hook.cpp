// Preloaded into a program by bench/measure_start.sh: ends the process as soon as the widget named in
// $VELTRO_FIRST_PAINT (the board page unless set) has painted its first frame, and prints the peak
// resident memory. The program itself runs unchanged, as the teacher starts it. The frame is complete
// when the paint that reached the widget has painted the rest of the window and put it on the screen:
// the end is posted ahead of whatever the program had queued meanwhile, which runs after the frame.
#include "peak_memory.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class EndAfterFirstPaint final : public QObject {
public:
    explicit EndAfterFirstPaint(QString name) : m_name(std::move(name)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen && watched->objectName() == m_name) {
            m_seen = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

    void customEvent(QEvent* /*event*/) override { endWithPeakMemory(0); }

private:
    QString m_name;
    bool m_seen = false;
};

void watchForTheFirstPaint() {
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = qEnvironmentVariableIsEmpty("VELTRO_FIRST_PAINT") ? QStringLiteral("board-page")
                                                                           : qEnvironmentVariable("VELTRO_FIRST_PAINT");
    app->installEventFilter(new EndAfterFirstPaint(name));
}

} // namespace

// Runs when the application object is made, before the program's own code goes on.
Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstPaint)
