/*
 * Shows the class's pairing history and its keep-apart rules. PairingsView lists confirmed seat
 * and group logs as cards, with the last log on top. Each card has a kind badge, its day, a
 * summary, a remove pill, its groups as wrapping chips and, for a seat snapshot, a SeatMini grid.
 * Cards are kept by id and made in batches as the scroll bar nears its end. ApartTab takes two
 * tapped names in turn to add a rule at the chosen distance, and lists the rules with a distance
 * toggle and a remove button. Every change goes out through the Callbacks; cards and rule lines
 * change only when new inputs are set.
 */
#include "features/records/records_pairings.h"

#include "core/logic/homework/attendance.h"
#include "core/logic/records/behaviour.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/pill.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/scaled_px.h"
#include "features/common/rounded_panel.h"
#include "features/records/name_pills.h"
#include "features/records/record_charts.h"
#include "features/records/record_rows.h"
#include "features/tools/tool_shell.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace veltro {

namespace records_pairings_detail {

// Badge colour for seat logs; other kinds use the theme accent.
constexpr QRgb kSeatBadge = 0xFF2F6B4F;
// No classroom has more; a damaged snapshot is cut here.
constexpr qint64 kMostSeatsAcross = 60;
constexpr qreal kCellTextPx = 13;
constexpr qreal kCellHeightPx = 30;
constexpr qreal kCellRadius = 6;
constexpr qreal kHeadPx = 12;
constexpr qreal kChipTextPx = 14;
constexpr qreal kChipPadH = 10;
constexpr qreal kChipPadV = 5;
constexpr qreal kChipRadius = 10;
constexpr qreal kChipGap = 6;
constexpr qreal kDayPx = 17;
constexpr qreal kSmallPx = 14;
constexpr qreal kTitlePx = 19;
constexpr int kCardRadius = 14;
constexpr int kCardInset = 14;
constexpr int kCardGap = 10;

// Group logs number their chips from 1, putting the number and group suffix before the names:
// groups {A, B} and {C} give 1 then "A · B", and 2 then "C". Other kinds show only the joined
// names.
QStringList chipTexts(const PairingLog& log) {
    QStringList chips;
    for (qsizetype i = 0; i < log.groups.size(); ++i) {
        const QString names = log.groups[i].join(u" · "_s);
        chips.append(log.kind == PairingKind::group ? QString::number(i + 1) + u"모둠 "_s + names : names);
    }
    return chips;
}

} // namespace records_pairings_detail

namespace rpd = records_pairings_detail;

// Trims the grid to the rows and columns that the places and blocked seats reach, then renumbers
// each seat from the snapshot's width to the trimmed one.
SeatMini::SeatMini(const SeatSnapshot& snapshot, QWidget* parent) : QWidget(parent) {
    repaintOnThemeChange(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // At least one column, so the divisions below never divide by zero.
    const qint64 cols = std::max<qint64>(1, snapshot.cols);
    qint64 rowsNeeded = 1;
    qint64 colsNeeded = 1;
    const auto reach = [&](qint64 seat) {
        if (seat < 0)
            return;
        // Seats count row by row over cols: with 6 columns, seat 8 is row 1, column 2, so it needs
        // 2 rows and 3 columns.
        rowsNeeded = std::max(rowsNeeded, seat / cols + 1);
        colsNeeded = std::max(colsNeeded, seat % cols + 1);
    };
    for (const SeatPlace& place : snapshot.places)
        reach(place.seat);
    for (const qint64 seat : snapshot.blocked)
        reach(seat);
    // The grid is the smaller of the snapshot's size and the extent that is reached, kept within 1
    // to kMostSeatsAcross each way.
    m_rows = int(std::clamp<qint64>(std::min(std::max<qint64>(1, snapshot.rows), rowsNeeded), 1, rpd::kMostSeatsAcross));
    m_cols = int(std::clamp<qint64>(std::min(cols, colsNeeded), 1, rpd::kMostSeatsAcross));
    const auto drawnIndex = [&](qint64 seat) -> std::optional<qint64> {
        if (seat < 0 || seat / cols >= m_rows || seat % cols >= m_cols)
            return std::nullopt;
        // Example: cols 6 and a trimmed width of 4 put seat 8 at 1·4 + 2 = 6; negative seats and
        // seats beyond the trimmed grid give no index and are skipped.
        return (seat / cols) * m_cols + seat % cols;
    };
    for (const SeatPlace& place : snapshot.places) {
        if (const std::optional<qint64> at = drawnIndex(place.seat))
            m_names.insert(*at, place.name);
    }
    for (const qint64 seat : snapshot.blocked) {
        if (const std::optional<qint64> at = drawnIndex(seat))
            m_blocked.insert(*at);
    }
}

qreal SeatMini::cellHeight() const {
    return scaledPx(rpd::kCellHeightPx, BoardTheme::of(this));
}

qreal SeatMini::headHeight() const {
    const BoardTheme theme = BoardTheme::of(this);
    return QFontMetricsF(theme.textFont(scaledPx(rpd::kHeadPx, theme))).height() + 4;
}

QSize SeatMini::sizeHint() const {
    // The gap after an odd column count is pairGap and the others are deskGap, so seats come in
    // desks of two: 4 columns give 4·cellWidth + pairGap + deskGap + pairGap.
    int width = m_cols * cellWidth;
    for (int c = 1; c < m_cols; ++c)
        width += c % 2 == 1 ? pairGap : deskGap;
    const qreal height = headHeight() + m_rows * cellHeight() + (m_rows - 1) * rowGap;
    return {width, qCeil(height)};
}

void SeatMini::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(theme.palette.mutedInk);
    p.setFont(theme.textFont(scaledPx(rpd::kHeadPx, theme)));
    p.drawText(QRectF(0, 0, width(), headHeight()), Qt::AlignLeft | Qt::AlignTop, u"칠판 쪽 ↑"_s);
    const QFont cellFont = theme.textFont(scaledPx(rpd::kCellTextPx, theme));
    const QFontMetricsF metrics(cellFont);
    p.setFont(cellFont);
    const qreal h = cellHeight();
    for (int r = 0; r < m_rows; ++r) {
        qreal x = 0;
        const qreal y = headHeight() + r * (h + rowGap);
        if (y > height())
            break;
        for (int c = 0; c < m_cols; ++c) {
            // The same gap rule as sizeHint, so the cells fall where the size was measured.
            if (c > 0)
                x += c % 2 == 1 ? pairGap : deskGap;
            const qint64 index = qint64(r) * m_cols + c;
            const QRectF cell(x, y, cellWidth, h);
            p.setPen(Qt::NoPen);
            // Blocked seats take the background colour and the others the surface, whether or not
            // a name sits there.
            p.setBrush(m_blocked.contains(index) ? theme.palette.background : theme.palette.surface);
            p.drawRoundedRect(cell, rpd::kCellRadius, rpd::kCellRadius);
            const QString name = m_names.value(index);
            if (!name.isEmpty()) {
                p.setPen(theme.palette.ink);
                p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignCenter,
                           metrics.elidedText(name, Qt::ElideRight, cell.width() - 6));
            }
            x += cellWidth;
        }
    }
}

// Height for width is on, so layouts ask heightForWidth for the height the chips need once they
// wrap at a given width.
ChipRow::ChipRow(const QStringList& chips, QWidget* parent) : QWidget(parent), m_chips(chips) {
    repaintOnThemeChange(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<QRectF> ChipRow::placements(qreal width) const {
    const BoardTheme theme = BoardTheme::of(this);
    const QFont font = theme.textFont(scaledPx(rpd::kChipTextPx, theme));
    // Chip widths and height are measured once and kept in m_measured until the font or theme
    // scale changes; only the wrapping is redone for each width.
    if (!m_measured || m_measured->font != font || m_measured->scale != theme.scale) {
        const QFontMetricsF metrics(font);
        Measured measured{font, theme.scale, {}, metrics.height() + 2 * scaledPx(rpd::kChipPadV, theme)};
        for (const QString& chip : m_chips)
            measured.widths.append(metrics.horizontalAdvance(chip) + 2 * scaledPx(rpd::kChipPadH, theme));
        m_measured = std::move(measured);
    }
    return wrapChips(m_measured->widths, width, m_measured->height, rpd::kChipGap);
}

QSize ChipRow::sizeHint() const {
    return {0, heightForWidth(std::max(width(), 300))};
}

int ChipRow::heightForWidth(int width) const {
    const QList<QRectF> rects = placements(width);
    // With no chips the height is 0; otherwise it is the bottom of the last placed chip, rounded
    // up.
    return rects.isEmpty() ? 0 : qCeil(rects.last().bottom());
}

void ChipRow::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = theme.textFont(scaledPx(rpd::kChipTextPx, theme));
    const QFontMetricsF metrics(font);
    p.setFont(font);
    const QList<QRectF> rects = placements(width());
    for (qsizetype i = 0; i < rects.size(); ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme.palette.surface);
        p.drawRoundedRect(rects[i], rpd::kChipRadius, rpd::kChipRadius);
        p.setPen(theme.palette.ink);
        // The text is inset by the chip's padding on both sides and elided to the space left.
        const QRectF text = rects[i].adjusted(scaledPx(rpd::kChipPadH, theme), 0, -scaledPx(rpd::kChipPadH, theme), 0);
        p.drawText(text, Qt::AlignCenter, metrics.elidedText(m_chips[i], Qt::ElideRight, text.width()));
    }
}

// Joins its parts with a middle dot: the number of groups with the group or pair unit when there
// are groups, then the number of people, then a fixed phrase when there are no groups.
QString pairingSummary(const PairingLog& log) {
    QStringList parts;
    if (!log.groups.isEmpty())
        parts.append(QString::number(log.groups.size()) + (log.kind == PairingKind::group ? u"모둠"_s : u"짝"_s));
    // The people come from the seat snapshot's places when there is a snapshot, and from peopleIn
    // otherwise.
    const qint64 people = log.seats ? log.seats->places.size() : peopleIn(log);
    parts.append(QString::number(people) + u'명');
    if (log.groups.isEmpty())
        parts.append(u"짝 없이 앉은 자리"_s);
    return parts.join(u" · "_s);
}

// m_empty and the scroll area share the layout; setPairings shows exactly one of them.
PairingsView::PairingsView(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_cards(new QVBoxLayout),
      m_empty(new BoardLabel(u"아직 확정한 자리나 모둠이 없어요. 자리·모둠에서 확정하기를 누르면 여기에 쌓입니다."_s,
                             rpd::kDayPx)),
      m_list(new QWidget), m_scroll(nullptr) {
    setObjectName(u"records-pairings"_s);
    m_empty->setObjectName(u"records-pairings-empty"_s);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setMaxLines(3);
    auto* column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 12, 12);
    column->setSpacing(rpd::kCardGap);
    auto* note = new BoardLabel(u"지우면 개인별 화면의 \"함께 앉거나 모둠 한 횟수\"에서도 같이 빠집니다."_s, rpd::kSmallPx);
    note->setTone(BoardLabel::Tone::mutedInk);
    note->setMaxLines(2);
    column->addWidget(note);
    m_cards->setSpacing(rpd::kCardGap);
    column->addLayout(m_cards);
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_empty, 0, Qt::AlignTop);
    m_scroll = plainScrollArea(m_list);
    layout->addWidget(m_scroll, 1);
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // Scrolling and range changes both call makeMoreCards, which checks for itself whether the end
    // is in view.
    connect(bar, &QScrollBar::valueChanged, this, [this] { makeMoreCards(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { makeMoreCards(); });
}

QWidget* PairingsView::makeCard(const PairingLog& log) {
    // On the soft accent, so that the surface-coloured chips and seats stand out.
    auto* card = new RoundedPanel(rpd::kCardRadius, QMargins(rpd::kCardInset, rpd::kCardInset, rpd::kCardInset, rpd::kCardInset));
    card->setObjectName(u"pairing-"_s + log.id);
    card->column()->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    const QColor badge = log.kind == PairingKind::seat ? QColor::fromRgba(rpd::kSeatBadge) : BoardTheme::of(this).palette.accent;
    head->addWidget(new ChipLabel(pairingKindLabel(log.kind), solidLook(badge)), 0, Qt::AlignVCenter);
    head->addWidget(new BoardLabel(shortDate(log.ymd), rpd::kDayPx), 0, Qt::AlignVCenter);
    auto* summary = new BoardLabel(pairingSummary(log), rpd::kSmallPx);
    summary->setObjectName(u"pairing-summary-"_s + log.id);
    summary->setTone(BoardLabel::Tone::mutedInk);
    head->addWidget(summary, 1, Qt::AlignVCenter);
    auto* remove = new ToolPill(u"지우기"_s);
    remove->setObjectName(u"pairing-remove-"_s + log.id);
    // Only the id goes out; the card stays until pairings without that id are set.
    connect(remove, &QAbstractButton::clicked, this, [this, id = log.id] {
        if (m_callbacks.onRemove)
            m_callbacks.onRemove(id);
    });
    head->addWidget(remove, 0, Qt::AlignVCenter);
    card->column()->addLayout(head);
    // Chips appear only for logs with groups, and the seat grid only for a snapshot with at least
    // one place.
    if (!log.groups.isEmpty())
        card->column()->addWidget(new ChipRow(rpd::chipTexts(log)));
    if (log.seats && !log.seats->places.isEmpty()) {
        auto* mini = new SeatMini(*log.seats);
        mini->setObjectName(u"pairing-seats-"_s + log.id);
        card->column()->addWidget(mini, 0, Qt::AlignLeft);
    }
    return card;
}

void PairingsView::setPairings(const QList<PairingLog>& pairings) {
    // m_filled lets the first call through even when the list equals the empty default, so the
    // empty message gets its visibility.
    if (m_filled && pairings == m_pairings)
        return;
    m_filled = true;
    m_pairings = pairings;
    m_empty->setVisible(pairings.isEmpty());
    m_scroll->setVisible(!pairings.isEmpty());
    refreshCards();
}

void PairingsView::refreshCards() {
    // Clears the layout items only; the card widgets live on in m_byId to be reused.
    while (QLayoutItem* item = m_cards->takeAt(0))
        delete item;
    QHash<QString, QWidget*> kept;
    m_moreToMake = false;
    // Walks from the back of the list, so the last pairing becomes the top card. Each id gets one
    // card, at most m_cardsWanted cards are made, and m_moreToMake records that some were left
    // out.
    for (auto it = m_pairings.crbegin(); it != m_pairings.crend(); ++it) {
        if (kept.contains(it->id))
            continue;
        if (kept.size() == m_cardsWanted) {
            m_moreToMake = true;
            break;
        }
        QWidget* card = m_byId.take(it->id);
        if (!card)
            card = makeCard(*it);
        kept.insert(it->id, card);
        m_cards->addWidget(card);
    }
    for (QWidget* gone : std::as_const(m_byId)) {
        // Cards whose ids are no longer shown are hidden now and deleted later.
        gone->hide();
        gone->deleteLater();
    }
    m_byId = kept;
}

void PairingsView::makeMoreCards() {
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // m_makingMore blocks re-entry from scroll bar signals that refreshCards itself can set off.
    // More cards are made only when some are left and the bar is within one page of its end: with
    // maximum 1000 and page step 300, the value must reach 700.
    if (m_makingMore || !m_moreToMake || bar->value() < bar->maximum() - bar->pageStep())
        return;
    m_makingMore = true;
    m_cardsWanted += cardsAtOnce;
    refreshCards();
    m_makingMore = false;
}

QStringList PairingsView::shownIds() const {
    QStringList ids;
    // Reads the card ids back from their object names in layout order, skipping items that have no
    // widget.
    for (int i = 0; i < m_cards->count(); ++i) {
        if (QWidget* card = m_cards->itemAt(i)->widget())
            ids.append(card->objectName().mid(QStringLiteral("pairing-").size()));
    }
    return ids;
}

ApartTab::ApartTab(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_guide(new BoardLabel(QString(), rpd::kDayPx)),
      m_hows(new PillChoice), m_explain(new BoardLabel(QString(), rpd::kSmallPx)), m_names(new NamePills(u"apart-name-"_s)),
      m_ruleLines(new QVBoxLayout), m_noRules(new BoardLabel(u"아직 없어요."_s, rpd::kDayPx)) {
    setObjectName(u"records-apart"_s);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 12, 12);
    column->setSpacing(10);
    column->addWidget(new BoardLabel(u"떨어뜨릴 두 아이 고르기"_s, rpd::kTitlePx));
    m_guide->setObjectName(u"apart-guide"_s);
    m_guide->setMaxLines(2);
    column->addWidget(m_guide);
    m_hows->setOptions({{apartHowText(ApartHow::far), apartHowLabel(ApartHow::far)},
                        {apartHowText(ApartHow::near), apartHowLabel(ApartHow::near)}},
                       u"apart-how-"_s);
    m_hows->pill(apartHowText(ApartHow::far))->setColor(QColor::fromRgba(kWarningRed));
    connect(m_hows, &PillChoice::picked, this, [this](const QString& key) {
        // A new distance changes only what the next added rule uses; rules already listed keep
        // their own.
        m_how = parseApartHow(key);
        refresh();
    });
    auto* hows = new QHBoxLayout;
    hows->setSpacing(12);
    hows->addWidget(m_hows, 0, Qt::AlignVCenter);
    m_explain->setTone(BoardLabel::Tone::mutedInk);
    m_explain->setMaxLines(2);
    hows->addWidget(m_explain, 1, Qt::AlignVCenter);
    column->addLayout(hows);
    connect(m_names, &NamePills::tapped, this, &ApartTab::tapName);
    column->addWidget(m_names);
    column->addSpacing(8);
    m_noRules->setObjectName(u"apart-none"_s);
    m_noRules->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(m_noRules);
    m_ruleLines->setSpacing(6);
    column->addLayout(m_ruleLines);
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plainScrollArea(content));
    refresh();
}

void ApartTab::setInputs(const QStringList& roster, const QList<SeatApart>& rules) {
    m_roster = roster;
    m_names->setNames(roster);
    // Rule lines are rebuilt only when the rules change or none are shown, while the names and the
    // guide refresh on every call.
    if (rules != m_rules || m_ruleLines->count() == 0) {
        m_rules = rules;
        refreshRules();
    }
    refresh();
}

void ApartTab::tapName(const QString& name) {
    // The first tap holds the name, a second tap on it lets go, and a tap on another name sends
    // the pair with the chosen distance and starts over: with A held, tapping B calls onAdd(A, B,
    // m_how).
    if (!m_first) {
        m_first = name;
    } else if (*m_first == name) {
        m_first.reset();
    } else {
        const QString first = *m_first;
        m_first.reset();
        if (m_callbacks.onAdd)
            m_callbacks.onAdd(first, name, m_how);
    }
    refresh();
}

void ApartTab::refresh() {
    // While a name is held, the guide names it in the accent colour; otherwise it shows the
    // general guide in muted ink.
    if (m_first) {
        m_guide->setText(*m_first + u" 와 떨어뜨릴 아이를 누르세요"_s);
        m_guide->setTone(BoardLabel::Tone::ink);
        m_guide->setColor(BoardTheme::of(this).palette.accent);
    } else {
        m_guide->setText(u"먼저 얼마나 떼어 놓을지 고르고, 이름 둘을 차례로 누르세요. 자리와 모둠 모두에 적용됩니다"_s);
        m_guide->setColor(std::nullopt);
        m_guide->setTone(BoardLabel::Tone::mutedInk);
    }
    m_hows->setSelected(apartHowText(m_how));
    m_explain->setText(m_how == ApartHow::far ? u"앞뒤·좌우를 모두 벌려 교실 대각선 건너로"_s
                                              : u"옆·앞뒤·대각선 이웃과 같은 모둠을 피한다"_s);
    m_names->setSelected(m_first ? QSet<QString>{*m_first} : QSet<QString>());
}

void ApartTab::refreshRules() {
    discardItems(m_ruleLines);
    m_noRules->setVisible(m_rules.isEmpty());
    for (const SeatApart& rule : m_rules) {
        auto* line = new QWidget;
        line->setObjectName(u"apart-rule-"_s + rule.id);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new BoardLabel(rule.a + u" · "_s + rule.b, rpd::kDayPx), 0, Qt::AlignVCenter);
        auto* how = new Pill(apartHowLabel(rule.how));
        how->setObjectName(u"apart-rule-how-"_s + rule.id);
        how->setSelected(true);
        how->setColor(rule.how == ApartHow::far ? std::optional(QColor::fromRgba(kWarningRed)) : std::nullopt);
        // The toggle asks for the opposite of the distance the rule had when its line was built;
        // the line changes once new rules come back through setInputs.
        connect(how, &QAbstractButton::clicked, this, [this, id = rule.id, current = rule.how] {
            if (m_callbacks.onSetHow)
                m_callbacks.onSetHow(id, current == ApartHow::far ? ApartHow::near : ApartHow::far);
        });
        row->addWidget(how, 0, Qt::AlignVCenter);
        auto* remove = new RoundIconButton(u"close"_s, 16);
        remove->setObjectName(u"apart-rule-remove-"_s + rule.id);
        connect(remove, &QAbstractButton::clicked, this, [this, id = rule.id] {
            if (m_callbacks.onRemove)
                m_callbacks.onRemove(id);
        });
        row->addWidget(remove, 0, Qt::AlignVCenter);
        row->addStretch(1);
        m_ruleLines->addWidget(line);
    }
}

} // namespace veltro
