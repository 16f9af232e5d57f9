/*
 * Lists past pairing logs as PastPlanRows, each with a tick box, a date-and-count column,
 * caller-built content, a restore pill and a delete button. The panel alone holds the pick set:
 * rows only report toggles, restores and deletes through their callbacks, and the panel updates
 * m_picks and calls onPicks. The owner then refreshes and calls showPlans again, which rebuilds
 * every row with its new picked state. confirmPastDeletion wraps confirmAction with the wording
 * for deleting a logged split.
 */
#include "features/tools/past_plans.h"

#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/icons.h"
#include "core/theme/round_icon_button.h"
#include "features/common/confirm_dialog.h"
#include "features/common/rounded_panel.h"
#include "features/tools/tool_shell.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace veltro {

namespace past_plans_detail {

constexpr qreal kRowRadius = 12;
constexpr int kPickedBorder = 2;
constexpr QMargins kRowInset{12, 10, 12, 10};
constexpr int kRowGap = 8;
constexpr int kRowSpacing = 12;
constexpr qreal kDaySize = 18;
constexpr qreal kCountSize = 15.2;
constexpr qreal kDeleteIconSize = 20;
constexpr qreal kNoteSize = 15.2;
constexpr qreal kPanelRadius = 16;
constexpr QMargins kPanelInset{14, 10, 14, 10};

constexpr int kTickSide = 22;
constexpr qreal kTickRadius = 6;

// The compact tick box of a row: an outlined square, filled with the accent and a white check when ticked.
class TickBox final : public QAbstractButton {
public:
    TickBox() {
        setCheckable(true);
        setFixedSize(kTickSide, kTickSide);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Palette& palette = BoardTheme::of(this).palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by 1 px so the 1.5 px outline is not clipped at the widget edge.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.accent);
            painter.drawRoundedRect(box, kTickRadius, kTickRadius);
            paintIcon(painter, box.adjusted(3, 3, -3, -3), u"check"_s, Qt::white);
        } else {
            painter.setPen(QPen(palette.mutedInk, 1.5));
            painter.setBrush(palette.surface);
            painter.drawRoundedRect(box, kTickRadius, kTickRadius);
        }
    }
};

} // namespace past_plans_detail

using namespace past_plans_detail;

// m_picked is fixed at construction and the row never changes it; a toggle takes effect when the
// panel rebuilds the rows.
PastPlanRow::PastPlanRow(const Look& look, QWidget* content, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_picked(look.picked), m_callbacks(std::move(callbacks)) {
    // The row, its tick, restore and delete buttons all combine keyPrefix and the log id, so each
    // one is unique per log.
    setObjectName(u"past-"_s + look.keyPrefix + u'-' + look.id);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kRowInset);
    row->setSpacing(kRowSpacing);

    auto* tick = new TickBox;
    tick->setObjectName(u"pick-"_s + look.keyPrefix + u'-' + look.id);
    tick->setChecked(look.picked);
    connect(tick, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onToggle)
            m_callbacks.onToggle();
    });
    row->addWidget(tick, 0, Qt::AlignTop);

    auto* column = new QWidget;
    // At least the given width; wider when the line of counts would otherwise be cut.
    column->setMinimumWidth(look.columnWidth);
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(new BoardLabel(look.day, kDaySize));
    auto* counts = new BoardLabel(look.counts, kCountSize);
    counts->setTone(BoardLabel::Tone::mutedInk);
    lines->addWidget(counts);
    row->addWidget(column, 0, Qt::AlignTop);
    // The caller's content takes stretch 1, so the tick, date column and buttons keep their
    // natural widths.
    row->addWidget(content, 1, Qt::AlignTop);

    auto* restore = new ToolPill(u"이대로 다시"_s);
    restore->setObjectName(u"restore-"_s + look.keyPrefix + u'-' + look.id);
    connect(restore, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onRestore)
            m_callbacks.onRestore();
    });
    row->addWidget(restore, 0, Qt::AlignTop);

    auto* remove = new RoundIconButton(u"remove"_s, kDeleteIconSize);
    remove->setObjectName(u"delete-"_s + look.keyPrefix + u'-' + look.id);
    remove->setToolTip(look.deleteTooltip);
    connect(remove, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onDelete)
            m_callbacks.onDelete();
    });
    row->addWidget(remove, 0, Qt::AlignTop);
}

void PastPlanRow::paintEvent(QPaintEvent*) {
    const Palette& palette = BoardTheme::of(this).palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(palette.surface);
    if (m_picked) {
        painter.setPen(QPen(palette.accent, kPickedBorder));
        // A stroke is centred on its path, so the rectangle is inset by half the pen width to keep
        // the whole 2 px border inside the widget.
        const qreal half = kPickedBorder / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kRowRadius, kRowRadius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(rect()), kRowRadius, kRowRadius);
    }
}

void PastPlanRow::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the row and released outside does nothing; clicks on the buttons
    // are taken by those buttons themselves.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_callbacks.onToggle)
        m_callbacks.onToggle();
}

PastPlansPanel::PastPlansPanel(Look look, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_look(std::move(look)), m_callbacks(std::move(callbacks)),
      m_note(new BoardLabel(m_look.idleNote, kNoteSize)), m_pickAll(new ToolPill(u"다 고르기"_s)), m_list(nullptr) {
    setObjectName(m_look.keyPrefix + u"-past-plans"_s);
    // The height is fixed, so longer lists scroll inside the plain scroll area instead of growing
    // the panel.
    setFixedHeight(kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPanelInset);
    column->setSpacing(kRowGap);
    auto* top = new QHBoxLayout;
    top->setSpacing(kRowSpacing);
    m_note->setObjectName(m_look.keyPrefix + u"-past-plans-note"_s);
    m_note->setMaxLines(2);
    m_note->setTone(BoardLabel::Tone::mutedInk);
    m_pickAll->setObjectName(m_look.keyPrefix + u"-pick-all"_s);
    connect(m_pickAll, &QAbstractButton::clicked, this, [this] {
        // Toggles between all listed ids and none, based on m_allPicked from the last setRows. The
        // set is replaced outright, so picks of ids no longer listed are dropped as well.
        const bool all = !m_allPicked;
        m_picks.clear();
        if (all)
            m_picks = QSet<QString>(m_listed.cbegin(), m_listed.cend());
        if (m_callbacks.onPicks)
            m_callbacks.onPicks();
    });
    top->addWidget(m_note, 1);
    top->addWidget(m_pickAll, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(kRowGap);
    // This stretch stays last: setRows discards every item except it and inserts the rows before
    // it, keeping them at the top.
    m_list->addStretch(1);
    column->addWidget(plainScrollArea(list), 1);
}

void PastPlansPanel::showPlans(bool shown, const QList<PairingLog>& logs,
                               const std::function<Described(const PairingLog&)>& describe) {
    // m_listed is refreshed even when the panel hides, so pick-all always acts on the current
    // list.
    m_listed.clear();
    for (const PairingLog& log : logs)
        m_listed.append(log.id);
    setVisible(shown && !logs.isEmpty());
    // When hidden, the rows are not rebuilt and the picks are kept, so they still count for
    // printing.
    if (isHidden())
        return;
    QList<QWidget*> rows;
    qsizetype picked = 0;
    for (const PairingLog& log : logs) {
        const bool isPicked = m_picks.contains(log.id);
        // Only listed ids count toward picked; picks of ids absent from logs stay in m_picks but
        // do not count here.
        picked += isPicked ? 1 : 0;
        const Described described = describe(log);
        const QString id = log.id;
        rows.append(new PastPlanRow({.id = id,
                                     .day = dateLabel(log.ymd),
                                     .counts = described.counts,
                                     .columnWidth = m_look.columnWidth,
                                     .keyPrefix = m_look.rowPrefix,
                                     .deleteTooltip = m_look.deleteTooltip,
                                     .picked = isPicked},
                                    described.content,
                                    {.onToggle =
                                         [this, id] {
                                             if (!m_picks.remove(id))
                                                 m_picks.insert(id);
                                             if (m_callbacks.onPicks)
                                                 m_callbacks.onPicks();
                                         },
                                     .onRestore =
                                         [this, log] {
                                             if (m_callbacks.onRestore)
                                                 m_callbacks.onRestore(log);
                                         },
                                     .onDelete =
                                         [this, log] {
                                             if (m_callbacks.onDelete)
                                                 m_callbacks.onDelete(log);
                                         }}));
    }
    setRows(rows, picked);
}

void PastPlansPanel::setRows(const QList<QWidget*>& rows, qsizetype picked) {
    discardItems(m_list, 1);
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_list->insertWidget(int(i), rows.at(i));
    // Needs at least one row: with 3 rows all picked the button offers clearing, while with none
    // it keeps offering pick-all.
    m_allPicked = !rows.isEmpty() && picked == rows.size();
    m_pickAll->setText(m_allPicked ? u"고른 것 지우기"_s : u"다 고르기"_s);
    // With any picks, the note shows their count in the accent colour; otherwise it returns to the
    // idle note in the default colour.
    if (picked > 0) {
        m_note->setText(QString::number(picked) + u"벌 골랐어요 — 위의 「인쇄」를 누르면 한 벌에 한 장씩 나옵니다"_s);
        m_note->setColor(BoardTheme::of(this).palette.accent);
    } else {
        m_note->setText(m_look.idleNote);
        m_note->setColor(std::nullopt);
    }
}

QString PastPlansPanel::note() const {
    return m_note->text();
}

void PastPlansPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BoardTheme::of(this).palette.softAccent);
    painter.drawRoundedRect(QRectF(rect()), kPanelRadius, kPanelRadius);
}

void confirmPastDeletion(QWidget* tool, const QString& title, const QString& day, const QString& what,
                         std::function<void()> onYes) {
    // The body names the day and what was confirmed, and warns that deletion also removes it from
    // the students' together-counts.
    confirmAction(tool, title,
                  day + u"에 확정한 "_s + what + u" 기록입니다.\n지우면 학생 기록의 함께한 횟수에서도 빠집니다."_s,
                  u"기록 삭제"_s, std::move(onYes));
}

} // namespace veltro
