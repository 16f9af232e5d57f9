/*
 * Maps each EntryKind to its shown label and its object-name suffix, and draws a pill-shaped row
 * with one chip per offered kind. setInputs chooses between a cheap restyle, when only the
 * selection or the frame changed, and a full rebuild, when the offered list changed. The first
 * call always rebuilds because m_built starts false. A chip tap goes straight to onChanged with
 * that chip's kind and does not move the selection, so the host has to call setInputs again.
 */
#include "features/homework/entry_kind_picker.h"

#include "core/theme/app_theme.h"
#include "features/homework/homework_chip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal textSize = 16;
constexpr int padding = 3;

struct EntryKindText {
    EntryKind kind;
    QStringView name;
    QStringView label;
};

// Each of the three EntryKind values has exactly one row here, which textOf relies on when it
// dereferences its search result.
constexpr std::array<EntryKindText, 3> kEntryKinds{{{EntryKind::homework, u"homework", u"숙제"},
                                                    {EntryKind::submit, u"submit", u"제출"},
                                                    {EntryKind::event, u"event", u"일정"}}};

const EntryKindText& textOf(EntryKind kind) {
    return *std::find_if(kEntryKinds.cbegin(), kEntryKinds.cend(), [&](const auto& e) { return e.kind == kind; });
}

} // namespace

QString entryKindLabel(EntryKind kind) {
    return textOf(kind).label.toString();
}

QString entryKindName(EntryKind kind) {
    return textOf(kind).name.toString();
}

// Every HomeworkKind other than submit maps to homework; this never yields EntryKind::event.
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
    // Equal inputs are skipped only after the first build, so the first call builds the chips even
    // when it matches the defaults.
    if (m_built && inputs == m_inputs)
        return;
    // Worked out before m_inputs is overwritten, because it compares the new offered list with the
    // old one.
    const bool sameSegments = m_built && inputs.offered == m_inputs.offered;
    m_inputs = inputs;
    update();
    if (sameSegments)
        restyle();
    else
        rebuild();
}

HomeworkChip* EntryKindPicker::segment(EntryKind kind) const {
    const qsizetype at = m_inputs.offered.indexOf(kind);
    // The size check covers a call before the first build, when offered already has kinds but no
    // chips exist yet.
    return at < 0 || at >= m_segments.size() ? nullptr : m_segments.at(at);
}

void EntryKindPicker::rebuild() {
    m_built = true;
    // Deleting the old chips also takes them out of the layout, so the new chips are added to an
    // empty row.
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
    // Index i of offered matches chip i only because rebuild appends the chips in offered order
    // and restyle alone never changes that list.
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
    const Palette& palette = BoardTheme::of(this).palette;
    painter.setBrush(m_inputs.onSurface ? palette.surface : palette.softAccent);
    const QRectF box(rect());
    // A radius of half the height makes both ends fully round.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

bool EntryKindPicker::event(QEvent* event) {
    // Before the first build there are no chips, so a theme change is left to the next setInputs.
    if (isBoardThemeChange(event) && m_built)
        restyle();
    return QWidget::event(event);
}

} // namespace veltro
