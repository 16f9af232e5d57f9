#include "features/now/now_card.h"

#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/digit_cells.h"
#include "core/theme/shrink.h"
#include "features/common/board_progress_bar.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Text sizes in em.
constexpr qreal kTitleEm = 1.05;
constexpr qreal kHeadlineEm = 3.0;
constexpr qreal kHeadlineLineHeight = 1.15;
constexpr qreal kDigitsEm = 3.5;
constexpr qreal kColonEm = 2.9;
constexpr qreal kSecondsEm = 1.5;
constexpr qreal kDetailEm = 1.25;
constexpr qreal kColonOpacity = 0.35;
constexpr qreal kSecondsOpacity = 0.45;
// Spacing of this card's own choosing, in em.
constexpr qreal kSecondsGapEm = 0.3;
constexpr qreal kHeadlineClockGapEm = 0.75;
constexpr qreal kRowGapEm = 0.35;
constexpr qreal kBlockGapEm = 0.7;
constexpr qreal kPillPadXEm = 0.8;
constexpr qreal kPillPadYEm = 0.3;
// The bar inside the card; the focus screen's public bar is twice as high.
constexpr qreal kBarHeight = 12;

const QString kTitle = u"지금은"_s;
const QString kColon = u":"_s;

bool hasBar(const NowStatus& status) {
    return std::holds_alternative<ClassStatus>(status) || std::holds_alternative<BreakStatus>(status);
}

qreal progressOf(const NowStatus& status) {
    if (const auto* c = std::get_if<ClassStatus>(&status))
        return c->progress;
    if (const auto* b = std::get_if<BreakStatus>(&status))
        return b->progress;
    return 0;
}

// The fonts and sizes of one look; everything the card measures and paints comes from here.
struct Fonts {
    explicit Fonts(const BoardTheme& theme)
        : title(theme.textFont(theme.size(kTitleEm))), headline(theme.textFont(theme.size(kHeadlineEm))),
          digits(theme.textFont(theme.size(kDigitsEm))), colon(theme.textFont(theme.size(kColonEm))),
          seconds(theme.textFont(theme.size(kSecondsEm))), detail(theme.textFont(theme.size(kDetailEm))),
          em(theme.em()) {}

    QFont title;
    QFont headline;
    QFont digits;
    QFont colon;
    QFont seconds;
    QFont detail;
    qreal em;
};

// The clock row at its natural size: cells, baseline and height. Text rows are placed on a common baseline.
struct ClockGeometry {
    qreal digitWidth = 0; // one cell of the hour and minute
    qreal colonWidth = 0;
    qreal secondWidth = 0; // one cell of the seconds
    qreal gap = 0;
    qreal baseline = 0;
    qreal height = 0;
    [[nodiscard]] qreal width() const { return 4 * digitWidth + colonWidth + gap + 2 * secondWidth; }
};

ClockGeometry clockGeometry(const Fonts& fonts) {
    const QFontMetricsF digits(fonts.digits);
    const QFontMetricsF colon(fonts.colon);
    const QFontMetricsF seconds(fonts.seconds);
    ClockGeometry g;
    g.digitWidth = digitCell(digits);
    g.colonWidth = colon.horizontalAdvance(kColon);
    g.secondWidth = digitCell(seconds);
    g.gap = kSecondsGapEm * fonts.em;
    // Hour and minute stand in a box exactly one font size high (line height 1.0), the ascent and descent
    // shrunk in proportion; the smaller texts share that baseline.
    const qreal size = fonts.digits.pixelSize();
    const qreal above = size * digits.ascent() / (digits.ascent() + digits.descent());
    const qreal below = size - above;
    g.baseline = std::max({above, colon.ascent(), seconds.ascent()});
    g.height = g.baseline + std::max({below, colon.descent(), seconds.descent()});
    return g;
}

// Baseline inside a box of `lineHeight` times the font size, the extra space shared above and below.
qreal baselineIn(const QFontMetricsF& metrics, qreal fontSize, qreal lineHeight) {
    const qreal natural = metrics.ascent() + metrics.descent();
    return (fontSize * lineHeight - natural) / 2 + metrics.ascent();
}

NowCard::Layout layoutAt(const NowCard::Inputs& in, const Fonts& fonts, qreal width) {
    NowCard::Layout l;
    const QFontMetricsF title(fonts.title);
    const QFontMetricsF headline(fonts.headline);
    const QFontMetricsF detail(fonts.detail);
    const ClockGeometry clock = clockGeometry(fonts);

    // The clock keeps its natural width when it can; the headline takes what is left and shrinks.
    l.clockScale = shrinkFactor(clock.width(), width);
    const qreal clockWidth = clock.width() * l.clockScale;
    const qreal clockHeight = clock.height * l.clockScale;
    const qreal headlineRoom = width - clockWidth - kHeadlineClockGapEm * fonts.em;
    const QString headlineText = statusHeadline(in.status);
    const qreal headlineWidth = headline.horizontalAdvance(headlineText);
    l.headlineScale = shrinkFactor(headlineWidth, headlineRoom);
    const qreal headlineHeight = fonts.headline.pixelSize() * kHeadlineLineHeight;
    const qreal titleHeight = title.height();
    const qreal leftHeight = titleHeight + headlineHeight * l.headlineScale;
    const qreal rowHeight = std::max(leftHeight, clockHeight);
    l.title = QRectF(0, rowHeight - leftHeight, title.horizontalAdvance(kTitle), titleHeight);
    l.headline = QRectF(0, l.title.bottom(), headlineWidth, headlineHeight);
    l.clock = QRectF(width - clockWidth, rowHeight - clockHeight, clock.width(), clock.height);
    l.clockColon = QRectF(2 * clock.digitWidth, 0, clock.colonWidth, clock.height);

    qreal y = rowHeight + kRowGapEm * fonts.em;
    const qreal detailWidth = detail.horizontalAdvance(statusDetail(in.status));
    l.detailScale = shrinkFactor(detailWidth, width);
    l.detail = QRectF(0, y, detailWidth, detail.height());
    y += detail.height() * l.detailScale;

    if (in.warning && !in.warning->isEmpty()) {
        const qreal padX = kPillPadXEm * fonts.em;
        const qreal padY = kPillPadYEm * fonts.em;
        const qreal textWidth = std::min(detail.horizontalAdvance(*in.warning), std::max(0.0, width - 2 * padX));
        y += kBlockGapEm * fonts.em;
        l.warning = QRectF(0, y, textWidth + 2 * padX, detail.height() + 2 * padY);
        y = l.warning->bottom();
    }
    if (hasBar(in.status)) {
        y += kBlockGapEm * fonts.em;
        l.bar = QRectF(0, y, width, kBarHeight);
    }
    return l;
}

qreal columnHeight(const NowCard::Layout& l) {
    qreal bottom = l.detail.top() + l.detail.height() * l.detailScale;
    if (l.warning)
        bottom = l.warning->bottom();
    if (l.bar)
        bottom = l.bar->bottom();
    return bottom;
}

// Draws `text` on one line into `box` (its natural size), shrunk about the box's top-left corner.
void drawShrunk(QPainter& p, const QRectF& box, qreal scale, qreal baseline, const QFont& font, const QString& text) {
    p.save();
    p.translate(box.topLeft());
    p.scale(scale, scale);
    p.setFont(font);
    p.drawText(QPointF(0, baseline), text);
    p.restore();
}

} // namespace

ClockTexts clockTexts(const QTime& time) {
    // A card painted before the board's first tick has no time yet; it shows midnight rather than "-1".
    const QTime shown = time.isValid() ? time : QTime(0, 0);
    return {pad(shown.hour()), pad(shown.minute()), pad(shown.second())};
}

// The painted inside of the card frame.
class NowCard::Face final : public QWidget {
public:
    explicit Face(NowCard* card) : QWidget(card), m_card(card) {
        setObjectName(u"now-card-face"_s);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    [[nodiscard]] Layout layout() const {
        const Fonts fonts(BoardTheme::of(this));
        const Inputs& in = m_card->inputs();
        Layout l = layoutAt(in, fonts, width());
        const qreal height = columnHeight(l);
        if (height > this->height() && height > 0) {
            // A short card shows the whole column smaller rather than cutting its bottom off; laid out again
            // at the width the smaller column is given.
            const qreal scale = this->height() / height;
            l = layoutAt(in, fonts, width() / scale);
            l.columnScale = std::min(scale, this->height() / columnHeight(l));
        }
        l.top = (this->height() - columnHeight(l) * l.columnScale) / 2;
        return l;
    }

    [[nodiscard]] QSize sizeHint() const override { return {320, 200}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Fonts fonts(theme);
        const Palette& palette = theme.palette;
        const Inputs& in = m_card->inputs();
        const Layout l = layout();

        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(0, l.top);
        p.scale(l.columnScale, l.columnScale);

        const QFontMetricsF title(fonts.title);
        p.setPen(palette.mutedInk);
        drawShrunk(p, l.title, 1, title.ascent(), fonts.title, kTitle);

        const QFontMetricsF headline(fonts.headline);
        p.setPen(palette.ink);
        drawShrunk(p, l.headline, l.headlineScale,
                   baselineIn(headline, fonts.headline.pixelSize(), kHeadlineLineHeight), fonts.headline,
                   statusHeadline(in.status));

        paintClock(p, l, fonts, palette);

        const QFontMetricsF detail(fonts.detail);
        p.setPen(palette.mutedInk);
        drawShrunk(p, l.detail, l.detailScale, detail.ascent(), fonts.detail, statusDetail(in.status));

        if (l.warning) {
            const QRectF pill = *l.warning;
            p.setPen(Qt::NoPen);
            p.setBrush(palette.softAccent);
            p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
            const qreal padX = kPillPadXEm * fonts.em;
            const qreal padY = kPillPadYEm * fonts.em;
            const qreal room = pill.width() - 2 * padX;
            const qreal natural = detail.horizontalAdvance(*in.warning);
            const qreal scale = shrinkFactor(natural, room);
            p.setPen(palette.ink);
            // Shrunk text is centred in the pill's height.
            const qreal top = pill.top() + padY + detail.height() * (1 - scale) / 2;
            drawShrunk(p, QRectF(pill.left() + padX, top, natural, detail.height()), scale, detail.ascent(),
                       fonts.detail, *in.warning);
        }
        if (l.bar)
            paintProgressBar(p, *l.bar, progressOf(in.status), palette);
    }

    bool event(QEvent* event) override {
        if (isBoardThemeChange(event))
            update();
        return QWidget::event(event);
    }

private:
    void paintClock(QPainter& p, const Layout& l, const Fonts& fonts, const Palette& palette) const {
        const ClockGeometry g = clockGeometry(fonts);
        const ClockTexts texts = clockTexts(m_card->inputs().now.time());
        p.save();
        p.translate(l.clock.topLeft());
        p.scale(l.clockScale, l.clockScale);
        qreal x = 0;
        p.setPen(palette.ink);
        x = drawDigitCells(p, x, g.baseline, texts.hour, fonts.digits);
        p.setPen(withOpacity(palette.ink, kColonOpacity));
        p.setFont(fonts.colon);
        p.drawText(QPointF(x, g.baseline), kColon);
        x += g.colonWidth;
        p.setPen(palette.ink);
        x = drawDigitCells(p, x, g.baseline, texts.minute, fonts.digits);
        x += g.gap;
        p.setPen(withOpacity(palette.ink, kSecondsOpacity));
        drawDigitCells(p, x, g.baseline, texts.second, fonts.seconds);
        p.restore();
    }

    NowCard* m_card;
};

NowCard::NowCard(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_frame(new BoardCard(this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_frame);
    m_face = new Face(this);
    m_frame->setContent(m_face);
    setCursor(Qt::PointingHandCursor);
}

void NowCard::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    m_face->update();
}

NowCard::Layout NowCard::layout() const {
    return m_face->layout();
}

void NowCard::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release comes back here even when it lands on the painted face.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void NowCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_callbacks.onTap)
        m_callbacks.onTap();
    QWidget::mouseReleaseEvent(event);
}

} // namespace veltro
