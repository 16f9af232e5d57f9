#pragma once

#include "core/store/app_stores.h"
#include "app/board/board_controller.h"
#include "app/board/closed_layer_guard.h"
#include "app/board/store_edits.h"
#include "features/common/mouse_double_click.h"
#include "features/attendance/attendance_detail.h"
#include "features/focus/focus_view.h"
#include "features/homework/month_events_card.h"
#include "features/meals/meal_spotlight.h"
#include "features/meals/week_meals.h"
#include "features/notices/notice_board_page.h"
#include "features/notices/notice_spotlight.h"
#include "features/roles/role_drawer.h"
#include "features/roles/roles_tool.h"
#include "features/timetable/week_timetable.h"
#include "features/tools/group_maker.h"
#include "features/tools/presenter_picker.h"
#include "features/tools/seat_maker.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QMouseEvent;

namespace veltro {

class BoardFooter;
class BoardGrid;
class BoardHeader;
class BottomMessage;
class SaveBand;
class TapOutsideWatcher;

class MusicWindow;
class RecordsTool;

// The board: header, save band, edit bar, card grid and footer, with the layers above them (one
// overlay at a time, the QR spotlight, the drawers, the music window and the bottom message). It
// shows what its controller works out and turns the teacher's taps into the controller's intents and
// the document's edit actions.
class BoardPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardPage)

public:
    BoardPage(AppStores stores, BoardController::Services services, QWidget* parent = nullptr);
    ~BoardPage() override;

    [[nodiscard]] BoardController& controller() { return *m_controller; }
    [[nodiscard]] BoardGrid* grid() const { return m_grid; }
    [[nodiscard]] BottomMessage* message() const { return m_message; }
    // The overlay, spotlight or drawer shown now for this key ("focus", "qrSpotlight" …), or null.
    [[nodiscard]] QWidget* layer(const QString& key) const;
    void showAddCardDialog();
    void resetLayoutWithUndo();
    // Stores what is typed in the open screen, as taking the screen away does; also when the program ends.
    void finishOverlay();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page is built in these steps, top to bottom.
    void makeHeader();
    void makeEditBar();
    void makeGrid();
    void layOutBody();
    void takeWindowSize();
    void placeCardSlots();
    void makeCards();
    void makeLayers();

    void apply();
    void applyEdges(const BoardView& v);
    void applyCards(const BoardView& v);
    void applyLayers(const BoardView& v);
    void placeLayers();
    QWidget* makeOverlay(Overlay overlay);
    QWidget* makeNoticeSpotlight();
    QWidget* makeNoticePage();
    [[nodiscard]] NoticeSpotlight::Inputs noticeSpotlightInputs() const;
    [[nodiscard]] NoticeBoardPage::Inputs noticePageInputs() const;
    // The open overlay follows the document and the clock; it stores typed text before it goes.
    void applyOverlayInputs();
    [[nodiscard]] LessonEdits lessonEdits() const;
    [[nodiscard]] MealSpotlight::Inputs mealSpotlightInputs() const;
    [[nodiscard]] WeekMeals::Inputs weekMealsInputs() const;
    QWidget* makeQrTool();
    QWidget* makeCouponDrawer();
    QWidget* makeAttendanceDetail();
    QWidget* makeFavoritesPanel();
    [[nodiscard]] AttendanceDetail::Inputs attendanceInputs() const;
    // The behaviour records as the student manager shows them under its records entry; the manager keeps
    // the flag and hears of the gate through the two callbacks.
    QWidget* recordsPage(bool unlocked, std::function<void()> onUnlock, std::function<void()> onLock);
    QWidget* makeSeatMaker();
    [[nodiscard]] SeatMaker::Inputs seatMakerInputs() const;
    QWidget* makeGroupMaker();
    [[nodiscard]] GroupMaker::Inputs groupMakerInputs() const;
    QWidget* makePresenterPicker();
    [[nodiscard]] PresenterPicker::Inputs presenterInputs() const;
    [[nodiscard]] WeekTimetablePage::Inputs weekTimetableInputs() const;
    [[nodiscard]] QWidget* makeRoleDrawer();
    [[nodiscard]] QWidget* makeRolesTool(AssignKind kind);
    [[nodiscard]] RolesTool::Inputs rolesToolInputs(AssignKind kind) const;
    [[nodiscard]] RoleDrawer::Inputs roleDrawerInputs() const;
    [[nodiscard]] FocusView::Inputs focusInputs() const;
    [[nodiscard]] FocusView::Callbacks focusCallbacks();
    [[nodiscard]] MonthEventsCard::Callbacks eventsCallbacks();
    void unlockDay(const QString& day);
    void lockDays(const LockedDays& days);
    void startEditing();
    void say(const QString& text);
    [[nodiscard]] bool inBody(QObject* object) const;
    [[nodiscard]] bool inPage(QObject* object) const;
    // A press or double click that the board's window received from the system.
    void windowPressed(const QMouseEvent& event);
    // Takes a layer off the board, after the click that closed it is over.
    void retire(QPointer<QWidget>& layer);
    [[nodiscard]] bool aboveLayers(QPoint windowPosition) const;

    AppStores m_stores;
    std::unique_ptr<BoardController> m_controller;
    StoreEdits m_edits;
    MouseDoubleClick m_doubleClick;
    ClosedLayerGuard m_closedLayers;
    quint64 m_lastWindowPress = 0; // the system's time stamp of the last press the window received
    bool m_painted = false;

    QWidget* m_body;
    BoardHeader* m_header;
    SaveBand* m_band;
    QWidget* m_editBar;
    BoardGrid* m_grid;
    QLabel* m_noCards;
    BoardFooter* m_footer;
    QHash<QString, QWidget*> m_cards;

    QPointer<QWidget> m_overlay;
    QPointer<RecordsTool> m_records; // inside the student manager while its records entry is shown
    Overlay m_overlayShown = Overlay::none;
    bool m_timetableFolded = false;         // the focus screen's timetable column
    bool m_noticeStartEditing = false;      // the notice card's edit mark opens the chalkboard writing
    std::optional<QString> m_noticePageDay; // the day the notice page opens at, from the chalkboard
    bool m_noticeFromSpotlight = false;     // the notice page closes back to the chalkboard
    QPointer<QWidget> m_qr;
    QPointer<QWidget> m_homeworkDrawer;
    QPointer<QWidget> m_sideDrawer;
    std::optional<SidePanel> m_sideShown;
    MusicWindow* m_music = nullptr;
    BottomMessage* m_message;
    TapOutsideWatcher* m_tapOutside;
};

} // namespace veltro
