/*
 * Shows one month's attendance entries as rows, with a per-student totals table drawn beneath.
 * AttendanceMonthList keeps the entries that AttendanceByDay::kept and monthEntries leave for the
 * month. It reuses each row widget whose entry is unchanged, creates rows for new or changed
 * entries, and deletes leftover rows later. It marks the row being edited on every call. Each
 * AttendanceEntryRow shows a kind badge, the student and a joined details line, and reports edit
 * and remove taps. AttendanceMonthTotals keeps only students with some non-zero count, hides
 * itself when none remain, and paints a grid whose height is computed in heightForWidth.
 */
#include "features/attendance/attendance_month_list.h"

#include "core/logic/homework/attendance_by_day.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/scaled_px.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace attendance_month_list_detail {

constexpr qreal kTitleSize = 24;
constexpr qreal kEmptySize = 18;
constexpr int kTitleGap = 8;
constexpr int kRowRadius = 12;
constexpr int kRowInsetH = 12;
constexpr int kRowInsetV = 10;
constexpr int kRowGap = 6;
constexpr int kRowBorder = 2;
constexpr qreal kBadgeSize = 16;
constexpr qreal kBadgeRadius = 8;
constexpr qreal kBadgeInsetH = 10;
constexpr qreal kBadgeInsetV = 3;
constexpr qreal kNameSize = 20;
constexpr qreal kDetailSize = 16;
constexpr qreal kIconSize = 20;
constexpr qreal kHeadCellSize = 16;
constexpr qreal kCellSize = 18;
constexpr qreal kCellInsetH = 4;
constexpr qreal kCellInsetV = 6;
// Zero counts are drawn in muted ink at this opacity, so non-zero cells stand out.
constexpr qreal kZeroOpacity = 0.4;
// Column 0 holds names and the kinds start at column 1. The away-days cell is always placed in
// column kColumns - 1, whatever the number of kinds.
constexpr int kColumns = 6;
constexpr int kTotalsGap = 20; // above the totals, and gone with them when the month has none

// The kind's label in white on the kind's colour.
class KindBadge final : public QWidget {
public:
    // Keeps its own copy of the kind info. The fixed size policy holds the badge at its sizeHint.
    explicit KindBadge(const AttendanceKindInfo& kind, QWidget* parent = nullptr) : QWidget(parent), m_kind(kind) {
        repaintOnThemeChange(this);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The label's advance plus 10 px on each side, and the font height plus 3 px above and below.
    // For example, a 40 px label with a 20 px font height gives 60 × 26.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF metrics(theme.textFont(scaledPx(kBadgeSize, theme)));
        return QSizeF(metrics.horizontalAdvance(m_kind.label) + 2 * kBadgeInsetH, metrics.height() + 2 * kBadgeInsetV)
            .toSize();
    }

protected:
    // Fills the whole widget as a rounded rectangle in the kind's colour and centres the label on
    // it in white.
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kBadgeRadius, kBadgeRadius);
        p.fillPath(path, QColor::fromRgba(m_kind.color));
        p.setFont(theme.textFont(scaledPx(kBadgeSize, theme)));
        p.setPen(Qt::white);
        p.drawText(QRectF(rect()), Qt::AlignCenter, m_kind.label);
    }

private:
    AttendanceKindInfo m_kind;
};

} // namespace attendance_month_list_detail

using namespace attendance_month_list_detail;

// The title, empty-state label and row layout are created unparented and adopted when added to the
// column below.
AttendanceMonthList::AttendanceMonthList(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_title(new BoardLabel(QString(), kTitleSize)),
      m_empty(new BoardLabel(u"이 달에는 적어 둔 출결이 없어요."_s, kEmptySize)), m_rows(new QVBoxLayout) {
    setObjectName(u"attendance-month-list"_s);
    m_title->setObjectName(u"attendance-month-list-title"_s);
    m_empty->setObjectName(u"attendance-month-list-empty"_s);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addSpacing(kTitleGap);
    column->addWidget(m_empty);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(kRowGap);
    column->addLayout(m_rows);
}

// The rows are rebuilt only on the first call or when the month's entries change. The editing mark
// below is refreshed on every call.
void AttendanceMonthList::setInputs(const QList<AttendanceEntry>& attendance, const QString& month,
                                    const std::optional<QString>& editingId) {
    const QList<AttendanceEntry> entries = monthEntries(*AttendanceByDay::kept(attendance), month);
    if (!m_built || entries != m_entries) {
        m_built = true;
        m_entries = entries;
        // A row whose entry is unchanged stays as it is: adding for the whole class makes and lays out
        // only the added rows.
        QHash<QString, QList<AttendanceEntryRow*>> unused;
        // Every row is taken out of the layout and grouped by entry id. A list per id keeps rows
        // that share an id.
        for (AttendanceEntryRow* row : std::as_const(m_rowWidgets)) {
            m_rows->removeWidget(row);
            unused[row->entry().id].append(row);
        }
        m_rowWidgets.clear();
        // For example, with old rows A and B and new entries A, B′ and C, where B′ is an edited B:
        // A's row is reused, B′ and C get new rows, and B's old row is left over for deletion.
        for (const AttendanceEntry& entry : entries) {
            // Looking up an id with no old rows just yields an empty list, so a new row is made.
            QList<AttendanceEntryRow*>& sameId = unused[entry.id];
            const auto same = std::find_if(sameId.begin(), sameId.end(),
                                           [&](const AttendanceEntryRow* row) { return row->entry() == entry; });
            AttendanceEntryRow* row = nullptr;
            if (same != sameId.end()) {
                row = *same;
                // Removing the match keeps one old row from being handed to two equal entries.
                sameId.erase(same);
            } else {
                row = new AttendanceEntryRow(entry, m_callbacks, this);
            }
            // Rows are appended in the new entries' order, so reused rows move to their new
            // position.
            m_rows->addWidget(row);
            m_rowWidgets.append(row);
        }
        // Whatever remains belongs to entries that were removed or changed.
        for (const QList<AttendanceEntryRow*>& rows : std::as_const(unused)) {
            for (AttendanceEntryRow* row : rows) {
                // Hidden at once, because the deferred deletion happens later.
                row->hide();
                row->deleteLater(); // the tap on its remove button may still be running
            }
        }
        // The title carries the entry count only when the month has entries.
        m_title->setText(entries.isEmpty() ? u"이 달 적어 둔 것"_s
                                           : u"이 달 적어 둔 것 "_s + QString::number(entries.size()));
        m_empty->setVisible(entries.isEmpty());
    }
    // With no editingId every row is unmarked; setEditing returns early when a row's mark is
    // unchanged.
    for (AttendanceEntryRow* row : std::as_const(m_rowWidgets))
        row->setEditing(editingId && row->entry().id == *editingId);
}

// Joins the span label, the reason label when the entry has a reason, the period label when it is
// non-empty, and the note when it is non-empty, separated by " · ". For example, an entry with no
// reason or period but a note gives "span · note".
QString AttendanceEntryRow::details(const AttendanceEntry& entry) {
    QStringList parts{spanLabel(entry)};
    if (entry.reason)
        parts << attendanceReason(*entry.reason).label;
    if (const QString period = periodLabel(entry); !period.isEmpty())
        parts << period;
    if (!entry.note.isEmpty())
        parts << entry.note;
    return parts.join(u" · "_s);
}

// The entry is stored in the row. Only onEdit and onRemove are captured from the callbacks, each
// by value.
AttendanceEntryRow::AttendanceEntryRow(const AttendanceEntry& entry, AttendanceMonthList::Callbacks callbacks,
                                       QWidget* parent)
    : QWidget(parent), m_entry(entry), m_edit(new RoundIconButton(u"edit"_s, kIconSize)) {
    setObjectName(u"attendance-entry-"_s + entry.id);
    repaintOnThemeChange(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kRowInsetH, kRowInsetV, kRowInsetH, kRowInsetV);
    row->setSpacing(0);
    row->addWidget(new KindBadge(attendanceKind(entry.kind)));
    row->addSpacing(8);
    auto* name = new BoardLabel(entry.student, kNameSize);
    // The name keeps its natural width. The details label ignores its own width hint and takes the
    // stretch, so long details get only the space left and do not widen the row.
    name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(name);
    row->addSpacing(8);
    auto* details = new BoardLabel(AttendanceEntryRow::details(entry), kDetailSize);
    details->setObjectName(u"attendance-entry-details"_s);
    details->setTone(BoardLabel::Tone::mutedInk);
    details->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(details, 1);
    m_edit->setObjectName(u"attendance-entry-edit"_s);
    m_edit->setToolTip(u"고치기"_s);
    auto* remove = new RoundIconButton(u"close"_s, kIconSize);
    remove->setObjectName(u"attendance-entry-remove"_s);
    remove->setToolTip(u"지우기"_s);
    row->addWidget(m_edit);
    row->addWidget(remove);
    // Edit reports the whole stored entry; remove reports only its id.
    connect(m_edit, &QAbstractButton::clicked, this, [this, onEdit = callbacks.onEdit] {
        if (onEdit)
            onEdit(m_entry);
    });
    connect(remove, &QAbstractButton::clicked, this, [this, onRemove = callbacks.onRemove] {
        if (onRemove)
            onRemove(m_entry.id);
    });
}

// While editing, the edit icon takes the accent colour; nullopt returns it to its default.
// update() redraws the outline.
void AttendanceEntryRow::setEditing(bool editing) {
    if (editing == m_editing)
        return;
    m_editing = editing;
    m_edit->setIconColor(editing ? std::optional(BoardTheme::of(this).palette.accent) : std::nullopt);
    update();
}

// Fills the row with the soft accent. When editing, it adds a 2 px accent outline and insets the
// rectangle by half the pen width, 1 px, so the stroke, which is centred on the path, stays inside
// the widget.
void AttendanceEntryRow::paintEvent(QPaintEvent*) {
    const Palette& palette = BoardTheme::of(this).palette;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(m_editing ? QPen(palette.accent, kRowBorder) : Qt::NoPen);
    p.setBrush(palette.softAccent);
    const qreal half = m_editing ? kRowBorder / 2.0 : 0;
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kRowRadius, kRowRadius);
}

// A fixed vertical policy with height-for-width makes layouts ask heightForWidth for the height.
// The widget starts hidden until setInputs finds rows.
AttendanceMonthTotals::AttendanceMonthTotals(QWidget* parent) : QWidget(parent) {
    setObjectName(u"attendance-month-totals"_s);
    repaintOnThemeChange(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    hide();
}

// Counts are made for the given names over the month's kept entries. A student stays only if away
// days or any kind count is above zero.
void AttendanceMonthTotals::setInputs(const QList<AttendanceEntry>& attendance, const QString& month,
                                      const QStringList& names) {
    QList<AttendanceCount> rows;
    for (const AttendanceCount& count : monthCounts(*AttendanceByDay::kept(attendance), month, names)) {
        const bool any =
            count.awayDays > 0 || std::any_of(count.byKind.begin(), count.byKind.end(),
                                              [](const std::pair<QString, qint64>& kind) { return kind.second > 0; });
        if (any)
            rows.append(count);
    }
    // Skips the work when the rows are unchanged and visibility already matches them.
    if (rows == m_rows && isVisible() == !rows.isEmpty())
        return;
    m_rows = rows;
    setVisible(!rows.isEmpty());
    // The height depends on the row count, so the layout must ask again.
    updateGeometry();
    update();
}

qreal AttendanceMonthTotals::titleHeight() const {
    const BoardTheme theme = BoardTheme::of(this);
    return QFontMetricsF(theme.textFont(theme.size(kTitleSize / BoardTheme::baseEm))).height();
}

// The font's line height plus kCellInsetV above and below; the header row uses the smaller head
// font.
qreal AttendanceMonthTotals::rowHeight(bool head) const {
    const BoardTheme theme = BoardTheme::of(this);
    return QFontMetricsF(theme.textFont(scaledPx(head ? kHeadCellSize : kCellSize, theme))).height() + 2 * kCellInsetV;
}

// The width is ignored. Height = 20 + title + 8 + header row + rows × row height, rounded up. For
// example, a title of 30, a header of 25 and 3 rows of 28 give 20 + 30 + 8 + 25 + 84 = 167.
int AttendanceMonthTotals::heightForWidth(int) const {
    if (m_rows.isEmpty())
        return 0;
    return qCeil(kTotalsGap + titleHeight() + kTitleGap + rowHeight(true) + m_rows.size() * rowHeight(false));
}

// The widths are nominal; the height does not depend on them.
QSize AttendanceMonthTotals::sizeHint() const {
    return {400, heightForWidth(400)};
}

// Same height as sizeHint with a smaller nominal width, so the table can shrink horizontally.
QSize AttendanceMonthTotals::minimumSizeHint() const {
    return {200, heightForWidth(200)};
}

// Draws the title first, in the band that heightForWidth reserves below kTotalsGap.
void AttendanceMonthTotals::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(theme.textFont(theme.size(kTitleSize / BoardTheme::baseEm)));
    p.setPen(palette.ink);
    p.drawText(QRectF(0, kTotalsGap, width(), titleHeight()), Qt::AlignLeft | Qt::AlignVCenter, u"이 달 합계"_s);

    // Six equal columns; for example, a 600 px widget gets 100 px per column.
    const qreal columnWidth = qreal(width()) / kColumns;
    // Each cell is inset 4 px sideways and 6 px vertically, and its text is elided to the inset
    // width. Since rowHeight already added those 6 px twice, the text box height is exactly the
    // font height.
    const auto cell = [&](int column, qreal y, qreal h, const QString& text, const QColor& color, bool left) {
        const QRectF box = QRectF(column * columnWidth, y, columnWidth, h)
                               .adjusted(kCellInsetH, kCellInsetV, -kCellInsetH, -kCellInsetV);
        p.setPen(color);
        p.drawText(box, (left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, qFloor(box.width())));
    };

    // Starts at the same offset that heightForWidth adds up, so the painted rows fill the reserved
    // height.
    qreal y = kTotalsGap + titleHeight() + kTitleGap;
    const QList<AttendanceKindInfo>& kinds = attendanceKinds();
    p.setFont(theme.textFont(scaledPx(kHeadCellSize, theme)));
    const qreal head = rowHeight(true);
    cell(0, y, head, u"이름"_s, palette.mutedInk, true);
    for (int k = 0; k < kinds.size(); ++k)
        cell(k + 1, y, head, kinds.at(k).label, palette.mutedInk, false);
    // The away-days header always goes in the last column.
    cell(kColumns - 1, y, head, u"못 나온 날"_s, palette.mutedInk, false);
    y += head;

    p.setFont(theme.textFont(scaledPx(kCellSize, theme)));
    const qreal line = rowHeight(false);
    for (const AttendanceCount& count : std::as_const(m_rows)) {
        cell(0, y, line, count.student, palette.ink, true);
        for (int k = 0; k < kinds.size(); ++k) {
            // Non-zero counts take the kind's colour; zero counts are drawn in faded muted ink.
            const qint64 days = count.byKind.value(kinds.at(k).id);
            cell(k + 1, y, line, QString::number(days),
                 days > 0 ? QColor::fromRgba(kinds.at(k).color) : withOpacity(palette.mutedInk, kZeroOpacity), false);
        }
        cell(kColumns - 1, y, line, QString::number(count.awayDays), palette.ink, false);
        y += line;
    }
}

} // namespace veltro
