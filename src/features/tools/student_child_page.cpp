/*
 * Builds the student manager's page for one student: a header with a back button, the numbered
 * name and a rename control, a joined-date line, and two scrolling columns. The left column shows
 * a balance box per pass kind, with give and take steps wired to the manager's callbacks, followed
 * by the coupon ledger. The right column shows homework submission, praise notes and a notice
 * about hidden records. The page holds no student data of its own; it reads everything from
 * StudentManager and calls back into it to close the page, rename, or open a homework. refresh
 * updates the header on every call, but rebuilds the columns only when what they show can have
 * changed.
 */
#include "features/tools/student_child_page.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/homework_absence.h"
#include "core/logic/homework/passes.h"
#include "core/logic/records/behaviour.h"
#include "core/logic/records/student_digest.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/student_colors.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/tools/student_manager_parts.h"
#include "features/tools/tool_shell.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace student_child_detail {

// kHomeworkRows and kPraiseRows cap how many homework and praise entries are listed; any remainder
// is summed up by moreLine.
constexpr qreal kHeadingPx = 28;
constexpr qreal kTextPx = 16;
constexpr qreal kSmallPx = 13.5;
constexpr qreal kBalancePx = 20;
constexpr qsizetype kHomeworkRows = 10;
constexpr qsizetype kPraiseRows = 6;
constexpr int kColumnsGap = 24;

// "숙제 · 자리 배치에 씀", or how a kind without uses is spent.
QString usesText(const QStringList& uses) {
    // Labels come in useLabels order, not the order of `uses`, and ids without a label are
    // dropped. If none match, the fallback text is shown.
    QStringList shown;
    for (const manager::UseLabel& use : manager::useLabels()) {
        if (uses.contains(use.id))
            shown.append(use.label);
    }
    return shown.isEmpty() ? u"쓸 때 선생님이 거둡니다"_s : shown.join(u" · "_s) + u"에 씀"_s;
}

// Muted labels take the palette's muted ink tone; others keep the default.
BoardLabel* label(const QString& text, qreal px, bool muted = false) {
    auto* l = new BoardLabel(text, px);
    if (muted)
        l->setTone(BoardLabel::Tone::mutedInk);
    return l;
}

// "그 앞으로 <n>번 더 있어요" under a list cut at `shown`.
BoardLabel* moreLine(qsizetype total, qsizetype shown, const QString& key) {
    // Callers only add this line when total > shown. For example, 14 homework entries with 10
    // listed give 4.
    auto* more = label(u"그 앞으로 "_s + QString::number(total - shown) + u"번 더 있어요"_s, kSmallPx, true);
    more->setObjectName(key);
    return more;
}

QHBoxLayout* titleRow(const QString& title, const QString& right, std::optional<QColor> rightColor = std::nullopt,
                      const QString& rightKey = {}) {
    // The title stretches, so the right-hand text sits at the row's end. An empty right text adds
    // no label, so no widget carries rightKey.
    auto* row = new QHBoxLayout;
    row->addWidget(manager::makePanelTitle(title));
    row->addStretch(1);
    if (!right.isEmpty()) {
        auto* r = label(right, kTextPx, true);
        r->setObjectName(rightKey);
        if (rightColor)
            r->setColor(rightColor);
        row->addWidget(r);
    }
    return row;
}

// A box that calls back when tapped: the homework rows open their homework.
class TapBox final : public manager::Box {
public:
    // A TapBox is an unfilled box with a pointing cursor.
    explicit TapBox(std::function<void()> onTap) : manager::Box(std::nullopt), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Fires only on a left release inside the box, so a press dragged off it opens nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The ledger, painted row by row as it scrolls: a student gathers hundreds of entries over the years.
// A row: the entry's kind as a chip, what it was, the amount in the chip's colour and the time.
class ChildLedger final : public QWidget {
public:
    struct Row {
        QString kind;
        bool given = false; // passes in: the pass colour, else muted
        QString what;
        QString amount;
        QString time;
    };

    ChildLedger() {
        setObjectName(u"child-ledger"_s);
        // The fixed vertical policy makes the ledger exactly sizeHint tall inside its scroll
        // column, while paintEvent draws only the exposed rows.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }

    void setRows(QList<Row> rows) {
        m_rows = std::move(rows);
        // updateGeometry lets the layout pick up the new height from sizeHint.
        updateGeometry();
        update();
    }
    [[nodiscard]] const QList<Row>& rows() const { return m_rows; }

    [[nodiscard]] QSize sizeHint() const override {
        // n rows plus n − 1 gaps; with no rows the max() keeps the gap term from going negative.
        // For example, 3 rows of 24 px give 3×24 + 2×8 = 88.
        const auto n = static_cast<qreal>(m_rows.size());
        return {0, qCeil(n * rowHeight() + std::max<qreal>(0, n - 1) * kRowGap)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:

    void paintEvent(QPaintEvent* event) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont textFont = theme.textFont(scaledPx(kTextPx, theme));
        const QFont smallFont = theme.textFont(scaledPx(kSmallPx, theme));
        const QFontMetricsF text(textFont);
        const QFontMetricsF small(smallFont);
        const qreal h = rowHeight();
        const qreal step = h + kRowGap;
        // Starts at the first row the exposed rect reaches and stops once a row begins below it.
        // For example, with a 32 px step and the rect's top at 100, drawing starts at row 3 (y =
        // 96).
        const auto first = static_cast<qsizetype>(std::max<qreal>(0, event->rect().top() / step));
        for (qsizetype i = first; i < m_rows.size() && i * step <= event->rect().bottom(); ++i) {
            const Row& row = m_rows.at(i);
            const qreal y = i * step;
            // Incoming passes use the pass colour for the chip and the amount; every other entry
            // uses muted ink.
            const QColor tone = row.given ? student_colors::pass : theme.palette.mutedInk;
            const QSizeF chip = manager::chipSize(row.kind, theme);
            // The chip is vertically centred and its size rounded up, the same width that whatX
            // uses, so the text starts just past the chip.
            manager::paintChip(painter, QRectF(0, y + (h - chip.height()) / 2, qCeil(chip.width()), qCeil(chip.height())),
                               row.kind, tone, theme);
            // Right to left: the time ends at the widget's right edge, then a gap, then the
            // amount; the description fills whatever remains.
            const qreal timeW = qCeil(small.horizontalAdvance(row.time));
            const qreal amountW = qCeil(text.horizontalAdvance(row.amount));
            const qreal timeX = width() - timeW;
            const qreal amountX = timeX - kRowGap - amountW;
            const qreal whatX = qCeil(chip.width()) + kRowGap;
            painter.setFont(smallFont);
            painter.setPen(theme.palette.mutedInk);
            painter.drawText(QRectF(timeX, y, timeW, h), Qt::AlignLeft | Qt::AlignVCenter, row.time);
            painter.setFont(textFont);
            painter.setPen(tone);
            painter.drawText(QRectF(amountX, y, amountW, h), Qt::AlignLeft | Qt::AlignVCenter, row.amount);
            // A narrow widget can leave no room, so the width is clamped at 0 and the description
            // is elided to nothing rather than overlapping the amount.
            const qreal whatW = std::max<qreal>(0, amountX - kRowGap - whatX);
            painter.setPen(theme.palette.ink);
            painter.drawText(QRectF(whatX, y, whatW, h), Qt::AlignLeft | Qt::AlignVCenter,
                             text.elidedText(row.what, Qt::ElideRight, whatW));
        }
    }

private:
    static constexpr qreal kRowGap = 8;

    // The row height is the tallest of an empty chip and the two fonts' line spacings, each
    // rounded up. sizeHint and paintEvent share it, so the painted rows match the reserved height
    // at any theme scale.
    [[nodiscard]] qreal rowHeight() const {
        const BoardTheme theme = BoardTheme::of(this);
        return std::max({qCeil(manager::chipSize(QString(), theme).height()),
                         qCeil(QFontMetricsF(theme.textFont(scaledPx(kTextPx, theme))).lineSpacing()),
                         qCeil(QFontMetricsF(theme.textFont(scaledPx(kSmallPx, theme))).lineSpacing())});
    }

    QList<Row> m_rows;
};

} // namespace student_child_detail

using namespace student_child_detail;

// The header holds the back pill at index 0, the heading at 1 and the rename pill at 2; refresh
// inserts the name field at index 2.
StudentChildPage::StudentChildPage(StudentManager& manager, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_header(new QHBoxLayout), m_heading(new BoardLabel(QString(), kHeadingPx)),
      m_renamePill(new ToolPill(u"이름 고치기"_s)), m_joined(new BoardLabel(QString(), kTextPx)),
      m_left(new QVBoxLayout), m_right(new QVBoxLayout) {
    setObjectName(u"student-child-page"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* back = new ToolPill(u"← 명단"_s);
    back->setObjectName(u"student-child-back"_s);
    connect(back, &QAbstractButton::clicked, this, [this] { m_manager.closeStudent(); });
    m_heading->setObjectName(u"student-child-heading"_s);
    m_renamePill->setObjectName(u"student-rename"_s);
    m_renamePill->setIcon(QIcon(iconPath(u"edit"_s)));
    connect(m_renamePill, &QAbstractButton::clicked, this, [this] { m_manager.setRenaming(true); });
    m_header->setSpacing(14);
    m_header->addWidget(back);
    m_header->addWidget(m_heading, 1);
    m_header->addWidget(m_renamePill);
    column->addLayout(m_header);
    m_joined->setObjectName(u"student-child-joined"_s);
    m_joined->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(m_joined);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(kColumnsGap);
    // Each column gets its own scroll area with equal stretch, so the two halves scroll
    // independently.
    for (QVBoxLayout* side : {m_left, m_right}) {
        auto* content = new QWidget;
        content->setLayout(side);
        side->setContentsMargins(0, 0, 8, 0);
        side->setSpacing(8);
        columns->addWidget(plainScrollArea(content), 1);
    }
    column->addLayout(columns, 1);
}

void StudentChildPage::refresh(qsizetype index) {
    // An index past the end of lines() yields an empty line.
    const QString line = m_manager.lines().value(index);
    const QString name = studentName(line);
    const bool renaming = m_manager.renaming();

    // The heading or, while renaming, the field whose answer renames the line.
    if (renaming && !m_nameField) {
        // The callback captures the manager and index, not the page. It renames the line and then
        // ends renaming, which lets a later refresh remove the field.
        auto* field = new manager::NameField(name, [m = &m_manager, index](const QString& text) {
            m->rename(index, text);
            m->setRenaming(false);
        });
        field->setObjectName(u"student-rename-field"_s);
        m_header->insertWidget(2, field, 1);
        m_nameField = field;
    } else if (!renaming && m_nameField) {
        // Hiding takes the field off screen at once, while deleteLater puts off destroying it
        // until control returns to the event loop.
        m_nameField->hide();
        m_nameField->deleteLater();
        m_nameField = nullptr;
    }
    m_heading->setVisible(!renaming);
    m_renamePill->setVisible(!renaming);
    // Student numbers start at 1, so index 0 is shown as number 1.
    m_heading->setText(QString::number(index + 1) + u"번 "_s + name);

    const StudentManager::Inputs& in = m_manager.inputs();
    const QString* joinedDay = in.studentJoined.find(name);
    // The joined line shows only for a recorded day that passes isDayText; otherwise it is hidden
    // and its old text is left in place.
    m_joined->setVisible(joinedDay && isDayText(*joinedDay));
    if (joinedDay && isDayText(*joinedDay))
        m_joined->setText(dateLabel(*joinedDay) + u"에 전학 왔어요 — 그전 숙제는 대상이 아니었습니다"_s);

    // The key covers the index, this line, every line (the homework log is built from all lines)
    // and the theme look that the widgets were built with. Together with a full Inputs comparison,
    // it decides whether the columns are rebuilt.
    const QString key = QString::number(index) + u'|' + line + u'|' + m_manager.lines().join(u'\n') + u'|' +
                        BoardTheme::of(this).madeLook();
    if (key == m_shownKey && in == m_shownInputs)
        return;
    m_shownKey = key;
    m_shownInputs = in;
    // m_ledger is cleared before discardItems destroys the old ledger, so ledgerRows never reads a
    // deleted widget.
    m_ledger = nullptr;
    discardItems(m_left);
    discardItems(m_right);
    fillCoupons(name);
    fillRecord(name);
}

void StudentChildPage::fillCoupons(const QString& name) {
    const StudentManager::Inputs& in = m_manager.inputs();
    const QList<PassKind>& kinds = m_manager.kinds();
    m_left->addWidget(manager::makePanelTitle(u"개인 쿠폰"_s));
    for (const PassKind& kind : kinds) {
        // A box is tinted and its balance coloured only when the student holds at least one pass
        // of the kind; at zero the balance is muted.
        const qint64 n = balanceOf(in.passes, name, kind.id);
        auto* box = new manager::Box(n >= 1 ? std::optional(student_colors::passSoft) : std::nullopt);
        box->setObjectName(u"child-kind-"_s + kind.id);
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(label(kind.name, kTextPx));
        texts->addWidget(label(usesText(kind.uses), kSmallPx, true));
        row->addLayout(texts, 1);
        auto* balance = label(n >= 1 ? QString::number(n) + u"장"_s : u"없음"_s, kBalancePx, n < 1);
        balance->setObjectName(u"child-balance-"_s + kind.id);
        if (n >= 1)
            balance->setColor(student_colors::pass);
        row->addWidget(balance);
        auto* take = new manager::PassStep(u"minus"_s);
        take->setObjectName(u"child-take-"_s + kind.id);
        take->setIconSide(20);
        take->setTip(kind.name + u" 한 장 거두기"_s);
        auto* give = new manager::PassStep(u"plus"_s);
        give->setObjectName(u"child-give-"_s + kind.id);
        give->setIconSide(20);
        give->setTip(kind.name + u" 한 장 주기"_s);
        StudentManager* m = &m_manager;
        // At zero the take step gets no action, so it cannot revoke below nothing. The give step
        // is always wired. Each callback is checked before it is called.
        if (n >= 1) {
            take->setAction([m, name, id = kind.id] {
                if (m->callbacks().revokePass)
                    m->callbacks().revokePass(name, id);
            });
        }
        give->setAction([m, name, id = kind.id] {
            if (m->callbacks().grantPass)
                m->callbacks().grantPass(name, u"선생님이 줌"_s, id);
        });
        row->addWidget(take);
        row->addWidget(give);
        box->column()->addLayout(row);
        m_left->addWidget(box);
    }

    // The count on the right appears only when the log has entries; an empty log gets a message
    // instead.
    const QList<PassTxn> log = passLogOf(in.passes, name);
    m_left->addLayout(titleRow(u"쿠폰 내역"_s,
                               log.isEmpty() ? QString() : QString::number(log.size()) + u"번 오갔어요"_s, std::nullopt,
                               u"child-ledger-count"_s));
    if (log.isEmpty()) {
        auto* empty = label(u"아직 주고받은 쿠폰이 없어요."_s, kTextPx, true);
        empty->setObjectName(u"child-ledger-empty"_s);
        m_left->addWidget(empty);
    }
    // With a single kind, its name is left out of each row's description.
    const bool withKind = kinds.size() >= 2;
    QList<ChildLedger::Row> rows;
    rows.reserve(log.size());
    for (const PassTxn& txn : log) {
        QStringList parts;
        if (withKind)
            parts.append(passKindName(txn.type, kinds));
        if (!txn.reason.trimmed().isEmpty())
            parts.append(txn.reason.trimmed());
        // An entry counts as given when its delta is positive. A blank reason is skipped, so the
        // description can be just the kind name or empty.
        rows.append({.kind = manager::txnKindLabel(txn.kind),
                     .given = txn.delta > 0,
                     .what = parts.join(u" · "_s),
                     .amount = manager::amountText(txn.delta),
                     .time = txnTime(txn.at)});
    }
    // The ledger is created only when there are rows, so m_ledger stays null for an empty log.
    if (!rows.isEmpty()) {
        m_ledger = new ChildLedger;
        m_ledger->setRows(std::move(rows));
        m_left->addWidget(m_ledger);
    }
    // The stretch keeps the left column's items packed at the top.
    m_left->addStretch(1);
}

void StudentChildPage::fillRecord(const QString& name) {
    const StudentManager::Inputs& in = m_manager.inputs();
    const Palette palette = BoardTheme::of(this).palette;
    // Built from the homework, attendance, the whole line list and join days, so the log depends
    // on more than this student's line.
    const QList<HomeworkLog> log = homeworkLogOf(in.homework, in.attendance, m_manager.lines(), in.studentJoined, name);
    const MarkCounts tally = tallyMarks(log);
    const SubmitRate rate = submitRate(log);
    // With nothing counted yet, the fallback text replaces the ratio.
    const QString rateText = rate.counted > 0 ? QString::number(rate.counted) + u"번 가운데 "_s +
                                                    QString::number(rate.handedIn) + u"번 냈어요"_s
                                              : u"아직 셈할 것이 없어요"_s;
    m_right->addLayout(
        titleRow(u"숙제·제출"_s, rateText,
                 tally.value(HomeworkMark::missing) > 0 ? std::optional(QColor::fromRgb(kWarningRed)) : std::nullopt,
                 u"child-rate"_s));
    if (log.isEmpty()) {
        m_right->addWidget(label(u"아직 이 아이가 대상인 숙제가 없어요."_s, kTextPx, true));
    } else {
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        // Mark chips follow kHomeworkMarks order and skip marks with a zero count.
        for (const HomeworkMark mark : kHomeworkMarks) {
            if (const qint64 n = tally.value(mark); n > 0) {
                auto* chip = new manager::Chip(homeworkMarkLabel(mark) + u' ' + QString::number(n),
                                               manager::markColor(mark, palette));
                chip->setObjectName(u"child-mark-"_s + homeworkMarkKey(mark));
                flow->addWidget(chip);
            }
        }
        m_right->addWidget(chips);
        // Lists at most kHomeworkRows entries from the front of the log; the count of the rest is
        // shown below them.
        for (const HomeworkLog& entry : log.first(std::min(kHomeworkRows, log.size()))) {
            StudentManager* m = &m_manager;
            auto* box = new TapBox([m, id = entry.homework.id] { m->openHomework(id); });
            box->setObjectName(u"child-homework-"_s + entry.homework.id);
            auto* row = new QHBoxLayout;
            row->addWidget(new manager::Chip(homeworkMarkLabel(entry.mark), manager::markColor(entry.mark, palette)));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(label(entry.homework.text, kTextPx));
            // Only the kind of an absence shows here, never its reason: the page is opened in front of the class.
            if (entry.mark == HomeworkMark::absent) {
                const QString kind = absenceKindLabelOf(entry.homework, in.attendance, name);
                // An absence with no kind label adds no second line.
                if (!kind.isEmpty()) {
                    auto* absence = label(kind, kSmallPx, true);
                    absence->setObjectName(u"child-absence"_s);
                    texts->addWidget(absence);
                }
            }
            row->addLayout(texts, 1);
            const QString ymd = entry.ymd();
            // An entry without a valid day shows a fallback label in place of the date.
            row->addWidget(label(isDayText(ymd) ? dateLabel(ymd) : u"날짜 없음"_s, kSmallPx, true));
            box->column()->addLayout(row);
            m_right->addWidget(box);
        }
        if (log.size() > kHomeworkRows)
            m_right->addWidget(moreLine(log.size(), kHomeworkRows, u"child-homework-more"_s));
    }

    // The count on the right of the praise title appears only when there is at least one note.
    const QList<StudentNote> praise = praiseNotesOf(in.notes, name);
    m_right->addSpacing(8);
    m_right->addLayout(titleRow(u"칭찬"_s,
                                praise.isEmpty() ? QString() : u"모두 "_s + QString::number(praise.size()) + u"번"_s,
                                std::nullopt, u"child-praise-count"_s));
    if (praise.isEmpty()) {
        m_right->addWidget(label(u"아직 적어 둔 칭찬이 없어요 (행동 기록에서 적습니다)."_s, kTextPx, true));
    } else {
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        const KindCounts counts = countByKind(praise);
        for (const NoteKindInfo& kind : noteKinds()) {
            const qint64* n = counts.find(kind.id);
            // A chip is shown only for kinds whose tone is "good" and whose count is positive, in
            // noteKinds order.
            if (kind.tone != u"good" || !n || *n <= 0)
                continue;
            auto* chip = new manager::Chip(kind.mark + u' ' + kind.label + u' ' + QString::number(*n),
                                           QColor::fromRgba(kind.colour));
            chip->setObjectName(u"child-praise-"_s + kind.id);
            flow->addWidget(chip);
        }
        m_right->addWidget(chips);
        for (const StudentNote& note : praise.first(std::min(kPraiseRows, praise.size()))) {
            const NoteKindInfo& kind = noteKind(note.kind);
            auto* box = new manager::Box(std::nullopt);
            box->setObjectName(u"child-note"_s);
            auto* row = new QHBoxLayout;
            QString chipText = kind.mark + u' ' + kind.label;
            // The chip gains a side label only when sideOf finds one for this student in the note.
            if (const std::optional<NoteSide> side = sideOf(note, name))
                chipText += u'·' + noteSideLabel(*side);
            row->addWidget(new manager::Chip(chipText, QColor::fromRgba(kind.colour)), 0, Qt::AlignTop);
            // An empty note shows a placeholder, and long text is cut to two lines. An invalid day
            // leaves the date blank.
            auto* text = label(note.text.isEmpty() ? u"(메모 없음)"_s : note.text, kTextPx);
            text->setMaxLines(2);
            row->addWidget(text, 1);
            row->addWidget(label(isDayText(note.ymd) ? dateLabel(note.ymd) : QString(), kSmallPx, true), 0,
                           Qt::AlignTop);
            box->column()->addLayout(row);
            m_right->addWidget(box);
        }
        if (praise.size() > kPraiseRows)
            m_right->addWidget(moreLine(praise.size(), kPraiseRows, u"child-praise-more"_s));
    }

    auto* lockRow = new QHBoxLayout;
    // The lock step gets no action here; it sits beside the notice as its icon.
    auto* lock = new manager::PassStep(u"lock"_s);
    lock->setIconSide(18);
    lockRow->addWidget(lock, 0, Qt::AlignTop);
    auto* lockText = label(
        u"다툼·훈계 같은 기록은 여기 안 띄웁니다 — 이 화면은 아이 앞에서 열리니까요. 잠긴 「행동 기록」에서 봅니다."_s,
        kSmallPx, true);
    lockText->setMaxLines(3);
    lockRow->addWidget(lockText, 1);
    m_right->addSpacing(8);
    m_right->addLayout(lockRow);
    m_right->addStretch(1);
}

// Returns each ledger row's description in row order, or an empty list when no ledger was built.
QStringList StudentChildPage::ledgerRows() const {
    QStringList out;
    if (m_ledger) {
        for (const ChildLedger::Row& row : m_ledger->rows())
            out.append(row.what);
    }
    return out;
}

} // namespace veltro
