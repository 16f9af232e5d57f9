/*
 * SeatMaker is a classroom seat planner. Its inputs are a roster, a seat layout, apart rules, past
 * pairings and seat-coupon balances, and it turns them into a plan of student per seat. Each
 * operation (draw, reveal, tap, long press, coupon placement, confirm, print, restore) edits the
 * shared plan state: the plan, pins, coupon seats, reveal order and count, and the confirmed flag.
 * Each then calls refresh(), which rebuilds the subtitle, action pills, past-plans panel, settings
 * panel and grid from that state. Changes to the document, such as blocked seats, column count,
 * records and coupon use, leave only through the callbacks, and the tool sees their effect when
 * setInputs is next called.
 */
#include "features/tools/seat_maker.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/passes.h"
#include "core/logic/records/behaviour.h"
#include "core/print/class_sheets.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/student_colors.h"
#include "features/common/bottom_message.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/common/screen_services.h"
#include "features/tools/past_plans.h"
#include "features/tools/seat_grid.h"
#include "features/tools/tool_shell.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDeadlineTimer>
#include <QIcon>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace seat_maker_detail {

// Width of the settings column; the grid takes the rest of the row.
constexpr int kSettingsWidth = 260;
constexpr QSize kTabSize{26, 64};
constexpr int kBodyGap = 12;
constexpr qreal kGroupTitleSize = 16;
constexpr int kPillGap = 6;
constexpr int kGroupGap = 16;
constexpr qreal kLineSize = 15.2;
constexpr qreal kBoxRadius = 10;
// At most this many past plans are listed in the history panel and counted on its pill; printing
// looks through every seat log.
constexpr int kPastListed = 20;
constexpr int kPastColumn = 150;
constexpr qreal kPastNamesSize = 16;
constexpr QRgb kCheckGreen = 0xFF2E8B57;
constexpr QRgb kConfirmGreen = 0xFF2F6B4F;
// The history search runs on the UI thread: long enough for a good chart, short enough to feel instant. Every
// step of it, each draw's own exchanges included, stops when the time is up.
constexpr int kSearchMs = 150;

// Subtitle hint while block mode is on.
const QString kShapeHint = u"자리를 눌러 교탁·사물함처럼 아무도 안 앉는 자리를 막습니다"_s;
// Subtitle hint in normal mode when no coupon holder is chosen.
const QString kSwapHint = u"뽑은 뒤에 자리를 눌러 서로 바꾸거나, 길게 눌러 고정하고 다시 뽑을 수 있어요"_s;

// Builds a pill whose object name is the given key, starting selected or not; the constructor
// passes empty labels that refreshActions fills in later.
ToolPill* seatPill(const QString& label, const QString& key, bool selected = false) {
    auto* pill = new ToolPill(label);
    pill->setObjectName(key);
    pill->setSelected(selected);
    return pill;
}

// The narrow tab between the settings and the grid that folds the settings away.
class SettingsTab final : public QAbstractButton {
public:
    // The fixed 26×64 size keeps the tab a narrow strip beside the settings column whether that
    // column is shown or hidden.
    explicit SettingsTab(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setObjectName(u"seats-settings-tab"_s);
        setFixedSize(kTabSize);
        setCursor(Qt::PointingHandCursor);
    }
    // The open state swaps the tooltip and is read by paintEvent to pick the chevron, so update()
    // is needed for the new arrow to appear.
    void setOpen(bool open) {
        m_open = open;
        setToolTip(open ? u"설정 칸 접기"_s : u"설정 칸 펼치기"_s);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Palette& palette = BoardTheme::of(this).palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.softAccent);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        // A 22 px icon square 2 px from the left, centred vertically: with the 64 px height its
        // top is (64 − 22) / 2 = 21.
        const QRectF icon(2, (height() - 22) / 2.0, 22, 22);
        // The chevron points left while the settings are open (click to fold) and right while they
        // are folded.
        paintIcon(painter, icon, m_open ? u"chevron-left"_s : u"chevron-right"_s, palette.mutedInk);
    }

private:
    bool m_open = true;
};

// A rounded box of one fill holding lines of text, for the checks under the settings.
QWidget* tintedBox(QColor fill, const QList<BoardLabel*>& lines) {
    // Paints only its rounded fill; the labels come from the layout set up below and draw over it.
    class Box final : public QWidget {
    public:
        explicit Box(QColor fill) : m_fill(fill) {}

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_fill);
            painter.drawRoundedRect(QRectF(rect()), kBoxRadius, kBoxRadius);
        }

    private:
        QColor m_fill;
    };
    auto* box = new Box(fill);
    auto* column = new QVBoxLayout(box);
    // The margins keep the text clear of the rounded corners.
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    for (BoardLabel* line : lines)
        column->addWidget(line);
    return box;
}

// A label capped at six lines; without a colour it keeps the label's own default, so callers may
// set a tone afterwards.
BoardLabel* wrappedLine(const QString& text, std::optional<QColor> colour, qreal size = kLineSize) {
    auto* label = new BoardLabel(text, size);
    label->setMaxLines(6);
    if (colour)
        label->setColor(colour);
    return label;
}

} // namespace seat_maker_detail

using namespace seat_maker_detail;

SeatMaker::SeatMaker(Callbacks callbacks, QWidget* parent, Timers& timers)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_shell(new ToolShell(u"자리 배치"_s)),
      m_historyPill(seatPill(QString(), u"seats-history"_s)), m_shapePill(seatPill(QString(), u"seats-shape"_s)),
      m_printPill(seatPill(QString(), u"seats-print"_s)), m_confirmPill(seatPill(QString(), u"seats-confirm"_s)),
      m_onePill(seatPill(QString(), u"seats-one-by-one"_s)),
      m_drawPill(seatPill(u"한꺼번에 뽑기"_s, u"seats-draw"_s, true)), m_historyPanel(nullptr),
      m_settingsScroll(nullptr), m_settings(nullptr), m_settingsTab(new SettingsTab), m_grid(nullptr),
      m_message(nullptr) {
    // Every pill and panel gets an object name, so each part of the tool can be found by key.
    setObjectName(u"seat-maker"_s);
    m_shell->setCloseLabel(u"닫기"_s);
    connect(m_shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });
    m_historyPill->setIcon(QIcon(iconPath(u"history"_s)));
    m_shapePill->setIcon(QIcon(iconPath(u"grid"_s)));
    m_onePill->setIcon(QIcon(iconPath(u"person-pin"_s)));
    m_drawPill->setIcon(QIcon(iconPath(u"shuffle"_s)));
    m_shell->setActions({m_historyPill, m_shapePill, m_printPill, m_confirmPill, m_onePill, m_drawPill});
    // Opening the past plans also leaves block mode, so a seat tap while browsing does not change
    // the classroom shape.
    connect(m_historyPill, &QAbstractButton::clicked, this, [this] {
        m_showHistory = !m_showHistory;
        if (m_showHistory)
            m_blockMode = false;
        refresh();
    });
    connect(m_shapePill, &QAbstractButton::clicked, this, [this] { setBlockMode(!m_blockMode); });
    connect(m_printPill, &QAbstractButton::clicked, this, &SeatMaker::print);
    connect(m_confirmPill, &QAbstractButton::clicked, this, &SeatMaker::confirm);
    connect(m_onePill, &QAbstractButton::clicked, this, &SeatMaker::revealNext);
    // A draw from this pill reveals every seat at once; the one-by-one pill draws hidden and
    // reveals one per press.
    connect(m_drawPill, &QAbstractButton::clicked, this, [this] { draw(false); });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kBodyGap);
    // The panel's callbacks route back here: a change of picks refreshes the print pill's count,
    // and restore and delete run the operations below.
    m_historyPanel = new PastPlansPanel(
        {.idleNote = u"확정했던 자리표예요. 체크해서 고르면 위의 「인쇄」로 한꺼번에 뽑고, 「이대로 다시」를 누르면 "
                     u"그때 교실 모양까지 그대로 되돌립니다"_s,
         .keyPrefix = u"seats"_s,
         .rowPrefix = u"seat"_s,
         .deleteTooltip = u"지난 자리 기록 삭제"_s,
         .columnWidth = kPastColumn},
        {.onPicks = [this] { refresh(); },
         .onRestore = [this](const PairingLog& log) { restore(log); },
         .onDelete = [this](const PairingLog& log) { deletePast(log); }});
    column->addWidget(m_historyPanel);

    auto* row = new QHBoxLayout;
    row->setSpacing(kBodyGap);
    auto* settings = new QWidget;
    m_settings = new QVBoxLayout(settings);
    m_settings->setContentsMargins(0, 0, 8, 0);
    m_settings->setSpacing(8);
    // The stretch keeps the settings parts packed at the top; refreshSettings inserts its parts
    // from index 0, ahead of it.
    m_settings->addStretch(1);
    m_settingsScroll = plainScrollArea(settings);
    m_settingsScroll->setObjectName(u"seats-settings"_s);
    m_settingsScroll->setFixedWidth(kSettingsWidth);
    row->addWidget(m_settingsScroll);
    row->addWidget(m_settingsTab, 0, Qt::AlignTop);
    connect(m_settingsTab, &QAbstractButton::clicked, this, [this] {
        m_showSettings = !m_showSettings;
        refresh();
    });
    // Taps and long presses on any seat end up in tapSeat and longPress with the seat index.
    m_grid = new SeatGrid([this](qint64 seat) { tapSeat(seat); }, [this](qint64 seat) { longPress(seat); }, timers);
    // On a small screen with the past plans open the seats keep a readable height and the grid scrolls.
    QScrollArea* gridScroll = plainScrollArea(m_grid);
    gridScroll->setObjectName(u"seats-grid-scroll"_s);
    row->addWidget(gridScroll, 1);
    column->addLayout(row, 1);
    m_shell->setBody(body);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_shell);
    // The bottom message shows print errors; message() reads its text.
    m_message = new BottomMessage(this, timers);
    // The first refresh fills the pill labels and grid before any inputs have arrived, when the
    // roster is empty.
    refresh();
}

SeatMaker::~SeatMaker() = default;

void SeatMaker::setInputs(const Inputs& inputs) {
    // Equal inputs cause no refresh at all. Example: a tick that resends the same roster and
    // pairings returns here, and the drawn plan and reveal state stay untouched.
    if (m_hasInputs && inputs == m_inputs) {
        // Keep the caller's lists, which share their data with the document: the next tick's equal
        // inputs are then told by identity at once instead of element by element.
        m_inputs = inputs;
        return;
    }
    // The seat history is rebuilt only on the first inputs or when the pairings change, because
    // building it from every past pairing is the costly step.
    if (!m_hasInputs || inputs.pairings != m_inputs.pairings)
        m_history = SeatHistory::of(inputs.pairings);
    m_inputs = inputs;
    m_hasInputs = true;
    refresh();
}

// ---- what the tool works with

QList<Student> SeatMaker::roster() const {
    // Numbers stay the roster's line numbers, as everywhere else on the board, even after a blank line.
    QList<Student> out = parseStudents(m_inputs.students);
    // Names are taken as parsed, so a student's number is the one parseStudents gave, not the
    // position in this filtered list.
    out.removeIf([](const Student& s) { return s.name.isEmpty(); });
    return out;
}

// The layout's blocked list becomes a set for the many contains() checks below.
SeatSet SeatMaker::blocked() const {
    return SeatSet(m_inputs.seatLayout.blocked.begin(), m_inputs.seatLayout.blocked.end());
}

qint64 SeatMaker::rows() const {
    // A restored plan's row count wins until the next draw or reset; otherwise the row count
    // follows from roster size, columns and blocked seats.
    return m_rowsOverride ? *m_rowsOverride : rowsNeeded(roster().size(), cols(), blocked());
}

bool SeatMaker::pairMode() const {
    // Pair mode needs both a column count that has partners and the pairs choice; otherwise draws
    // use the fill choice.
    return hasPartners(cols()) && m_seating == Seating::pairs;
}

bool SeatMaker::isShown(qint64 seat) const {
    // A pinned seat is always shown, even before the reveal reaches it.
    if (m_pinned.contains(seat))
        return true;
    const qsizetype at = m_revealOrder.indexOf(seat);
    // Shown when the seat sits among the first m_revealed entries of the reveal order. Example:
    // order [4, 0, 7] with two revealed shows seats 4 and 0 and hides 7; a seat missing from the
    // order (index −1) stays hidden.
    return at >= 0 && at < m_revealed;
}

std::optional<Student> SeatMaker::justShown() const {
    // Nothing was just shown before the first reveal, or when the count is past the order's end.
    if (m_revealed == 0 || m_revealed > m_revealOrder.size())
        return std::nullopt;
    const Student* student = m_plan.find(m_revealOrder.at(m_revealed - 1));
    // The last revealed seat may be empty in the plan, which also gives no student.
    return student ? std::optional(*student) : std::nullopt;
}

QList<ApartRule> SeatMaker::rules() const {
    QList<ApartRule> out;
    for (const SeatApart& apart : m_inputs.seatApart)
        out.append(apart.rule());
    return out;
}

// Ids of the past plans checked in the history panel, which print() turns into sheets.
const QSet<QString>& SeatMaker::printPicks() const {
    return m_historyPanel->picks();
}

QList<PairingLog> SeatMaker::pastPlans() const {
    return seatLogs(m_inputs.pairings, kPastListed);
}

// ---- operations

void SeatMaker::draw(bool oneByOne) {
    // An empty roster leaves the current plan as it is.
    const QList<Student> students = roster();
    if (students.isEmpty())
        return;
    const SeatSet blockedSeats = blocked();
    // The row count is worked out again from the roster, so a draw drops the shape of a restored
    // plan (m_rowsOverride is cleared below).
    const qint64 rowCount = rowsNeeded(students.size(), cols(), blockedSeats);
    // The filling order follows the front/back and straight/zigzag choices; it also fixes the
    // reveal order below.
    const QList<qint64> order = seatSequence(rowCount, cols(), SeatPlanOrder{m_from, m_path}, blockedSeats);
    SeatPlan fixed;
    // Pinned students, coupon placements included, go into the draw as fixed seats. Coupon seats
    // are not cleared here, so a redraw keeps them.
    for (const auto& [seat, student] : m_plan)
        if (m_pinned.contains(seat))
            fixed.insert(seat, student);
    const QList<ApartRule> apart = rules();
    const bool paired = pairMode();
    // Pairing and alternating both depend on gender, and this flag is handed to the history search
    // along with them.
    const bool genderKept = paired || m_fill == SeatFill::alternate;
    // One random source serves every attempt of this search.
    RandomSource& random = m_random.next();
    // m_draws counts how many attempts the search made in its time budget.
    m_draws = 0;
    const QDeadlineTimer deadline(kSearchMs);
    // A single deadline is shared by the search and by separateApart inside each attempt, so the
    // whole draw stays within kSearchMs.
    const SeatSearchDeadline pastDeadline = [&deadline] { return deadline.hasExpired(); };
    // One attempt: seat pairs or fill seats, then, only when apart rules exist, move students to
    // satisfy them; drawAvoidingHistory calls this repeatedly and keeps the best plan.
    const SeatDrawFunction drawOnce = [&] {
        ++m_draws;
        SeatPlan plan =
            paired ? planSeats(students, rowCount, cols(), m_pairing, blockedSeats, fixed, order, random)
                   : fillSeats(students, rowCount, cols(), m_fill, blockedSeats, fixed, order, random);
        return apart.isEmpty() ? plan : separateApart(plan, rowCount, cols(), apart, m_pinned, pastDeadline);
    };
    const SeatDraw best = drawAvoidingHistory(blockedSeats, cols(), drawOnce, m_pinned, m_history, genderKept,
                                              rowCount, apart, pastDeadline);
    // The horizon says how many past plans the chosen plan was checked against; the history check
    // and its message use it.
    m_horizon = best.horizon;
    m_plan = best.plan;
    // A new plan is unconfirmed, has no selection, no restored shape and no missing names.
    m_selected.reset();
    m_confirmed = false;
    m_rowsOverride.reset();
    m_missing.clear();
    m_revealOrder = veltro::revealOrder(m_plan, order);
    // One by one starts with nothing revealed (pinned seats still show); otherwise the whole order
    // is revealed.
    m_revealed = oneByOne ? 0 : m_revealOrder.size();
    refresh();
}

void SeatMaker::revealNext() {
    // With no plan, or once everything is revealed, a press starts a fresh hidden draw and then
    // reveals its first seat. After a full reveal, one press therefore gives a new plan with one
    // student shown.
    if (m_plan.isEmpty() || m_revealed >= m_revealOrder.size())
        draw(true);
    // Guards an empty roster, where draw made no order and nothing can be revealed.
    if (m_revealed < m_revealOrder.size()) {
        ++m_revealed;
        refresh();
    }
}

void SeatMaker::tapSeat(qint64 seat) {
    // In block mode a tap toggles the seat through the callback, and the plan is dropped because
    // its seats no longer match the shape.
    if (m_blockMode) {
        if (m_callbacks.toggleBlockedSeat)
            m_callbacks.toggleBlockedSeat(seat);
        resetPlan();
        return;
    }
    // With a coupon holder chosen, the tap picks that holder's seat instead of swapping.
    if (m_couponHolder) {
        placeChosen(seat);
        return;
    }
    // A blocked seat shows "✕" whoever the plan puts there, so nobody may be swapped onto it.
    if (m_plan.isEmpty() || m_couponSeats.contains(seat) || blocked().contains(seat))
        return;
    // Two taps swap: the first selects, the same seat again deselects, and a different seat
    // exchanges the two places and voids the confirmation.
    if (!m_selected) {
        m_selected = seat;
    } else if (*m_selected == seat) {
        m_selected.reset();
    } else {
        m_plan = swapSeats(m_plan, *m_selected, seat);
        m_selected.reset();
        m_confirmed = false;
    }
    refresh();
}

void SeatMaker::longPress(qint64 seat) {
    // Only a student on screen can be pinned; a press on an empty or hidden seat does nothing at all.
    if (!m_plan.contains(seat) || !isShown(seat) || blocked().contains(seat))
        return;
    // Unpinning a coupon seat also gives up the coupon placement, so confirm will not use that
    // coupon.
    if (m_pinned.contains(seat)) {
        m_pinned.remove(seat);
        m_couponSeats.remove(seat);
    } else {
        m_pinned.insert(seat);
    }
    refresh();
}

void SeatMaker::placeChosen(qint64 seat) {
    // A blocked seat is refused, and so is a seat already taken by another student's coupon,
    // though the same holder may choose it again.
    if (!m_couponHolder || blocked().contains(seat))
        return;
    const CouponChoice holder = *m_couponHolder;
    if (const CouponChoice* taken = m_couponSeats.find(seat); taken && taken->student != holder.student)
        return;
    // The holder is matched to the roster by name; a name no longer on the roster changes nothing.
    const QList<Student> students = roster();
    const auto student = std::find_if(students.begin(), students.end(),
                                      [&](const Student& s) { return s.name == holder.student; });
    if (student == students.end())
        return;
    // Work happens on copies, so any refusal below returns with the tool's state untouched.
    SeatPlan plan = m_plan;
    SeatSet pinned = m_pinned;
    OrderedMap<qint64, CouponChoice> couponSeats = m_couponSeats;
    // A holder keeps at most one coupon seat: an earlier choice is dropped, with its pin.
    for (const qint64 old : couponSeats.keys()) {
        if (couponSeats.value(old).student == holder.student) {
            couponSeats.remove(old);
            pinned.remove(old);
        }
    }
    // A seat taken with a coupon is shown at once, like every pinned seat; it joins the revealed part of the
    // reveal order so it stays shown when its pin goes.
    QList<qint64> order = m_revealOrder;
    qsizetype revealed = m_revealed;
    // Inserting at the revealed boundary and raising the count makes the seat shown; a seat
    // already in the order is left where it was.
    const auto showSeat = [&](qint64 s) {
        if (!order.contains(s) && !plan.isEmpty())
            order.insert(revealed++, s);
    };
    const std::optional<qint64> sitting = seatOfName(plan, holder.student);
    // The holder already sits elsewhere: swap with whoever is on the chosen seat, and unpin the
    // holder's old seat. Example: holder on 5, chosen seat 2 held by another student, who ends up
    // on 5.
    if (sitting && *sitting != seat) {
        plan = swapSeats(plan, *sitting, seat);
        pinned.remove(*sitting);
        showSeat(seat);
    } else if (!sitting) {
        // The holder is not in the plan (nothing drawn yet, or a restored plan without them). Whoever sits on
        // the chosen seat moves to the first free seat in filling order rather than dropping out of the plan;
        // with no free seat the chosen one is refused.
        if (const Student* displaced = plan.find(seat)) {
            // Free seats are looked for in the current filling order over the current rows,
            // skipping the chosen seat and every occupied one.
            const QList<qint64> filling = seatSequence(rows(), cols(), SeatPlanOrder{m_from, m_path}, blocked());
            const auto free = std::find_if(filling.begin(), filling.end(),
                                           [&](qint64 s) { return s != seat && !plan.contains(s); });
            if (free == filling.end())
                return;
            plan.insert(*free, *displaced);
            showSeat(*free);
        }
        plan.insert(seat, *student);
        showSeat(seat);
    }
    // Holding on the chosen seat with no swap needed, the holder is only pinned and recorded.
    pinned.insert(seat);
    couponSeats.insert(seat, holder);
    // Everything is committed together only after every check has passed.
    m_plan = plan;
    m_pinned = pinned;
    m_couponSeats = couponSeats;
    m_revealOrder = order;
    m_revealed = revealed;
    m_couponHolder.reset();
    m_selected.reset();
    m_confirmed = false;
    refresh();
}

void SeatMaker::resetPlan() {
    // Clears all plan state but keeps the settings choices and block mode, so the next draw uses
    // them.
    m_plan = {};
    m_pinned.clear();
    m_couponSeats = {};
    m_couponHolder.reset();
    m_selected.reset();
    m_rowsOverride.reset();
    m_revealOrder.clear();
    m_revealed = 0;
    m_confirmed = false;
    m_missing.clear();
    refresh();
}

void SeatMaker::setBlockMode(bool on) {
    m_blockMode = on;
    // A selection left over from swapping would make no sense in block mode.
    m_selected.reset();
    refresh();
}

void SeatMaker::confirm() {
    // Confirming twice is a no-op; any swap, pin or coupon change clears m_confirmed and allows it
    // again.
    if (m_plan.isEmpty() || m_confirmed)
        return;
    const qint64 rowCount = rows();
    const SeatSet blockedSeats = blocked();
    QList<QStringList> pairs;
    if (pairMode()) {
        // Only desks with both seats filled count as a recorded pair, so a student alone at a desk
        // adds no pair.
        for (const QList<qint64>& desk : seatPairs(rowCount, cols(), blockedSeats)) {
            QStringList names;
            for (const qint64 seat : desk)
                if (const Student* s = m_plan.find(seat))
                    names.append(s->name);
            if (names.size() == 2)
                pairs.append(names);
        }
    }
    // Blocked seats are sorted so the snapshot lists them in seat order, whatever the set's
    // iteration order.
    QList<qint64> sortedBlocked(blockedSeats.begin(), blockedSeats.end());
    std::sort(sortedBlocked.begin(), sortedBlocked.end());
    SeatSnapshot snapshot{cols(), rowCount, sortedBlocked, {}};
    for (const auto& [seat, student] : m_plan)
        snapshot.places.append(SeatPlace{student.name, seat});
    if (m_callbacks.recordSeats)
        m_callbacks.recordSeats(pairs, snapshot);
    // A coupon is spent only when its holder still sits on the coupon seat at confirm time.
    for (const auto& [seat, choice] : m_couponSeats) {
        const Student* sitting = m_plan.find(seat);
        if (sitting && sitting->name == choice.student && m_callbacks.useSeatCoupon)
            m_callbacks.useSeatCoupon(choice.student, choice.type);
    }
    m_confirmed = true;
    // Coupon seats are cleared after use but their pins stay, so the same coupons cannot be spent
    // twice.
    m_couponSeats = {};
    refresh();
}

void SeatMaker::print() {
    QList<SeatSheet> sheets;
    // Every picked past plan that has seats becomes one sheet with its own date, cols, rows and
    // blocked seats.
    for (const PairingLog& log : seatLogs(m_inputs.pairings)) {
        if (!m_historyPanel->picks().contains(log.id) || !log.seats)
            continue;
        SeatSheet sheet{{}, log.seats->cols, log.seats->rows, dateLabel(log.ymd), {}};
        for (const SeatPlace& place : log.seats->places)
            sheet.seats.insert(place.seat, place.name);
        for (const qint64 seat : log.seats->blocked)
            sheet.blocked.insert(seat);
        sheets.append(sheet);
    }
    // With nothing picked, the plan on screen is printed under today's label; with no plan either,
    // nothing happens.
    if (sheets.isEmpty()) {
        if (m_plan.isEmpty())
            return;
        SeatSheet sheet{{}, cols(), rows(), m_inputs.todayLabel, {}};
        for (const auto& [seat, student] : m_plan)
            sheet.seats.insert(seat, student.name);
        const SeatSet blockedSeats = blocked();
        sheet.blocked = QSet<qint64>(blockedSeats.begin(), blockedSeats.end());
        sheets.append(sheet);
    }
    // Only a failure is reported, through the bottom message.
    const Result<QString> printed = printSeatSheets(m_inputs.classLabel, sheets, *ScreenServices::of(this).clock);
    if (!printed)
        m_message->show(printed.error());
}

void SeatMaker::restore(const PairingLog& log) {
    if (!log.seats)
        return;
    // Names map to the current roster's students, so restored seats carry today's numbers and
    // details.
    const QList<Student> students = roster();
    QHash<QString, Student> byName;
    QStringList names;
    for (const Student& s : students) {
        byName.insert(s.name, s);
        names.append(s.name);
    }
    const OrderedMap<qint64, QString> places = restoreSeats(log, names);
    // The classroom shape is sent back through the callback; cols() and blocked() follow only once
    // new inputs arrive, while the row count is held here by m_rowsOverride.
    if (m_callbacks.restoreSeatLayout)
        m_callbacks.restoreSeatLayout(log.seats->cols, log.seats->blocked);
    m_plan = {};
    for (const auto& [seat, name] : places)
        m_plan.insert(seat, byName.value(name));
    m_rowsOverride = log.seats->rows;
    // Whatever notInSeats returns for the current roster is kept for the subtitle until the next
    // draw or reset.
    m_missing = notInSeats(log, names);
    m_pinned.clear();
    m_couponSeats = {};
    m_couponHolder.reset();
    m_selected.reset();
    // A restored plan is shown whole and counts as already on record, so it cannot be confirmed
    // again unchanged.
    m_revealOrder = m_plan.keys();
    m_revealed = m_revealOrder.size();
    m_confirmed = true;
    m_showHistory = false;
    refresh();
}

void SeatMaker::deletePast(const PairingLog& log) {
    // The question dialog answers only while this tool is open, so the answer may reach it directly.
    confirmPastDeletion(this, u"지난 자리 기록을 지울까요?"_s, dateLabel(log.ymd), u"자리 배치"_s, [this, id = log.id] {
        // The pick goes first so the print pill no longer counts a plan that is being deleted.
        m_historyPanel->dropPick(id);
        refresh();
        if (m_callbacks.removePairing)
            m_callbacks.removePairing(id);
    });
}

void SeatMaker::chooseCoupon(const CouponChoice& choice) {
    // Choosing the same holder again cancels the choice. A new choice leaves block mode and drops
    // any selection, so the next tap places the holder.
    if (m_couponHolder == choice) {
        m_couponHolder.reset();
    } else {
        m_couponHolder = choice;
        m_blockMode = false;
        m_selected.reset();
    }
    refresh();
}

void SeatMaker::dropCouponSeat(qint64 seat) {
    // The student stays on the seat; only the coupon and the pin go.
    m_couponSeats.remove(seat);
    m_pinned.remove(seat);
    refresh();
}

// ---- the screen

QString SeatMaker::subtitle() const {
    // Parts are joined with " · ": the holder prompt or a mode hint, then the on-record mark
    // (hidden in block mode), then the names from a restore.
    QStringList parts;
    if (m_couponHolder)
        parts << m_couponHolder->student + u" — 앉을 자리를 누르세요 (쿠폰은 확정할 때 씁니다)"_s;
    else
        parts << (m_blockMode ? kShapeHint : kSwapHint);
    if (m_confirmed && !m_blockMode)
        parts << u"✓ 이 자리표는 기록에 있어요"_s;
    if (!m_missing.isEmpty())
        parts << m_missing.join(u"·"_s) + u"은(는) 그때 없던 아이예요"_s;
    return parts.join(u" · "_s);
}

QString SeatMaker::message() const {
    return m_message->text();
}

void SeatMaker::refresh() {
    // Each step reads the same state; refreshSettings alone may skip its rebuild when nothing it
    // shows has changed.
    m_shell->setSubtitle(subtitle());
    refreshActions();
    refreshHistory();
    refreshSettings();
    refreshGrid();
}

void SeatMaker::refreshActions() {
    const qsizetype past = pastPlans().size();
    // The history pill appears only when a past plan exists; its count is capped at kPastListed.
    m_historyPill->setVisible(past > 0);
    m_historyPill->setText(u"지난 자리 "_s + QString::number(past));
    m_historyPill->setSelected(m_showHistory);
    m_shapePill->setText(m_blockMode ? u"교실 모양 끝내기"_s : u"교실 모양"_s);
    m_shapePill->setSelected(m_blockMode);
    const qsizetype picks = m_historyPanel->picks().size();
    m_printPill->setText(picks > 0 ? u"🖨 인쇄 "_s + QString::number(picks) + u"장"_s : u"🖨 인쇄"_s);
    m_printPill->setSelected(picks > 0);
    // Printing needs a plan on screen or at least one pick.
    m_printPill->setEnabled(!m_plan.isEmpty() || picks > 0);
    m_confirmPill->setText(m_confirmed ? u"기록에 남겼어요"_s : u"확정하기"_s);
    m_confirmPill->setIcon(QIcon(iconPath(m_confirmed ? u"check"_s : u"bookmark"_s)));
    m_confirmPill->setColor(QColor(kConfirmGreen));
    m_confirmPill->setSelected(m_confirmed);
    m_confirmPill->setEnabled(!m_plan.isEmpty() && !m_confirmed);
    // Seats still hidden in the reveal order. Example: 24 in the order with 10 revealed gives 14
    // left in the label.
    const qsizetype left = m_revealOrder.size() - m_revealed;
    m_onePill->setText(left >= 1 ? u"한 명씩 ("_s + QString::number(left) + u"명 남음)"_s : u"한 명씩 뽑기"_s);
}

void SeatMaker::refreshHistory() {
    // Each past plan is described by its rows, columns and head count, plus its names in seat
    // order; the stable sort keeps equal seats in their logged order.
    m_historyPanel->showPlans(m_showHistory, pastPlans(), [](const PairingLog& log) {
        QList<SeatPlace> places = log.seats->places;
        std::stable_sort(places.begin(), places.end(),
                         [](const SeatPlace& a, const SeatPlace& b) { return a.seat < b.seat; });
        QStringList names;
        for (const SeatPlace& place : places)
            names.append(place.name);
        auto* namesLabel = new BoardLabel(names.join(u" · "_s), kPastNamesSize);
        namesLabel->setTone(BoardLabel::Tone::mutedInk);
        namesLabel->setMaxLines(2);
        return PastPlansPanel::Described{QString::number(log.seats->rows) + u"줄 · 한 줄 "_s +
                                             QString::number(log.seats->cols) + u"자리 · "_s +
                                             QString::number(log.seats->places.size()) + u"명"_s,
                                         namesLabel};
    });
}

// A heading over a flow of pills that wraps within the settings width, with a gap below each
// group.
QWidget* SeatMaker::settingsGroup(const QString& title, const QList<QWidget*>& pills) {
    auto* group = new QWidget;
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, kGroupGap);
    column->setSpacing(kPillGap);
    auto* heading = new BoardLabel(title, kGroupTitleSize);
    heading->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(heading);
    auto* flow = new FlowLayout(nullptr, kPillGap, kPillGap);
    for (QWidget* pill : pills)
        flow->addWidget(pill);
    column->addLayout(flow);
    return group;
}

void SeatMaker::refreshSettings() {
    // Visibility and the tab's arrow are updated on every refresh, even when the panel is not
    // rebuilt.
    m_settingsScroll->setVisible(m_showSettings);
    static_cast<SettingsTab*>(m_settingsTab)->setOpen(m_showSettings);
    // The panel is made again only when something it shows has changed: a swap or a reveal leaves it be.
    const QStringList shows = settingsShows();
    if (shows == m_settingsShows)
        return;
    m_settingsShows = shows;
    // The old parts are discarded and new ones are inserted from index 0, ahead of the trailing
    // stretch.
    discardItems(m_settings, 1);
    QList<QWidget*> parts;

    QList<QWidget*> colPills;
    // Column counts 2 to 8; changing one goes to the document, and the plan is reset because seat
    // indices now land in different places.
    for (qint64 n = 2; n <= 8; ++n) {
        auto* pill = seatPill(QString::number(n), u"seats-cols-"_s + QString::number(n), n == cols());
        connect(pill, &QAbstractButton::clicked, this, [this, n] {
            if (m_callbacks.setSeatCols)
                m_callbacks.setSeatCols(n);
            resetPlan();
        });
        colPills << pill;
    }
    parts << settingsGroup(u"한 줄에 몇 명"_s, colPills);

    // Each choice applies from the next draw; the plan on screen stays as it is.
    const auto choice = [this](const QString& label, const QString& key, bool selected, auto set) {
        auto* pill = seatPill(label, key, selected);
        connect(pill, &QAbstractButton::clicked, this, [this, set] {
            set();
            refresh();
        });
        return pill;
    };
    // The choice of seating together or apart is offered only for a column count that has
    // partners.
    if (hasPartners(cols())) {
        parts << settingsGroup(
            u"어떻게 앉나요"_s,
            {choice(u"둘씩 짝으로"_s, u"seats-seating-pairs"_s, m_seating == Seating::pairs,
                    [this] { m_seating = Seating::pairs; }),
             choice(u"한 명씩 따로"_s, u"seats-seating-single"_s, m_seating == Seating::single,
                    [this] { m_seating = Seating::single; })});
    }
    // In pair mode the pairing choice replaces the fill choice; the fill title notes when the
    // classroom has no partners.
    if (pairMode()) {
        parts << settingsGroup(u"짝꿍"_s, {choice(seatPairingLabel(SeatPairing::mixed), u"seats-pairing-mixed"_s,
                                                  m_pairing == SeatPairing::mixed,
                                                  [this] { m_pairing = SeatPairing::mixed; }),
                                           choice(seatPairingLabel(SeatPairing::same), u"seats-pairing-same"_s,
                                                  m_pairing == SeatPairing::same,
                                                  [this] { m_pairing = SeatPairing::same; })});
    } else {
        parts << settingsGroup(hasPartners(cols()) ? u"앉히는 법"_s : u"앉히는 법 (짝이 없는 교실)"_s,
                               {choice(seatFillLabel(SeatFill::random), u"seats-fill-random"_s,
                                       m_fill == SeatFill::random, [this] { m_fill = SeatFill::random; }),
                                choice(seatFillLabel(SeatFill::alternate), u"seats-fill-alternate"_s,
                                       m_fill == SeatFill::alternate, [this] { m_fill = SeatFill::alternate; })});
    }
    parts << settingsGroup(
        u"채우는 순서"_s,
        {choice(seatFromLabel(SeatFrom::front), u"seats-from-front"_s, m_from == SeatFrom::front,
                [this] { m_from = SeatFrom::front; }),
         choice(seatFromLabel(SeatFrom::back), u"seats-from-back"_s, m_from == SeatFrom::back,
                [this] { m_from = SeatFrom::back; }),
         choice(seatPathLabel(SeatPath::straight), u"seats-path-straight"_s, m_path == SeatPath::straight,
                [this] { m_path = SeatPath::straight; }),
         choice(seatPathLabel(SeatPath::zigzag), u"seats-path-zigzag"_s, m_path == SeatPath::zigzag,
                [this] { m_path = SeatPath::zigzag; })});
    if (QWidget* coupons = couponSection())
        parts << coupons;

    const qint64 rowCount = rows();
    // Mixed and same-gender pair counts appear only for a drawn plan in pair mode.
    if (!m_plan.isEmpty() && pairMode()) {
        const SeatPairCount counts = countPairs(m_plan, rowCount, cols(), blocked());
        auto* line = wrappedLine(u"남녀 짝 "_s + QString::number(counts.mixed) + u" · 같은 성별 짝 "_s +
                                     QString::number(counts.same),
                                 std::nullopt);
        line->setObjectName(u"seats-pair-counts"_s);
        line->setTone(BoardLabel::Tone::mutedInk);
        parts << line;
    }
    if (QWidget* check = historyCheck())
        parts << check;
    // Apart rules still broken by the plan on screen are listed in a red box; with no plan there
    // is nothing to check.
    const QList<ApartRule> broken = m_plan.isEmpty() ? QList<ApartRule>{}
                                                     : apartViolations(m_plan, rowCount, cols(), rules());
    if (!broken.isEmpty()) {
        QList<BoardLabel*> lines{wrappedLine(u"멀리 못 앉힌 짝"_s, QColor(kWarningRed))};
        for (const ApartRule& rule : broken)
            lines << wrappedLine(rule.a + u" · "_s + rule.b +
                                     (rule.how == ApartHow::far ? u" (멀리 떨어뜨리기)"_s : u" (가까이만 아니게)"_s),
                                 QColor(kWarningRed));
        QWidget* box = tintedBox(QColor(kPaleWarningRed), lines);
        box->setObjectName(u"seats-apart-broken"_s);
        parts << box;
    }
    for (qsizetype i = 0; i < parts.size(); ++i)
        m_settings->insertWidget(int(i), parts.at(i));
}

QStringList SeatMaker::settingsShows() const {
    // A fingerprint of everything the settings panel draws; anything the panel shows must feed
    // this list, or a change to it would not rebuild the panel.
    QStringList out{QString::number(cols()), QString::number(int(m_seating)), QString::number(int(m_pairing)),
                    QString::number(int(m_fill)), QString::number(int(m_from)), QString::number(int(m_path))};
    if (m_couponHolder)
        out << u"holder"_s << m_couponHolder->student << m_couponHolder->type;
    for (const auto& [seat, choice] : m_couponSeats)
        out << QString::number(seat) << choice.student << choice.type;
    out << QString::number(m_inputs.seatCouponKinds.size());
    // Every balance for every student and coupon kind is included, so a coupon spent elsewhere
    // rebuilds the coupon pills.
    for (const Student& student : roster())
        for (const PassKind& kind : m_inputs.seatCouponKinds)
            out << kind.id + kind.name + QString::number(balanceOf(m_inputs.passes, student.name, kind.id));
    if (m_plan.isEmpty())
        return out;
    const qint64 rowCount = rows();
    const SeatPairCount counts = countPairs(m_plan, rowCount, cols(), blocked());
    out << QString::number(counts.mixed) << QString::number(counts.same) << QString::number(m_confirmed)
        << QString::number(m_horizon.value_or(-1));
    // These two entries follow the same conditions as historyCheck, so its message changes exactly
    // when they do.
    if (!m_confirmed && !m_history.isEmpty())
        out << sameSeatAsLast(m_plan, cols(), m_history, m_pinned);
    for (const ApartRule& rule : apartViolations(m_plan, rowCount, cols(), rules()))
        out << rule.a << rule.b;
    if (!m_confirmed && !m_history.isEmpty()) {
        for (const NamePair& pair :
             repeatedPairs(m_plan, rowCount, cols(), blocked(),
                           m_history.bannedPairs(m_horizon ? std::optional<qsizetype>(*m_horizon) : std::nullopt),
                           m_pinned))
            out << pair.first << pair.second;
    }
    return out;
}

QWidget* SeatMaker::historyCheck() {
    // No history check without a plan, for a confirmed plan, or with no past seats to compare
    // against.
    if (m_plan.isEmpty() || m_confirmed || m_history.isEmpty())
        return nullptr;
    const QStringList same = sameSeatAsLast(m_plan, cols(), m_history, m_pinned);
    // Pairs are checked only against the past plans within the horizon the search reached, or
    // against all when it has none.
    const QList<NamePair> repeated = repeatedPairs(m_plan, rows(), cols(), blocked(),
                                                   m_history.bannedPairs(m_horizon ? std::optional<qsizetype>(*m_horizon)
                                                                                   : std::nullopt),
                                                   m_pinned);
    QWidget* out = nullptr;
    if (same.isEmpty() && repeated.isEmpty()) {
        // The count named in the message is the horizon, or every past pair set when there is
        // none.
        const qsizetype n = m_horizon ? *m_horizon : m_history.pairSets.size();
        // Without past pair sets the message speaks only of same seats, since there is nothing to
        // compare pairs against.
        const QString text = m_history.pairSets.isEmpty()
                                 ? u"✓ 직전 자리에 다시 앉은 아이가 없어요"_s
                                 : u"✓ 직전 자리에 다시 앉은 아이도, 지난 짝과 또 짝이 된 아이도 없어요 (지난 자리 기록 "_s +
                                       QString::number(n) + u"번 기준)"_s;
        out = wrappedLine(text, QColor(kCheckGreen));
    } else {
        QList<BoardLabel*> lines;
        if (!same.isEmpty())
            lines << wrappedLine(u"직전과 같은 자리: "_s + same.join(u", "_s), QColor(kWarningRed));
        for (const NamePair& pair : repeated)
            lines << wrappedLine(u"또 같은 짝: "_s + pair.first + u" · "_s + pair.second, QColor(kWarningRed));
        out = tintedBox(QColor(kPaleWarningRed), lines);
    }
    out->setObjectName(u"seats-history-check"_s);
    return out;
}

QWidget* SeatMaker::couponSection() {
    // Students who already hold a coupon seat get no pill until that seat is dropped.
    QSet<QString> used;
    for (const auto& [seat, choice] : m_couponSeats)
        used.insert(choice.student);
    struct Option {
        QString student;
        PassKind kind;
        qint64 left;
    };
    QList<Option> options;
    // One option per student and coupon kind with a positive balance.
    for (const Student& student : roster())
        for (const PassKind& kind : m_inputs.seatCouponKinds)
            if (const qint64 left = balanceOf(m_inputs.passes, student.name, kind.id); left > 0)
                options.append({student.name, kind, left});
    // The section is left out only when nobody has a coupon and no coupon seat is placed.
    if (options.isEmpty() && m_couponSeats.isEmpty())
        return nullptr;

    auto* section = new QWidget;
    section->setObjectName(u"seats-coupons"_s);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, kGroupGap);
    column->setSpacing(kPillGap);
    auto* title = new BoardLabel(u"자리 선택권"_s, kGroupTitleSize);
    title->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(title);
    auto* hint = wrappedLine(u"아이를 누르고 앉을 자리를 누르면 그 자리에 고정됩니다. 쿠폰은 확정할 때 씁니다"_s,
                             std::nullopt, kGroupTitleSize * 0.9);
    hint->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(hint);
    auto* flow = new FlowLayout(nullptr, kPillGap, kPillGap);
    // With a single coupon kind the pill shows name and count; with several it also names the
    // kind.
    const bool oneKind = m_inputs.seatCouponKinds.size() <= 1;
    for (const Option& option : std::as_const(options)) {
        if (used.contains(option.student))
            continue;
        const CouponChoice choice{option.student, option.kind.id};
        const QString label = oneKind ? QString(option.student + u' ' + QString::number(option.left) + u"장"_s)
                                      : QString(option.student + u" · "_s + option.kind.name + u' ' +
                                                QString::number(option.left));
        auto* pill = seatPill(label,
                              u"seat-coupon-"_s + option.student + u'-' + option.kind.id, m_couponHolder == choice);
        pill->setColor(student_colors::pass);
        connect(pill, &QAbstractButton::clicked, this, [this, choice] { chooseCoupon(choice); });
        flow->addWidget(pill);
    }
    column->addLayout(flow);
    // Each placed coupon is listed by row and position from the seat index. Example: with 6
    // columns, seat 13 is row 13 / 6 + 1 = 3, place 13 % 6 + 1 = 2.
    for (const auto& [seat, choice] : m_couponSeats) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* ticket = new BoardLabel(u"🎟"_s, kLineSize);
        ticket->setColor(student_colors::pass);
        line->addWidget(ticket);
        auto* text = new BoardLabel(choice.student + u" → "_s + QString::number(seat / cols() + 1) + u"째 줄 "_s +
                                        QString::number(seat % cols() + 1) + u"번째"_s,
                                    kLineSize);
        text->setObjectName(u"seat-coupon-line-"_s + QString::number(seat));
        line->addWidget(text, 1);
        auto* drop = new RoundIconButton(u"close"_s, 14);
        drop->setObjectName(u"seat-coupon-drop-"_s + QString::number(seat));
        // The seat is copied into the lambda so each drop button removes its own placement.
        const qint64 at = seat;
        connect(drop, &QAbstractButton::clicked, this, [this, at] { dropCouponSeat(at); });
        line->addWidget(drop);
        column->addLayout(line);
    }
    return section;
}

void SeatMaker::refreshGrid() {
    const qint64 rowCount = rows();
    const SeatSet blockedSeats = blocked();
    QList<SeatLook> looks;
    looks.reserve(rowCount * cols());
    // Looks go row by row over rows × cols seats, the same count setSeats expects.
    for (qint64 seat = 0; seat < rowCount * cols(); ++seat) {
        SeatLook look;
        look.blocked = blockedSeats.contains(seat);
        const Student* sitting = m_plan.find(seat);
        const bool shown = isShown(seat);
        // A blocked seat never shows a student or a hidden mark, whoever the plan puts there.
        if (!look.blocked && sitting && shown)
            look.occupant = *sitting;
        look.hidden = !look.blocked && sitting && !shown;
        look.pinned = m_pinned.contains(seat);
        look.couponSeat = m_couponSeats.contains(seat);
        look.selected = m_selected == seat;
        // While a holder is chosen, every seat that is neither blocked nor already a coupon seat
        // is marked as a place they may take.
        look.target = m_couponHolder && !look.blocked && !look.couponSeat;
        looks.append(look);
    }
    m_grid->setSeats(rowCount, cols(), pairMode(), looks);
    const std::optional<Student> last = justShown();
    // The just-shown line appears only while some seats are still hidden; once all are revealed it
    // is cleared.
    m_grid->setJustShown(last && m_revealed < m_revealOrder.size()
                             ? QString::number(last->no) + u"번 "_s + last->name
                             : QString());
}

} // namespace veltro
