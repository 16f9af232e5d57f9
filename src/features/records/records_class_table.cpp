/*
 * Shows the class overview of the behaviour records: a span picker, a row of muted column heads
 * and one painted line per student with a count per note kind, a tone bar and the classmates met.
 * Heads and lines both take their columns from columnRects over innerBox, so they line up at any
 * width. setInputs filters notes and pairing logs to the chosen span, gets per-student figures
 * from classSummary and hands each to the line kept under that name, rebuilding the list only when
 * the roster changes. Span picks and line taps go out through the Callbacks.
 */
#include "features/records/records_class_table.h"

#include "core/logic/records/student_report.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/pill.h"
#include "features/common/rounded_panel.h"
#include "features/records/record_charts.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace veltro {

namespace records_class_table_detail {

// Relative widths of the columns: name, the five kinds, the tone bar, the classmates met.
constexpr std::array<int, 8> kWeights{3, 2, 2, 2, 2, 2, 3, 2};
// Positions of the tone bar and met-classmates columns in kWeights; column 0 holds the name, and
// the columns between hold the counts per kind.
constexpr int kToneColumn = 6;
constexpr int kMetColumn = 7;
constexpr qreal kNameEm = 1.25;
constexpr qreal kCountEm = 1.15;
constexpr qreal kHeadEm = 0.95;
constexpr qreal kLineEm = 2.8;
constexpr qreal kLineRadius = 12;
constexpr qreal kLinePadding = 16;
// Opacity of the muted ink that draws a zero count, so nonzero counts stand out in their kind
// colours.
constexpr qreal kZeroOpacity = 0.4;
constexpr int kLineGap = 6;
constexpr qreal kHintPx = 14;

// The x extents of the columns over `width`, after the padding on both sides.
QList<QRectF> columnRects(const QRectF& box) {
    // The weights total 20, so over 400 px the name gets 60, each count column 40, the tone bar 60
    // and the met column 40.
    const int total = std::accumulate(kWeights.begin(), kWeights.end(), 0);
    QList<QRectF> rects;
    qreal x = box.left();
    for (const int weight : kWeights) {
        const qreal w = box.width() * weight / total;
        rects.append(QRectF(x, box.top(), w, box.height()));
        x += w;
    }
    return rects;
}

QRectF innerBox(const QWidget* widget) {
    // Only the sides are inset, so heads and lines of the same width get the same columns.
    return QRectF(widget->rect()).adjusted(kLinePadding, 0, -kLinePadding, 0);
}

// The column heads above the lines, muted and centred.
class ClassTableHeads final : public QWidget {
public:
    ClassTableHeads() {
        repaintOnThemeChange(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override {
        return {0, qCeil(BoardTheme::of(this).size(kHeadEm) * 2)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter p(this);
        p.setPen(theme.palette.mutedInk);
        p.setFont(theme.textFont(theme.size(kHeadEm)));
        const QList<QRectF> columns = columnRects(innerBox(this));
        // The empty first head leaves the name column unlabelled; after it come one head per kind
        // and the two headings for the tone and met columns, matched to columnRects index by
        // index.
        QStringList heads{QString()};
        for (const NoteKindInfo& kind : noteKinds())
            heads.append(kind.mark + u' ' + kind.label);
        heads << u"좋은 일 / 살펴볼 일"_s << u"만난 친구"_s;
        const QFontMetricsF metrics(p.font());
        for (qsizetype i = 0; i < heads.size(); ++i)
            p.drawText(columns[i], Qt::AlignCenter, metrics.elidedText(heads[i], Qt::ElideRight, columns[i].width()));
    }
};

} // namespace records_class_table_detail

namespace rctd = records_class_table_detail;

QString recordSpanKey(RecordSpan span) {
    switch (span) {
    case RecordSpan::month:
        return u"month"_s;
    case RecordSpan::term:
        return u"term"_s;
    case RecordSpan::all:
        return u"all"_s;
    }
    // Reached only for a value outside the three cases.
    return u"month"_s;
}

PillChoice* recordSpanPills(RecordSpan selected, const QString& keyPrefix) {
    auto* pills = new PillChoice;
    QList<PillChoice::Option> options;
    for (const RecordSpan span : kRecordSpans)
        options.append({recordSpanKey(span), recordSpanLabel(span)});
    pills->setOptions(options, keyPrefix);
    pills->setSelected(recordSpanKey(selected));
    return pills;
}

// The ToneBar is a child widget, placed by placeToneBar on each resize.
ClassTableLine::ClassTableLine(qsizetype classmates, QWidget* parent)
    : QWidget(parent), m_classmates(classmates), m_tone(new ToneBar(this)) {
    repaintOnThemeChange(this);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ClassTableLine::setSummary(const StudentSummary& summary, qsizetype classmates) {
    // Unchanged figures return before update, so a new set of inputs repaints only the lines whose
    // figures moved.
    if (summary == m_summary && classmates == m_classmates)
        return;
    m_summary = summary;
    m_classmates = classmates;
    m_tone->setCounts(summary.good, summary.bad);
    update();
}

QStringList ClassTableLine::texts() const {
    QStringList out{m_summary.name};
    for (const NoteKindInfo& kind : noteKinds())
        out.append(QString::number(m_summary.byKind.value(kind.id)));
    // Example: 5 partners met in a roster of 25 reads "5/24"; kinds absent from byKind read 0.
    out.append(QString::number(m_summary.partnersMet) + u'/' + QString::number(m_classmates));
    return out;
}

QSize ClassTableLine::sizeHint() const {
    return {0, qCeil(BoardTheme::of(this).size(rctd::kLineEm))};
}

void ClassTableLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeToneBar();
}

void ClassTableLine::placeToneBar() {
    const QRectF column = rctd::columnRects(rctd::innerBox(this)).at(rctd::kToneColumn);
    const QSize size = m_tone->sizeHint();
    // Centred on the tone column horizontally and on the line vertically, at the bar's own size
    // hint.
    m_tone->setGeometry(QRectF(column.center().x() - size.width() / 2.0, (height() - size.height()) / 2.0,
                               size.width(), size.height())
                            .toRect());
}

void ClassTableLine::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.palette.surface);
    p.drawRoundedRect(QRectF(rect()), rctd::kLineRadius, rctd::kLineRadius);

    const QList<QRectF> columns = rctd::columnRects(rctd::innerBox(this));
    const QStringList shown = texts();
    p.setFont(theme.textFont(theme.size(rctd::kNameEm)));
    p.setPen(theme.palette.ink);
    p.drawText(columns[0], Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(shown[0], Qt::ElideRight, columns[0].width()));
    p.setFont(theme.textFont(theme.size(rctd::kCountEm)));
    const QList<NoteKindInfo>& kinds = noteKinds();
    // Counts go in columns i + 1 because column 0 is the name; a kind with no notes is drawn in
    // faded muted ink.
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const bool any = m_summary.byKind.value(kinds[i].id) > 0;
        p.setPen(any ? QColor::fromRgba(kinds[i].colour) : withOpacity(theme.palette.mutedInk, rctd::kZeroOpacity));
        p.drawText(columns[i + 1], Qt::AlignCenter, shown[i + 1]);
    }
    p.setPen(theme.palette.mutedInk);
    // shown.last() is the met text; the tone column is left to the ToneBar child.
    p.drawText(columns[rctd::kMetColumn], Qt::AlignCenter, shown.last());
}

void ClassTableLine::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

// m_inputs is declared before m_spans, so the pills start on its default span.
RecordsClassTable::RecordsClassTable(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_spans(recordSpanPills(m_inputs.span, u"records-span-"_s)),
      m_linesLayout(new QVBoxLayout) {
    setObjectName(u"records-class-table"_s);
    // The picked key is matched back to its span; a key that matches none calls nothing.
    connect(m_spans, &PillChoice::picked, this, [this](const QString& key) {
        for (const RecordSpan span : kRecordSpans) {
            if (recordSpanKey(span) == key && m_callbacks.onSpan)
                m_callbacks.onSpan(span);
        }
    });
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 12, 12);
    column->setSpacing(rctd::kLineGap);
    auto* header = new QHBoxLayout;
    header->addWidget(m_spans, 0, Qt::AlignVCenter);
    header->addStretch(1);
    auto* hint = new BoardLabel(u"줄을 누르면 그 아이가 펼쳐집니다"_s, rctd::kHintPx);
    hint->setTone(BoardLabel::Tone::mutedInk);
    header->addWidget(hint, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(new rctd::ClassTableHeads);
    m_linesLayout->setSpacing(rctd::kLineGap);
    column->addLayout(m_linesLayout);
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plainScrollArea(content));
}

void RecordsClassTable::setInputs(const Inputs& inputs) {
    // The skip needs existing lines, so the first call builds them even when the inputs equal the
    // defaults.
    if (inputs == m_inputs && !m_lines.isEmpty())
        return;
    const bool rosterChanged = inputs.roster != m_inputs.roster || m_lines.isEmpty();
    m_inputs = inputs;
    // The pills follow the span even when it was changed from outside rather than by a pick.
    m_spans->setSelected(recordSpanKey(inputs.span));

    // Notes and pairing logs outside the span's day range are dropped before classSummary sees
    // them.
    const DayRange range = spanRange(inputs.span, inputs.today);
    QList<StudentNote> notes;
    for (const StudentNote& note : inputs.notes) {
        if (inSpan(note.ymd, range))
            notes.append(note);
    }
    QList<PairingLog> logs;
    for (const PairingLog& log : inputs.pairings) {
        if (inSpan(log.ymd, range))
            logs.append(log);
    }
    // A student is not counted as their own classmate: a roster of 25 gives 24, and an empty
    // roster gives 0 rather than -1.
    const qsizetype classmates = std::max<qsizetype>(0, inputs.roster.size() - 1);
    const QList<StudentSummary> summaries = classSummary(inputs.roster, notes, logs);

    if (rosterChanged) {
        // Deleting a layout item leaves its widget alive; the lines are added back below in
        // summary order.
        while (QLayoutItem* item = m_linesLayout->takeAt(0))
            delete item;
        QHash<QString, ClassTableLine*> kept;
        for (const StudentSummary& summary : summaries) {
            // A repeated name gets a line only for its first summary.
            if (kept.contains(summary.name))
                continue;
            // Taking each reused line out of m_lines leaves in it only the lines whose names are
            // gone.
            ClassTableLine* line = m_lines.take(summary.name);
            if (!line) {
                line = new ClassTableLine(classmates);
                line->setObjectName(u"records-line-"_s + summary.name);
                connect(line, &ClassTableLine::tapped, this, [this, name = summary.name] {
                    if (m_callbacks.onChoose)
                        m_callbacks.onChoose(name);
                });
            }
            kept.insert(summary.name, line);
            m_linesLayout->addWidget(line);
        }
        for (ClassTableLine* gone : std::as_const(m_lines)) {
            gone->hide();
            // Hidden at once and deleted once control returns to the event loop.
            gone->deleteLater();
        }
        m_lines = kept;
    }
    // Every summary is passed on; setSummary drops those that did not change, so only changed
    // lines repaint.
    for (const StudentSummary& summary : summaries) {
        if (ClassTableLine* line = m_lines.value(summary.name))
            line->setSummary(summary, classmates);
    }
}

} // namespace veltro
