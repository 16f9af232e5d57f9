#pragma once

#include "app/board/board_controller.h"
#include "core/data/board_data_store.h"
#include "core/logic/school_day/bells.h"
#include "core/logic/school_day/timeline.h"
#include "core/store/config_store.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/temp_app_folder.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <memory>

namespace veltro::test {

// A board with a recording sound and data sync, on a fake clock that the timers move.
struct ControllerBoard {
    TempAppFolder folder;
    FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(8, 59))};
    FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    BoardDataStore data{clock};
    QStringList sounds;   // "09:00:00 klass 1교시, 국어 시작합니다", "09:49:40 music warn.mp3 20"
    QStringList overlays; // "09:40:01 focus" at each change of the overlay
    QList<qint64> asks;   // seconds since the start at which a month's events were asked for
    QStringList askedMonths;
    int storeStarts = 0;    // the online stores asked to bring their data up to date
    bool answerAsks = true; // the store answers at once (without the month: a failed fetch)
    std::unique_ptr<BoardController> board;

    explicit ControllerBoard(const std::function<AppConfig(AppConfig)>& setUp = {}, const QDateTime& at = {}) {
        using namespace Qt::StringLiterals;
        if (at.isValid())
            clock.set(at);
        store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
            AppConfig next = c.copyWith({.schedule = generateSchedule({u"09:00"_s, 40, 10, 2, 0, 0}),
                                         .autoFocus = AutoFocusConfig{.enabled = false}});
            return setUp ? setUp(next) : next;
        });
    }

    // painted: the page has painted its first frame (the page calls firstFrame() then).
    void make(bool painted = true) {
        using namespace Qt::StringLiterals;
        const QDateTime start = clock.now();
        BoardController::Services services{&clock, &timers, {}, {}};
        services.sound.ring = [this](ChimeKind kind, const QString& text, const std::optional<QString>&, bool,
                                     SpeechTone,
                                     double) { sounds << stamp() + u' ' + chimeKindName(kind) + u' ' + text; };
        services.sound.playMusic = [this](const std::optional<QString>& file, qint64 seconds, double) {
            sounds << stamp() + u" music "_s + file.value_or(QString()) + u' ' + QString::number(seconds);
        };
        services.sync.ensureEvents = [this, start](const SchoolRef&, const QString& month, std::function<void()> done) {
            asks << start.secsTo(clock.now());
            askedMonths << month;
            if (answerAsks && done)
                done();
        };
        services.sync.startStores = [this](const AppConfig&, const QString&) { ++storeStarts; };
        board = std::make_unique<BoardController>(AppStores{&store, nullptr, nullptr, &data, nullptr}, services);
        QObject::connect(board.get(), &BoardController::viewChanged, board.get(), [this] {
            const QString key = overlayKey(board->view().overlay);
            if (overlays.isEmpty() ? key != u"none"_s : !overlays.last().endsWith(u' ' + key))
                overlays << stamp() + u' ' + key;
        });
        board->start();
        if (painted)
            board->firstFrame();
    }

    [[nodiscard]] QString stamp() const { return clock.now().time().toString(QStringLiteral("HH:mm:ss")); }
    void runTo(QTime t) { timers.advance(clock.now().msecsTo(QDateTime(clock.now().date(), t))); }
    [[nodiscard]] Overlay overlay() const { return board->view().overlay; }
};

} // namespace veltro::test
