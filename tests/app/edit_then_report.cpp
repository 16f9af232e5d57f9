// Preloaded into the real program by the tests that end it from outside. Once the board has painted its
// first frame it makes one edit as a teacher would, each step a click or a key delivered to the window, and
// prints a line saying what it did, so the test can end the program at that moment:
// - by default: the layout button, then the × of the first card that shows one; "edited " and that card's id;
// - VELTRO_HOOK_DO=type-student: the student manager, its text mode, and a new line typed at the end of the
//   roster and left unapplied; "typed " and the name;
// - VELTRO_HOOK_DO=look: no edit; "shown wizard" when the first-run setup is on the board, else "shown board".
// With VELTRO_HOOK_THEN=close the window is then closed, as by its close button. With
// VELTRO_HOOK_SIGNAL_AT=show the program sends itself SIGTERM the moment its window is first shown, before
// the board is in it, and does nothing else. The program itself runs unchanged.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <unistd.h>

QT_BEGIN_NAMESPACE
// What the window system's input reaches Qt through; the test library sends its clicks the same way.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace {

constexpr int kSettleMs = 300;

QWidget* shown(const QString& prefix, bool button = true) {
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget* widget : all) {
        if (widget->objectName().startsWith(prefix) && widget->isVisible() &&
            (!button || qobject_cast<QAbstractButton*>(widget)))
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

void thenAsAsked() {
    if (qgetenv("VELTRO_HOOK_THEN") != "close")
        return;
    // As the teacher's close reaches the board: a close event that the window may refuse.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() == QStringLiteral("board-window"))
            QTimer::singleShot(0, window, [window] { window->close(); });
    }
}

void hideACard() {
    QWidget* hide = shown(QStringLiteral("hide-card-"));
    if (!hide)
        return fail("no card to hide");
    const QString id = hide->objectName().mid(int(qstrlen("hide-card-")));
    click(*hide);
    std::fprintf(stdout, "edited %s\n", qPrintable(id));
    std::fflush(stdout);
    thenAsAsked();
}

void type(QWidget& into, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&into, &press);
    QApplication::sendEvent(&into, &release);
}

void typeAStudent() {
    auto* editor = qobject_cast<QTextEdit*>(QApplication::focusWidget());
    if (!editor) {
        const QWidgetList all = QApplication::allWidgets();
        for (QWidget* widget : all) {
            if (widget->objectName() == QStringLiteral("student-text") && widget->isVisible())
                editor = qobject_cast<QTextEdit*>(widget);
        }
    }
    if (!editor)
        return fail("no roster text");
    const QString name = QStringLiteral("한가람");
    QWidget* typing = editor->viewport();
    editor->setFocus();
    type(*typing, Qt::Key_End, Qt::ControlModifier);
    type(*typing, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    for (const QChar c : name)
        type(*typing, 0, Qt::NoModifier, QString(c));
    if (!editor->toPlainText().endsWith(name))
        return fail("the name did not reach the roster text");
    std::fprintf(stdout, "typed %s\n", qPrintable(name));
    std::fflush(stdout);
    thenAsAsked();
}

void openTheRosterText() {
    QWidget* students = shown(QStringLiteral("students-button"));
    if (!students)
        return fail("no students button");
    click(*students);
    QTimer::singleShot(kSettleMs, [] {
        QWidget* textMode = shown(QStringLiteral("student-text-mode"));
        if (!textMode)
            return fail("no text mode");
        click(*textMode);
        QTimer::singleShot(kSettleMs, &typeAStudent);
    });
}

class EditAfterFirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The first run's setup covers the board, which then paints nothing before it.
        if (event->type() == QEvent::Paint && !m_seen &&
            (watched->objectName() == QStringLiteral("board-page") ||
             watched->objectName() == QStringLiteral("setup-wizard"))) {
            m_seen = true;
            QTimer::singleShot(kSettleMs, this, [] {
                const QByteArray what = qgetenv("VELTRO_HOOK_DO");
                if (what == "type-student")
                    return openTheRosterText();
                if (what == "look") {
                    std::fprintf(stdout, "shown %s\n", shown(QStringLiteral("setup-wizard"), false) ? "wizard" : "board");
                    std::fflush(stdout);
                    return thenAsAsked();
                }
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

// The system's request to end arrives while the program starts: its window is up, the board not yet.
class SignalAtFirstShow final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !m_sent && watched->objectName() == QStringLiteral("board-window")) {
            m_sent = true;
            ::kill(::getpid(), SIGTERM);
        }
        return false;
    }

private:
    bool m_sent = false;
};

void watchForTheFirstPaint() {
    // The helper programs the board starts (the media framework's) are not to load it.
    qunsetenv("LD_PRELOAD");
    if (qgetenv("VELTRO_HOOK_SIGNAL_AT") == "show")
        QCoreApplication::instance()->installEventFilter(new SignalAtFirstShow);
    else
        QCoreApplication::instance()->installEventFilter(new EditAfterFirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstPaint)
