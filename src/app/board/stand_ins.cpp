/*
 * Draws placeholder widgets for board parts not yet built. Card is a themed, tappable surface with
 * a title suffixed "(준비 중)", optional lines and optional big digits; subclasses such as
 * FavoritesBar feed it through setContent. Screen is a full-size overlay that paints its title
 * centred and sends its close button to onClose.
 */
#include "app/board/stand_ins.h"

#include "core/theme/app_theme.h"
#include "core/theme/soft_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro::stand_in {

namespace {

QString comingSoon(const QString& name) {
    return name + u" (준비 중)"_s;
}

} // namespace

Card::Card(const QString& name, const QString& key, QWidget* parent) : QWidget(parent), m_title(comingSoon(name)) {
    repaintOnThemeChange(this);
    setObjectName(u"stand-in-"_s + key);
    setAccessibleName(m_title);
}

void Card::setContent(const QStringList& lines, const QString& big) {
    if (lines == m_lines && big == m_big)
        return;
    m_lines = lines;
    m_big = big;
    update();
}

void Card::mouseReleaseEvent(QMouseEvent* event) {
    // A tap counts only when the left button is released inside the card, so a press dragged off
    // the card does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void Card::paintEvent(QPaintEvent* /*event*/) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme.palette.softAccent, 2, Qt::DashLine));
    p.setBrush(theme.palette.surface);
    // The rect is inset by one pixel so the 2-pixel dashed pen is not clipped at the widget edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 20, 20);

    // Padding grows with width and is capped at 20: a 120-pixel card gets 10.
    const qreal pad = std::min(20.0, width() / 12.0);
    QRectF area = QRectF(rect()).adjusted(pad, pad, -pad, -pad);
    // The title shrinks to fit a narrow card (down to 0.8 em) before it is cut.
    QFont titleFont = theme.textFont(theme.size(1.25));
    const qreal titleWidth = QFontMetricsF(titleFont).horizontalAdvance(m_title);
    if (titleWidth > area.width() && titleWidth > 0)
        titleFont = theme.textFont(std::max(theme.size(0.8), theme.size(1.25) * area.width() / titleWidth));
    const QFontMetricsF titleMetrics(titleFont);
    const QFont lineFont = theme.textFont(theme.size(1.0));
    const QFontMetricsF lineMetrics(lineFont);
    p.setFont(titleFont);
    p.setPen(theme.palette.ink);
    // The strip layout is chosen only when there are no big digits and the area cannot stack a
    // title line, a text line and the 2-pixel gap.
    if (m_big.isEmpty() && area.height() < titleMetrics.height() + lineMetrics.height() + 2) {
        // A strip (the favourites bar): the title and the first line side by side.
        const QString title = titleMetrics.elidedText(m_title, Qt::ElideRight, area.width());
        p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, title);
        // 16 pixels separate the title from the first line; when the title fills the width, no
        // line is drawn.
        const qreal used = titleMetrics.horizontalAdvance(title) + 16;
        if (!m_lines.isEmpty() && used < area.width()) {
            p.setFont(lineFont);
            p.setPen(theme.palette.mutedInk);
            p.drawText(area.adjusted(used, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       lineMetrics.elidedText(m_lines.constFirst(), Qt::ElideRight, area.width() - used));
        }
        return;
    }
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop, titleMetrics.elidedText(m_title, Qt::ElideRight, area.width()));
    area.setTop(area.top() + titleMetrics.height() + 6);

    if (!m_big.isEmpty()) {
        // Clock digits sit in cells as wide as the widest digit, so the text never shifts as it counts.
        const QFont bigFont = theme.textFont(theme.size(2.6));
        const QFontMetricsF m(bigFont);
        qreal cell = 0;
        for (QChar d : u"0123456789"_s)
            cell = std::max(cell, m.horizontalAdvance(d));
        p.setFont(bigFont);
        qreal x = area.left();
        for (QChar ch : m_big) {
            // Non-digits such as a colon keep their own advance; only digits get the shared cell
            // width.
            const qreal w = ch.isDigit() ? cell : m.horizontalAdvance(ch);
            p.drawText(QRectF(x, area.top(), w, m.height()), Qt::AlignCenter, QString(ch));
            x += w;
        }
        area.setTop(area.top() + m.height() + 4);
    }

    p.setFont(lineFont);
    p.setPen(theme.palette.mutedInk);
    for (const QString& line : m_lines) {
        // Drawing stops at the first line that no longer fits at full height, and the lines after
        // it are dropped rather than squeezed.
        if (area.height() < lineMetrics.height())
            break;
        p.drawText(area, Qt::AlignLeft | Qt::AlignTop, lineMetrics.elidedText(line, Qt::ElideRight, area.width()));
        area.setTop(area.top() + lineMetrics.height() + 2);
    }
}

FavoritesBar::FavoritesBar(Callbacks callbacks, QWidget* parent) : Card(u"즐겨찾기"_s, u"favorites"_s, parent) {
    setOnTap(std::move(callbacks.onOpenFavorites));
}

void FavoritesBar::setInputs(const Inputs& inputs) {
    m_inputs = inputs;
    QStringList names;
    for (const Favorite& f : inputs.favorites)
        names << f.name;
    // An empty favourites list shows a prompt to add some instead of a blank strip; names are
    // joined with a middle dot.
    setContent({names.isEmpty() ? u"눌러서 추가해요"_s : names.join(u" · "_s)});
}

QSize FavoritesBar::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    // The hint is 20 by 3.6 theme size units, so it scales with the theme like the fonts do.
    return {int(theme.size(20)), int(theme.size(3.6))};
}

Screen::Screen(const QString& name, const QString& key, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_title(comingSoon(name)), m_callbacks(std::move(callbacks)) {
    repaintOnThemeChange(this);
    setObjectName(u"stand-in-"_s + key);
    setAccessibleName(m_title);
    setAttribute(Qt::WA_StyledBackground, false);
    auto* close = new SoftButton(u"닫기"_s, this);
    close->setObjectName(u"stand-in-close"_s);
    // onClose is checked at click time, so a Screen built without it ignores the close button.
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(close, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addStretch(1);
}

void Screen::setTitle(const QString& name) {
    // The suffix is added again here, so callers pass the bare name.
    m_title = comingSoon(name);
    setAccessibleName(m_title);
    update();
}

void Screen::paintEvent(QPaintEvent* /*event*/) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), theme.palette.background);
    p.setPen(QPen(theme.palette.accent, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 20, 20);
    p.setPen(theme.palette.ink);
    p.setFont(theme.textFont(theme.size(2.5)));
    p.drawText(rect(), Qt::AlignCenter, m_title);
}

HomeworkHistoryPanel::HomeworkHistoryPanel(Callbacks callbacks, QWidget* parent)
    : Screen(u"숙제 기록"_s, u"homeworkHistory"_s, std::move(callbacks), parent) {}

FavoritesPanel::FavoritesPanel(Callbacks callbacks, QWidget* parent)
    : Screen(u"즐겨찾기"_s, u"favorites"_s, std::move(callbacks), parent) {}

} // namespace veltro::stand_in
