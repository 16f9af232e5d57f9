// Preloaded into the real program by tst_system_end. Once the board has painted its first frame it makes
// one edit as a teacher would, each step a click delivered to the window: the layout button, then the ×
// of the first card that shows one. It then prints "edited " and that card's id on a line of its own, so
// the test can end the program at that moment. The program itself runs unchanged.
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

QT_BEGIN_NAMESPACE
// What the window system's input reaches Qt through; the test library sends its clicks the same way.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace {

constexpr int kSettleMs = 300;

QWidget* shown(const QString& prefix) {
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget* widget : all) {
        if (widget->objectName().startsWith(prefix) && widget->isVisible() && qobject_cast<QAbstractButton*>(widget))
            return widget;
    }
    return nullptr;
}

void click(QWidget& widget) {
    static int stamp = 100'000;
    QWidget* top = widget.window();
    const QPointF global = widget.mapToGlobal(QPointF(widget.rect().center()));
    const QPointF local = top->mapFromGlobal(global);
    stamp += 1'000; // apart enough that no two clicks make a double click
    qt_handleMouseEvent(top->windowHandle(), local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, stamp);
    qt_handleMouseEvent(top->windowHandle(), local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, stamp + 50);
}

void fail(const char* why) {
    std::fprintf(stdout, "failed %s\n", why);
    std::fflush(stdout);
}

void hideACard() {
    QWidget* hide = shown(QStringLiteral("hide-card-"));
    if (!hide)
        return fail("no card to hide");
    const QString id = hide->objectName().mid(int(qstrlen("hide-card-")));
    click(*hide);
    std::fprintf(stdout, "edited %s\n", qPrintable(id));
    std::fflush(stdout);
}

class EditAfterFirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen && watched->objectName() == QStringLiteral("board-page")) {
            m_seen = true;
            QTimer::singleShot(kSettleMs, this, [] {
                QWidget* layout = shown(QStringLiteral("layout-button"));
                if (!layout)
                    return fail("no layout button");
                click(*layout);
                QTimer::singleShot(kSettleMs, &hideACard);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

void watchForTheFirstPaint() {
    // The helper programs the board starts (the media framework's) are not to load it.
    qunsetenv("LD_PRELOAD");
    QCoreApplication::instance()->installEventFilter(new EditAfterFirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstPaint)
