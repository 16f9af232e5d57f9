/*
 * Builds the panels shown under the focus clock: a lesson box, a notice band, a deadline band, an
 * absent-students box and a presenter box. Each panel is a QWidget built once from plain values
 * and callbacks. Each paints its own rounded fill through paintBox. The lesson, deadline, absent
 * and presenter panels report their height through layoutHeight; the notice band adds up its
 * parts. The private widgets FitLine, ActivityRow, DeadlineLine and PickButton read BoardTheme::of
 * at paint and measure time instead of caching fonts or colours. The notice, deadline and absent
 * panels accept the press and run their callback on a left release that ends inside them. Pressing
 * and releasing on the lesson box is accepted and does nothing.
 */
#include "features/focus/focus_panels.h"

#include "core/logic/notices/lesson_plans.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/pill.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/flow_layout.h"
#include "features/common/notice_markdown.h"
#include "features/common/rounded_panel.h"
#include "features/common/scroll_fade.h"
#include "features/focus/focus_paint.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Corner radius of every panel's rounded fill drawn by paintBox.
constexpr qreal kRadius = 24;
// Inner padding in pixels. The banded panels use three quarters of it above and below, and the
// lesson box keeps it on all four sides in fit.
constexpr int kPad = 20;
constexpr int kGap = 10;
constexpr qreal kPanelTitleEm = 1.5;
// Opacity of a done activity row, applied to its mark and its struck-out text alike.
constexpr qreal kFadedOpacity = 0.4;

// Lesson panel, in em.
constexpr qreal kLessonHeaderEm = 1.25;
// The lesson sizes are em values. Labels multiply them by BoardTheme::baseEm, and the painted rows
// pass them to theme.size.
constexpr qreal kLessonEditEm = 1.1;
constexpr qreal kNoPlanEm = 2;
constexpr qreal kGoalEm = 3;
constexpr qreal kActivityEm = 2;
// Width reserved at the left of each ActivityRow for its mark, which is subtracted before the text
// wraps.
constexpr qreal kMarkColumnEm = 3;

// Deadlines.
constexpr int kLineHeight = 68;
constexpr qreal kKindEm = 1.25;
constexpr qreal kDeadlineTextEm = 2;
constexpr qreal kWhenEm = 1.5;
// A deadline line's background is its kind colour at this opacity; the kind pill uses the full
// colour.
constexpr qreal kTintOpacity = 0.14;
// Three or more deadlines switch the band to two columns; one or two stay in one.
constexpr qsizetype kTwoColumnsFrom = 3;

// Absent students.
constexpr qreal kAbsentHeaderEm = 1.25;
constexpr qreal kAbsentHintEm = 1;
constexpr qreal kChipEm = 1.5;
// Fixed colour of every absent chip, taken from no palette, so it stays the same across themes.
const QColor kChipColor(0x6B, 0x7F, 0x94);

// Presenter.
constexpr qreal kPresenterTitleEm = 1.25;
constexpr qreal kPickedEm = 4;
constexpr qreal kNobodyEm = 2;
// The picked-name line is this many times its font's pixel size high. For example, a 40 px font
// gives a 44 px line.
constexpr qreal kPickedLineHeight = 1.1;
constexpr qreal kRoundDoneEm = 1.1;
constexpr qreal kPickTitleEm = 2;
constexpr qreal kPickSubtitleEm = 1;
// The pick button's subtitle is white at this opacity under the full-white title.
constexpr qreal kPickSubtitleOpacity = 0.8;

// Fills the widget's whole rect as a rounded rectangle with no outline. It runs in the panel's own
// paintEvent, so child widgets paint over it.
void paintBox(QWidget* widget, const QColor& fill) {
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(widget->rect()), kRadius, kRadius);
}

// Makes a BoardLabel owned by parent. Its pixel size is the em value times BoardTheme::baseEm, and
// it has the given tone.
BoardLabel* label(const QString& text, qreal em, BoardLabel::Tone tone, QWidget* parent) {
    auto* l = new BoardLabel(text, em * BoardTheme::baseEm, parent);
    l->setTone(tone);
    return l;
}

// The height a widget's layout needs at `width`; layouts with nothing that wraps answer with their hint.
int layoutHeight(const QWidget* widget, int width) {
    const QLayout* layout = widget->layout();
    // A widget without a layout reports zero, so the lesson box's answer is then only its padding.
    if (!layout)
        return 0;
    // Wrapping contents, such as word-wrapped activity rows or flowing chips, make the layout
    // answer per width. Otherwise the fixed hint height is used whatever the width.
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
}

// One line of text drawn smaller when it is wider than the widget, never larger.
class FitLine final : public QWidget {
public:
    // An empty colour means the theme's muted ink, looked up at each paint so it follows theme
    // changes.
    FitLine(const QString& text, qreal em, qreal lineHeight, std::optional<QColor> color, QWidget* parent)
        : QWidget(parent), m_text(text), m_em(em), m_lineHeight(lineHeight), m_color(color) {
        // The width may grow or shrink with the layout, while the height stays at the hint's line
        // height.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(text);
    }
    // The natural width is the unwrapped text advance, and the height is pixel size times
    // lineHeight, both rounded up.
    [[nodiscard]] QSize sizeHint() const override {
        const QFont font = currentFont();
        return {qCeil(QFontMetricsF(font).horizontalAdvance(m_text)), qCeil(font.pixelSize() * m_lineHeight)};
    }
    // A zero minimum width lets the layout squeeze the line below its text width; paintEvent then
    // shrinks the text instead of clipping it.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        const QFont font = currentFont();
        const qreal natural = QFontMetricsF(font).horizontalAdvance(m_text);
        // The scale comes from shrinkFactor, comparing the natural text width with the width the
        // widget got.
        const qreal scale = shrinkFactor(natural, width());
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(m_color.value_or(BoardTheme::of(this).palette.mutedInk));
        p.setFont(font);
        const qreal h = height();
        // The translation moves the text down by half the height scaling takes away, so the
        // shrunken line stays centred. For example, h 44 at scale 0.5 gives a shift of 11 and a 22
        // px tall line.
        p.translate(0, h * (1 - scale) / 2);
        p.scale(scale, scale);
        // The baseline centres the glyphs within the lineHeight box, plus half of any extra height
        // the widget has beyond that box. The x stays 0, so shrunken text stays left-aligned.
        p.drawText(QPointF(0, focus::baselineIn(font, m_lineHeight) + (h - font.pixelSize() * m_lineHeight) / 2),
                   m_text);
    }
    // A theme change alters the font and so the size hint, and for the default muted colour it
    // also alters the ink. That is why it both re-measures and repaints.
    bool event(QEvent* e) override {
        if (isBoardThemeChange(e)) {
            updateGeometry();
            update();
        }
        return QWidget::event(e);
    }

private:
    // The font is rebuilt from the current theme on every call, so nothing stale survives a theme
    // change.
    [[nodiscard]] QFont currentFont() const {
        const BoardTheme theme = BoardTheme::of(this);
        return theme.textFont(theme.size(m_em));
    }
    QString m_text;
    qreal m_em;
    qreal m_lineHeight;
    std::optional<QColor> m_color;
};

// One activity of the plan: its mark (done, current or numbered) and its text.
class ActivityRow final : public QAbstractButton {
public:
    // The index is zero-based. Done and current are fixed here; a change in the plan means
    // building a new row.
    ActivityRow(qsizetype index, const QString& text, bool done, bool current, QWidget* parent)
        : QAbstractButton(parent), m_index(index), m_done(done), m_current(current) {
        setText(text);
        // The index is in the object name, for example focus-activity-2, so each row can be found
        // on its own.
        setObjectName(u"focus-activity-"_s + QString::number(index));
        // The accessible name starts with the same mark that is painted, so the row's state can be
        // heard as well as seen.
        setAccessibleName(mark() + u' ' + text);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // Done wins over current. A row that is neither falls back to activityMark of its index.
    [[nodiscard]] QString mark() const {
        if (m_done)
            return u"✔"_s;
        if (m_current)
            return u"▶"_s;
        return activityMark(m_index);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // The text wraps into the width left after the mark column and both paddings, clamped to at
    // least 1. The 1e6 bound keeps boundingRect from cutting off tall text, and padding is added
    // back above and below.
    [[nodiscard]] int heightForWidth(int width) const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF metrics(rowFont());
        const qreal textWidth = std::max<qreal>(1, width - theme.size(kMarkColumnEm) - 2 * padding());
        const QRectF box = metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, text());
        return qCeil(box.height() + 2 * padding());
    }
    // The width is the unwrapped text plus the mark column. The height is asked at that width plus
    // both paddings, so heightForWidth's subtraction leaves room for the text on one line.
    [[nodiscard]] QSize sizeHint() const override {
        const int w =
            qCeil(QFontMetricsF(rowFont()).horizontalAdvance(text()) + BoardTheme::of(this).size(kMarkColumnEm));
        return {w, heightForWidth(w + 2 * qCeil(padding()))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Fading is set before anything is drawn, so a done row's mark and text both come out at
        // kFadedOpacity.
        if (m_done)
            p.setOpacity(kFadedOpacity);
        // Only the current row gets a filled accent background, and its ink switches to white to
        // stand out on it.
        if (m_current) {
            p.setPen(Qt::NoPen);
            p.setBrush(palette.accent);
            p.drawRoundedRect(QRectF(rect()), 14, 14);
        }
        const QColor ink = m_current ? QColor(Qt::white) : palette.ink;
        QFont f = rowFont();
        p.setPen(ink);
        p.setFont(f);
        const qreal markWidth = theme.size(kMarkColumnEm);
        const qreal pad = padding();
        // The mark sits centred in a box one text line high, so it lines up with the first line of
        // wrapped text.
        p.drawText(QRectF(pad, pad, markWidth, QFontMetricsF(f).height()), Qt::AlignCenter, mark());
        // Strike-out is switched on after the mark is drawn, so only the activity text is crossed
        // out.
        f.setStrikeOut(m_done);
        p.setFont(f);
        p.drawText(QRectF(pad + markWidth, pad, width() - markWidth - 2 * pad, height() - 2 * pad),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    }
    // Row heights come from theme sizes, so a theme change asks the layout to measure again.
    bool event(QEvent* e) override {
        if (isBoardThemeChange(e))
            updateGeometry();
        return QAbstractButton::event(e);
    }

private:
    [[nodiscard]] QFont rowFont() const {
        const BoardTheme theme = BoardTheme::of(this);
        return theme.textFont(theme.size(kActivityEm));
    }
    // Padding is 0.3 em of the current theme size, used inside the row on every side.
    [[nodiscard]] qreal padding() const { return BoardTheme::of(this).size(0.3); }
    qsizetype m_index;
    bool m_done;
    bool m_current;
};

} // namespace

// After school the notice is always set at 1.6. Otherwise non-blank lines are counted: more than 8
// gives 0.7, 6 to 8 gives 0.9, 4 or 5 gives 1.1, and 0 to 3 gives 1.4. For example, "a\n\nb\nc"
// has 3 non-blank lines and gives 1.4. An empty notice counts 0 lines.
qreal noticeScale(const QString& notice, bool afterSchool) {
    if (afterSchool)
        return 1.6;
    qsizetype lines = 0;
    for (const QString& line : notice.trimmed().split(u'\n'))
        lines += line.trimmed().isEmpty() ? 0 : 1;
    if (lines > 8)
        return 0.7;
    if (lines >= 6)
        return 0.9;
    if (lines >= 4)
        return 1.1;
    return 1.4;
}

QString deadlineWhenText(const FocusDeadline& deadline, const QString& today) {
    const QString when = focusDeadlineWhen(deadline, today);
    // ymd and today are compared as plain strings, so past dates sort correctly only when both use
    // one fixed-width, year-first form. For example, homework due later gets "까지", while an event
    // or an overdue item stays plain.
    const bool plain = deadline.kind == FocusDeadlineKind::event || deadline.ymd < today;
    return plain ? when : when + u"까지"_s;
}

// Events follow the palette's accent; homework, submissions and makeups use fixed colours whatever
// the theme.
QColor deadlineColor(FocusDeadlineKind kind, const Palette& palette) {
    switch (kind) {
    case FocusDeadlineKind::event:
        return palette.accent;
    case FocusDeadlineKind::homework:
        return {0xD8, 0xA5, 0x14};
    case FocusDeadlineKind::submit:
        return {0x3E, 0x8F, 0xD0};
    case FocusDeadlineKind::makeup:
        return {0x7A, 0x5A, 0xB0};
    }
    // A value outside the listed kinds falls back to the accent, so the function always returns a
    // colour.
    return palette.accent;
}

// ---- lesson ----

FocusLessonBox::FocusLessonBox(const std::optional<LessonPlan>& plan, std::optional<qint64> period,
                               const QString& subject, std::function<void(qint64)> onTapActivity,
                               std::function<void()> onEdit, QWidget* parent)
    : QWidget(parent), m_content(new QWidget(this)) {
    // The column lives on m_content rather than on the box. This lets fit place and scale it
    // inside the padding by hand.
    setObjectName(u"focus-lesson"_s);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);

    // Builds the title suffix from whichever parts exist. For example, period 3 and subject " 국어 "
    // give "🎯 학습 목표 · 3교시 국어", and neither part leaves the title bare.
    QStringList slot;
    if (period)
        slot << QString::number(*period) + u"교시"_s;
    if (!subject.trimmed().isEmpty())
        slot << subject.trimmed();
    QString title = u"🎯 학습 목표"_s;
    if (!slot.isEmpty())
        title += u" · "_s + slot.join(u' ');
    auto* header = new QHBoxLayout;
    header->addWidget(label(title, kLessonHeaderEm, BoardLabel::Tone::mutedInk, m_content), 1);
    // The button reads "고치기" when a plan exists and "적기" when none does.
    auto* edit = new SoftButton(plan ? u"고치기"_s : u"적기"_s, m_content);
    edit->setObjectName(u"focus-lesson-edit"_s);
    edit->setPixelSize(kLessonEditEm * BoardTheme::baseEm);
    // An empty onEdit is tolerated, so the button simply does nothing when clicked.
    connect(edit, &QAbstractButton::clicked, this, [onEdit = std::move(onEdit)] {
        if (onEdit)
            onEdit();
    });
    header->addWidget(edit);
    column->addLayout(header);

    if (!plan) {
        column->addWidget(label(u"아직 안 적었어요"_s, kNoPlanEm, BoardLabel::Tone::mutedInk, m_content));
    } else {
        // The goal is shown only when it is not blank, trimmed, and capped at three lines.
        if (!plan->goal.trimmed().isEmpty()) {
            auto* goal = label(plan->goal.trimmed(), kGoalEm, BoardLabel::Tone::ink, m_content);
            goal->setObjectName(u"focus-lesson-goal"_s);
            goal->setMaxLines(3);
            column->addWidget(goal);
        }
        // The callback is moved once into shared storage that every row's lambda points to,
        // instead of being copied per row.
        auto tap = std::make_shared<std::function<void(qint64)>>(std::move(onTapActivity));
        for (qsizetype i = 0; i < plan->activities.size(); ++i) {
            // With current at 2, rows 0 and 1 are done, row 2 is current and the rest are
            // numbered. Without current, no row is done or current.
            const bool done = plan->current && i < *plan->current;
            const bool current = plan->current == i;
            auto* row = new ActivityRow(i, plan->activities.at(i), done, current, m_content);
            connect(row, &QAbstractButton::clicked, this, [tap, i] {
                if (*tap)
                    (*tap)(i);
            });
            column->addWidget(row);
        }
    }
    // The stretch keeps the rows at the top when the box is taller than its content.
    column->addStretch(1);
}

// The content's height at the inner width, plus kPad above and below. The scale from fit is not
// applied here.
int FocusLessonBox::heightForWidth(int width) const {
    return layoutHeight(m_content, width - 2 * kPad) + 2 * kPad;
}

// The preferred size is a fixed 600 px wide, with the matching height.
QSize FocusLessonBox::sizeHint() const {
    return {600, heightForWidth(600)};
}

// Every resize re-fits the content, so the scale always matches the current height.
void FocusLessonBox::resizeEvent(QResizeEvent*) {
    fit();
}

// The plan is drawn smaller, from the top left, when the box is shorter than it; never larger.
void FocusLessonBox::fit() {
    // Inner width and room are clamped to at least 1, so a tiny box never yields a zero or
    // negative divisor or geometry.
    const int inner = std::max(1, width() - 2 * kPad);
    const int room = std::max(1, height() - 2 * kPad);
    // The scale is reset to 1 before measuring, so the natural height is never taken from an
    // already shrunken layout.
    if (m_scale != 1.0) {
        BoardTheme::placeScaled(m_content, 1.0);
        m_scale = 1.0;
    }
    // Invalidating makes the layout forget sizes it measured before the rescale.
    m_content->layout()->invalidate();
    const int natural = layoutHeight(m_content, inner);
    if (natural > room) {
        // For example, a natural height of 500 in a room of 400 gives a scale of 0.8.
        m_scale = qreal(room) / natural;
        BoardTheme::placeScaled(m_content, m_scale);
        m_content->layout()->invalidate();
    }
    // The content always gets the full inner area; its trailing stretch takes up any spare height.
    m_content->setGeometry(kPad, kPad, inner, room);
}

void FocusLessonBox::paintEvent(QPaintEvent*) {
    paintBox(this, BoardTheme::of(this).palette.surface);
}

void FocusLessonBox::mousePressEvent(QMouseEvent* event) {
    event->accept(); // the box itself never closes the screen
}

void FocusLessonBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

// ---- notice ----

FocusNoticeBand::FocusNoticeBand(const QString& notice, qreal fontSize, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_fontSize(fontSize), m_notice(new NoticeMarkdown) {
    setObjectName(u"focus-notice"_s);
    auto* column = new QVBoxLayout(this);
    // Three quarters of the padding above and below, the same margins the other banded panels use.
    column->setContentsMargins(kPad, kPad * 3 / 4, kPad, kPad * 3 / 4);
    column->setSpacing(kGap / 2);
    m_title = label(u"오늘 알림장"_s, kPanelTitleEm, BoardLabel::Tone::mutedInk, this);
    column->addWidget(m_title);
    m_notice->setText(notice);
    QScrollArea* scroll = plainScrollArea(m_notice);
    scroll->setObjectName(u"focus-notice-scroll"_s);
    // The fade colour is read from the theme each time, matching the band's softAccent fill.
    new ScrollFade(scroll, [this] { return BoardTheme::of(this).palette.softAccent; });
    column->addWidget(scroll, 1);
    // Sets the initial font size; later theme changes redo it in event.
    applySize();
}

// The configured size is scaled for the current theme and rounded, with a floor of 1 px.
int FocusNoticeBand::noticePixelSize() const {
    return std::max(1, qRound(scaledPx(m_fontSize, BoardTheme::of(this))));
}

void FocusNoticeBand::applySize() {
    m_notice->setFitFontSize(noticePixelSize());
}

// Sums the margins, the title's hint height, one spacing and the notice's height at the inner
// width, plus 4 spare pixels.
int FocusNoticeBand::heightForWidth(int width) const {
    const QMargins m = layout()->contentsMargins();
    return m.top() + m.bottom() + m_title->sizeHint().height() + layout()->spacing() +
           m_notice->heightForWidth(width - m.left() - m.right()) + 4;
}

void FocusNoticeBand::paintEvent(QPaintEvent*) {
    paintBox(this, BoardTheme::of(this).palette.softAccent);
}

void FocusNoticeBand::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void FocusNoticeBand::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release that ends inside the band runs the callback, so dragging off it cancels
    // the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

bool FocusNoticeBand::event(QEvent* e) {
    // The notice's pixel size depends on the theme, so it is recomputed on every theme change.
    if (isBoardThemeChange(e))
        applySize();
    return QWidget::event(e);
}

// ---- deadlines ----

namespace {

// One deadline on a pale tint of its kind's colour: the kind, the text, and when it is due.
class DeadlineLine final : public QWidget {
public:
    DeadlineLine(const FocusDeadline& deadline, const QString& today, QWidget* parent)
        : QWidget(parent), m_deadline(deadline), m_when(deadlineWhenText(deadline, today)) {
        setFixedHeight(kLineHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setObjectName(u"focus-deadline"_s);
        // The text is HTML-escaped, so characters like < show as themselves instead of being read
        // as rich text.
        setToolTip(deadline.text.toHtmlEscaped());
    }
    [[nodiscard]] QSize sizeHint() const override { return {300, kLineHeight}; }

protected:
    // The line is laid out in three parts: the kind pill at the left, the when-text at the right,
    // and the deadline text in whatever width remains between them.
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const QColor color = deadlineColor(m_deadline.kind, theme.palette);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(color, kTintOpacity));
        p.drawRoundedRect(QRectF(rect()), 16, 16);

        const qreal pad = 14;
        const QFont kindFont = theme.textFont(theme.size(kKindEm));
        const QString kind = focusDeadlineKindLabel(m_deadline.kind);
        const QFontMetricsF kindMetrics(kindFont);
        // The pill is 8 px taller than a text line and 24 px wider than its label, and it is
        // centred vertically.
        const qreal pillH = kindMetrics.height() + 8;
        const QRectF pill(pad, (height() - pillH) / 2, kindMetrics.horizontalAdvance(kind) + 24, pillH);
        p.setBrush(color);
        p.drawRoundedRect(pill, pillH / 2, pillH / 2);
        p.setPen(Qt::white);
        p.setFont(kindFont);
        p.drawText(pill, Qt::AlignCenter, kind);

        const QFont whenFont = theme.textFont(theme.size(kWhenEm));
        // The when-text never runs into the kind's pill, however narrow the line.
        const qreal whenRoom = std::max<qreal>(0, width() - pad - pill.right() - 12);
        // For example, a 120 px when-text with only 80 px of room gets an 80 px box and is elided.
        const qreal whenWidth = std::min(QFontMetricsF(whenFont).horizontalAdvance(m_when), whenRoom);
        const QRectF whenBox(width() - pad - whenWidth, 0, whenWidth, height());
        p.setPen(color);
        p.setFont(whenFont);
        p.drawText(whenBox, Qt::AlignVCenter | Qt::AlignRight,
                   QFontMetricsF(whenFont).elidedText(m_when, Qt::ElideRight, whenWidth));

        const QFont textFont = theme.textFont(theme.size(kDeadlineTextEm));
        const qreal left = pill.right() + 12;
        // The text sits 12 px from the pill and 12 px from the when-text, with its width clamped
        // to 0 and elided to fit.
        const qreal room = std::max<qreal>(0, whenBox.left() - 12 - left);
        p.setPen(theme.palette.ink);
        p.setFont(textFont);
        p.drawText(QRectF(left, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(textFont).elidedText(m_deadline.text, Qt::ElideRight, room));
    }

private:
    // A full copy of the deadline is kept, since painting needs its kind and text long after
    // construction.
    FocusDeadline m_deadline;
    QString m_when;
};

} // namespace

FocusDeadlineBand::FocusDeadlineBand(const QList<FocusDeadline>& deadlines, const QString& today,
                                     std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_columns(deadlines.size() >= kTwoColumnsFrom ? 2 : 1) {
    setObjectName(u"focus-deadlines"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPad, kPad * 3 / 4, kPad, kPad * 3 / 4);
    column->setSpacing(kGap);
    column->addWidget(label(u"가까운 일정·마감"_s, kPanelTitleEm, BoardLabel::Tone::mutedInk, this));
    auto* grid = new QGridLayout;
    grid->setSpacing(kGap);
    for (qsizetype i = 0; i < deadlines.size(); ++i) {
        // Placement is row-major. For example, five deadlines in two columns fill rows 0, 0, 1, 1,
        // 2, and the last line sits alone in column 0.
        grid->addWidget(new DeadlineLine(deadlines.at(i), today, this), int(i / m_columns), int(i % m_columns));
    }
    // Equal stretch makes both columns take half the width.
    for (int c = 0; c < m_columns; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);
    column->addStretch(1);
}

int FocusDeadlineBand::heightForWidth(int width) const {
    return layoutHeight(this, width);
}

void FocusDeadlineBand::paintEvent(QPaintEvent*) {
    paintBox(this, BoardTheme::of(this).palette.surface);
}

void FocusDeadlineBand::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void FocusDeadlineBand::mouseReleaseEvent(QMouseEvent* event) {
    // The same tap rule as the notice band: a left release inside the band.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---- absent ----

FocusAbsentBox::FocusAbsentBox(const QStringList& names, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(u"focus-absent-box"_s);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPad, kPad * 3 / 4, kPad, kPad * 3 / 4);
    column->setSpacing(kGap);
    auto* header = new QHBoxLayout;
    // The count shows every name, even though at most maxChips of them become chips.
    auto* count = label(u"오늘 안 온 아이 %1명"_s.arg(names.size()), kAbsentHeaderEm, BoardLabel::Tone::mutedInk, this);
    count->setObjectName(u"focus-absent-count"_s);
    header->addWidget(count, 1);
    auto* hint = label(u"눌러서 출결 ▸"_s, kAbsentHintEm, BoardLabel::Tone::mutedInk, this);
    hint->setColor(BoardTheme::of(this).palette.accent);
    hint->setObjectName(u"focus-absent-hint"_s);
    header->addWidget(hint);
    column->addLayout(header);
    auto* chips = new FlowLayout(nullptr, kGap, kGap);
    // At most maxChips chips are made; the remaining names are only counted.
    for (qsizetype i = 0; i < std::min(names.size(), maxChips); ++i) {
        auto* chip = new Pill(names.at(i), this);
        chip->setObjectName(u"focus-absent-chip"_s);
        chip->setSelected(true);
        chip->setColor(kChipColor);
        chip->setPixelSize(kChipEm * BoardTheme::baseEm);
        // Chips let mouse events through, so a click on a chip reaches the box's release handler.
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        chips->addWidget(chip);
    }
    // For example, 11 names give 8 chips followed by "외 3명".
    if (names.size() > maxChips) {
        auto* more =
            label(u"외 %1명"_s.arg(names.size() - maxChips), kAbsentHeaderEm, BoardLabel::Tone::mutedInk, this);
        more->setObjectName(u"focus-absent-more"_s);
        chips->addWidget(more);
    }
    column->addLayout(chips);
    column->addStretch(1);
}

int FocusAbsentBox::heightForWidth(int width) const {
    return layoutHeight(this, width);
}

void FocusAbsentBox::paintEvent(QPaintEvent*) {
    paintBox(this, BoardTheme::of(this).palette.softAccent);
}

void FocusAbsentBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void FocusAbsentBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---- presenter ----

namespace {

// The accent pill that picks the next presenter: a title and a smaller line under it.
class PickButton final : public QAbstractButton {
public:
    PickButton(const QString& title, const QString& subtitle, QWidget* parent)
        : QAbstractButton(parent), m_subtitle(subtitle) {
        setText(title);
        setObjectName(u"focus-presenter-pick"_s);
        setAccessibleName(title);
        setAccessibleDescription(subtitle);
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] QString subtitle() const { return m_subtitle; }
    // The width is the wider of the two lines plus 3 em; the height is both lines plus 1.2 em.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF title(theme.textFont(theme.size(kPickTitleEm)));
        const QFontMetricsF sub(theme.textFont(theme.size(kPickSubtitleEm)));
        const qreal w = std::max(title.horizontalAdvance(text()), sub.horizontalAdvance(m_subtitle));
        return {qCeil(w + theme.size(3)), qCeil(title.height() + sub.height() + theme.size(1.2))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A disabled button, which happens when there is no pick callback, is drawn at 0.45
        // opacity.
        p.setOpacity(isEnabled() ? 1.0 : 0.45);
        p.setPen(Qt::NoPen);
        // While pressed, the accent is mixed 12% toward ink to show the press.
        p.setBrush(isDown() ? mixed(theme.palette.accent, theme.palette.ink, 0.12) : theme.palette.accent);
        // A radius of half the height gives fully round ends.
        const qreal r = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
        const QFont titleFont = theme.textFont(theme.size(kPickTitleEm));
        const QFont subFont = theme.textFont(theme.size(kPickSubtitleEm));
        const qreal th = QFontMetricsF(titleFont).height();
        const qreal sh = QFontMetricsF(subFont).height();
        // Both lines are centred together as one block within the button's height.
        const qreal top = (height() - th - sh) / 2;
        p.setPen(Qt::white);
        p.setFont(titleFont);
        p.drawText(QRectF(0, top, width(), th), Qt::AlignCenter, text());
        p.setPen(withOpacity(Qt::white, kPickSubtitleOpacity));
        p.setFont(subFont);
        p.drawText(QRectF(0, top + th, width(), sh), Qt::AlignCenter, m_subtitle);
    }
    bool event(QEvent* e) override {
        if (isBoardThemeChange(e))
            updateGeometry();
        return QAbstractButton::event(e);
    }

private:
    QString m_subtitle;
};

} // namespace

FocusPresenterBox::FocusPresenterBox(const std::optional<QString>& name, qint64 left, bool roundDone,
                                     std::function<void()> onPick, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"focus-presenter"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPad, kPad * 3 / 4, kPad, kPad * 3 / 4);
    row->setSpacing(kPad);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label(u"발표"_s, kPresenterTitleEm, BoardLabel::Tone::mutedInk, this));
    QWidget* picked = nullptr;
    // A picked name appears large in the accent colour. Otherwise a smaller placeholder uses the
    // theme's muted ink.
    if (name)
        picked = new FitLine(*name, kPickedEm, kPickedLineHeight, BoardTheme::of(this).palette.accent, this);
    else
        picked = new FitLine(u"아직 안 뽑았어요"_s, kNobodyEm, kPickedLineHeight, std::nullopt, this);
    picked->setObjectName(u"focus-presenter-name"_s);
    column->addWidget(picked);
    // The end-of-round note appears only when the round is done and someone was picked.
    if (roundDone && name) {
        auto* last = label(u"이번 바퀴 마지막 — 모두 발표했어요"_s, kRoundDoneEm, BoardLabel::Tone::mutedInk, this);
        last->setObjectName(u"focus-presenter-last"_s);
        column->addWidget(last);
    }
    row->addLayout(column, 1);
    // A finished round changes both the title and the subtitle; otherwise the subtitle shows how
    // many are left.
    auto* pick = new PickButton(roundDone ? u"다음 사람 뽑기"_s : u"뽑기"_s,
                                roundDone ? u"새 발표 순서를 시작해요"_s : u"%1명 남음"_s.arg(left), this);
    // With no callback the button is disabled, so it also paints dimmed.
    pick->setEnabled(bool(onPick));
    connect(pick, &QAbstractButton::clicked, this, [onPick = std::move(onPick)] {
        if (onPick)
            onPick();
    });
    // The button keeps its own width; the text column, with stretch 1, takes the rest.
    row->addWidget(pick, 0, Qt::AlignVCenter);
}

// Height comes from the row's layout, so it depends on the name line and the pick button's hint.
int FocusPresenterBox::heightForWidth(int width) const {
    return layoutHeight(this, width);
}

void FocusPresenterBox::paintEvent(QPaintEvent*) {
    paintBox(this, BoardTheme::of(this).palette.softAccent);
}

} // namespace veltro
