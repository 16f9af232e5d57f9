/*
 * Shows round weekday buttons in a flow layout and mirrors the chosen weekdays handed in through
 * setSelected. The buttons are built once, on the first rebuild. Later calls only change each
 * button's look and whether it is shown. A tap never changes the selection itself: it only calls
 * back, and the caller answers with a new setSelected.
 */
#include "features/common/weekday_picker.h"

#include "core/logic/calendar/time.h"
#include "core/theme/palette.h"
#include "features/common/flow_layout.h"
#include "features/common/notice_chip.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal dayButtonSide = 40;
constexpr qreal dayLetterSize = 18;
constexpr qreal allWeekdaysSize = 16;
constexpr int gap = 6;

// Unchosen days take the chip look with the surface colour as their fill. Both kinds share one
// letter size and one fixed side, so every day button is a 40-pixel round button.
NoticeChip::Look dayLook(bool chosen) {
    NoticeChip::Look look = chosen ? NoticeChip::Look::filled() : NoticeChip::Look::chip();
    if (!chosen) {
        look.fill = [](const Palette& p) { return p.surface; };
    }
    look.pixelSize = dayLetterSize;
    look.fixedSide = dayButtonSide;
    return look;
}

} // namespace

WeekdayPicker::WeekdayPicker(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)) {
    // The layout is owned by the widget and is reached later through layout(). The same gap is
    // used between items and between rows.
    new FlowLayout(this, gap, gap);
    // m_selected starts as {-1}, so this empty list differs from it and the first rebuild always
    // runs.
    setSelected({});
}

// Monday to Friday are always listed, then Sunday and Saturday are added after them. For example,
// {0, 3} gives {1, 2, 3, 4, 5, 0}.
QList<int> WeekdayPicker::shownWeekdays(const QList<qint64>& selected) {
    QList<int> shown{1, 2, 3, 4, 5};
    if (selected.contains(0)) {
        shown << 0;
    }
    if (selected.contains(6)) {
        shown << 6;
    }
    return shown;
}

// For example, {1, 3} with 0 gives {0, 1, 3}, and {1, 3} with 3 gives {1}.
QList<qint64> WeekdayPicker::toggled(const QList<qint64>& selected, int weekday) {
    QList<qint64> result = selected;
    if (result.contains(weekday)) {
        result.removeAll(weekday);
    } else {
        result << weekday;
    }
    std::sort(result.begin(), result.end());
    return result;
}

void WeekdayPicker::setSelected(const QList<qint64>& selected) {
    // An equal list leaves the buttons as they are.
    if (selected == m_selected) {
        return;
    }
    m_selected = selected;
    rebuild();
}

void WeekdayPicker::rebuild() {
    if (m_buttons.isEmpty()) {
        // Every button is made once, in the order they appear; Sunday and Saturday hide while not chosen.
        auto* flow = layout();
        for (const int weekday : {1, 2, 3, 4, 5, 0, 6}) {
            auto* button = new NoticeChip(weekdayLetter(weekday), dayLook(false));
            button->setObjectName(u"weekday-"_s + QString::number(weekday));
            button->setProperty("weekday", weekday);
            connect(button, &QAbstractButton::clicked, this, [this, weekday] {
                if (m_callbacks.onToggle) {
                    m_callbacks.onToggle(weekday);
                }
            });
            flow->addWidget(button);
            m_buttons << button;
        }
        NoticeChip::Look pill = NoticeChip::Look::chip();
        pill.fill = [](const Palette& p) { return p.surface; };
        pill.ink = [](const Palette& p) { return p.mutedInk; };
        pill.pixelSize = allWeekdaysSize;
        pill.radius = -1;
        auto* all = new NoticeChip(u"평일 전체"_s, pill);
        all->setObjectName(u"weekday-all"_s);
        connect(all, &QAbstractButton::clicked, this, [this] {
            if (m_callbacks.onAllWeekdays) {
                m_callbacks.onAllWeekdays();
            }
        });
        flow->addWidget(all);
    }
    const QList<int> shown = shownWeekdays(m_selected);
    // Each button keeps its weekday in a property, so the loop does not depend on the order of
    // m_buttons.
    for (NoticeChip* button : std::as_const(m_buttons)) {
        const int weekday = button->property("weekday").toInt();
        button->setLook(dayLook(m_selected.contains(weekday)));
        button->setVisible(shown.contains(weekday));
    }
    updateGeometry();
}

} // namespace veltro
