/*
 * Builds the side drawer where the teacher checks, one homework item at a time, who has done it: a
 * header with the kind chip, a scrolling row of tabs for the items, and a body with counts, action
 * buttons, a grid of to-do tiles and a flow of done chips. setInputs stores the board's data and
 * calls refresh. refresh derives a Sets from the shown item and rebuilds the body only when its
 * BodyShape differs; otherwise it fills the kept widgets in place, with keepOrMake reusing every
 * tile or chip whose look is unchanged. Taps act through whileShown or visibility-guarded menu
 * actions and reach the board only through m_callbacks.
 */
#include "features/homework/homework_drawer.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/logic/homework/homework.h"
#include "core/logic/homework/homework_absence.h"
#include "core/logic/homework/passes.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"
#include "core/theme/shrink.h"
#include "core/theme/student_colors.h"
#include "features/common/choice_dialog.h"
#include "features/common/flow_layout.h"
#include "features/common/long_press.h"
#include "features/common/rounded_panel.h"
#include "features/homework/homework_chip.h"
#include "features/tools/side_drawer.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidgetAction>
#include <QtMath>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace homework_drawer_detail {

constexpr int contentMargin = 24;
constexpr int sectionGap = 14;
constexpr int tileGap = 10;
constexpr int tilePadding = 8;
constexpr qreal chipTextSize = 16;
constexpr qreal sectionTitleSize = 20.8;
constexpr qreal sectionHintSize = 15.2;
constexpr qreal countSize = 25.6;
constexpr qreal joinedLineSize = 16;
constexpr qreal noRosterSize = 20;
constexpr qreal tileNameSize = 25.6;
constexpr qreal targetNameSize = 20.8;
constexpr qreal smallTextSize = 13.6;
constexpr qreal doneChipSize = 17.6;
constexpr qreal allDoneSize = 38.4;
// Tile width over height: a to-do tile 240 wide is 120 tall, and a target tile 260 wide is 100
// tall.
constexpr qreal todoAspect = 2.0;
constexpr qreal targetAspect = 2.6;
// Share of the host's height that the done-chip area may take, floored at 40 in addCheckLists; a
// host 1080 tall allows 238.
constexpr qreal doneAreaShare = 0.22;
constexpr int menuHeaderSize = 18;
constexpr int menuHeaderHeight = 32;
constexpr int menuEntryHeight = 48;
// Both grids place student i at row i / 3, column i % 3.
constexpr int tileColumns = 3;
// The least number of tabs made in one go, besides those needed to reach the shown item and to
// fill the width budget.
constexpr qsizetype tabsAtOnce = 60;

// Duplicates collapse, so membership tests stay cheap.
QSet<QString> setOf(const QStringList& list) {
    return {list.cbegin(), list.cend()};
}

// The drawer's rounded label: a fill, a text colour, text 16.
HomeworkChip::Look chipLook(const QColor& fill, const QColor& ink, qreal size = chipTextSize) {
    // No border, and the default inset and negative radius, so the chip is a filled pill.
    return {.fill = fill, .border = std::nullopt, .ink = ink, .pixelSize = size};
}

// A display chip: it shows the arrow cursor and has nothing connected to its clicks.
HomeworkChip* makeChip(const QString& text, const HomeworkChip::Look& look, const QString& key) {
    auto* chip = new HomeworkChip(text, look);
    chip->setObjectName(key);
    chip->setTappable(false);
    return chip;
}

HomeworkChip* makeButton(const QString& text, const HomeworkChip::Look& look, const QString& key,
                         const std::function<void()>& onTap) {
    auto* button = new HomeworkChip(text, look);
    button->setObjectName(key);
    // The button is the connection's context, so the connection ends when the button is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, button, onTap);
    return button;
}

// The outlined chip of a button that is not switched on.
HomeworkChip::Look plainChipLook(const Palette& palette) {
    return {.fill = std::nullopt, .border = palette.softAccent, .ink = palette.mutedInk, .pixelSize = chipTextSize};
}

// Shows or hides a chip kept across refreshes, with this text and look.
void showChip(HomeworkChip* chip, bool shown, const QString& text, const HomeworkChip::Look& look) {
    // Only what differs is set, so an unchanged chip causes no relayout or repaint.
    if (chip->text() != text)
        chip->setText(text);
    if (chip->look() != look)
        chip->setLook(look);
    chip->setVisible(shown);
}

// Empties a layout and keeps its widgets, to lay them out again.
void takeItems(QLayout* layout) {
    // Takes items from the front until the layout is empty.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->setAttribute(Qt::WA_LaidOut, false);
        // Only the layout item is deleted; the widget stays alive under its parent, ready to be
        // added back.
        delete item;
    }
}

BoardLabel* makeLabel(const QString& text, qreal size, std::optional<QColor> color, const QString& key = {}) {
    auto* label = new BoardLabel(text, size);
    label->setColor(color);
    // An empty key leaves the label's object name unset.
    if (!key.isEmpty())
        label->setObjectName(key);
    return label;
}

// A title in ink with a hint in muted ink after it, on one baseline; the hint is cut with an ellipsis.
QWidget* sectionTitle(const QString& title, const QString& hint, const QString& key) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* titleLabel = new BoardLabel(title, sectionTitleSize);
    line->addWidget(titleLabel, 0, Qt::AlignBottom);
    auto* hintLabel = new BoardLabel(hint, sectionHintSize);
    hintLabel->setObjectName(key);
    hintLabel->setTone(BoardLabel::Tone::mutedInk);
    // Ignored horizontally, so the hint gets only the width left beside the title and its text
    // never widens the row.
    hintLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(hintLabel, 1, Qt::AlignBottom);
    return row;
}

// A see-through horizontal scroll area for the row of tabs.
QScrollArea* sidewaysScrollArea(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content keeps its own size, so a long row of tabs scrolls instead of being squeezed;
    // refreshTabs resizes it with adjustSize.
    scroll->setWidgetResizable(false);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    content->setAutoFillBackground(false);
    content->setAttribute(Qt::WA_TranslucentBackground);
    scroll->setWidget(content);
    return scroll;
}

// The green box that stands for an empty to-do grid.
class AllDoneBox final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(homework_colors::doneSoft);
        // A fixed radius of 20, so the box is not scaled by the theme.
        painter.drawRoundedRect(QRectF(rect()), 20, 20);
    }
};

// Two runs of text in two colours on one baseline, at one size given at scale 1 (the done count and its
// total). Reads as one text to tests and screen readers.
class TwoToneText final : public QWidget {
public:
    struct Run {
        QString text;
        QColor color;
    };

    explicit TwoToneText(qreal pixelSize) : m_pixelSize(pixelSize) {
        repaintOnThemeChange(this);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setRuns(Run first, Run second) {
        // Unchanged runs return early, with no relayout, repaint or accessible-name change.
        if (first.text == m_first.text && first.color == m_first.color && second.text == m_second.text &&
            second.color == m_second.color)
            return;
        m_first = std::move(first);
        m_second = std::move(second);
        setAccessibleName(m_first.text + m_second.text);
        updateGeometry();
        update();
    }

    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetricsF metrics(runFont());
        // Both runs are measured as one string in one font, rounded up in both directions.
        return {qCeil(metrics.horizontalAdvance(m_first.text + m_second.text)), qCeil(metrics.height())};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFont f = runFont();
        painter.setFont(f);
        const QFontMetricsF metrics(f);
        // The line box is centred vertically and the baseline sits one ascent below its top: a
        // height of 40 with line height 30 and ascent 24 gives 5 + 24 = 29.
        const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        painter.setPen(m_first.color);
        painter.drawText(QPointF(0, baseline), m_first.text);
        painter.setPen(m_second.color);
        // The second run starts where the first one ends, on the same baseline.
        painter.drawText(QPointF(metrics.horizontalAdvance(m_first.text), baseline), m_second.text);
    }

private:
    [[nodiscard]] QFont runFont() const {
        const BoardTheme theme = BoardTheme::of(this);
        return theme.textFont(scaledPx(m_pixelSize, theme));
    }

    Run m_first;
    Run m_second;
    qreal m_pixelSize;
};

void discardWidget(QWidget* widget) {
    // A tap on something inside is often what asked for the new content: it goes after that tap is over,
    // and out of the tree at once so nothing finds it meanwhile.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

// Keeps the widget of each name whose look is the same and makes the others with `make(name, look, replaced)`
// (`replaced` the name's old widget, if any, still there to be read); every old widget not kept goes.
// Returns the widgets by name, to take the place of `kept`.
template <class W, class Look, class LookOf, class Make>
QHash<QString, std::pair<W*, Look>> keepOrMake(const QHash<QString, std::pair<W*, Look>>& kept,
                                               const QStringList& names, LookOf lookOf, Make make) {
    // Holds exactly the given names; the order for layout comes from names, not from the hash.
    QHash<QString, std::pair<W*, Look>> placed;
    for (const QString& name : names) {
        const Look look = lookOf(name);
        const auto old = kept.constFind(name);
        // A widget is kept only when its name was there before and its look compares equal;
        // otherwise a new one is made and handed the old widget to read, such as its shown
        // colours.
        if (old != kept.cend() && old->second == look)
            placed.insert(name, *old);
        else
            placed.insert(name, {make(name, look, old != kept.cend() ? old->first : nullptr), look});
    }
    // Every old widget that is not the one now placed under its name goes, whether the name was
    // dropped or the widget replaced. Example: kept A and B, names B and C, with B's look changed:
    // the old A and the old B go, and a new B and a new C are made.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (placed.value(it.key()).first != it->first)
            discardWidget(it->first);
    }
    return placed;
}

} // namespace homework_drawer_detail

using namespace homework_drawer_detail;

QString shortDue(const QString& day) {
    // Any text shorter than eight characters, or not a day text, is shown as it is.
    if (day.size() < 8 || !isDayText(day))
        return day;
    return dateLabel(day);
}

// ---- the student sets of the shown item

struct HomeworkDrawer::Sets {
    QStringList roster;
    // Roster names in class on the item's day, in roster order; those who joined later are left
    // out.
    QStringList inClass;
    QStringList targets;
    QSet<QString> absent;
    QStringList absentTargets;
    // Targets who neither did it nor were absent; these are the to-do tiles.
    QStringList notYet;
    // Targets who did it and were not absent; the count's numerator.
    qsizetype doneCount = 0;
    QStringList late;
    QStringList lateNotYet;
    // Targets who did it or were absent; these are the done chips.
    QStringList doneSection;
    std::optional<HomeworkOutcome> outcome;
    QSet<QString> completed;
    QSet<QString> passUsed;
    QSet<QString> lateSet;
    QHash<QString, qint64> passesLeft; // by name, over the kinds this item takes
};

HomeworkDrawer::Sets HomeworkDrawer::setsOf(const Homework& item) const {
    Sets s;
    s.roster = namesOf(m_inputs.students);
    // An item without a day gives an empty day to inClassOn.
    const QString day = homeworkYmd(item).value_or(QString());
    const QSet<QString> excluded = setOf(item.excluded);
    s.completed = setOf(item.completedBy);
    s.passUsed = setOf(item.passUsedBy);
    s.absent = setOf(absentStudents(item, m_inputs.attendance));
    for (const QString& name : std::as_const(s.roster)) {
        if (!inClassOn(m_inputs.studentJoined, name, day))
            continue;
        s.inClass << name;
        if (excluded.contains(name))
            continue;
        s.targets << name;
        const bool absent = s.absent.contains(name);
        if (absent)
            s.absentTargets << name;
        // Each target lands in exactly one of notYet and doneSection; an absent student sits with
        // the done ones even without having done the work.
        if (!s.completed.contains(name) && !absent)
            s.notYet << name;
        else
            s.doneSection << name;
        // Absent students are not counted even when they did it, matching the total in
        // fillSummary, which subtracts absent targets. With 25 targets, 2 of them absent, and 20
        // completions including 1 absent student, the count reads 19 / 23.
        if (s.completed.contains(name) && !absent)
            ++s.doneCount;
    }
    const QSet<QString> targets = setOf(s.targets);
    const QSet<QString> notYet = setOf(s.notYet);
    // late follows the order of lateBy, and any name that is no longer a target is dropped.
    for (const QString& name : item.lateBy) {
        if (!targets.contains(name))
            continue;
        s.late << name;
        if (notYet.contains(name))
            s.lateNotYet << name;
    }
    s.lateSet = setOf(s.late);
    QSet<QString> kinds;
    for (const PassKind& kind : passKindsOf(item))
        kinds.insert(kind.id);
    // A student's balance sums the delta of every transaction whose type is one of the item's pass
    // kinds; a student with no such transaction has no entry, and value() reads that as 0.
    for (const PassTxn& t : m_inputs.passes) {
        if (kinds.contains(t.type))
            s.passesLeft[t.student] += t.delta;
    }
    // Left empty when homeworkOutcome gives no outcome, which hides the outcome chip.
    s.outcome = homeworkOutcome(item, m_inputs.students, m_inputs.studentJoined, m_inputs.attendance);
    return s;
}

QList<PassKind> HomeworkDrawer::passKindsOf(const Homework& item) const {
    // With no pass kinds configured, one built-in kind is offered in their place, so the pass
    // entries still work.
    if (m_inputs.passKinds.isEmpty()) {
        const PassKind builtIn{.id = kHomeworkPassId.toString(),
                               .name = kDefaultPassTerm.toString(),
                               .uses = {kHomeworkPassId.toString()}};
        return passKindsForHomework(item, {builtIn});
    }
    return passKindsForHomework(item, m_inputs.passKinds);
}

qint64 HomeworkDrawer::passesLeftOf(const Homework& item, const QString& name) const {
    qint64 left = 0;
    // Adds the balance of each pass kind the item takes.
    for (const PassKind& kind : passKindsOf(item))
        left += balanceOf(m_inputs.passes, name, kind.id);
    return left;
}

QStringList HomeworkDrawer::earned(const Homework& item, const Sets& sets) const {
    const QSet<QString> excluded = setOf(item.excluded);
    QStringList out;
    for (const QString& name : sets.roster) {
        // Students who did it on their own: completed, no pass used, not excluded and not absent.
        if (sets.completed.contains(name) && !sets.passUsed.contains(name) && !excluded.contains(name) &&
            !sets.absent.contains(name))
            out << name;
    }
    return out;
}

// ---- a tile of the to-do grid and of the target grid

// A rounded card as wide as `aspect` times its height: a name over an optional caption line, which may end
// in a small button (the pass button). The content shrinks to fit a small or narrow tile and never grows.
class HomeworkDrawer::Tile final : public QAbstractButton {
public:
    struct Look {
        std::optional<QColor> fill;
        QColor border;
        qreal radius = 16;
        qreal nameSize = tileNameSize;
        QColor nameInk;
        bool struck = false;
        QString caption;
        QColor captionInk;
        qreal aspect = todoAspect;
        bool operator==(const Look&) const = default;
    };

    // The badge is reparented to the tile, so it is painted inside it and goes with it.
    Tile(const QString& name, Look look, QWidget* badge = nullptr) : m_look(std::move(look)), m_badge(badge) {
        repaintOnThemeChange(this);
        setText(name);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The caption is part of the accessible name, so a late tile reads differently from a
        // plain one.
        setAccessibleName(m_look.caption.isEmpty() ? name : name + u" · "_s + m_look.caption);
        if (m_badge)
            m_badge->setParent(this);
    }

    [[nodiscard]] const Look& look() const { return m_look; }

    // The name as written now: cut with an ellipsis only where even its smallest letters do not fit.
    [[nodiscard]] QString shownName() const {
        // Cut at the name font that layout() has already shrunk, so an ellipsis appears only when
        // even the shrunken name does not fit.
        return QFontMetricsF(layout().nameFont).elidedText(text(), Qt::ElideRight, width() - 2.0 * tilePadding);
    }

    // The colours on screen now: partway along a fade, else the look's own.
    [[nodiscard]] std::pair<QColor, QColor> shownColours() const {
        // A tile without a fill reads as transparent, so a fade can still mix to and from it.
        const QColor fill = m_look.fill.value_or(QColor(Qt::transparent));
        if (!m_fade || m_fade->state() != QAbstractAnimation::Running)
            return {fill, m_look.border};
        const qreal t = m_fade->currentValue().toReal();
        // Blends from m_from towards the look's colours by the animation's progress t, from 0 to
        // 1.
        return {mixed(m_from.first, fill, t), mixed(m_from.second, m_look.border, t)};
    }

    // Starts from these colours and moves to the look's own over fadeMs, as a student's tile turns late
    // (or back) while the teacher watches. The same colours start nothing.
    void fadeFrom(const std::pair<QColor, QColor>& colours) {
        if (colours == std::pair(m_look.fill.value_or(QColor(Qt::transparent)), m_look.border))
            return;
        m_from = colours;
        // One animation is made and reused; calling start again restarts it from 0 with the new
        // m_from.
        if (!m_fade) {
            m_fade = new QVariantAnimation(this);
            m_fade->setObjectName(u"homework-tile-fade"_s);
            m_fade->setStartValue(0.0);
            m_fade->setEndValue(1.0);
            m_fade->setDuration(HomeworkDrawer::tileFadeMs);
            // Each step of the animation repaints the tile.
            connect(m_fade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        }
        m_fade->start();
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // A tile 240 wide with aspect 2 is 120 tall.
    [[nodiscard]] int heightForWidth(int width) const override { return qRound(width / m_look.aspect); }
    [[nodiscard]] QSize sizeHint() const override {
        // 120 logical pixels scaled by the theme, with the height following from the aspect.
        const int width = qRound(scaledPx(120.0, BoardTheme::of(this)));
        return {width, heightForWidth(width)};
    }
    // A small minimum lets the grid narrow the tiles; layout() then shrinks the text to fit.
    [[nodiscard]] QSize minimumSizeHint() const override { return {40, 24}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QAbstractButton::resizeEvent(event);
        // The grid gives the width; the height follows it.
        if (height() != heightForWidth(width()))
            setFixedHeight(heightForWidth(width()));
        // The badge's place depends on the tile's size, so it moves after every resize.
        placeBadge();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A one-pixel inset keeps the 2-pixel pen inside the widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        const auto [fill, border] = shownColours();
        painter.setPen(QPen(border, 2));
        painter.setBrush(m_look.fill ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(box, m_look.radius, m_look.radius);

        const Layout l = layout();
        QFont nameFont = l.nameFont;
        nameFont.setStrikeOut(m_look.struck);
        painter.setFont(nameFont);
        painter.setPen(m_look.nameInk);
        painter.drawText(l.name, Qt::AlignCenter | Qt::TextSingleLine, shownName());
        if (!m_look.caption.isEmpty()) {
            painter.setFont(l.captionFont);
            painter.setPen(m_look.captionInk);
            painter.drawText(l.caption, Qt::AlignCenter | Qt::TextSingleLine, m_look.caption);
        }
    }

private:
    struct Layout {
        QFont nameFont;
        QFont captionFont;
        QRectF name;
        QRectF caption;
        QRectF badge;
    };

    [[nodiscard]] Layout layout() const {
        const BoardTheme theme = BoardTheme::of(this);
        const QFont nameAtFull = theme.textFont(scaledPx(m_look.nameSize, theme));
        const QFont captionAtFull = theme.textFont(scaledPx(smallTextSize, theme));
        const qreal nameHeight = QFontMetricsF(nameAtFull).height();
        const bool secondLine = !m_look.caption.isEmpty() || m_badge;
        const QSizeF badge = m_badge ? QSizeF(m_badge->sizeHint()) : QSizeF();
        const qreal lineHeight = secondLine ? std::max(QFontMetricsF(captionAtFull).height(), badge.height()) : 0;
        const qreal gap = secondLine ? 2 : 0;
        // Height of the content at full size: the name line, a 2-pixel gap and the caption line
        // when there is one.
        const qreal needed = nameHeight + gap + lineHeight;
        const qreal room = std::max<qreal>(1, height() - 2.0 * tilePadding);
        const qreal widthRoom = std::max<qreal>(1, width() - 2.0 * tilePadding);
        // The whole name, written smaller on a narrow tile, so that names alike but for their end can still be
        // told apart; the caption line follows the same factor.
        const qreal captionLine =
            (m_look.caption.isEmpty()
                 ? 0
                 : QFontMetricsF(captionAtFull).horizontalAdvance(m_look.caption) + (m_badge ? 6 : 0)) +
            badge.width();
        // One factor, the smallest of three, scales the whole content: the height that is needed
        // against the height there is, the name's width against the tile's inner width, and the
        // caption line's width against the same.
        qreal factor = std::min({shrinkFactor(needed, room),
                                 shrinkFactor(QFontMetricsF(nameAtFull).horizontalAdvance(text()), widthRoom),
                                 shrinkFactor(captionLine, widthRoom)});
        Layout l;
        l.nameFont = theme.textFont(scaledPx(m_look.nameSize, theme) * factor);
        // Letters do not always narrow in step with their size: a little smaller until the name fits.
        for (int round = 0; round < 8 && factor < 1 && QFontMetricsF(l.nameFont).horizontalAdvance(text()) > widthRoom;
             ++round) {
            factor *= 0.97;
            l.nameFont = theme.textFont(scaledPx(m_look.nameSize, theme) * factor);
        }
        l.captionFont = theme.textFont(scaledPx(smallTextSize, theme) * factor);
        // The shrunken content block is centred vertically in the tile.
        const qreal top = (height() - needed * factor) / 2;
        l.name = QRectF(tilePadding, top, width() - 2.0 * tilePadding, nameHeight * factor);
        if (secondLine) {
            const qreal captionWidth =
                m_look.caption.isEmpty() ? 0 : QFontMetricsF(l.captionFont).horizontalAdvance(m_look.caption);
            const qreal between = captionWidth > 0 && m_badge ? 6 : 0;
            const qreal lineWidth = captionWidth + between + badge.width();
            const qreal lineTop = l.name.bottom() + gap * factor;
            // The caption line, caption plus a 6-pixel gap plus badge, is centred horizontally.
            const qreal left = (width() - lineWidth) / 2;
            l.caption = QRectF(left, lineTop, captionWidth, lineHeight * factor);
            // The badge keeps its own hinted size, unscaled, and is centred vertically in the
            // scaled line.
            l.badge = QRectF(left + captionWidth + between, lineTop + (lineHeight * factor - badge.height()) / 2,
                             badge.width(), badge.height());
        }
        return l;
    }

    void placeBadge() {
        if (m_badge)
            m_badge->setGeometry(layout().badge.toRect());
    }

    Look m_look;
    QWidget* m_badge;
    QVariantAnimation* m_fade = nullptr;
    // Captured when a fade starts, so that shownColours can mix from it.
    std::pair<QColor, QColor> m_from; // fill and border the fade starts from
};

// ---- the drawer

HomeworkDrawer::HomeworkDrawer(Callbacks callbacks, QWidget* host, Timers& timers)
    : QWidget(host), m_callbacks(std::move(callbacks)), m_timers(timers),
      m_frame(new SideDrawer(u"homework-drawer"_s, this)), m_content(new QWidget),
      m_header(new SideDrawerHeader(QString())), m_tabsRow(new QWidget) {
    setObjectName(u"homework-drawer-layer"_s);
    // The drawer layer covers the whole host.
    if (host)
        setGeometry(host->rect());
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
    column->setSpacing(sectionGap);
    column->addWidget(m_header);
    // The tabs stay across refreshes: only their texts and looks follow the items.
    auto* tabLine = new QHBoxLayout(m_tabsRow);
    tabLine->setContentsMargins(0, 0, 0, 0);
    tabLine->setSpacing(8);
    m_tabs = sidewaysScrollArea(m_tabsRow);
    m_tabs->setObjectName(u"homework-tabs"_s);
    // Hidden until refreshTabs finds two or more items.
    m_tabs->hide();
    const QScrollBar* tabBar = m_tabs->horizontalScrollBar();
    // Both a scroll and a growing range check whether the row has reached its end and needs more
    // tabs.
    connect(tabBar, &QScrollBar::valueChanged, this, [this] { makeMoreTabs(); });
    connect(tabBar, &QScrollBar::rangeChanged, this, [this] { makeMoreTabs(); });
    column->addWidget(m_tabs);
    m_frame->setContent(m_content);
    // The header's close button closes the frame, and the frame's closed signal reaches the owner
    // through onClose.
    connect(m_header, &SideDrawerHeader::closeRequested, m_frame, &SideDrawer::closeDrawer);
    connect(m_frame, &SideDrawer::closed, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });
    // With no inputs yet there is no item, so this shows the empty header and no body.
    refresh();
}

void HomeworkDrawer::setInputs(const Inputs& inputs) {
    // The first call always goes through, even with inputs equal to the defaults, so the drawer
    // gets built.
    if (m_built && inputs == m_inputs)
        return;
    m_inputs = inputs;
    m_built = true;
    // The board's selection wins whenever it changes; a tab tap in between keeps its item until then.
    if (!m_id || inputs.homeworkId != m_takenHomeworkId) {
        m_id = inputs.homeworkId;
        m_takenHomeworkId = inputs.homeworkId;
    }
    refresh();
}

QString HomeworkDrawer::shownTileName(const QAbstractButton* tile) {
    const auto* shown = dynamic_cast<const Tile*>(tile);
    // Any button that is not a Tile gives an empty name.
    return shown ? shown->shownName() : QString();
}

const Homework* HomeworkDrawer::shownItem() const {
    for (const Homework& item : m_inputs.items) {
        if (m_id && item.id == *m_id)
            return &item;
    }
    // An unknown or unset id falls back to the first item; the result is null only when there are
    // no items. It points into m_inputs, so it is only good until the inputs are replaced.
    return m_inputs.items.isEmpty() ? nullptr : &m_inputs.items.first();
}

QString HomeworkDrawer::shownId() const {
    const Homework* item = shownItem();
    return item ? item->id : QString();
}

void HomeworkDrawer::refreshHeader(const Homework* item) {
    const Palette& palette = BoardTheme::of(this).palette;
    // Without an item the title is a muted message and the kind chip is removed.
    if (!item) {
        m_header->setTitle(u"체크할 숙제가 없어요"_s);
        m_header->setTitleColor(palette.mutedInk);
        m_header->setLeading(nullptr);
        return;
    }
    const KindColors colors = kindColorsOf(item->kind, palette);
    m_header->setTitle(item->text);
    m_header->setTitleColor(colors.strong);
    const QString kindText = homeworkKindLabel(item->kind);
    const HomeworkChip::Look kindLook = chipLook(colors.soft, colors.strong);
    // The same kind chip is kept when its text and look match, so the header does not swap widgets
    // on every refresh.
    if (m_kindChip && m_kindChip->text() == kindText && m_kindChip->look() == kindLook)
        return;
    m_kindChip = makeChip(kindText, kindLook, u"homework-drawer-kind"_s);
    m_header->setLeading(m_kindChip);
    m_kindChip->show();
}

// ---- the body: built whole when its shape changes (another item, the roster, a mode), else filled in place,
// so that a tap on a student changes only that student's tile or chip and the counts

// What a to-do tile shows; another look or pass count makes a new tile.
struct HomeworkDrawer::TodoLook {
    Tile::Look look;
    // Part of the equality, so a changed pass count makes a new tile with a new pass button.
    qint64 passesLeft = 0;
    bool operator==(const TodoLook&) const = default;
};

// What a done chip shows, with its "＋1" in giving mode; any change makes a new chip.
struct HomeworkDrawer::DoneLook {
    QString text;
    HomeworkChip::Look look;
    bool give = false;
    int given = 0;
    bool operator==(const DoneLook&) const = default;
};

// What the body is built for: any change builds it again.
struct HomeworkDrawer::BodyShape {
    QString itemId;
    QStringList students;
    JoinDays joined;
    bool picking = false;
    bool giving = false;
    bool allDone = false;
    bool makeup = false;
    // While picking, every exclusion change rebuilds the target grid; otherwise this is empty and
    // exclusions are filled in place.
    QStringList excluded; // only while picking: the target grid is built whole
    bool operator==(const BodyShape&) const = default;
};

// The body's widgets that a refresh fills in place.
struct HomeworkDrawer::Body {
    BodyShape shape;
    QWidget* widget = nullptr;
    TwoToneText* count = nullptr;
    HomeworkChip* missing = nullptr;
    HomeworkChip* absent = nullptr;
    HomeworkChip* outcome = nullptr;
    HomeworkChip* makeup = nullptr;
    BoardLabel* joinedLine = nullptr;
    HomeworkChip* target = nullptr;
    HomeworkChip* deadline = nullptr; // not while picking
    BoardLabel* todoHint = nullptr;
    // Null when the all-done box replaces the grid.
    QGridLayout* todoCells = nullptr; // none once everyone is done
    HomeworkChip* giveAll = nullptr;  // in giving mode
    FlowLayout* doneFlow = nullptr;
    QHash<QString, std::pair<Tile*, TodoLook>> tiles; // by name
    QHash<QString, std::pair<QWidget*, DoneLook>> chips;
};

HomeworkDrawer::~HomeworkDrawer() = default;

void HomeworkDrawer::refresh() {
    const Homework* item = shownItem();
    refreshHeader(item);
    refreshTabs(item);
    if (!item) {
        dropBody();
        return;
    }
    // No roster means no Sets; the body then shows only the roster message.
    const std::optional<Sets> sets = m_inputs.students.isEmpty() ? std::nullopt : std::optional(setsOf(*item));
    const BodyShape shape{.itemId = item->id,
                            .students = m_inputs.students,
                            .joined = m_inputs.studentJoined,
                            .picking = m_picking,
                            .giving = m_giving,
                            .allDone = sets && sets->notYet.isEmpty(),
                            .makeup = item->makeupDue.has_value(),
                            .excluded = m_picking ? item->excluded : QStringList()};
    // The body is built afresh when none exists or when its shape changed; otherwise the kept
    // widgets are filled in place.
    const bool fresh = !m_parts || m_parts->shape != shape;
    if (fresh)
        buildBody(*item, shape, sets ? &*sets : nullptr);
    if (sets)
        fillBody(*item, *sets);
    // An in-place fill ends here. A fresh body still has to join the column, stretched to take the
    // spare height.
    if (!fresh)
        return;
    // This is the QVBoxLayout made in the constructor.
    static_cast<QVBoxLayout*>(m_content->layout())->addWidget(m_parts->widget, 1);
    m_parts->widget->show();
    // Restores the done area's scroll position saved by dropBody, so a rebuild does not jump back
    // to the top.
    if (auto* done = m_parts->widget->findChild<QScrollArea*>(u"homework-done-area"_s))
        done->verticalScrollBar()->setValue(m_doneScroll);
}

void HomeworkDrawer::dropBody() {
    // Cleared first, so only the tiles of the body being dropped hand on their colours.
    m_todoColours.clear();
    if (!m_parts)
        return;
    if (auto* done = m_parts->widget->findChild<QScrollArea*>(u"homework-done-area"_s))
        m_doneScroll = done->verticalScrollBar()->value();
    // The new tiles of the same item take their colours over from these.
    for (auto it = m_parts->tiles.cbegin(); it != m_parts->tiles.cend(); ++it)
        m_todoColours.insert(it.key(), it->first->shownColours());
    discardWidget(m_parts->widget);
    m_parts.reset();
}

void HomeworkDrawer::buildBody(const Homework& item, const BodyShape& shape, const Sets* sets) {
    dropBody();
    // Another item's tiles must not fade from this item's colours.
    if (item.id != m_bodyItemId)
        m_todoColours.clear();
    m_bodyItemId = item.id;
    m_parts = std::make_unique<Body>();
    m_parts->shape = shape;
    m_parts->widget = new QWidget;
    auto* column = new QVBoxLayout(m_parts->widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionGap);
    if (!sets) {
        auto* message =
            makeLabel(u"설정에서 학급 명단을 먼저 넣어 주세요."_s, noRosterSize, std::nullopt, u"homework-no-roster"_s);
        message->setTone(BoardLabel::Tone::mutedInk);
        column->addWidget(message);
        column->addStretch(1);
        return;
    }
    column->addWidget(makeSummary());
    column->addWidget(makeActions(item));
    // Picking shows the grid of everyone in class instead of the to-do and done lists.
    if (m_picking)
        column->addWidget(makeTargetGrid(*sets), 1);
    else
        addCheckLists(column, shape.allDone);
}

void HomeworkDrawer::fillBody(const Homework& item, const Sets& sets) {
    fillSummary(item, sets);
    fillActions(item, sets);
    // While picking, the to-do and done widgets do not exist.
    if (m_picking)
        return;
    Body& b = *m_parts;
    b.todoHint->setText(QString::number(sets.notYet.size()) + u"명 · 누르면 「했어요」로"_s);
    // There are no cells when the all-done box is shown.
    if (b.todoCells)
        placeTiles(item, sets);
    // The give-all button exists only in giving mode and hides when no one has earned a pass.
    if (b.giveAll) {
        const QStringList names = earned(item, sets);
        b.giveAll->setText(u"낸 사람 "_s + QString::number(names.size()) + u"명 모두 한 장씩"_s);
        b.giveAll->setVisible(!names.isEmpty());
    }
    placeChips(item, sets);
}

QString HomeworkDrawer::tabTextOf(const Homework& item) {
    auto cached = m_tabTexts.find(item.id);
    // A cached text is reused only while the whole item is equal; roster, join days and attendance
    // changes clear the cache in refreshTabs.
    if (cached != m_tabTexts.end() && cached->item == item)
        return cached->text;
    const QStringList required =
        requiredStudents(item, m_inputs.students, m_inputs.studentJoined, *AttendanceByDay::kept(m_inputs.attendance));
    const QSet<QString> completed = setOf(item.completedBy);
    const auto done = std::count_if(required.cbegin(), required.cend(),
                                    [&](const QString& name) { return completed.contains(name); });
    QString text = item.text;
    if (item.due && !item.due->isEmpty())
        text += u" · "_s + shortDue(*item.due);
    // The text is the title, a dot and the short due day when there is one, then two spaces and
    // done over required.
    text += u"  "_s + QString::number(done) + u'/' + QString::number(required.size());
    m_tabTexts.insert(item.id, {item, text});
    return text;
}

void HomeworkDrawer::refreshTabs(const Homework* shown) {
    // A single item needs no tabs.
    const bool tabs = shown && m_inputs.items.size() >= 2;
    m_tabs->setVisible(tabs);
    if (!tabs)
        return;
    // Every count depends on who is in class and away: when that changes, each tab counts again.
    if (m_tabStudents != m_inputs.students || m_tabJoined != m_inputs.studentJoined ||
        m_tabAttendance != m_inputs.attendance) {
        m_tabTexts.clear();
        m_tabStudents = m_inputs.students;
        m_tabJoined = m_inputs.studentJoined;
        m_tabAttendance = m_inputs.attendance;
    }
    QStringList ids;
    for (const Homework& item : std::as_const(m_inputs.items))
        ids << item.id;
    // Another list of ids or another order discards every tab and makes them again from the start,
    // with a width budget of twice the wider of the window and the viewport.
    bool changed = ids != m_tabIds;
    if (changed) {
        discardItems(m_tabsRow->layout());
        m_tabChips.clear();
        m_tabIds = ids;
        m_tabsWidth = 2 * std::max(window()->width(), m_tabs->viewport()->width());
        const QSet<QString> listed = setOf(ids);
        // Cached texts of items no longer listed are dropped.
        m_tabTexts.removeIf([&](QHash<QString, TabText>::iterator it) { return !listed.contains(it.key()); });
    }
    // A long-kept class lists hundreds of items: the tabs are made as far as the shown one, the first
    // tabsAtOnce and m_tabsWidth (twice the screen's width at first), and further ones as the row scrolls
    // towards its end (makeMoreTabs).
    const qsizetype shownAt = ids.indexOf(shown->id);
    int filled = 0;
    // The width of the tabs already made, each with its spacing, counted against m_tabsWidth.
    for (const HomeworkChip* tab : std::as_const(m_tabChips))
        filled += tab->sizeHint().width() + m_tabsRow->layout()->spacing();
    // Example with 300 items: if the shown item is at index 100, at least 101 tabs are made; if it
    // is at index 5, at least 60 are made, and more while their width is under the budget.
    while (m_tabChips.size() < ids.size() &&
           (m_tabChips.size() <= shownAt || m_tabChips.size() < tabsAtOnce || filled < m_tabsWidth)) {
        const QString id = ids.at(m_tabChips.size());
        HomeworkChip* tab = makeButton(QString(), {}, u"homework-tab-"_s + id, [this, id] {
            // A tab tap changes only m_id; m_takenHomeworkId stays, so the board's unchanged
            // selection does not pull the drawer back.
            m_id = id;
            m_picking = false;
            refresh();
        });
        m_tabChips << tab;
        // The new tab's index is its item's index, since tabs follow the order of the items.
        refreshTab(tab, m_inputs.items.at(m_tabChips.size() - 1), *shown);
        m_tabsRow->layout()->addWidget(tab);
        tab->show();
        filled += tab->sizeHint().width() + m_tabsRow->layout()->spacing();
        changed = true;
    }
    for (qsizetype i = 0; i < m_tabChips.size(); ++i)
        changed = refreshTab(m_tabChips.at(i), m_inputs.items.at(i), *shown) || changed;
    if (!changed)
        return;
    // The row is not resized by the scroll area, so it is resized here; the area's height makes
    // room for the scroll bar under the tabs.
    m_tabsRow->adjustSize();
    m_tabs->setFixedHeight(m_tabsRow->sizeHint().height() + m_tabs->horizontalScrollBar()->sizeHint().height());
}

bool HomeworkDrawer::refreshTab(HomeworkChip* tab, const Homework& item, const Homework& shown) {
    const Palette& palette = BoardTheme::of(this).palette;
    const bool isShown = item.id == shown.id;
    // The shown tab is filled and outlined in the accent colour; the others are outlined softly in
    // muted ink.
    const HomeworkChip::Look look{.fill = isShown ? std::optional(palette.softAccent) : std::nullopt,
                                  .border = isShown ? palette.accent : palette.softAccent,
                                  .ink = isShown ? palette.ink : palette.mutedInk,
                                  .pixelSize = chipTextSize,
                                  .borderWidth = 2};
    bool changed = false;
    if (tab->look() != look) {
        tab->setLook(look);
        changed = true;
    }
    const QString text = tabTextOf(item);
    if (tab->text() != text) {
        tab->setText(text);
        changed = true;
    }
    // Tells refreshTabs whether the row's size may need updating.
    return changed;
}

void HomeworkDrawer::makeMoreTabs() {
    const QScrollBar* bar = m_tabs->horizontalScrollBar();
    // A row not laid out yet has nothing to scroll: the tabs made already reach past the screen twice.
    if (m_moreTabsPending || m_tabChips.size() >= m_tabIds.size() || bar->maximum() == 0 ||
        bar->value() < bar->maximum() - bar->pageStep())
        return;
    // After the scroll's own step: the row grows while the scroll bar reports.
    m_moreTabsPending = true;
    // Queued, so the row grows after the scroll bar has finished signalling, not from inside its
    // own signal.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_moreTabsPending = false;
            // The new budget is the row's current width plus one screen, so refreshTabs makes tabs
            // until they fill one more screen.
            m_tabsWidth = m_tabsRow->width() + std::max(window()->width(), m_tabs->viewport()->width());
            if (const Homework* item = shownItem())
                refreshTabs(item);
        },
        Qt::QueuedConnection);
}

QWidget* HomeworkDrawer::makeSummary() {
    Body& b = *m_parts;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* row = new QWidget;
    auto* flow = new FlowLayout(row, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    b.count = new TwoToneText(countSize);
    b.count->setObjectName(u"homework-summary"_s);
    flow->addWidget(b.count);
    // Every chip is there from the start; a fill shows those that say something.
    const auto hiddenChip = [flow](const QString& key) {
        HomeworkChip* chip = makeChip(QString(), {}, key);
        chip->hide();
        flow->addWidget(chip);
        return chip;
    };
    b.missing = hiddenChip(u"homework-summary-missing"_s);
    b.absent = hiddenChip(u"homework-summary-absent"_s);
    b.outcome = hiddenChip(u"homework-summary-outcome"_s);
    b.makeup = hiddenChip(u"homework-summary-makeup"_s);
    column->addWidget(row);
    b.joinedLine = makeLabel(QString(), joinedLineSize, std::nullopt, u"homework-joined-later"_s);
    b.joinedLine->setTone(BoardLabel::Tone::mutedInk);
    b.joinedLine->hide();
    column->addWidget(b.joinedLine);
    return box;
}

void HomeworkDrawer::fillSummary(const Homework& item, const Sets& sets) {
    const Body& b = *m_parts;
    const Palette& palette = BoardTheme::of(this).palette;
    // Absent targets are left out of the total, matching doneCount.
    const qsizetype total = sets.targets.size() - sets.absentTargets.size();
    b.count->setRuns({QString::number(sets.doneCount), homework_colors::done},
                     {u" / "_s + QString::number(total) + u'명', palette.mutedInk});
    showChip(b.missing, !sets.notYet.isEmpty(), u"아직 "_s + QString::number(sets.notYet.size()) + u'명',
             chipLook(homework_colors::missingSoft, homework_colors::missing));
    showChip(b.absent, !sets.absentTargets.isEmpty(),
             u"결석 "_s + QString::number(sets.absentTargets.size()) + u"명 · 셈에서 뺌"_s,
             chipLook(homework_colors::absentSoft, homework_colors::absent));
    // Anything other than success shows the failure chip, and no outcome hides the chip.
    const bool success = sets.outcome == HomeworkOutcome::success;
    showChip(b.outcome, sets.outcome.has_value(), success ? u"성공"_s : u"실패"_s,
             success ? chipLook(homework_colors::doneSoft, homework_colors::done)
                     : chipLook(homework_colors::missingSoft, homework_colors::missing));
    QStringList parts;
    // The makeup chip joins up to three parts: how many late students are still to do it, the
    // makeup due label, and how many have made up.
    if (item.makeupDue) {
        if (!sets.lateNotYet.isEmpty())
            parts << u"보강 "_s + QString::number(sets.lateNotYet.size()) + u'명';
        if (const std::optional<QString> label = makeupDueLabel(item); label && !label->isEmpty())
            parts << *label;
        // Late students no longer in the to-do list have made up: 5 late with 2 still to do gives
        // 3.
        if (const qsizetype madeUp = sets.late.size() - sets.lateNotYet.size(); madeUp > 0)
            parts << u"보강 마침 "_s + QString::number(madeUp) + u'명';
    }
    showChip(b.makeup, item.makeupDue.has_value(), parts.join(u" · "_s),
             chipLook(homework_colors::makeupSoft, homework_colors::makeup));
    // Roster names not in class on the item's day, who joined after it.
    const qsizetype later = sets.roster.size() - sets.inClass.size();
    b.joinedLine->setText(u"이 숙제 후 전학 온 학생 "_s + QString::number(later) + u"명은 대상이 아니에요"_s);
    b.joinedLine->setVisible(later > 0);
}

QWidget* HomeworkDrawer::makeActions(const Homework& item) {
    Body& b = *m_parts;
    auto* row = new QWidget;
    // The target button at the left, the deadline buttons at the right; on a narrow drawer they wrap.
    auto* line = new FlowLayout(row, 8, 8);
    line->setSpread(true);
    b.target = makeButton(QString(), {}, u"homework-target-button"_s, [this] {
        m_picking = !m_picking;
        refresh();
    });
    line->addWidget(b.target);
    // While picking, the row has only the target button that ends picking.
    if (m_picking)
        return row;
    // Hidden until fillActions finds students to mark.
    b.deadline = makeButton(QString(), chipLook(homework_colors::makeup, Qt::white), u"homework-deadline-button"_s,
                            [this] { whileShown([this](const Homework& h) { m_callbacks.markHomeworkLate(h.id); }); });
    b.deadline->hide();
    line->addWidget(b.deadline);
    // Whether the item has a makeup day is part of the body's shape, so this button comes and goes
    // with a rebuild.
    if (item.makeupDue) {
        line->addWidget(
            makeButton(u"마감 표시 지우기"_s, plainChipLook(BoardTheme::of(this).palette), u"homework-clear-late"_s,
                       [this] { whileShown([this](const Homework& h) { m_callbacks.clearHomeworkLate(h.id); }); }));
    }
    return row;
}

void HomeworkDrawer::fillActions(const Homework& item, const Sets& sets) {
    const Body& b = *m_parts;
    const Palette& palette = BoardTheme::of(this).palette;
    QString targetText = u"대상 고르기"_s;
    // The label shows whether the teacher is picking or how many students are left out.
    if (m_picking)
        targetText = u"대상 고르기 마침"_s;
    else if (!item.excluded.isEmpty())
        targetText = u"대상 고르기 ("_s + QString::number(item.excluded.size()) + u"명 뺌)"_s;
    showChip(b.target, true, targetText, m_picking ? chipLook(palette.accent, Qt::white) : plainChipLook(palette));
    // There is no deadline button while picking.
    if (!b.deadline)
        return;
    // The deadline button shows only while some student still to do it is not yet marked late.
    const bool someUnmarked = std::any_of(sets.notYet.cbegin(), sets.notYet.cend(),
                                          [&](const QString& name) { return !sets.lateSet.contains(name); });
    const QString word = item.kind == HomeworkKind::submit ? u"안 낸"_s : u"안 한"_s;
    // The count covers everyone still to do it, marked or not; the look stays as makeActions set
    // it.
    showChip(b.deadline, someUnmarked, u"마감 — "_s + word + u' ' + QString::number(sets.notYet.size()) + u"명 표시"_s,
             b.deadline->look());
}

QWidget* HomeworkDrawer::makeTargetGrid(const Sets& sets) {
    const Palette& palette = BoardTheme::of(this).palette;
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(tileGap);
    const QSet<QString> targets = setOf(sets.targets);
    for (qsizetype i = 0; i < sets.inClass.size(); ++i) {
        const QString& name = sets.inClass.at(i);
        // Students left out are shown struck through in grey and stay in the grid so they can be
        // taken back.
        const bool target = targets.contains(name);
        Tile::Look look{.fill = target ? std::optional(palette.softAccent) : std::nullopt,
                        .border = target ? palette.accent : homework_colors::absent,
                        .radius = 14,
                        .nameSize = targetNameSize,
                        .nameInk = target ? palette.ink : homework_colors::absent,
                        .struck = !target,
                        .caption = target ? u"대상"_s : u"대상 아님"_s,
                        .captionInk = target ? palette.mutedInk : homework_colors::absent,
                        .aspect = targetAspect};
        auto* tile = new Tile(name, look);
        tile->setObjectName(u"exclude-student-"_s + name);
        connect(tile, &QAbstractButton::clicked, tile, [this, name] {
            // The change to the excluded list alters the body's shape while picking, so the grid
            // is built again.
            whileShown([this, name](const Homework& h) { m_callbacks.toggleExcluded(h.id, name); });
        });
        cells->addWidget(tile, int(i / tileColumns), int(i % tileColumns), Qt::AlignTop);
    }
    for (int c = 0; c < tileColumns; ++c)
        cells->setColumnStretch(c, 1);
    // An empty stretching row after the last one keeps the tiles at the top: 7 students fill rows
    // 0 to 2, and row 3 stretches.
    cells->setRowStretch(int((sets.inClass.size() + tileColumns - 1) / tileColumns), 1);
    QScrollArea* scroll = plainScrollArea(grid);
    scroll->setObjectName(u"homework-target-grid"_s);
    return scroll;
}

HomeworkDrawer::TodoLook HomeworkDrawer::todoLookOf(const Homework& item, const Sets& sets, const QString& name) const {
    const Palette& palette = BoardTheme::of(this).palette;
    const bool late = sets.lateSet.contains(name);
    QString caption;
    if (late)
        caption = item.makeupDue ? u"보강"_s : item.kind == HomeworkKind::submit ? u"안 냄"_s : u"안 함"_s;
    return {.look = {.fill = late ? homework_colors::missingSoft : palette.surface,
                     .border = late ? homework_colors::missing : palette.accent,
                     .nameInk = palette.ink,
                     .caption = caption,
                     .captionInk = homework_colors::missing},
            .passesLeft = sets.passesLeft.value(name)};
}

HomeworkDrawer::Tile* HomeworkDrawer::makeTodoTile(const QString& name, const TodoLook& look) {
    HomeworkChip* passButton = nullptr;
    // The pass button appears only with at least one pass left and becomes the tile's badge.
    if (look.passesLeft > 0) {
        passButton = makeButton(u"면제권 "_s + QString::number(look.passesLeft) + u'장',
                                {.fill = student_colors::passSoft,
                                 .border = student_colors::pass,
                                 .ink = student_colors::pass,
                                 .pixelSize = smallTextSize,
                                 .inset = {8, 2, 8, 2}},
                                u"pass-button-"_s + name,
                                [this, name] { whileShown([this, name](const Homework& h) { usePass(h, name); }); });
    }
    auto* tile = new Tile(name, look.look, passButton);
    tile->setObjectName(u"student-card-"_s + name);
    connect(tile, &QAbstractButton::clicked, tile, [this, name] {
        // A tap marks the student as having done it, which moves the student into the done chips.
        whileShown([this, name](const Homework& h) { m_callbacks.toggleStudentDone(h.id, name); });
    });
    new LongPressFilter(
        tile, [this, tile, name](QPoint at) { openMenu(name, tile->mapToGlobal(at)); }, m_timers);
    return tile;
}

HomeworkDrawer::DoneLook HomeworkDrawer::doneLookOf(const Homework& item, const Sets& sets, const QString& name) const {
    const Palette& palette = BoardTheme::of(this).palette;
    const bool absent = sets.absent.contains(name);
    const bool completed = sets.completed.contains(name);
    const bool used = sets.passUsed.contains(name);
    HomeworkChip::Look look{.fill = homework_colors::doneSoft,
                            .border = homework_colors::done,
                            .ink = palette.ink,
                            .pixelSize = doneChipSize,
                            .inset = {12, 5, 12, 5}};
    QString note;
    // The checks run in order: absent without having done it, absent with it done, pass used,
    // marked late; the first match decides the note and the colours.
    if (absent && !completed) {
        // The drawer is on the classroom display: the kind of absence only, never its reason.
        note = absenceKindLabelOf(item, m_inputs.attendance, name);
        look.fill = homework_colors::absentSoft;
        look.border = homework_colors::absent;
        look.ink = homework_colors::absent;
    } else if (absent) {
        note = u"결석 · 보강"_s;
    } else if (used) {
        note = u"면제"_s;
        look.fill = student_colors::passSoft;
        look.border = student_colors::pass;
    } else if (sets.lateSet.contains(name)) {
        note = u"보강"_s;
    }
    // In giving mode a student who did it gets a "＋1" just below the name.
    const bool give = m_giving && !absent && !used;
    return {.text = note.isEmpty() ? name : name + u" · "_s + note,
            .look = look,
            .give = give,
            .given = give ? m_given.value(item.id).value(name) : 0};
}

QWidget* HomeworkDrawer::makeDoneChip(const QString& name, const DoneLook& look) {
    auto* chip = new HomeworkChip(look.text, look.look);
    chip->setObjectName(u"done-chip-"_s + name);
    // In giving mode the chip itself does nothing; only its plus-one button acts.
    chip->setTappable(!m_giving);
    connect(chip, &QAbstractButton::clicked, chip, [this, name] {
        if (m_giving)
            return;
        whileShown([this, name](const Homework& h) {
            // A chip of a student who used a pass takes the pass back; any other chip undoes the
            // done mark and sends the student back to the to-do grid.
            if (h.passUsedBy.contains(name))
                m_callbacks.toggleHomeworkPass(h.id, name, std::nullopt);
            else
                m_callbacks.toggleStudentDone(h.id, name);
        });
    });
    new LongPressFilter(
        chip, [this, chip, name](QPoint at) { openMenu(name, chip->mapToGlobal(at)); }, m_timers);
    if (!look.give)
        return chip;

    // After a grant the label shows how many passes this student has been given for this item in
    // this drawer.
    auto* give = makeButton(look.given < 1 ? u"＋1"_s : u"＋1 (받음 "_s + QString::number(look.given) + u')',
                            chipLook(student_colors::pass, Qt::white, smallTextSize), u"give-pass-"_s + name,
                            [this, name] { whileShown([this, name](const Homework& h) { grant(h, {name}, false); }); });
    auto* pair = new QWidget;
    auto* stack = new QVBoxLayout(pair);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    stack->addWidget(chip, 0, Qt::AlignHCenter);
    stack->addWidget(give, 0, Qt::AlignHCenter);
    return pair;
}

// Keeps the tile of each student still to do whose look is the same, makes the others, and lays them out in
// order; a student's tile whose colours change fades from the old ones.
void HomeworkDrawer::placeTiles(const Homework& item, const Sets& sets) {
    Body& b = *m_parts;
    b.tiles = keepOrMake(
        b.tiles, sets.notYet, [&](const QString& name) { return todoLookOf(item, sets, name); },
        [this](const QString& name, const TodoLook& look, const Tile* replaced) {
            Tile* tile = makeTodoTile(name, look);
            if (replaced)
                tile->fadeFrom(replaced->shownColours());
            else if (const auto was = m_todoColours.constFind(name); was != m_todoColours.cend())
                tile->fadeFrom(*was);
            return tile;
        });

    QGridLayout* cells = b.todoCells;
    // The tiles are kept and only their places are redone; stretches are reset because the old
    // stretching row may now be in the middle of the grid.
    takeItems(cells);
    for (int r = 0; r < cells->rowCount(); ++r)
        cells->setRowStretch(r, 0);
    for (qsizetype i = 0; i < sets.notYet.size(); ++i) {
        Tile* tile = b.tiles.value(sets.notYet.at(i)).first;
        cells->addWidget(tile, int(i / tileColumns), int(i % tileColumns), Qt::AlignTop);
        tile->show();
    }
    // Stretches the row after the last one, as in makeTargetGrid.
    cells->setRowStretch(int((sets.notYet.size() + tileColumns - 1) / tileColumns), 1);
}

// The same for the chips of the students who did it.
void HomeworkDrawer::placeChips(const Homework& item, const Sets& sets) {
    Body& b = *m_parts;
    b.chips = keepOrMake(
        b.chips, sets.doneSection, [&](const QString& name) { return doneLookOf(item, sets, name); },
        [this](const QString& name, const DoneLook& look, const QWidget*) { return makeDoneChip(name, look); });

    takeItems(b.doneFlow);
    // Chips follow the order of doneSection, which is roster order.
    for (const QString& name : sets.doneSection) {
        QWidget* chip = b.chips.value(name).first;
        b.doneFlow->addWidget(chip);
        chip->show();
    }
}

void HomeworkDrawer::addCheckLists(QVBoxLayout* column, bool allDone) {
    Body& b = *m_parts;
    QWidget* todoTitle = sectionTitle(u"아직"_s, QString(), u"homework-todo-hint"_s);
    // The hint label is found by its key inside the title row, so fillBody can set its count.
    b.todoHint = todoTitle->findChild<BoardLabel*>(u"homework-todo-hint"_s);
    column->addWidget(todoTitle);
    if (allDone) {
        auto* box = new AllDoneBox;
        box->setObjectName(u"homework-all-done"_s);
        box->setAccessibleName(u"모두 했어요!"_s);
        auto* inside = new QVBoxLayout(box);
        inside->addWidget(makeLabel(u"모두 했어요!"_s, allDoneSize, homework_colors::done), 0, Qt::AlignCenter);
        column->addWidget(box, 1);
    } else {
        auto* grid = new QWidget;
        b.todoCells = new QGridLayout(grid);
        b.todoCells->setContentsMargins(0, 0, 0, 0);
        b.todoCells->setSpacing(tileGap);
        for (int c = 0; c < tileColumns; ++c)
            b.todoCells->setColumnStretch(c, 1);
        QScrollArea* scroll = plainScrollArea(grid);
        scroll->setObjectName(u"homework-todo-grid"_s);
        column->addWidget(scroll, 1);
    }

    auto* doneRow = new QWidget;
    auto* doneLine = new QHBoxLayout(doneRow);
    doneLine->setContentsMargins(0, 0, 0, 0);
    doneLine->setSpacing(8);
    doneLine->addWidget(sectionTitle(u"했어요"_s,
                                     m_giving ? u"이름 밑 ＋1로 잘한 아이에게 한 장씩"_s
                                              : u"누르면 다시 위로 · 오래 누르면 면제·결석"_s,
                                     u"homework-done-hint"_s),
                        1);
    doneLine->addWidget(makeButton(m_giving ? u"면제권 주기 마침"_s : u"면제권 주기"_s,
                                   m_giving ? chipLook(student_colors::pass, Qt::white)
                                            : HomeworkChip::Look{.fill = std::nullopt,
                                                                 .border = student_colors::pass,
                                                                 .ink = student_colors::pass,
                                                                 .pixelSize = chipTextSize},
                                   u"giving-toggle"_s, [this] {
                                       m_giving = !m_giving;
                                       refresh();
                                   }));
    column->addWidget(doneRow);

    if (m_giving) {
        b.giveAll =
            makeButton(QString(), chipLook(student_colors::passSoft, student_colors::pass), u"give-all"_s,
                       [this] { whileShown([this](const Homework& h) { grant(h, earned(h, setsOf(h)), true); }); });
        b.giveAll->hide();
        column->addWidget(b.giveAll, 0, Qt::AlignRight);
    }

    auto* chips = new QWidget;
    b.doneFlow = new FlowLayout(chips, 8, 8);
    b.doneFlow->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = plainScrollArea(chips);
    scroll->setObjectName(u"homework-done-area"_s);
    // The host's height when there is a parent, else the drawer's own.
    const int screenHeight = parentWidget() ? parentWidget()->height() : height();
    scroll->setMaximumHeight(std::max(40, qRound(screenHeight * doneAreaShare)));
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column->addWidget(scroll);
}

void HomeworkDrawer::whileShown(const std::function<void(const Homework&)>& act) {
    // A hidden drawer ignores taps that are still in flight; otherwise the item shown at the time
    // of the tap is used.
    if (!isVisible())
        return;
    if (const Homework* item = shownItem())
        act(*item);
}

void HomeworkDrawer::openMenu(const QString& name, QPoint globalAt) {
    const Homework* shown = shownItem();
    if (!shown)
        return;
    // A copy, because new inputs may replace the items while the menu is open.
    const Homework item = *shown;
    const bool completed = item.completedBy.contains(name);
    const bool used = item.passUsedBy.contains(name);
    const bool absent = isAbsentFor(item, m_inputs.attendance, name);
    const qint64 left = passesLeftOf(item, name);
    const QString missingWord = item.kind == HomeworkKind::submit ? u"안 냄"_s : u"안 함"_s;

    auto* menu = new QMenu(this);
    menu->setObjectName(u"homework-student-menu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each entry is at least the entry height less 4 pixels tall, for touch.
    menu->setStyleSheet(u"QMenu::item { min-height: %1px; padding: 0 24px; }"_s.arg(menuEntryHeight - 4));
    auto* header = new QWidgetAction(menu);
    auto* title = new BoardLabel(name, menuHeaderSize);
    title->setFixedHeight(menuHeaderHeight);
    title->setContentsMargins(12, 0, 12, 0);
    header->setDefaultWidget(title);
    // Disabled, so the name header cannot be chosen.
    header->setEnabled(false);
    menu->addAction(header);

    // A choice acts on the item shown when it was opened, and only while the drawer is still on screen.
    const auto add = [&](const QString& key, const QString& label, bool enabled, std::function<void()> act) {
        QAction* action = menu->addAction(label);
        action->setObjectName(key + name);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, act = std::move(act)] {
            if (isVisible())
                act();
        });
    };
    // Disabled while a pass is used, since the pass has to be taken back first.
    add(u"menu-done-"_s, completed ? u"✓ 냄 지우기"_s : u"✓ 냄"_s, !used,
        [this, id = item.id, name] { m_callbacks.toggleStudentDone(id, name); });
    add(u"menu-late-"_s,
        item.lateBy.contains(name) ? QString(u"✗ "_s + missingWord + u" 표시 지우기"_s)
                                   : QString(u"✗ "_s + missingWord),
        !absent, [this, id = item.id, name] { m_callbacks.toggleStudentLate(id, name); });
    if (!passKindsOf(item).isEmpty()) {
        QString label = u"면제 되돌리기 (쿠폰 돌려주기)"_s;
        if (!used)
            label = left < 1 ? u"쿠폰으로 면제 · 남은 쿠폰 없음"_s
                             : u"쿠폰으로 면제 · "_s + QString::number(left) + u"장 남음"_s;
        // Enabled to take a used pass back, or to use one when the student is present, has not
        // done it and has at least one left.
        add(u"menu-pass-"_s, label, used || (!absent && !completed && left >= 1),
            [this, item, name] { usePass(item, name); });
    }
    // Enabled to clear an absence, or to mark one on a student who has not done it.
    add(u"menu-absent-"_s, absent ? u"결석 표시 지우기"_s : u"결석"_s, absent || !completed,
        [this, id = item.id, name] { m_callbacks.toggleHomeworkAbsent(id, name); });
    menu->popup(globalAt);
}

void HomeworkDrawer::usePass(const Homework& item, const QString& name) {
    if (item.passUsedBy.contains(name)) {
        m_callbacks.toggleHomeworkPass(item.id, name, std::nullopt);
        return;
    }
    QList<ChoiceOption> options;
    QStringList ids;
    for (const PassKind& kind : passKindsOf(item)) {
        const qint64 balance = balanceOf(m_inputs.passes, name, kind.id);
        // Only kinds with at least one pass left are offered.
        if (balance < 1)
            continue;
        ids << kind.id;
        options.append({u"pass-kind-"_s + kind.id, kind.name + u" ("_s + QString::number(balance) + u"장)"_s});
    }
    // A single kind is used at once; with none nothing happens; with two or more the teacher picks
    // one in a dialog.
    if (ids.size() == 1)
        m_callbacks.toggleHomeworkPass(item.id, name, ids.first());
    if (ids.size() < 2)
        return;
    openChoiceDialog(this, u"pass-choice"_s, name + u" — 어떤 쿠폰으로 면제할까요?"_s, options,
                     [this, id = item.id, name](const QString& key) {
                         // The option key minus its prefix is the kind's id.
                         m_callbacks.toggleHomeworkPass(id, name, key.mid(QStringView(u"pass-kind-").size()));
                     });
}

void HomeworkDrawer::grant(const Homework& item, const QStringList& names, bool all) {
    if (names.isEmpty())
        return;
    const QString reason = u"「"_s + item.text + (all ? u"」 낸 사람"_s : u"」 잘함"_s);
    m_callbacks.grantPassToAll(names, reason);
    // Passes given are counted per item and per name for this drawer, and shown on the plus-one
    // buttons.
    QHash<QString, int>& counts = m_given[item.id];
    for (const QString& name : names)
        counts[name] += 1;
    // The new counts change the done chips' looks, so the refresh makes new chips with updated
    // labels.
    refresh();
}

} // namespace veltro
