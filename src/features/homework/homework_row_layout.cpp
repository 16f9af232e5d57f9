#include "features/homework/homework_row_layout.h"

#include <QWidget>
#include <algorithm>

namespace veltro {

namespace {

// The title keeps at least this many of its own text heights of width before it moves to its own line.
constexpr qreal titleMinHeights = 2.5;

struct Line {
    int x = 0;
    QList<QLayoutItem*> items{};
    QList<int> widths{};
    int height = 0;
};

} // namespace

HomeworkRowLayout::HomeworkRowLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

HomeworkRowLayout::~HomeworkRowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void HomeworkRowLayout::addWidgetAs(QWidget* widget, Role role) {
    addChildWidget(widget);
    m_items.append({new QWidgetItem(widget), role});
    invalidate();
}

void HomeworkRowLayout::setLeadColumn(int width) {
    m_leadColumn = width;
    invalidate();
}

void HomeworkRowLayout::addItem(QLayoutItem* item) {
    m_items.append({item, Role::trail});
    invalidate();
}

QLayoutItem* HomeworkRowLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index).item : nullptr;
}

QLayoutItem* HomeworkRowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index).item;
    invalidate();
    return item;
}

int HomeworkRowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

void HomeworkRowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize HomeworkRowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const Entry& e : m_items) {
        if (e.item->isEmpty())
            continue;
        width += e.item->sizeHint().width() + gap;
        height = std::max(height, e.item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize HomeworkRowLayout::minimumSize() const {
    int width = 0;
    for (const Entry& e : m_items) {
        if (e.role == Role::date && !e.item->isEmpty())
            width = e.item->sizeHint().width();
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), heightForWidth(width + m.left() + m.right())};
}

int HomeworkRowLayout::arrange(const QRect& outer, bool apply) const {
    const QMargins m = contentsMargins();
    const QRect rect = outer.marginsRemoved(m);
    QLayoutItem* date = nullptr;
    QLayoutItem* title = nullptr;
    QList<QLayoutItem*> lead;
    QList<QLayoutItem*> trail;
    for (const Entry& e : m_items) {
        if (e.item->isEmpty())
            continue;
        switch (e.role) {
        case Role::date:
            date = e.item;
            break;
        case Role::title:
            title = e.item;
            break;
        case Role::lead:
            lead << e.item;
            break;
        case Role::trail:
            trail << e.item;
            break;
        }
    }
    const auto widthOf = [](const QList<QLayoutItem*>& items) {
        int w = -gap;
        for (QLayoutItem* item : items)
            w += item->sizeHint().width() + gap;
        return std::max(0, w);
    };
    const int left = rect.left();
    const int right = rect.left() + rect.width();
    const int dateWidth = date ? date->sizeHint().width() : 0;
    const int titleHint = title ? title->sizeHint().width() : 0;
    const int titleMin = title ? std::min(titleHint, int(title->sizeHint().height() * titleMinHeights)) : 0;
    const int trailWidth = widthOf(trail);
    const int beside = date ? dateWidth + gap : 0;
    // The lead column lines the titles up while there is room for it; a narrow card gives the room to the title.
    QList<int> leadWidths;
    for (QLayoutItem* item : lead)
        leadWidths << item->sizeHint().width();
    const auto sum = [](const QList<int>& widths) {
        int w = -gap;
        for (const int each : widths)
            w += each + gap;
        return std::max(0, w);
    };
    if (!leadWidths.isEmpty() && leadWidths.first() < m_leadColumn) {
        QList<int> aligned = leadWidths;
        aligned.first() = m_leadColumn;
        if (rect.width() - beside - sum(aligned) - gap >= titleHint)
            leadWidths = aligned;
    }
    // Lines after the first start under the lead pieces, unless the card is too narrow for a title beside
    // them: then everything after the date starts at the left edge.
    const int firstLead = leadWidths.isEmpty() ? 0 : leadWidths.first() + gap;
    const int indent = rect.width() - beside >= firstLead + titleMin ? beside : 0;
    const int full = rect.width() - indent;

    QList<Line> lines{Line{.x = left}};
    int x = left;
    // A further line starts under the lead pieces, or at the left edge when the piece that opens it would
    // not fit there.
    const auto newLine = [&](int firstWidth) {
        x = left + (firstWidth <= full ? indent : 0);
        lines << Line{.x = x};
    };
    // Nothing is laid out past the right edge: a piece wider than a whole line is cut inside itself.
    const auto place = [&](QLayoutItem* item, int w) {
        w = std::max(0, std::min(w, right - x));
        lines.last().items << item;
        lines.last().widths << w;
        x += w + gap;
    };
    if (date)
        place(date, dateWidth);
    for (qsizetype i = 0; i < lead.size(); ++i) {
        QLayoutItem* item = lead.at(i);
        const int w = leadWidths.at(i);
        if (x + w > right && x > lines.last().x)
            newLine(w);
        place(item, w);
    }
    bool trailPlaced = false;
    if (title) {
        int remaining = right - x;
        const bool fitsWhole = remaining >= titleHint;
        // A line of its own only when the title shows whole there, or when too little is left here.
        const bool wholeOnOwnLine = full >= titleHint;
        if (!(fitsWhole || (remaining >= titleMin && !wholeOnOwnLine)) && x > lines.last().x) {
            newLine(titleMin);
            remaining = right - x;
        }
        if (!trail.isEmpty() && remaining - trailWidth - gap >= titleMin) {
            place(title, remaining - trailWidth - gap);
            for (QLayoutItem* item : trail)
                place(item, item->sizeHint().width());
            trailPlaced = true;
        } else {
            place(title, std::max(0, remaining));
        }
    }
    if (!trailPlaced && !trail.isEmpty()) {
        // The trailing pieces wrap under the title.
        newLine(trail.first()->sizeHint().width());
        for (QLayoutItem* item : trail) {
            const int w = item->sizeHint().width();
            if (x + w > right && x > lines.last().x)
                newLine(w);
            place(item, w);
        }
    }

    int y = rect.top();
    for (qsizetype n = 0; n < lines.size(); ++n) {
        Line& line = lines[n];
        for (QLayoutItem* item : std::as_const(line.items))
            line.height = std::max(line.height, item->sizeHint().height());
        if (apply) {
            int at = line.x;
            for (qsizetype i = 0; i < line.items.size(); ++i) {
                QLayoutItem* item = line.items.at(i);
                const int h = std::min(line.height, item->sizeHint().height());
                item->setGeometry(QRect(at, y + (line.height - h) / 2, line.widths.at(i), h));
                at += line.widths.at(i) + gap;
            }
        }
        y += line.height + (n + 1 < lines.size() ? gap / 2 : 0);
    }
    return y - rect.top() + m.top() + m.bottom();
}

} // namespace veltro
