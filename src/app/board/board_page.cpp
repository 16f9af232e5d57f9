/*
 * Builds the classroom board page. Its body is one column: header, save band, edit bar, card grid,
 * empty-board label and footer. The overlay, QR spotlight, homework drawer and side drawer are
 * stacked over the body as full-size layers. A BoardController holds the state, and each
 * viewChanged signal or weather change runs apply. apply pushes the view into the edges, the seven
 * cards and the layers. It makes or retires a layer when the view names a different one; otherwise
 * it only refreshes that layer's inputs. Every config change goes through an m_edits wrapper. An
 * application-wide event filter reports activity, takes presses meant for layers that just closed,
 * and turns double clicks on the board into full-screen toggles.
 */
#include "app/board/board_page.h"

#include "app/board/add_card_dialog.h"
#include "app/board/board_grid.h"
#include "app/board/board_header.h"
#include "app/board/homework_drawer_wiring.h"
#include "app/board/homework_panels_wiring.h"
#include "app/board/records_wiring.h"
#include "app/board/student_manager_wiring.h"
#include "app/board/week_card_wiring.h"
#include "app/window_ops.h"
#include "core/actions/attendance_actions.h"
#include "core/actions/classroom_actions.h"
#include "core/actions/favorites_actions.h"
#include "core/actions/lesson_plan_actions.h"
#include "core/actions/notice_actions.h"
#include "core/actions/pass_actions.h"
#include "core/actions/qr_actions.h"
#include "core/actions/roles_actions.h"
#include "core/actions/records_actions.h"
#include "core/actions/timetable_actions.h"
#include "core/data/board_data_store.h"
#include "core/data/weather_store.h"
#include "core/logic/board/board_values.h"
#include "core/logic/calendar/time.h"
#include "core/logic/homework/attendance.h"
#include "core/logic/homework/passes.h"
#include "core/logic/notices/notice_planning.h"
#include "core/logic/school_day/bells.h"
#include "core/sound/sound_player.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "features/attendance/attendance_card.h"
#include "features/common/bottom_message.h"
#include "features/common/clipboard.h"
#include "features/common/tap_outside.h"
#include "features/companion/buddy_card.h"
#include "features/favorites/favorites_panel.h"
#include "features/homework/month_events_card.h"
#include "features/meals/meal_card.h"
#include "features/meals/meal_spotlight.h"
#include "features/meals/week_meals.h"
#include "features/music/music_window.h"
#include "features/notices/notice_board_page.h"
#include "features/notices/notice_card.h"
#include "features/notices/notice_spotlight.h"
#include "features/now/now_card.h"
#include "features/qr/qr_spotlight.h"
#include "features/qr/qr_tool.h"
#include "features/tools/side_drawer.h"
#include "features/roles/role_drawer.h"
#include "features/roles/roles_tool.h"
#include "features/settings/settings_page.h"
#include "features/settings/setup_wizard.h"
#include "features/timetable/today_timetable.h"
#include "features/timetable/week_timetable.h"
#include "features/tools/side_drawer.h"
#include "platform/large_pages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Said at the bottom of the board when the layout refuses a card move; only the grid's onMove uses
// it.
const QString kMovedWrong = u"그 자리에는 카드가 겹치거나 판을 넘어가요."_s;
// Shared by all three resize edits: the right or bottom resize, the resize from the left and the
// resize from the top.
const QString kResizedWrong = u"빈 칸이 부족하거나 카드의 최소 크기예요."_s;
// Said by startEditing, so a long press on the grid and the header's toggle announce editing the
// same way.
const QString kEditingStarted = u"카드 배치 편집을 시작했어요."_s;
// The spoken line of the focus timer's end chime, passed to the ring call built in focusCallbacks.
const QString kTimerDoneText = u"앞에 보세요. 시간이 다 되었어요."_s;
// The muted hint of the edit bar; it sits after the add and reset buttons and takes the row's
// spare width.
const QString kEditHint =
    u"카드 윗줄을 끌어 이동하고 네 방향 테두리로 크기를 바꾸세요. 초록 칸이면 들어가고 빨간 칸이면 "
    u"안 들어가요. 바깥을 누르면 끝나요."_s;
// Shown instead of the grid when the view lists no grid card; applyCards sets the two to opposite
// visibility.
const QString kNoCards = u"보여 줄 카드가 하나도 없어요.\n머리말의 「설정 · 보여 줄 카드」에서 켜 주세요."_s;
// The body column's margin on all four sides, in pixels.
constexpr int kMargin = 16;

} // namespace

// The initialisers below read m_controller's clock. So m_controller must be declared in the class
// before m_edits, m_doubleClick and m_closedLayers, because declaration order fixes construction
// order. The controller has no Qt parent; the unique_ptr owns it and the page outlives every use
// of it. It starts in its homeworkLater first-view mode, and completeFirstView is called only once
// the cards exist.
BoardPage::BoardPage(AppStores stores, BoardController::Services services, QWidget* parent)
    : QWidget(parent), m_stores(stores),
      m_controller(std::make_unique<BoardController>(stores, std::move(services), nullptr,
                                                     BoardController::FirstView::homeworkLater)),
      m_edits(stores.config, m_controller->clock()), m_doubleClick(m_controller->clock()),
      m_closedLayers(m_controller->clock()), m_body(new QWidget(this)) {
    setObjectName(u"board-page"_s);
    m_body->setObjectName(u"board-body"_s);
    // The order of these steps is fixed. The header, band, edit bar and grid exist before
    // layOutBody stacks them in one column. The layers are made after the body, so they are later
    // children and sit above it. applyEdges fills the header, band and footer before
    // takeWindowSize lays out, so the grid gets its final height. The slots are placed before
    // makeCards builds the cards inside them.
    makeHeader();
    makeEditBar();
    makeGrid();
    layOutBody();
    makeLayers();
    applyEdges(m_controller->view());
    takeWindowSize();
    placeCardSlots();
    makeCards();
    // The homework values were worked out meanwhile on other threads.
    m_controller->completeFirstView();
    // Without tracking, moves with no button held are not sent to these widgets, and the filter
    // would not count hovering as activity.
    setMouseTracking(true);
    m_body->setMouseTracking(true);
    // The filter sees the events of every object in the application, not only the page's; the
    // destructor removes it again.
    qApp->installEventFilter(this);
    // Each view change re-runs apply in full: edges, cards and layers. There is no partial update
    // path.
    connect(m_controller.get(), &BoardController::viewChanged, this, &BoardPage::apply);
    // Without a weather store the weather tile never gets inputs, and its refresh button does
    // nothing.
    if (m_stores.weather)
        connect(m_stores.weather, &WeatherStore::changed, this, &BoardPage::apply);
    m_controller->openSetupIfFirstRun();
    // The cards and layers have not seen the view yet: until now only the edges and the slot
    // placement used it. This apply shows the whole state before start is called.
    apply();
    m_controller->start();
}

void BoardPage::takeWindowSize() {
    // Built inside a window that has its size already (as the program starts), the page lays itself out at
    // that size before its cards are made: each card starts at its slot's scale, instead of being scaled
    // again, with all its rows, when the window first lays the page out.
    // The header, band and footer have their contents by then, so the grid gets the height it keeps.
    const QWidget* top = window();
    // Skipped when the page is its own window. Also skipped when the window is neither shown nor
    // explicitly resized, because its size would then be a default and not the size it will have.
    if (top == this || !(top->isVisible() || top->testAttribute(Qt::WA_Resized)))
        return;
    // placeLayers sets the body to the page's rect. Activating the body's layout then sizes the
    // header, grid and footer now, not on a later pass of the event loop.
    resize(top->size());
    placeLayers();
    m_body->layout()->activate();
}

void BoardPage::placeCardSlots() {
    // The grid places and scales the cards' slots before the cards are made in them: each card is measured
    // and styled once, at its slot's scale, instead of first at the board's and again when it joins its slot.
    QList<BoardGrid::Item> places;
    // The cards do not exist yet, so each item carries a null widget; only the layout and label
    // are used to place and scale the slots.
    for (const GridCardView& card : m_controller->view().grid)
        places.append({card.layout, card.label, nullptr});
    // applyCards calls setItems again with the same layouts and the real card widgets.
    m_grid->setItems(places);
}

void BoardPage::makeHeader() {
    m_header = new BoardHeader({
                                   .onSettings = [this] { m_controller->openOverlay(Overlay::settings); },
                                   .onToggleEditing =
                                       [this] {
                                           // The header has a single button that both starts and
                                           // ends editing. Starting goes through startEditing so
                                           // it is announced; ending goes straight to the
                                           // controller with no message.
                                           if (m_controller->view().editing)
                                               m_controller->setEditing(false);
                                           else
                                               startEditing();
                                       },
                                   .onOpen = [this](Overlay overlay) { m_controller->openOverlay(overlay); },
                                   .onQuit = [this] { window()->close(); },
                                   .onMinimize = [this] { minimizeBoard(*window()); },
                                   .onRefreshWeather =
                                       [this] {
                                           // Ignored without a weather store, which is the same
                                           // check applyEdges makes before feeding the tile.
                                           if (m_stores.weather)
                                               m_stores.weather->refreshNow();
                                       },
                               },
                               m_body);
    // Dismissing only asks the controller; the band's contents come back through applyEdges on the
    // next view.
    m_band = new SaveBand({.onDismiss = [this] { m_controller->dismissBand(); }}, m_body);
}

void BoardPage::makeEditBar() {
    m_editBar = new QWidget(m_body);
    m_editBar->setObjectName(u"edit-bar"_s);
    // Both edit-bar buttons are 42 pixels high, below the pill's default kHeight of 48.
    auto* add = new PillButton(u"plus"_s, u"위젯 추가"_s, PillButton::Look::filled, m_editBar);
    add->setObjectName(u"add-card-button"_s);
    add->setHeight(42);
    auto* reset = new PillButton(u"reset"_s, u"배치 초기화"_s, PillButton::Look::outlined, m_editBar);
    reset->setObjectName(u"reset-layout-button"_s);
    reset->setHeight(42);
    auto* hint = new BoardLabel(kEditHint, 15, m_editBar);
    hint->setObjectName(u"edit-hint"_s);
    hint->setTone(BoardLabel::Tone::mutedInk);
    auto* barRow = new QHBoxLayout(m_editBar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(10);
    barRow->addWidget(add);
    barRow->addWidget(reset);
    barRow->addWidget(hint, 1);
    // Adding opens a dialog on the config store; resetting offers an undo in the bottom message.
    connect(add, &QAbstractButton::clicked, this, &BoardPage::showAddCardDialog);
    connect(reset, &QAbstractButton::clicked, this, &BoardPage::resetLayoutWithUndo);
    // Starts hidden; apply shows it only while the view is in editing.
    m_editBar->hide();
}

void BoardPage::makeGrid() {
    // A grid edit the layout refuses is told at the bottom of the board.
    const auto refusedSays = [this](const QString& refused) {
        return [this, refused](bool done) {
            if (!done)
                say(refused);
        };
    };

    // Each grid edit runs through m_edits. The grid supplies only the card id and the cells or
    // offsets, and the wrapper adds the config store and clock.
    m_grid = new BoardGrid(
        {
            .onMove = m_edits([said = refusedSays(kMovedWrong)](ConfigStore& s, const Clock&, const QString& id,
                                                                qint64 column, qint64 row) {
                said(ClassroomActions::setBoardCardPosition(s, id, column, row));
            }),
            .onResize = m_edits([said = refusedSays(kResizedWrong)](ConfigStore& s, const Clock&, const QString& id,
                                                                    qint64 w, qint64 h) {
                said(ClassroomActions::resizeBoardCardBy(s, id, w, h));
            }),
            .onResizeFromLeft =
                m_edits([said = refusedSays(kResizedWrong)](ConfigStore& s, const Clock&, const QString& id, qint64 d) {
                    said(ClassroomActions::resizeBoardCardFromLeft(s, id, d));
                }),
            .onResizeFromTop =
                m_edits([said = refusedSays(kResizedWrong)](ConfigStore& s, const Clock&, const QString& id, qint64 d) {
                    said(ClassroomActions::resizeBoardCardFromTop(s, id, d));
                }),
            .onHide = m_edits([](ConfigStore& s, const Clock&, const QString& id) {
                // Hiding acts only on an id that both maps to a board card and is a grid card; any
                // other id is ignored.
                if (const std::optional<BoardCardId> card = boardCardOf(id); card && isGridCard(id))
                    ClassroomActions::toggleCardShown(s, *card);
            }),
            .onLongPress = [this] { startEditing(); },
            .onTapEmpty = [this] { m_controller->setEditing(false); },
        },
        m_controller->timers(), m_body);
}

void BoardPage::layOutBody() {
    // The empty-board label starts hidden; applyCards shows it in place of the grid.
    m_noCards = new QLabel(kNoCards, m_body);
    m_noCards->setObjectName(u"no-cards"_s);
    // Plain text keeps the newline in kNoCards a line break, and no part of the text is read as
    // markup.
    m_noCards->setTextFormat(Qt::PlainText);
    m_noCards->setAlignment(Qt::AlignCenter);
    m_noCards->hide();
    m_footer = new BoardFooter({.onOpenFavorites = [this] { m_controller->openOverlay(Overlay::favorites); }},
                               m_controller->timers(), m_body);

    // Top to bottom: header, band, edit bar, grid, empty label, footer. The grid and the empty
    // label both have stretch 1. Since only one of them is visible at a time and hidden widgets
    // take no space, the visible one gets all the spare height.
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(12);
    column->addWidget(m_header);
    column->addWidget(m_band);
    column->addWidget(m_editBar);
    column->addWidget(m_grid, 1);
    column->addWidget(m_noCards, 1);
    column->addWidget(m_footer);
}

void BoardPage::makeCards() {
    // The seven cards are made once, each in its slot, and live as long as the page; the grid only places them.
    const auto open = [this](Overlay overlay) { return [this, overlay] { m_controller->openOverlay(overlay); }; };
    // Each card is a child of its grid slot. slotFor uses the same id as the card's key in
    // m_cards, and applyCards relies on these keys to find cards by layout id.
    m_cards.insert(u"now"_s, new NowCard({.onTap = open(Overlay::focus)}, m_grid->slotFor(u"now"_s)));
    m_cards.insert(
        u"buddy"_s,
        new BuddyCard(
            {.onSpeak =
                 [this](const QString& text) {
                     // Speaking is skipped when the controller has no speak function. Pitch and
                     // rate are cut to int before they are passed.
                     const SoundConfig& sound = m_controller->config().sound;
                     if (m_controller->sound().speak)
                         m_controller->sound().speak(text, {int(sound.speakPitch), int(sound.speakRate)}, sound.volume);
                 }},
            m_grid->slotFor(u"buddy"_s)));
    m_cards.insert(u"timetable"_s, new TodayTimetable({.onPrev = [this] { m_controller->timetablePrev(); },
                                                       .onNext = [this] { m_controller->timetableNext(); },
                                                       .onToday = [this] { m_controller->timetableToday(); },
                                                       .onOpenWeek = open(Overlay::week),
                                                       .onLockDays = [this](const LockedDays& days) { lockDays(days); },
                                                       .onUnlockDay = [this](const QString& day) { unlockDay(day); },
                                                       .lessons = lessonEdits()},
                                                      m_controller->timers(), m_grid->slotFor(u"timetable"_s)));
    m_cards.insert(u"notice"_s, new NoticeCard({.onEdit =
                                                    [this] {
                                                        // The flag makes the next notice spotlight open
                                                        // ready for writing; makeNoticeSpotlight copies it
                                                        // into the inputs and then clears it.
                                                        m_noticeStartEditing = true;
                                                        m_controller->openOverlay(Overlay::noticeBig);
                                                    },
                                                .onOpen = open(Overlay::noticeBig)},
                                               m_grid->slotFor(u"notice"_s)));
    m_cards.insert(u"attendance"_s,
                   new AttendanceCard({.onOpen = open(Overlay::attendance)}, m_grid->slotFor(u"attendance"_s)));
    m_cards.insert(u"meal"_s, new MealCard({.onPrev = [this] { m_controller->mealPrev(); },
                                            .onNext = [this] { m_controller->mealNext(); },
                                            .onToday = [this] { m_controller->mealToday(); },
                                            .onWeek = open(Overlay::weekMeal),
                                            .onOpen = open(Overlay::mealBig)},
                                           m_grid->slotFor(u"meal"_s)));
    m_cards.insert(u"events"_s, new MonthEventsCard(eventsCallbacks(), m_grid->slotFor(u"events"_s)));
    // All start hidden; applyCards shows only those the view lists.
    for (QWidget* card : std::as_const(m_cards))
        card->hide();
}

void BoardPage::makeLayers() {
    // The music window is made only when the controller has a player. Otherwise m_music stays
    // null, and placeLayers and aboveLayers skip it.
    if (SoundPlayer* player = m_controller->sound().nowPlaying)
        m_music = new MusicWindow(*player, this);
    // The bottom message is made in every case; placeLayers raises it without a null check.
    m_message = new BottomMessage(this, m_controller->timers());
    m_tapOutside = new TapOutsideWatcher(this, [this] {
        // Only while the board is the topmost page: a tap on an overlay belongs to that overlay.
        if (m_controller->view().editing && m_controller->view().overlay == Overlay::none)
            m_controller->setEditing(false);
    });
    // Taps on the grid, the edit bar and the header's layout button count as inside and do not end
    // editing. The layout button toggles editing by itself.
    m_tapOutside->setInside({m_grid, m_editBar, m_header->layoutButton()});
}

BoardPage::~BoardPage() {
    // The application outlives the page and would keep calling this filter, so the filter is
    // removed before anything else goes.
    qApp->removeEventFilter(this);
    // The overlays call back into the controller as they go (a running focus timer says it stopped),
    // so they go while it is still there.
    delete m_overlay.data();
}

// Every message of the page goes through the bottom message, which placeLayers keeps above every
// layer.
void BoardPage::say(const QString& text) {
    m_message->show(text);
}

void BoardPage::startEditing() {
    m_controller->setEditing(true);
    say(kEditingStarted);
}

// The order is: edges, edit state, cards, then layers. applyLayers ends with placeLayers, so new
// layers are stacked after the grid has its items.
void BoardPage::apply() {
    const BoardView& v = m_controller->view();
    applyEdges(v);
    m_editBar->setVisible(v.editing);
    m_grid->setEditing(v.editing);
    // The tap-outside watcher is active only while the layout is being edited.
    m_tapOutside->setActive(v.editing);
    applyCards(v);
    applyLayers(v);
}

// What lies above and below the cards: the header, the save-warning band and the footer.
void BoardPage::applyEdges(const BoardView& v) {
    m_header->setInputs(v.header);
    if (m_stores.weather)
        m_header->setWeather({m_stores.weather->info(), m_stores.weather->loading()});
    m_band->setInputs(v.band);
    // The footer's favourites come from the config, while whether they show comes from the view.
    m_footer->setInputs({v.showFavorites, m_controller->config().favorites});
}

void BoardPage::applyCards(const BoardView& v) {
    QList<BoardGrid::Item> items;
    // m_cards.value gives null for a layout id with no card, so such an item reaches the grid
    // without a widget.
    for (const GridCardView& card : v.grid)
        items.append({card.layout, card.label, m_cards.value(card.layout.id)});
    // Only one of the grid and the empty label is visible: the label when there is no grid card,
    // the grid otherwise.
    m_grid->setVisible(!items.isEmpty());
    m_noCards->setVisible(items.isEmpty());
    m_grid->setItems(items);
    // A card is visible only if its id appears among the view's grid cards. Each check scans that
    // list, so the loop costs the seven cards times the grid entries.
    for (auto it = m_cards.begin(); it != m_cards.end(); ++it) {
        const bool shown = std::any_of(v.grid.begin(), v.grid.end(),
                                       [&](const GridCardView& card) { return card.layout.id == it.key(); });
        it.value()->setVisible(shown);
    }

    const AppConfig& config = m_controller->config();
    const BoardData& data = m_controller->data();
    const auto card = [this](const QString& id) { return m_cards.value(id); };
    // These casts rely on the key-to-type pairs fixed in makeCards. A card changed there has to be
    // changed here too.
    static_cast<NowCard*>(card(u"now"_s))->setInputs({v.status, v.now, v.outdoorWarning});
    static_cast<BuddyCard*>(card(u"buddy"_s))
        ->setInputs({config.appearance.character, config.appearance.characterName, v.status, secOfDay(v.now), v.today,
                     config.appearance.customImage, data.events, config.homework, config.students, config.studentJoined,
                     config.attendance, v.lunchDish});
    static_cast<TodayTimetable*>(card(u"timetable"_s))
        ->setInputs({v.timetableBlocks, v.timetable.subjects, v.timetable.currentPeriod,
                     config.timetableDays.contains(v.timetable.shownDay), v.timetable.shownDay, v.today,
                     v.timetable.canPrev, v.timetable.canNext, config.lessonPlans});
    static_cast<NoticeCard*>(card(u"notice"_s))->setInputs({v.noticeText});
    // The attendance card gets the school events of today's attendance week, read from the board
    // data.
    static_cast<AttendanceCard*>(card(u"attendance"_s))
        ->setInputs({config.attendance, v.today, schoolEventsOfDays(data, attendanceWeekOf(v.today)),
                     config.classEvents});
    // A null data store reads as not loading and no error, for both the meal card and the week
    // card below.
    const BoardDataStore* store = m_stores.boardData;
    static_cast<MealCard*>(card(u"meal"_s))
        ->setInputs({data.mealsOn(v.meal.shownDay), config.allergies, v.meal.shownDay, v.today,
                     v.meal.prevDay.has_value(), v.meal.nextDay.has_value(), store && store->loading(),
                     store ? store->error() : std::nullopt});
    static_cast<MonthEventsCard*>(card(u"events"_s))
        ->setInputs({v.weekSchoolEvents, config.homework, config.classEvents, config.students, config.studentJoined,
                     config.attendance, v.today, config.schedule, v.weekStart, int(config.homeworkRepeats.size()),
                     v.passKinds, store && store->loading()});
}

// Every change the week's card asks for goes through the edit actions; opening things goes through the board.
MonthEventsCard::Callbacks BoardPage::eventsCallbacks() {
    // The shared week-card wiring gets the edits wrapper and the four open actions. Opening a
    // homework sets the drawer's homework, and the drawer closes through the same call with no id.
    return weekCardCallbacks(m_edits,
                             {.onOpenHomework = [this](const QString& id) { m_controller->setDrawerHomework(id); },
                              .onOpenRepeats = [this] { m_controller->openOverlay(Overlay::homeworkRepeats); },
                              .onOpenHistory = [this] { m_controller->openOverlay(Overlay::homeworkHistory); },
                              .onWeek = [this](const QString& monday) { m_controller->showWeek(monday); }});
}

// Builds a new widget, parented to the page and filled with current inputs, for the overlay the
// view names; applyLayers keeps it in m_overlay. Overlay::none gives null, so nothing is shown.
QWidget* BoardPage::makeOverlay(Overlay overlay) {
    switch (overlay) {
    case Overlay::none:
        return nullptr;
    // The focus screen takes its callbacks once; later views reach it through applyOverlayInputs.
    case Overlay::focus: {
        auto* focus = new FocusView(focusCallbacks(), this, m_controller->clock(), m_controller->timers());
        focus->setInputs(focusInputs());
        return focus;
    }
    case Overlay::setup:
        return new SetupWizard([this] { m_controller->closeOverlay(); }, this);
    case Overlay::settings:
        return new SettingsPage(
            [this] {
                // touched is reported before closing, as when leaving the favourites, attendance
                // and focus screens.
                m_controller->touched();
                m_controller->closeOverlay();
            },
            this);
    case Overlay::homeworkRepeats:
        return new HomeworkRepeatsPanel(repeatsPanelCallbacks(m_edits, [this] { m_controller->closeOverlay(); }),
                                        repeatsPanelInputs(m_controller->config(), m_controller->view()), this);
    case Overlay::homeworkHistory:
        return new HomeworkHistoryPanel(
            historyPanelCallbacks(
                m_edits, [this](const QString& id) { m_controller->setDrawerHomework(id); },
                [this] { m_controller->closeOverlay(); }),
            historyPanelInputs(m_controller->config(), m_controller->view()), this);
    case Overlay::students: {
        // The records page behind its gate; the manager keeps the lock flag and hears of the gate.
        const auto records = [this](bool unlocked, const std::function<void()>& onUnlock,
                                    const std::function<void()>& onLock) -> QWidget* {
            return recordsPage(unlocked, onUnlock, onLock);
        };
        auto* manager = new StudentManager(
            studentManagerCallbacks(
                m_edits, [this] { return m_controller->view().today; }, [this] { m_controller->closeOverlay(); },
                records),
            this, m_controller->timers());
        // The manager gets the header's date text as well as today, so both show the same date.
        manager->setInputs(studentManagerInputs(m_controller->config(), m_controller->view().today,
                                                m_controller->view().header.dateText));
        return manager;
    }
    // The tools with builders of their own keep their callback wiring out of this switch.
    case Overlay::seats:
        return makeSeatMaker();
    case Overlay::groups:
        return makeGroupMaker();
    case Overlay::qr:
        return makeQrTool();
    case Overlay::presenter:
        return makePresenterPicker();
    case Overlay::attendance:
        return makeAttendanceDetail();
    // Roles and clubs share one tool type; applyOverlayInputs tells them apart by m_overlayShown.
    case Overlay::roles:
        return makeRolesTool(AssignKind::roles);
    case Overlay::clubs:
        return makeRolesTool(AssignKind::clubs);
    case Overlay::week:
        return new WeekTimetablePage({.onClose = [this] { m_controller->closeOverlay(); },
                                      .onLockDays = [this](const LockedDays& days) { lockDays(days); },
                                      .onUnlockDay = [this](const QString& day) { unlockDay(day); },
                                      .lessons = lessonEdits()},
                                     weekTimetableInputs(), this);
    case Overlay::weekMeal: {
        // Made afresh each time it opens, so it starts at today's week.
        auto* week = new WeekMeals({.onClose = [this] { m_controller->closeOverlay(); }}, this);
        week->setInputs(weekMealsInputs());
        return week;
    }
    case Overlay::coupons:
        return new CouponPanel(couponPanelCallbacks(m_edits, [this] { m_controller->closeOverlay(); }),
                               couponPanelInputs(m_controller->config()), this);
    case Overlay::notice:
        return makeNoticePage();
    case Overlay::noticeBig:
        return makeNoticeSpotlight();
    case Overlay::mealBig: {
        auto* spotlight = new MealSpotlight({.onClose = [this] { m_controller->closeOverlay(); }}, this);
        spotlight->setInputs(mealSpotlightInputs());
        return spotlight;
    }
    case Overlay::favorites:
        return makeFavoritesPanel();
    }
    // Reached only for an Overlay value the switch does not name.
    return nullptr;
}

namespace {

// A second after the last screen closed, what the closed screens left is given back: the toolkit's picture
// cache drops what was drawn for them (its keys name the palettes and icons of widgets now gone, so nothing
// would draw those pictures again; what the board still shows is drawn anew at its next paint), and the
// allocator hands the memory left free back to the system, on a thread of the shared pool.
void tidyUpLater() {
    // A single timer for the whole application, made on first use and parented to qApp. Each call
    // restarts it, so several closings in a row tidy up once, a second after the last one.
    static QTimer* const later = [] {
        auto* timer = new QTimer(qApp);
        timer->setSingleShot(true);
        timer->setInterval(1000);
        QObject::connect(timer, &QTimer::timeout, [] {
            QPixmapCache::clear();
            // Returning memory runs on a pool thread, off the GUI thread, so the board does not
            // wait for it.
            QThreadPool::globalInstance()->start(platform::returnFreeMemory);
        });
        return timer;
    }();
    later->start();
}

} // namespace

// A layer usually closes from a button of its own, so it goes after that button's click is over.
void BoardPage::retire(QPointer<QWidget>& layer) {
    // A layer already destroyed has a cleared pointer and is only reset to null.
    if (layer) {
        // Only a visible layer records its window rectangle. A press that lands where it just was
        // can then be taken by m_closedLayers in the event filter instead of reaching the widget
        // below.
        if (layer->isVisible())
            m_closedLayers.closed(QRect(layer->mapTo(window(), QPoint(0, 0)), layer->size()));
        layer->hide();
        // deleteLater lets the current event, usually the layer's own click, finish before the
        // widget is destroyed.
        layer->deleteLater();
        tidyUpLater();
    }
    // Reset in every case, so the caller can assign the next layer to the same pointer.
    layer = nullptr;
}

NoticeSpotlight::Inputs BoardPage::noticeSpotlightInputs() const {
    const BoardView& v = m_controller->view();
    const AppConfig& config = m_controller->config();
    NoticeSpotlight::Inputs inputs;
    inputs.text = v.noticeText;
    inputs.now = v.now;
    // The writing field starts from the config's notice for today, or an empty string when there
    // is none. text is the notice the view shows.
    inputs.ownText = config.notices.value(v.today);
    inputs.fontSize = v.noticeSpotlightSize;
    inputs.todayYmd = v.today;
    inputs.notices = config.notices;
    inputs.noticeRepeats = config.noticeRepeats;
    inputs.noticeLog = config.noticeLog;
    // Set by the notice card's edit button; makeNoticeSpotlight clears it once these inputs are
    // taken.
    inputs.startEditing = m_noticeStartEditing;
    return inputs;
}

NoticeBoardPage::Inputs BoardPage::noticePageInputs() const {
    const AppConfig& config = m_controller->config();
    // Positional fields: notices, log, the day to open on, repeats, today and the font size cut to
    // int.
    return {config.notices,       config.noticeLog,           m_noticePageDay,
            config.noticeRepeats, m_controller->view().today, int(config.noticeFontSize)};
}

QWidget* BoardPage::makeNoticeSpotlight() {
    auto* spotlight = new NoticeSpotlight(
        {.onOpenBoard =
             [this](const QString& day) {
                 // The chosen day and the flag are read by makeNoticePage and by its onClose: the
                 // page opens on that day, and closing it returns to the spotlight.
                 m_noticePageDay = day;
                 m_noticeFromSpotlight = true;
                 m_controller->openOverlay(Overlay::notice);
             },
         .onClose = [this] { m_controller->closeOverlay(); },
         .onSave = m_edits([](ConfigStore& store, const Clock& clock, const QString& day, const QString& text) {
             NoticeActions::setNotice(store, day, text, clock.now(), clock);
         }),
         // While the teacher writes on the chalkboard no bell screen takes it away.
         .onEditing = [this](bool editing) { m_controller->setNoticeEditing(editing); }},
        noticeSpotlightInputs(), this);
    // The spotlight's inputs were built above with the flag still set. Editing in the controller
    // starts off, and the flag is cleared so the next spotlight opens for reading.
    m_controller->setNoticeEditing(false);
    m_noticeStartEditing = false;
    return spotlight;
}

QWidget* BoardPage::makeNoticePage() {
    auto* page = new NoticeBoardPage(
        {.onSetNotice = m_edits([](ConfigStore& store, const Clock& clock, const QString& day, const QString& text) {
             NoticeActions::setNotice(store, day, text, clock.now(), clock);
         }),
         .onSetFontSize =
             m_edits([](ConfigStore& store, const Clock&, int size) { NoticeActions::setNoticeFontSize(store, size); }),
         .onAddRepeat = m_edits([](ConfigStore& store, const Clock& clock, const NoticeRepeat& repeat) {
             NoticeActions::addNoticeRepeat(store, repeat, clock);
         }),
         .onUpdateRepeat = m_edits([](ConfigStore& store, const Clock&, const QString& id, const NoticeRepeat& repeat) {
             NoticeActions::updateNoticeRepeat(store, id, repeat);
         }),
         .onRemoveRepeat = m_edits(
             [](ConfigStore& store, const Clock&, const QString& id) { NoticeActions::removeNoticeRepeat(store, id); }),
         .onClose =
             [this] {
                 // Back to the chalkboard it was opened from, while today has a notice to show there.
                 const bool back =
                     m_noticeFromSpotlight && !plainFirstLine(m_controller->view().noticeText).isEmpty();
                 // Cleared in both branches, so only the first close after coming from the
                 // spotlight goes back. With an empty first line today, it closes instead.
                 m_noticeFromSpotlight = false;
                 if (back)
                     m_controller->openOverlay(Overlay::noticeBig);
                 else
                     m_controller->closeOverlay();
             }},
        noticePageInputs(), this);
    // The day is used once, for this page's constructor inputs; the next page opens with no day
    // unless the spotlight sets one again.
    m_noticePageDay.reset();
    return page;
}

MealSpotlight::Inputs BoardPage::mealSpotlightInputs() const {
    const BoardView& v = m_controller->view();
    const AppConfig& config = m_controller->config();
    const BoardDataStore* store = m_stores.boardData;
    // Meals are for the day the meal card shows, so the spotlight opens on that day and not always
    // on today.
    return {m_controller->data().mealsOn(v.meal.shownDay),
            config.allergies,
            v.meal.shownDay,
            v.today,
            store && store->loading(),
            store ? store->error() : std::nullopt,
            config.school.schoolName};
}

WeekMeals::Inputs BoardPage::weekMealsInputs() const {
    const BoardDataStore* store = m_stores.boardData;
    // The week view gets the whole meals-by-date map and today; it picks its week from these.
    return {m_controller->data().mealsByDate, m_controller->config().allergies, m_controller->view().today,
            store && store->loading(), store ? store->error() : std::nullopt};
}

QWidget* BoardPage::makeQrTool() {
    auto* tool = new QrTool(
        {.useQr = m_edits([](ConfigStore& store, const Clock& clock, const QString& content) {
             return QrActions::useQr(store, content, clock);
         }),
         .toggleQrStar =
             m_edits([](ConfigStore& store, const Clock&, const QString& id) { QrActions::toggleQrStar(store, id); }),
         .renameQr = m_edits([](ConfigStore& store, const Clock&, const QString& id, const QString& title) {
             QrActions::renameQr(store, id, title);
         }),
         .removeQr =
             m_edits([](ConfigStore& store, const Clock&, const QString& id) { QrActions::removeQr(store, id); }),
         .restoreQr =
             m_edits([](ConfigStore& store, const Clock&, const QrLink& link) { QrActions::restoreQr(store, link); }),
         .onShow =
             [this](const QrLink& link) {
                 // Showing a link sets the QR in the view; applyLayers then makes the spotlight
                 // layer over the tool.
                 m_controller->touched();
                 m_controller->setQrShown(link);
             },
         .onClose = [this] { m_controller->closeTool(); },
         .readClipboard = readClipboardText},
        this, m_controller->timers());
    tool->setInputs({m_controller->config().qrLinks});
    return tool;
}

QWidget* BoardPage::makeFavoritesPanel() {
    // The panel gets its favourites and the clock at construction; later changes reach it through
    // applyOverlayInputs.
    return new FavoritesPanel(
        {.onAddPaths = m_edits([](ConfigStore& store, const Clock& clock, const QStringList& paths) {
             FavoritesActions::addFavorites(store, paths, clock);
         }),
         .onAddNamed = m_edits([](ConfigStore& store, const Clock& clock, const QString& path, const QString& name) {
             FavoritesActions::addFavoriteNamed(store, path, name, clock);
         }),
         .onRename = m_edits([](ConfigStore& store, const Clock&, const QString& id, const QString& name) {
             FavoritesActions::renameFavorite(store, id, name);
         }),
         .onRemove = m_edits(
             [](ConfigStore& store, const Clock&, const QString& id) { FavoritesActions::removeFavorite(store, id); }),
         .onClose =
             [this] {
                 m_controller->touched();
                 m_controller->closeOverlay();
             }},
        {m_controller->config().favorites}, m_controller->clock(), this);
}

AttendanceDetail::Inputs BoardPage::attendanceInputs() const {
    const AppConfig& config = m_controller->config();
    // Positional fields: attendance, class events, students, today, the class label, and the
    // number of periods in the schedule.
    return {config.attendance,
            config.classEvents,
            config.students,
            m_controller->view().today,
            classLabelOf(config),
            config.schedule.periods.size()};
}

QWidget* BoardPage::makeAttendanceDetail() {
    using Input = AttendanceActions::AttendanceInput;
    // eventsOfMonth reads what the board data holds for a month, and onNeedEvents asks the
    // controller to make sure it is loaded.
    return new AttendanceDetail(
        {.eventsOfMonth = [this](const QString& month) { return m_controller->data().eventsIn(month); },
         .onNeedEvents = [this](const QString& month) { m_controller->ensureMonthEvents(month); },
         .onAdd = m_edits([](ConfigStore& store, const Clock& clock, const QList<Input>& entries) {
             AttendanceActions::addAttendances(store, entries, clock);
         }),
         .onUpdate = m_edits([](ConfigStore& store, const Clock& clock, const QString& id, const Input& entry) {
             AttendanceActions::updateAttendance(store, id, entry, clock);
         }),
         .onRemove = m_edits([](ConfigStore& store, const Clock& clock, const QString& id) {
             AttendanceActions::removeAttendance(store, id, clock);
         }),
         .onClose =
             [this] {
                 m_controller->touched();
                 m_controller->closeOverlay();
             }},
        attendanceInputs(), this, m_controller->clock());
}

SeatMaker::Inputs BoardPage::seatMakerInputs() const {
    const AppConfig& c = m_controller->config();
    // Only the pass kinds for the seat use are offered, taken from all kinds of the current pass
    // term. The date is today's, formatted by formatKoreanDate.
    return {c.students,
            c.seatLayout,
            c.seatApart,
            c.pairings,
            c.passes,
            kindsFor(kSeatsUse.toString(), allPassKinds(c.passTerm, c.passKinds, c.passTermUses)),
            classLabelOf(c),
            formatKoreanDate(m_controller->view().now.date())};
}

QWidget* BoardPage::makeSeatMaker() {
    // today is read when an edit runs, not when the tool opens, so a pairing recorded after
    // midnight carries the new day.
    const auto today = [this] { return m_controller->view().today; };
    auto* tool = new SeatMaker(
        {.onClose = [this] { m_controller->closeOverlay(); },
         .setSeatCols = m_edits([](ConfigStore& store, const Clock&, qint64 cols) {
             // Changing the column count and restoring a layout both call setSeatLayout; only the
             // restore passes the blocked seats back.
             ClassroomActions::setSeatLayout(store, cols);
         }),
         .restoreSeatLayout = m_edits([](ConfigStore& store, const Clock&, qint64 cols, const QList<qint64>& blocked) {
             ClassroomActions::setSeatLayout(store, cols, blocked);
         }),
         .toggleBlockedSeat = m_edits(
             [](ConfigStore& store, const Clock&, qint64 seat) { ClassroomActions::toggleBlockedSeat(store, seat); }),
         .recordSeats = m_edits([today](ConfigStore& store, const Clock& clock, const QList<QStringList>& pairs,
                                        const SeatSnapshot& snapshot) {
             RecordsActions::recordPairing(store, PairingKind::seat, today(), pairs, snapshot, clock);
         }),
         .removePairing = m_edits(
             [](ConfigStore& store, const Clock&, const QString& id) { RecordsActions::removePairing(store, id); }),
         .useSeatCoupon = m_edits([today](ConfigStore& store, const Clock& clock, const QString& student,
                                          const QString& kind) {
             PassActions::useSeatCoupon(store, student, kind, today(), clock);
         })},
        this, m_controller->timers());
    tool->setInputs(seatMakerInputs());
    return tool;
}

GroupMaker::Inputs BoardPage::groupMakerInputs() const {
    const AppConfig& c = m_controller->config();
    const QString& today = m_controller->view().today;
    QList<ApartRule> rules;
    // Each seat-apart setting is turned into its rule, so groups keep apart the same pupils the
    // seat plan does.
    for (const SeatApart& apart : c.seatApart)
        rules.append(apart.rule());
    return {c.students,
            absentNumbersOn(c.attendance, c.students, today, c.absences.value(today)),
            c.pairings,
            classLabelOf(c),
            formatKoreanDate(m_controller->view().now.date()),
            rules};
}

QWidget* BoardPage::makeGroupMaker() {
    auto* tool = new GroupMaker(
        {.recordPairing = m_edits([this](ConfigStore& store, const Clock& clock, const QList<QStringList>& groups) {
             RecordsActions::recordPairing(store, PairingKind::group, m_controller->view().today, groups,
                                           std::nullopt, clock);
         }),
         .removePairing = m_edits(
             [](ConfigStore& store, const Clock&, const QString& id) { RecordsActions::removePairing(store, id); }),
         .onClose = [this] { m_controller->closeTool(); }},
        this, m_controller->timers());
    tool->setInputs(groupMakerInputs());
    return tool;
}

PresenterPicker::Inputs BoardPage::presenterInputs() const {
    const AppConfig& c = m_controller->config();
    const QString& today = m_controller->view().today;
    // Absent and away pupils are passed separately, along with the presenter state.
    return {c.students, c.presenter, absentNumbersOn(c.attendance, c.students, today, c.absences.value(today)),
            awayNumbersOn(c.attendance, c.students, today), today};
}

QWidget* BoardPage::makePresenterPicker() {
    const auto today = [this] { return m_controller->view().today; };
    auto* tool = new PresenterPicker(
        {.recordPresenterPick = m_edits([today](ConfigStore& store, const Clock&, qint64 number) {
             ClassroomActions::recordPresenterPick(store, today(), number);
         }),
         .resetPresenterPicks =
             m_edits([today](ConfigStore& store, const Clock&) { ClassroomActions::resetPresenterPicks(store, today()); }),
         .toggleAbsent = m_edits([today](ConfigStore& store, const Clock&, qint64 number) {
             ClassroomActions::toggleAbsent(store, today(), number);
         }),
         .onClose = [this] { m_controller->closeOverlay(); }},
        this);
    tool->setInputs(presenterInputs());
    return tool;
}

LessonEdits BoardPage::lessonEdits() const {
    // Made afresh for each screen that edits lessons: the today card, the week page and the focus
    // screen.
    LessonEdits hooks;
    hooks.onChanged = m_edits([](ConfigStore& store, const Clock& clock, const LessonChanges& changes) {
        // Plans are saved under the clock's date at the moment of saving, not the day shown.
        LessonPlanActions::saveLessonPlans(store, changes, ymdOf(clock.now()));
    });
    hooks.onSwap = m_edits([](ConfigStore& store, const Clock&, const LessonSlot& a, const LessonSlot& b) {
        LessonPlanActions::swapLessonPlanSlots(store, a, b);
    });
    return hooks;
}

void BoardPage::lockDays(const LockedDays& days) {
    // The wrapper is built and called at once, so locking days takes the same path as every other
    // edit. The date passed is the clock's date at the call.
    m_edits([](ConfigStore& store, const Clock& clock, const LockedDays& locked) {
        TimetableActions::lockTimetableDays(store, locked, ymdOf(clock.now()));
    })(days);
}

void BoardPage::unlockDay(const QString& day) {
    // Unlocking also goes through the wrapper; only the day is passed, without the clock.
    m_edits([](ConfigStore& store, const Clock&, const QString& ymd) {
        TimetableActions::unlockTimetableDay(store, ymd);
    })(day);
}

FocusView::Inputs BoardPage::focusInputs() const {
    const BoardView& v = m_controller->view();
    const AppConfig& config = m_controller->config();
    FocusView::Inputs in;
    in.status = v.status;
    in.now = v.now;
    in.notice = v.noticeText;
    in.noticeFontSize = int(config.noticeFontSize);
    in.absentNames = v.focus.absentNames;
    in.presenterName = v.focus.presenterName;
    // The number of presenters still left in the current round.
    in.presenterLeft = v.focus.presenters.remaining.size();
    in.presenterRoundDone = v.focus.presenterRoundDone;
    in.deadlines = v.focus.deadlines;
    in.blocks = v.focus.blocks;
    in.subjects = v.todaySubjects;
    // The timetable reads as locked when today is among the locked days.
    in.locked = config.timetableDays.contains(v.today);
    // The fold state belongs to the page, not the controller; onToggleTimetable flips it.
    in.timetableFolded = m_timetableFolded;
    in.lessonPlans = config.lessonPlans;
    in.lessonPeriod = v.focus.lessonPeriod;
    in.hiddenButtons = config.hiddenFocusButtons;
    // These three flags tell whether the presenter, homework and roles buttons have anything to
    // act on.
    in.presenterPool = !v.focus.presenters.pool.isEmpty();
    in.pendingHomework = v.focus.firstPending.has_value();
    in.roles = !config.roles.isEmpty();
    return in;
}

// Set once when the focus screen opens; what is offered comes with its inputs.
FocusView::Callbacks BoardPage::focusCallbacks() {
    FocusView::Callbacks cb;
    cb.onClose = [this] {
        // Closing and going to attendance both drop the current presenter pick first, then report
        // activity.
        m_controller->forgetPresenterPick();
        m_controller->touched();
        m_controller->closeOverlay();
    };
    cb.onPickPresenter = [this] { m_controller->pickPresenter(); };
    cb.onOpenAttendance = [this] {
        m_controller->forgetPresenterPick();
        m_controller->touched();
        m_controller->openOverlay(Overlay::attendance);
    };
    cb.onTimerDone = [this] {
        const BoardSound& sound = m_controller->sound();
        // Without a ring function the end of the timer makes no sound at all.
        if (!sound.ring)
            return;
        const SoundConfig& settings = m_controller->config().sound;
        const QString kind = chimeKindName(ChimeKind::timer);
        // A custom chime is used only when the settings hold one under the timer's kind name.
        const std::optional<QString> custom =
            settings.customChimes.contains(kind) ? std::optional(settings.customChimes.value(kind)) : std::nullopt;
        // The end of the timer is always spoken: the class has to look up whatever the settings say.
        sound.ring(ChimeKind::timer, kTimerDoneText, custom, true, {int(settings.speakPitch), int(settings.speakRate)},
                   settings.volume);
    };
    // The controller is told while the timer runs.
    cb.onTimerActive = [this](bool busy) { m_controller->setFocusTimerBusy(busy); };
    cb.onToggleTimetable = [this] {
        m_timetableFolded = !m_timetableFolded;
        // apply is needed because the fold lives on the page, so no view change would refresh the
        // focus screen.
        apply();
    };
    cb.onLockDays = [this](const LockedDays& days) { lockDays(days); };
    cb.onUnlockDay = [this](const QString& day) { unlockDay(day); };
    cb.lessons = lessonEdits();
    cb.onHomework = [this] {
        // With no pending homework the button does nothing.
        if (const std::optional<QString>& id = m_controller->view().focus.firstPending)
            m_controller->setDrawerHomework(*id);
    };
    // Roles and coupons open a side drawer over the focus screen, not a new overlay.
    cb.onRoles = [this] { m_controller->setSidePanel(SidePanel::roles); };
    cb.onCoupons = [this] { m_controller->setSidePanel(SidePanel::coupons); };
    cb.onGroups = [this] { m_controller->toolFromFocus(Overlay::groups); };
    cb.onQr = [this] { m_controller->showQrShortcut(); };
    return cb;
}

WeekTimetablePage::Inputs BoardPage::weekTimetableInputs() const {
    const AppConfig& config = m_controller->config();
    // The saved timetable and the locked days go in with the fetched timetables, so the week page
    // can show which days are fixed.
    return {m_controller->data().timetables, config.savedTimetable,        config.timetableDays,
            m_controller->view().today,      m_controller->view().periods, config.lessonPlans};
}

QWidget* BoardPage::recordsPage(bool unlocked, std::function<void()> onUnlock, std::function<void()> onLock) {
    // Made without a parent; the student manager places the widget it gets back.
    auto* records = new RecordsTool(recordsCallbacks(m_edits, std::move(onUnlock), std::move(onLock)), unlocked);
    records->setInputs(recordsInputs(m_controller->config(), m_controller->view().now.date()));
    // Kept so applyOverlayInputs can refresh it, because it is not m_overlay itself; it is checked
    // before each use.
    m_records = records;
    return records;
}

void BoardPage::applyOverlayInputs() {
    // The records page is refreshed first, separately from whichever overlay is shown.
    if (m_records)
        m_records->setInputs(recordsInputs(m_controller->config(), m_controller->view().now.date()));
    // Only one branch runs, chosen by the overlay's type. The setup wizard and the settings page
    // get no inputs here.
    if (auto* meal = qobject_cast<MealSpotlight*>(m_overlay.data())) {
        meal->setInputs(mealSpotlightInputs());
    } else if (auto* meals = qobject_cast<WeekMeals*>(m_overlay.data())) {
        meals->setInputs(weekMealsInputs());
    } else if (auto* qr = qobject_cast<QrTool*>(m_overlay.data())) {
        qr->setInputs({m_controller->config().qrLinks});
    } else if (auto* seats = qobject_cast<SeatMaker*>(m_overlay.data())) {
        seats->setInputs(seatMakerInputs());
    } else if (auto* groups = qobject_cast<GroupMaker*>(m_overlay.data())) {
        groups->setInputs(groupMakerInputs());
    } else if (auto* presenter = qobject_cast<PresenterPicker*>(m_overlay.data())) {
        presenter->setInputs(presenterInputs());
    } else if (auto* week = qobject_cast<WeekTimetablePage*>(m_overlay.data())) {
        week->setInputs(weekTimetableInputs());
    } else if (auto* spotlight = qobject_cast<NoticeSpotlight*>(m_overlay.data())) {
        spotlight->setInputs(noticeSpotlightInputs());
    } else if (auto* page = qobject_cast<NoticeBoardPage*>(m_overlay.data())) {
        page->setInputs(noticePageInputs());
    } else if (auto* focus = qobject_cast<FocusView*>(m_overlay.data())) {
        focus->setInputs(focusInputs());
    } else if (auto* repeats = qobject_cast<HomeworkRepeatsPanel*>(m_overlay.data())) {
        repeats->setInputs(repeatsPanelInputs(m_controller->config(), m_controller->view()));
    } else if (auto* coupons = qobject_cast<CouponPanel*>(m_overlay.data())) {
        coupons->setInputs(couponPanelInputs(m_controller->config()));
    } else if (auto* history = qobject_cast<HomeworkHistoryPanel*>(m_overlay.data())) {
        history->setInputs(historyPanelInputs(m_controller->config(), m_controller->view()));
    } else if (auto* attendance = qobject_cast<AttendanceDetail*>(m_overlay.data())) {
        attendance->setInputs(attendanceInputs());
    } else if (auto* favorites = qobject_cast<FavoritesPanel*>(m_overlay.data())) {
        favorites->setInputs({m_controller->config().favorites});
    } else if (auto* students = qobject_cast<StudentManager*>(m_overlay.data())) {
        students->setInputs(studentManagerInputs(m_controller->config(), m_controller->view().today,
                                                 m_controller->view().header.dateText));
    } else if (auto* roles = qobject_cast<RolesTool*>(m_overlay.data())) {
        // Roles and clubs share the RolesTool type, so the shown overlay decides which list it
        // gets.
        roles->setInputs(rolesToolInputs(m_overlayShown == Overlay::clubs ? AssignKind::clubs : AssignKind::roles));
    }
}

void BoardPage::finishOverlay() {
    // What is being written is stored before its screen goes, whatever makes it go.
    if (auto* spotlight = qobject_cast<NoticeSpotlight*>(m_overlay.data())) {
        // Runs just before applyLayers retires the overlay; overlays not named here have nothing
        // to store.
        spotlight->finishBeforeRemoval();
    } else if (auto* page = qobject_cast<NoticeBoardPage*>(m_overlay.data())) {
        page->finishBeforeRemoval();
    } else if (auto* repeats = qobject_cast<HomeworkRepeatsPanel*>(m_overlay.data())) {
        repeats->commitAll();
    } else if (auto* coupons = qobject_cast<CouponPanel*>(m_overlay.data())) {
        coupons->commitFields();
    } else if (auto* students = qobject_cast<StudentManager*>(m_overlay.data())) {
        students->finishBeforeRemoval();
    } else if (auto* settings = qobject_cast<SettingsPage*>(m_overlay.data())) {
        settings->finishBeforeRemoval();
    } else if (auto* setup = qobject_cast<SetupWizard*>(m_overlay.data())) {
        setup->finishBeforeRemoval();
    }
}

void BoardPage::applyLayers(const BoardView& v) {
    // For a different overlay, the old one stores its work, is retired, and the new one is made
    // with fresh inputs. For the same overlay, it only gets new inputs.
    if (v.overlay != m_overlayShown) {
        finishOverlay();
        retire(m_overlay);
        // Recorded before making, so Overlay::none, which makes no widget, is still recorded as
        // shown.
        m_overlayShown = v.overlay;
        m_overlay = makeOverlay(v.overlay);
        if (m_overlay)
            m_overlay->show();
    } else {
        applyOverlayInputs();
    }

    // The spotlight should exist exactly when the view has a QR to show. When the two agree
    // nothing is made or retired; switching from one link to another keeps the spotlight and only
    // changes its inputs.
    if (v.qrShown.has_value() != !m_qr.isNull()) {
        retire(m_qr);
        if (v.qrShown) {
            auto* spotlight =
                new QrSpotlight({.onClose =
                                     [this] {
                                         m_controller->touched();
                                         m_controller->setQrShown(std::nullopt);
                                     },
                                 .onSwitch = [this](const QrLink& link) { m_controller->switchQr(link); }},
                                this, m_controller->clock());
            m_qr = spotlight;
            m_qr->show();
        }
    }

    // Inputs are set on every apply while a QR is shown, including right after the spotlight is
    // made.
    if (auto* spotlight = qobject_cast<QrSpotlight*>(m_qr.data()); spotlight && v.qrShown) {
        spotlight->setInputs({*v.qrShown, v.starredQrLinks});
    }

    const bool drawer = v.homeworkDrawerShown;
    // The same pattern for the homework drawer: made when the view shows it, retired when it
    // stops.
    if (drawer != !m_homeworkDrawer.isNull()) {
        retire(m_homeworkDrawer);
        if (drawer) {
            m_homeworkDrawer = new HomeworkDrawer(homeworkDrawerCallbacks(m_edits,
                                                                          [this] {
                                                                              m_controller->touched();
                                                                              m_controller->setDrawerHomework(
                                                                                  std::nullopt);
                                                                          }),
                                                  this, m_controller->timers());
            m_homeworkDrawer->show();
        }
    }
    // The drawer gets inputs only while a homework id is set.
    if (auto* homework = qobject_cast<HomeworkDrawer*>(m_homeworkDrawer.data()); homework && v.drawerHomeworkId) {
        const AppConfig& config = m_controller->config();
        homework->setInputs({v.drawerItems, *v.drawerHomeworkId, config.students, v.passKinds, config.studentJoined,
                             config.passes, config.attendance});
    }

    // A change of side panel retires the old drawer and makes the new one. An unchanged panel only
    // refreshes its content, found among the drawer's children.
    if (v.sidePanel != m_sideShown) {
        retire(m_sideDrawer);
        m_sideShown = v.sidePanel;
        // Any other panel value leaves m_sideDrawer null, since retire cleared it.
        if (v.sidePanel == SidePanel::roles)
            m_sideDrawer = makeRoleDrawer();
        else if (v.sidePanel == SidePanel::coupons)
            m_sideDrawer = makeCouponDrawer();
        if (m_sideDrawer)
            m_sideDrawer->show();
    } else if (auto* coupons = m_sideDrawer ? m_sideDrawer->findChild<CouponDrawer*>() : nullptr) {
        coupons->setInputs(couponDrawerInputs(m_controller->config(), v));
    } else if (auto* roles = m_sideDrawer ? m_sideDrawer->findChild<RoleDrawer*>() : nullptr) {
        roles->setInputs(roleDrawerInputs());
    }
    // Layers are placed and restacked after every apply, whether a layer changed or not.
    placeLayers();
}

QWidget* BoardPage::makeCouponDrawer() {
    auto* drawer = new SideDrawer(u"coupon-drawer"_s, this);
    // The content's close asks the drawer to slide out; the drawer's closed signal then clears the
    // side panel in the controller.
    drawer->setContent(new CouponDrawer(couponDrawerCallbacks(m_edits, [drawer] { drawer->closeDrawer(); }),
                                        couponDrawerInputs(m_controller->config(), m_controller->view())));
    connect(drawer, &SideDrawer::closed, this, [this] {
        m_controller->touched();
        m_controller->setSidePanel(std::nullopt);
    });
    return drawer;
}

// The roles tool and the clubs tool: one editor over either list; only the roles get terms and checks.
QWidget* BoardPage::makeRolesTool(AssignKind kind) {
    // Roles and clubs share the tool; only the title, labels and the role-only callbacks differ.
    const bool roles = kind == AssignKind::roles;
    RolesTool::Callbacks cb;
    cb.editor.addAssignment = m_edits([kind](ConfigStore& s, const Clock& clock, const QString& name, qint64 count,
                                             const QString& detail) {
        RolesActions::addAssignment(s, kind, name, count, detail, clock);
    });
    cb.editor.updateAssignment =
        m_edits([kind](ConfigStore& s, const Clock&, const QString& id, const AssignmentUpdate& update) {
            RolesActions::updateAssignment(s, kind, id, update);
        });
    cb.editor.removeAssignment = m_edits(
        [kind](ConfigStore& s, const Clock&, const QString& id) { RolesActions::removeAssignment(s, kind, id); });
    cb.editor.toggleAssignmentMember =
        m_edits([kind](ConfigStore& s, const Clock&, const QString& id, const QString& student) {
            RolesActions::toggleAssignmentMember(s, kind, id, student);
        });
    cb.editor.setAssignments = m_edits([kind](ConfigStore& s, const Clock&, const QList<Assignment>& list) {
        RolesActions::setAssignments(s, kind, list);
    });
    cb.editor.onSay = [this](const QString& text) { say(text); };
    // Only roles get term, check and coupon edits; for clubs these callbacks stay empty.
    if (roles) {
        cb.editor.confirmRoleTerm = m_edits([this](ConfigStore& s, const Clock& clock) {
            // The term is confirmed with the view's today at the moment of confirming.
            RolesActions::confirmRoleTerm(s, m_controller->view().today, clock);
        });
        cb.editor.removeRoleTerm =
            m_edits([](ConfigStore& s, const Clock&, const QString& id) { RolesActions::removeRoleTerm(s, id); });
        cb.toggleRoleCheck = m_edits([](ConfigStore& s, const Clock& clock, const QString& day, const QString& id) {
            RolesActions::toggleRoleCheck(s, day, id, clock);
        });
        cb.useRoleCoupon = m_edits([](ConfigStore& s, const Clock& clock, const QString& day, const QString& id,
                                      const QString& student, const QString& kindId) {
            PassActions::useRoleCoupon(s, day, id, student, kindId, clock);
        });
    }
    cb.onClose = [this] { m_controller->closeOverlay(); };
    auto* tool = new RolesTool(roles ? u"1인 1역 정하기"_s : u"동아리 정하기"_s, roles ? kRoleLabels : kClubLabels,
                               std::move(cb), this);
    tool->setInputs(rolesToolInputs(kind));
    return tool;
}

RolesTool::Inputs BoardPage::rolesToolInputs(AssignKind kind) const {
    const AppConfig& c = m_controller->config();
    const BoardView& v = m_controller->view();
    const bool roles = kind == AssignKind::roles;
    RolesTool::Inputs in;
    // Fields in order: the list, students, class label, date, terms (roles only), and whether the
    // roles match the last term (always false for clubs).
    in.editor = {roles ? c.roles : c.clubs,
                 c.students,
                 classLabelOf(c),
                 formatKoreanDate(v.now),
                 roles ? std::optional(c.roleTerms) : std::nullopt,
                 roles && sameAsLastTerm(c.roles, c.roleTerms)};
    if (roles) {
        // The role parts reuse the role drawer's inputs, so the tool and the drawer show the same
        // events and coupon kinds.
        const RoleDrawer::Inputs drawer = roleDrawerInputs();
        in.roles = RolesTool::RoleParts{c.roleChecks, drawer.events, v.today, c.passes, drawer.roleCouponKinds};
    }
    return in;
}

// The side drawer of today's roles: it covers the board and slides out before the board lets it go.
QWidget* BoardPage::makeRoleDrawer() {
    auto* drawer = new SideDrawer(u"role-drawer"_s, this);
    // The drawer's content closes through closeDrawer, so it slides out before the closed signal
    // clears the side panel.
    auto* roles = new RoleDrawer(
        {.onToggleCheck = m_edits([](ConfigStore& s, const Clock& clock, const QString& day, const QString& id) {
             RolesActions::toggleRoleCheck(s, day, id, clock);
         }),
         .onUseRoleCoupon = m_edits([](ConfigStore& s, const Clock& clock, const QString& day, const QString& id,
                                       const QString& student, const QString& kind) {
             PassActions::useRoleCoupon(s, day, id, student, kind, clock);
         }),
         .onClose = [drawer] { drawer->closeDrawer(); }},
        m_controller->timers());
    roles->setInputs(roleDrawerInputs());
    drawer->setContent(roles);
    connect(drawer, &SideDrawer::closed, this, [this] {
        m_controller->touched();
        m_controller->setSidePanel(std::nullopt);
    });
    return drawer;
}

RoleDrawer::Inputs BoardPage::roleDrawerInputs() const {
    const AppConfig& config = m_controller->config();
    return {config.roles,
            config.roleChecks,
            heldSchoolEvents(m_controller->data()),
            m_controller->view().today,
            config.passes,
            kindsFor(kRolesUse.toString(), allPassKinds(config.passTerm, config.passKinds, config.passTermUses))};
}

// Looks up a layer by name. The two fixed keys are checked first, then the side panel's key and
// the overlay's key, which match only what is shown now. Any other key, or a layer not shown,
// gives null.
QWidget* BoardPage::layer(const QString& key) const {
    if (key == u"qrSpotlight"_s)
        return m_qr;
    if (key == u"homeworkDrawer"_s)
        return m_homeworkDrawer;
    if (m_sideShown && key == sidePanelKey(*m_sideShown))
        return m_sideDrawer;
    if (m_overlayShown != Overlay::none && key == overlayKey(m_overlayShown))
        return m_overlay;
    return nullptr;
}

void BoardPage::placeLayers() {
    const QRect all = rect();
    // The body always fills the page; the layers lie over it.
    m_body->setGeometry(all);
    // From the bottom: body, overlay, QR spotlight, homework drawer, side drawers, music, message.
    const std::initializer_list<QWidget*> layers{m_overlay, m_qr, m_homeworkDrawer, m_sideDrawer};
    QList<QWidget*> stack;
    for (QWidget* layer : std::initializer_list<QWidget*>{m_overlay, m_qr, m_homeworkDrawer, m_sideDrawer, m_music,
                                                           m_message}) {
        if (layer)
            stack.append(layer);
    }
    // Raising a layer repaints all of it (a drawer's scrim is the whole board): only when the order is off.
    const QObjectList& children = this->children();
    // stacked is true when the page's last children, in order, are exactly the present layers from
    // bottom to top. For example, with only an overlay and the message, the last two children must
    // be the overlay and then the message.
    const bool stacked = children.size() >= stack.size() &&
                         std::equal(stack.cbegin(), stack.cend(), children.cend() - stack.size());
    for (QWidget* layer : layers) {
        if (!layer)
            continue;
        // Every layer covers the board; the drawers slide their panels in over their own scrim.
        layer->setGeometry(all);
        // raise moves a widget to the end of the page's children, so raising in list order
        // rebuilds the order that stacked checks.
        if (!stacked)
            layer->raise();
    }
    // Already in order: the geometry is set and nothing is raised.
    if (stacked)
        return;
    if (m_music)
        m_music->raise();
    // Raised last, so the message ends up above the music window.
    m_message->raise();
}

void BoardPage::resizeEvent(QResizeEvent* /*event*/) {
    // Every resize re-fits the body and each layer to the new rect.
    placeLayers();
}

void BoardPage::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.fillRect(rect(), BoardTheme::of(this).palette.background);
    if (!m_painted) {
        m_painted = true;
        // Queued, so firstFrame runs after this first paint has finished, not inside it. m_painted
        // keeps it to once.
        QMetaObject::invokeMethod(m_controller.get(), &BoardController::firstFrame, Qt::QueuedConnection);
    }
}

bool BoardPage::inPage(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    // The page itself or any widget under it, layers included.
    return widget && (widget == this || isAncestorOf(widget));
}

bool BoardPage::inBody(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    // The body covers the header, grid and footer but not the layers, which are children of the
    // page.
    return widget && (widget == m_body || m_body->isAncestorOf(widget));
}

bool BoardPage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        // Window-level mouse events come to the QWindow before any widget does; only this page's
        // window is handled.
        if (watched->isWindowType()) {
            if (watched != window()->windowHandle())
                break;
            const auto& mouse = *static_cast<QMouseEvent*>(event);
            // Taken before the window hands it on, so no widget sees it in any form.
            if (m_closedLayers.takes(mouse, !aboveLayers(mouse.position().toPoint())))
                return true;
            // Releases only go to the closed-layer check; presses and double clicks also go to
            // windowPressed.
            if (event->type() != QEvent::MouseButtonRelease)
                windowPressed(mouse);
        } else if (event->type() == QEvent::MouseButtonPress && inPage(watched)) {
            m_controller->touched();
        }
        break;
    case QEvent::TouchBegin:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        // Touches, moves and hovers anywhere in the page count as activity.
        if (inPage(watched))
            m_controller->touched();
        break;
    default:
        break;
    }
    // Nothing is consumed except a press taken by the closed-layer check.
    return false;
}

// An open menu (which takes any press), the music window and the bottom message lie above every layer, so
// no closed layer lay over them.
bool BoardPage::aboveLayers(QPoint windowPosition) const {
    // An open popup menu takes any press, so it counts as above the layers.
    if (QApplication::activePopupWidget())
        return true;
    // childAt gives the deepest widget under the point, which is then tested against the music
    // window and the message.
    const QWidget* target = window()->childAt(windowPosition);
    for (const QWidget* top : {static_cast<const QWidget*>(m_music), static_cast<const QWidget*>(m_message)}) {
        if (target && top && (top == target || top->isAncestorOf(target)))
            return true;
    }
    return false;
}

void BoardPage::windowPressed(const QMouseEvent& event) {
    // Each press of a button reaches the window once; the window then hands it to the widget under it,
    // and each widget that leaves it passes it on to its parent, through this filter again. The second
    // press of a quick pair reaches the window as a press and then as a double click with the same time
    // stamp, and the widgets get only the double click. So a press counts here, at the window, and a
    // double click only when its press did not come.
    if (event.type() == QEvent::MouseButtonDblClick && event.timestamp() == m_lastWindowPress)
        return;
    m_lastWindowPress = event.timestamp();
    // A press while a menu is open only closes the menu.
    if (QApplication::activePopupWidget())
        return;
    QWidget* top = window();
    // A widget holding the mouse grab gets the press wherever it lands, so it is the target.
    QWidget* target = QWidget::mouseGrabber();
    if (!target)
        target = top->childAt(event.position().toPoint());
    // Double clicks on the board itself toggle full screen, never while the layout is edited.
    if (target && inBody(target) && !m_controller->view().editing && m_doubleClick.press(event))
        toggleFullScreen(*top);
}

void BoardPage::showAddCardDialog() {
    // Without a config store there is nothing to add a card to.
    if (!m_stores.config)
        return;
    auto* dialog = new AddCardDialog(
        *m_stores.config, [this](const QString& text) { say(text); }, this);
    dialog->open();
}

void BoardPage::resetLayoutWithUndo() {
    if (!m_stores.config)
        return;
    ConfigStore& store = *m_stores.config;
    // The layout is copied before the reset, and the copy lives in the undo action.
    const QList<BoardCardLayout> kept = store.config().boardLayout;
    ClassroomActions::resetBoardLayout(store);
    // Any message showing is dismissed so the undo offer replaces it.
    m_message->dismiss();
    // The undo puts the copied layout back; the offer lasts 8000 ms. The lambda holds a reference
    // to the store, so the store must outlive the message.
    m_message->show(u"기본 배치로 돌렸어요."_s,
                    {u"되돌리기"_s, [&store, kept] { ClassroomActions::setBoardLayout(store, kept); }}, 8000, true);
}

} // namespace veltro
