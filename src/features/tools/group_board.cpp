/*
 * Lays out a drawn group split as a grid of cards, each card showing its group number as a title
 * and its members as tinted name chips. The board measures the largest group and the longest
 * perceived name across all groups and hands both to every card. Each card then uses groupNameFit
 * to pick chips per line, line height, font size and whether to scroll, and places its chips in a
 * scrolling inner widget. Each card lays out again on every resize and board theme change, and
 * each chip shrinks its own font further when its name still does not fit.
 */
#include "features/tools/group_board.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"
#include "core/theme/shrink.h"
#include "core/theme/student_colors.h"
#include "features/common/rounded_panel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace veltro {

namespace group_board_detail {

constexpr qreal kChipRadius = 14;
constexpr qreal kChipAcross = 8; // each side
constexpr qreal kChipDown = 12;  // each side
constexpr qreal kChipTint = 0.15;
constexpr qreal kCardRadius = 20;
constexpr int kCardInset = 16;
constexpr qreal kTitleSize = 32;
constexpr int kTitleGap = 10;
constexpr int kNameGap = 8;
constexpr qreal kMaxLine = 128;
constexpr qreal kMinLine = 56;
constexpr qreal kLeastFont = 25.6;
constexpr int kCardGap = 12;
constexpr qsizetype kPerRow = 4;

} // namespace group_board_detail

using namespace group_board_detail;

NameChip::NameChip(const Student& student, QWidget* parent) : QWidget(parent), m_student(student) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void NameChip::setFontSize(qreal pixels) {
    // Skips the repaint when the size has not really changed, since layOut sets the font on every
    // chip each time it runs.
    if (qFuzzyCompare(pixels, m_fontSize))
        return;
    m_fontSize = pixels;
    update();
}

void NameChip::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    const QColor colour = student_colors::ofGender(m_student.gender, theme.palette.accent);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(colour, kChipTint));
    painter.drawRoundedRect(QRectF(rect()), kChipRadius, kChipRadius);
    // The name is measured against this inset box but drawn centred in the whole chip.
    const QRectF box = QRectF(rect()).adjusted(kChipAcross, kChipDown, -kChipAcross, -kChipDown);
    QFont font = theme.textFont(std::max<qreal>(1, m_fontSize));
    const QFontMetricsF metrics(font);
    // Takes the stricter of the width and height factors, so the name fits both ways; the height
    // is kept at least 1.
    const qreal factor = std::min(shrinkFactor(metrics.horizontalAdvance(m_student.name), box.width()),
                                  shrinkFactor(metrics.height(), std::max<qreal>(box.height(), 1)));
    // Only a factor below 1 rebuilds the font, so the font is shrunk but never enlarged.
    if (factor < 1)
        font = theme.textFont(std::max<qreal>(1, m_fontSize * factor));
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_student.name);
}

GroupCard::GroupCard(qint64 no, const StudentGroup& members, qint64 largest, qint64 longest, QWidget* parent)
    : QWidget(parent), m_no(no), m_largest(largest), m_longest(longest), m_lines(new QWidget) {
    setObjectName(u"group-card-"_s + QString::number(no));
    setAttribute(Qt::WA_TranslucentBackground);
    for (const Student& student : members)
        m_chips.append(new NameChip(student, m_lines));
    // Not resizable, so the inner widget keeps the height layOut gives it and can grow taller than
    // the viewport and scroll.
    m_scroll = plainScrollArea(m_lines);
    m_scroll->setWidgetResizable(false);
    m_scroll->setParent(this);
}

bool GroupCard::event(QEvent* event) {
    if (isBoardThemeChange(event))
        layOut();
    return QWidget::event(event);
}

void GroupCard::resizeEvent(QResizeEvent*) {
    layOut();
}

void GroupCard::layOut() {
    const BoardTheme theme = BoardTheme::of(this);
    const qreal titleHeight = QFontMetricsF(theme.textFont(scaledPx(kTitleSize, theme))).height();
    // The names area starts below the title line and the gap, inside the inset on every side.
    const QRect area = rect().adjusted(kCardInset, kCardInset + qCeil(titleHeight) + kTitleGap, -kCardInset,
                                       -kCardInset);
    m_fit = groupNameFit(m_largest, m_longest, area.height(), scaledPx(kMaxLine, theme), scaledPx(kMinLine, theme),
                         area.width());
    // The name carries the group number and the chips per line, such as "group-2-names-3".
    m_scroll->setObjectName(u"group-"_s + QString::number(m_no) + u"-names-"_s + QString::number(m_fit.perLine));
    m_scroll->setGeometry(area);
    m_scroll->setVerticalScrollBarPolicy(m_fit.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // When the list scrolls, the scroll bar's width is taken off so the chips do not run under it.
    const int width = area.width() - (m_fit.scrolls ? m_scroll->verticalScrollBar()->sizeHint().width() : 0);
    // Example: 400 pixels wide with 3 per line gives (400 - 2 * 8) / 3 = 128 pixels per chip.
    const qreal cell = (width - qreal(m_fit.perLine - 1) * kNameGap) / qreal(m_fit.perLine);
    // The fitted font never drops below the scaled least size; NameChip shrinks it further only if
    // a name still does not fit.
    const qreal font = std::max(scaledPx(kLeastFont, theme), m_fit.font);
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const qint64 line = i / m_fit.perLine;
        const qint64 column = i % m_fit.perLine;
        m_chips.at(i)->setGeometry(QRectF(qreal(column) * (cell + kNameGap),
                                          qreal(line) * (m_fit.lineHeight + kNameGap), cell, m_fit.lineHeight)
                                       .toRect());
        m_chips.at(i)->setFontSize(font);
    }
    // Rounds up: 7 chips at 3 per line take 3 lines.
    const qint64 lines = (m_chips.size() + m_fit.perLine - 1) / m_fit.perLine;
    m_lines->resize(width, qCeil(qreal(lines) * (m_fit.lineHeight + kNameGap)));
}

void GroupCard::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.palette.surface);
    painter.drawRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
    const QFont title = theme.textFont(scaledPx(kTitleSize, theme));
    painter.setFont(title);
    painter.setPen(theme.palette.accent);
    painter.drawText(QRectF(kCardInset, kCardInset, width() - 2 * kCardInset, QFontMetricsF(title).height()),
                     Qt::AlignCenter, QString::number(m_no) + u"모둠"_s);
}

GroupBoard::GroupBoard(const GroupSplit& groups, QWidget* parent) : QWidget(parent) {
    setObjectName(u"group-board"_s);
    qint64 largest = 0;
    qint64 longest = 0;
    // Largest size and longest name are taken over all groups, so every card gets the same fit
    // inputs.
    for (const StudentGroup& group : groups) {
        largest = std::max<qint64>(largest, group.size());
        for (const Student& student : group)
            longest = std::max(longest, perceivedLength(student.name));
    }
    for (qsizetype i = 0; i < groups.size(); ++i)
        m_cards.append(new GroupCard(i + 1, groups.at(i), largest, longest, this));
}

void GroupBoard::resizeEvent(QResizeEvent*) {
    // With no cards there is nothing to place, and perRow would be zero in the divisions below.
    if (m_cards.isEmpty())
        return;
    const qsizetype perRow = std::min(m_cards.size(), kPerRow);
    const qsizetype rows = (m_cards.size() + perRow - 1) / perRow;
    // Whole pixels, the same for every card, so every card fits its names alike.
    const int cardWidth = int((width() - (perRow - 1) * kCardGap) / perRow);
    // Example: 6 cards give 4 per row and (6 + 3) / 4 = 2 rows; a width of 1000 gives cards (1000
    // - 36) / 4 = 241 pixels wide.
    const int cardHeight = int((height() - (rows - 1) * kCardGap) / rows);
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const auto row = int(i / perRow);
        const auto column = int(i % perRow);
        m_cards.at(i)->setGeometry(column * (cardWidth + kCardGap), row * (cardHeight + kCardGap), cardWidth,
                                   cardHeight);
    }
}

} // namespace veltro
