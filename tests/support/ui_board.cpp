/*
 * Helpers that put the whole board on the screen for UI tests and drive it there. showBoard sizes
 * and shows the window before building the VeltroApp inside it. BoardOnDisk writes config.json,
 * loads the store and shows the board over fake clock and timers. Each click or overlay it opens
 * is followed by settle, which fires the timers due at the current fake time and deletes widgets
 * queued for deletion, so lookups see the rebuilt screen. saved settles, waits for the store's
 * pending save and reads the file back.
 */
#include "support/ui_board.h"

#include "core/model/json.h"

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro::test {

std::unique_ptr<BoardWindow> showBoard(QSize size, const AppStores& stores, BoardController::Services services) {
    auto window = std::make_unique<BoardWindow>(stores, nullptr);
    window->resize(size);
    window->show();
    auto* board = new VeltroApp(stores, std::move(services), window.get());
    window->setContent(board);
    window->layout()->activate();
    board->show();
    return window;
}

VeltroApp& boardIn(const BoardWindow& window) {
    // Looks only among the window's direct children and dereferences the result without a check,
    // so the window must hold a VeltroApp there, as showBoard's parenting gives.
    return *window.findChild<VeltroApp*>(QString(), Qt::FindDirectChildrenOnly);
}

void systemClick(QWidget& window, QPointF at, ulong stamp) {
    // The release is stamped this long after the press: a press at stamp 1000 is released at 1040.
    constexpr ulong kHeldMs = 40;
    const QPointF global = window.mapToGlobal(at);
    // The press carries LeftButton as both the button and the held buttons; the release carries
    // LeftButton as the button with no buttons held.
    qt_handleMouseEvent(window.windowHandle(), at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, stamp);
    qt_handleMouseEvent(window.windowHandle(), at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, stamp + kHeldMs);
}

AppConfig withReadingLogs(AppConfig config, int count) {
    // The roster is replaced, while the reading logs are appended to any homework the config
    // already has.
    config.students = {u"1 가온"_s, u"2 나래"_s};
    for (int i = 0; i < count; ++i) {
        Homework h;
        h.id = u"h%1"_s.arg(i);
        h.text = u"독서록 %1"_s.arg(i);
        // Days run 10 to 27 and repeat: i = 20 gives 10 + 2 = 12, so "20241012". They are always
        // two digits, so the string stays yyyyMMdd.
        h.due = u"202410%1"_s.arg(10 + i % 18);
        config.homework.append(h);
    }
    return config;
}

QString weekCardShortfall(const MonthEventsCard& card) {
    qsizetype made = 0;
    for (const WeekEventsRow& row : card.rows())
        made += card.rowWidget(row.identity()) != nullptr;
    // Dereferenced unchecked: the card must contain a scroll area.
    const QScrollBar* bar = card.findChild<QScrollArea*>()->verticalScrollBar();
    // Example: 300 rows, 40 made, maximum 2000 over a page of 600 gives "". Once 100 or more are
    // made without all, a shortfall is reported whatever the scroll range.
    if (made == card.rows().size() || (made < 100 && bar->maximum() > bar->pageStep()))
        return {};
    return u"%1 of %2 rows, scrolling %3 with a page of %4"_s.arg(made)
        .arg(card.rows().size())
        .arg(bar->maximum())
        .arg(bar->pageStep());
}

BoardOnDisk::BoardOnDisk(const QDateTime& at, const std::function<AppConfig(AppConfig)>& setUp, QSize size)
    : clock(at) {
    // A class file from an earlier run: no setup over the board.
    QFile file(folder.file(u"config.json"_s));
    if (file.open(QIODevice::WriteOnly)) {
        // An empty setUp leaves the default document.
        const AppConfig config = setUp ? setUp(AppConfig{}) : AppConfig{};
        // The document goes under "config", with "updatedAt" set to 0. If the file cannot be
        // opened, nothing is written and the store loads whatever the folder holds.
        file.write(json::dump(Json{{"config", config.toJson()}, {"updatedAt", 0}}));
        file.close();
    }
    store.load();
    m_window = showBoard(size, AppStores{&store, nullptr, nullptr, &data, nullptr},
                         BoardController::Services{&clock, &timers, {}, {}});
    QApplication::setActiveWindow(m_window.get()); // so fields can take the keyboard focus
    settle();
}

BoardOnDisk::~BoardOnDisk() {
    // The window and board go first, so nothing new is queued; then the wait for the save's end
    // ignores whether it timed out.
    m_window.reset();
    (void)QTest::qWaitFor([this] { return !store.isSaving(); });
}

void BoardOnDisk::settle() {
    // advance(0) runs the timers due now without moving the clock; flushing deferred deletes
    // removes gone screens so find cannot return them.
    timers.advance(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* BoardOnDisk::find(const QString& key, const QWidget* in) const {
    const QWidget* root = in ? in : m_window.get();
    for (QWidget* widget : root->findChildren<QWidget*>(key)) {
        if (widget->isVisible())
            return widget;
    }
    // Pop-ups and dialogs are windows of their own, parented to what opened them.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // With no `in`, any visible top-level window of that name counts; otherwise it must
        // descend from `in`.
        if (widget->objectName() == key && widget->isVisible() && (!in || in->isAncestorOf(widget)))
            return widget;
    }
    return nullptr;
}

bool BoardOnDisk::click(const QString& key, const QWidget* in) {
    QWidget* widget = find(key, in);
    if (!widget)
        return false;
    click(widget);
    return true;
}

void BoardOnDisk::click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
}

QWidget* BoardOnDisk::open(Overlay overlay) {
    board().openOverlay(overlay);
    settle();
    // The layer is looked up by the overlay's key and may be null.
    return page().layer(overlayKey(overlay));
}

AppConfig BoardOnDisk::saved() {
    // Settling first lets a save scheduled by a timer start before the wait. A timed-out wait is
    // ignored, and an unreadable file, bad JSON or a missing "config" all give the default
    // document.
    settle();
    (void)QTest::qWaitFor([this] { return !store.hasPendingSave(); });
    QFile file(folder.file(u"config.json"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Result<Json> parsed = json::parse(file.readAll());
    if (!parsed || !parsed->contains("config"))
        return {};
    return AppConfig::fromJson(parsed->at("config"));
}

} // namespace veltro::test
