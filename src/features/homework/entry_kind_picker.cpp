#include "features/homework/entry_kind_picker.h"

#include "core/theme/app_theme.h"
#include "features/homework/homework_chip.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal textSize = 16;
constexpr int padding = 3;

} // namespace

QString entryKindLabel(EntryKind kind) {
    switch (kind) {
    case EntryKind::homework:
        return u"숙제"_s;
    case EntryKind::submit:
        return u"제출"_s;
    case EntryKind::event:
        return u"일정"_s;
    }
    return {};
}

QString entryKindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::homework:
        return u"homework"_s;
    case EntryKind::submit:
        return u"submit"_s;
    case EntryKind::event:
        return u"event"_s;
    }
    return {};
}

EntryKind entryKindOf(HomeworkKind kind) {
    return kind == HomeworkKind::submit ? EntryKind::submit : EntryKind::homework;
}

EntryKindPicker::EntryKindPicker(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void EntryKindPicker::setInputs(const Inputs& inputs) {
    if (m_built && inputs == m_inputs)
        return;
    const bool sameSegments = m_built && inputs.offered == m_inputs.offered;
    m_inputs = inputs;
    if (sameSegments)
        restyle();
    else
        rebuild();
}

HomeworkChip* EntryKindPicker::segment(EntryKind kind) const {
    const qsizetype at = m_inputs.offered.indexOf(kind);
    return at < 0 || at >= m_segments.size() ? nullptr : m_segments.at(at);
}

void EntryKindPicker::rebuild() {
    m_built = true;
    qDeleteAll(m_segments);
    m_segments.clear();
    for (const EntryKind kind : std::as_const(m_inputs.offered)) {
        auto* button = new HomeworkChip(entryKindLabel(kind), {});
        button->setObjectName(u"entry-kind-"_s + entryKindName(kind));
        connect(button, &QAbstractButton::clicked, this, [this, kind] {
            if (m_callbacks.onChanged)
                m_callbacks.onChanged(kind);
        });
        layout()->addWidget(button);
        m_segments << button;
    }
    restyle();
}

void EntryKindPicker::restyle() {
    const Palette& palette = BoardTheme::of(this).palette;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const EntryKind kind = m_inputs.offered.at(i);
        const bool selected = kind == m_inputs.selected;
        HomeworkChip::Look look;
        look.pixelSize = textSize;
        look.inset = {14, 5, 14, 5};
        if (selected)
            look.fill = kind == EntryKind::submit ? homework_colors::submit : palette.accent;
        look.ink = selected ? QColor(Qt::white) : palette.mutedInk;
        m_segments.at(i)->setLook(look);
    }
    update();
}

void EntryKindPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BoardTheme::of(this).palette.softAccent);
    const QRectF box(rect());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

bool EntryKindPicker::event(QEvent* event) {
    if (isBoardThemeChange(event) && m_built)
        restyle();
    return QWidget::event(event);
}

} // namespace veltro
