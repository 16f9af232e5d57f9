#include "support/ui_board.h"

#include "core/model/json.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro::test {

BoardOnDisk::BoardOnDisk(const QDateTime& at, const std::function<AppConfig(AppConfig)>& setUp, QSize size)
    : clock(at) {
    // A class file from an earlier run: no setup over the board.
    QFile file(folder.file(u"config.json"_s));
    if (file.open(QIODevice::WriteOnly)) {
        const AppConfig config = setUp ? setUp(AppConfig{}) : AppConfig{};
        file.write(json::dump(Json{{"config", config.toJson()}, {"updatedAt", 0}}));
        file.close();
    }
    store.load();
    m_root = std::make_unique<VeltroApp>(AppStores{&store, nullptr, nullptr, &data, nullptr},
                                         BoardController::Services{&clock, &timers, {}, {}});
    m_root->resize(size);
    m_root->show();
    QApplication::setActiveWindow(m_root.get()); // so fields can take the keyboard focus
    settle();
}

BoardOnDisk::~BoardOnDisk() {
    m_root.reset();
    (void)QTest::qWaitFor([this] { return !store.isSaving(); });
}

void BoardOnDisk::settle() {
    timers.advance(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* BoardOnDisk::find(const QString& key, const QWidget* in) const {
    const QWidget* root = in ? in : m_root.get();
    for (QWidget* widget : root->findChildren<QWidget*>(key)) {
        if (widget->isVisible())
            return widget;
    }
    // Pop-ups and dialogs are windows of their own, parented to what opened them.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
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
    return page().layer(overlayKey(overlay));
}

AppConfig BoardOnDisk::saved() {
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
