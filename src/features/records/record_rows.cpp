/*
 * Builds the small painted pieces of a student's behaviour report: stadium chips, accent panels
 * with a content column, lead-badge-text lines, centred stat figures and tappable note rows with a
 * remove button. ChipLabel is the shared piece: tintedLook, solidLook and countChip only choose
 * its Look, and RecordLine and NoteRow place chips beside BoardLabels. The widgets that paint ask
 * BoardTheme again on every size query and paint, and those that call repaintOnThemeChange redraw
 * when the theme changes. RecordLine and NoteRow keep the strings they show in layout order for
 * texts().
 */
#include "features/records/record_rows.h"

#include "core/logic/homework/attendance.h"
#include "core/logic/records/behaviour.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/scaled_px.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

namespace record_rows_detail {

// Chip padding at scale 1; sizeHint passes each value through scaledPx and adds it twice, once per
// side.
constexpr qreal kChipPadH = 9;
constexpr qreal kChipPadV = 3;
// Opacity of the colour in a tinted fill and in a count chip's border, so the colour shows only
// faintly behind or around its text.
constexpr qreal kTintOpacity = 0.14;
constexpr qreal kCountBorderOpacity = 0.45;
constexpr qreal kCountChipPx = 16.8;
constexpr qreal kPanelRadius = 18;
constexpr int kPanelInset = 18;
constexpr qreal kPanelTitlePx = 24;
constexpr qreal kPanelSubtitlePx = 15.2;
constexpr qreal kLinePx = 16.8;
constexpr int kLeadWidth = 116;
constexpr qreal kBlankPx = 18;
constexpr int kStatMinWidth = 96;
constexpr qreal kStatValuePx = 28;
constexpr qreal kStatLabelPx = 14.4;
constexpr qreal kStatSubPx = 13.6;
constexpr qreal kRowRadius = 12;
constexpr qreal kRowPx = 16;

} // namespace record_rows_detail

namespace rrd = record_rows_detail;

void retireWidget(QWidget* part) {
    if (!part)
        return;
    part->hide();
    // Dropping the parent takes it out of its parent's children at once, before the deferred
    // delete.
    part->setParent(nullptr);
    part->deleteLater();
}

ChipLabel::ChipLabel(const QString& text, const Look& look, QWidget* parent)
    : QWidget(parent), m_text(text), m_look(look) {
    repaintOnThemeChange(this);
    // The fixed policy, with minimumSizeHint equal to sizeHint, keeps the chip at its measured
    // size, so a layout never squeezes or stretches it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ChipLabel::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    // Example: text advancing 40 px at scale 1 gives a width of ceil(40 + 2·9) = 58 and a height
    // of the font's line height plus 6.
    const QFontMetricsF metrics(theme.textFont(scaledPx(m_look.pixelSize, theme)));
    return {qCeil(metrics.horizontalAdvance(m_text) + 2 * scaledPx(rrd::kChipPadH, theme)),
            qCeil(metrics.height() + 2 * scaledPx(rrd::kChipPadV, theme))};
}

void ChipLabel::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_look.border ? QPen(*m_look.border, 1) : QPen(Qt::NoPen));
    p.setBrush(m_look.fill.value_or(theme.palette.surface));
    // A radius of half the height turns both ends into half circles.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setPen(m_look.text);
    p.setFont(theme.textFont(scaledPx(m_look.pixelSize, theme)));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

ChipLabel::Look tintedLook(const QColor& colour) {
    return {.text = colour, .fill = withOpacity(colour, rrd::kTintOpacity), .border = std::nullopt};
}

ChipLabel::Look solidLook(const QColor& colour) {
    return {.text = Qt::white, .fill = colour, .border = std::nullopt};
}

// m_content starts without a parent and is added last, so whatever callers put into content() sits
// below the title row, the subtitle if any and a 6 px gap.
RecordPanel::RecordPanel(const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_title(new BoardLabel(title, rrd::kPanelTitlePx)), m_content(new QVBoxLayout) {
    repaintOnThemeChange(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(rrd::kPanelInset, rrd::kPanelInset, rrd::kPanelInset, rrd::kPanelInset);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(m_title, 1, Qt::AlignVCenter);
    if (trailing)
        head->addWidget(trailing, 0, Qt::AlignVCenter);
    column->addLayout(head);
    if (!subtitle.isEmpty()) {
        auto* sub = new BoardLabel(subtitle, rrd::kPanelSubtitlePx);
        sub->setTone(BoardLabel::Tone::mutedInk);
        sub->setMaxLines(2);
        column->addWidget(sub);
    }
    m_content->setSpacing(8);
    column->addSpacing(6);
    column->addLayout(m_content);
}

QString RecordPanel::title() const {
    return m_title->text();
}

void RecordPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(BoardTheme::of(this).palette.softAccent);
    p.drawRoundedRect(QRectF(rect()), rrd::kPanelRadius, rrd::kPanelRadius);
}

// m_texts keeps the three strings as passed, in the order they appear from left to right.
RecordLine::RecordLine(const QString& lead, const QString& badge, const QColor& colour, const QString& text,
                       QWidget* parent)
    : QWidget(parent), m_texts{lead, badge, text} {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* leadLabel = new BoardLabel(lead, rrd::kLinePx);
    leadLabel->setFixedWidth(rrd::kLeadWidth);
    row->addWidget(leadLabel, 0, Qt::AlignVCenter);
    row->addWidget(new ChipLabel(badge, tintedLook(colour)), 0, Qt::AlignVCenter);
    auto* textLabel = new BoardLabel(text, rrd::kLinePx);
    textLabel->setTone(BoardLabel::Tone::mutedInk);
    textLabel->setMaxLines(3);
    // Stretch 1 gives the text all the width left after the lead and badge, where it wraps to at
    // most three lines.
    row->addWidget(textLabel, 1, Qt::AlignVCenter);
}

// No space goes between count and unit: label "Help", count 3 and unit "x" give "Help 3x". With no
// fill, the chip shows the palette surface.
ChipLabel* countChip(const QString& label, qint64 count, const QColor& colour, const QString& unit) {
    return new ChipLabel(label + u' ' + QString::number(count) + unit,
                         {.text = colour,
                          .fill = std::nullopt,
                          .border = withOpacity(colour, rrd::kCountBorderOpacity),
                          .pixelSize = rrd::kCountChipPx});
}

BoardLabel* blankLine(const QString& text) {
    auto* line = new BoardLabel(text, rrd::kBlankPx);
    line->setTone(BoardLabel::Tone::mutedInk);
    line->setMaxLines(2);
    return line;
}

ReportStat::ReportStat(const QString& label, const QString& value, const QString& sub, std::optional<QColor> colour,
                       QWidget* parent)
    : QWidget(parent), m_label(label), m_value(value), m_sub(sub), m_colour(colour) {
    repaintOnThemeChange(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ReportStat::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF value(theme.textFont(scaledPx(rrd::kStatValuePx, theme)));
    const QFontMetricsF label(theme.textFont(scaledPx(rrd::kStatLabelPx, theme)));
    const QFontMetricsF sub(theme.textFont(scaledPx(rrd::kStatSubPx, theme)));
    // Example: a value 40 px wide, a label 70 px wide and an empty sub of 0 give max(96, 40, 70,
    // 0) = 96.
    const qreal width = std::max({qreal(rrd::kStatMinWidth), value.horizontalAdvance(m_value), label.horizontalAdvance(m_label),
                                  sub.horizontalAdvance(m_sub)});
    // The height adds all three line heights, including the sub line even when m_sub is empty and
    // paintEvent draws nothing there.
    return {qCeil(width), qCeil(value.height() + label.height() + sub.height())};
}

void ReportStat::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    const QFont valueFont = theme.textFont(scaledPx(rrd::kStatValuePx, theme));
    const QFont labelFont = theme.textFont(scaledPx(rrd::kStatLabelPx, theme));
    const QFont subFont = theme.textFont(scaledPx(rrd::kStatSubPx, theme));
    qreal y = 0;
    // Draws one horizontally centred, right-elided line at y and moves y down by its height, so
    // the calls below stack from the top in call order.
    const auto line = [&](const QFont& font, const QColor& colour, const QString& text) {
        const QFontMetricsF metrics(font);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QRectF(0, y, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                   metrics.elidedText(text, Qt::ElideRight, width()));
        y += metrics.height();
    };
    line(valueFont, m_colour.value_or(theme.palette.ink), m_value);
    line(labelFont, theme.palette.mutedInk, m_label);
    if (!m_sub.isEmpty())
        line(subFont, m_colour.value_or(theme.palette.mutedInk), m_sub);
}

// m_texts gets each shown string as its widget is added, so it follows the row's left-to-right
// order; onTap is stored for mouseReleaseEvent, and onDelete is moved into the remove button's
// handler.
NoteRow::NoteRow(const StudentNote& note, const QString& student, std::function<void()> onTap,
                 std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent), m_note(note), m_onTap(std::move(onTap)) {
    repaintOnThemeChange(this);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 8, 8);
    row->setSpacing(10);
    const NoteKindInfo& kind = noteKind(note.kind);
    // Records the label's text before adding it, and returns the label so a tone or colour can be
    // set in the same statement.
    const auto add = [&](BoardLabel* label, int stretch = 0) {
        m_texts.append(label->text());
        row->addWidget(label, stretch, Qt::AlignVCenter);
        return label;
    };
    add(new BoardLabel(kind.mark + u' ' + kind.label, rrd::kRowPx))->setColor(QColor::fromRgba(kind.colour));
    // When sideOf gives no side, no badge is shown; harmed gets calm blue and any other side gets
    // warning red.
    if (const std::optional<NoteSide> side = sideOf(note, student)) {
        const QColor colour = QColor::fromRgba(*side == NoteSide::harmed ? kCalmBlue : kWarningRed);
        auto* badge = new ChipLabel(noteSideLabel(*side), solidLook(colour));
        // The badge bypasses add because it is a ChipLabel, yet its text is still recorded here to
        // keep texts() in order.
        m_texts.append(badge->text());
        row->addWidget(badge, 0, Qt::AlignVCenter);
    }
    add(new BoardLabel(shortDate(note.ymd), rrd::kRowPx))->setTone(BoardLabel::Tone::mutedInk);
    // Only when the note belongs to another student does the row say whose record it is part of.
    if (note.student != student)
        add(new BoardLabel(u"("_s + note.student + u"의 기록에 함께)"_s, rrd::kRowPx))->setTone(BoardLabel::Tone::mutedInk);
    add(new BoardLabel(note.text, rrd::kRowPx), 1);
    if (!note.withStudents.isEmpty()) {
        auto* with = add(new BoardLabel(u"함께: "_s + note.withStudents.join(u", "_s), rrd::kRowPx));
        with->setTone(BoardLabel::Tone::mutedInk);
        with->setMaximumWidth(320);
    }
    auto* remove = new RoundIconButton(u"close"_s, 16);
    remove->setObjectName(u"note-remove-"_s + note.id);
    remove->setToolTip(u"기록 지우기"_s);
    connect(remove, &QAbstractButton::clicked, this, [onDelete = std::move(onDelete)] {
        if (onDelete)
            onDelete();
    });
    row->addWidget(remove, 0, Qt::AlignVCenter);
}

void NoteRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(BoardTheme::of(this).palette.surface);
    p.drawRoundedRect(QRectF(rect()), rrd::kRowRadius, rrd::kRowRadius);
}

void NoteRow::mouseReleaseEvent(QMouseEvent* event) {
    // The tap fires only on a left-button release inside the row, so dragging out before releasing
    // cancels it; a row built without onTap ignores taps.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

} // namespace veltro
