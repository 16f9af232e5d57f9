/*
 * Keeps a FlowLayout of Pill buttons in step with a list of names, reusing each pill by name.
 * setNames rebuilds the layout order; setSuffixes, setSelected and setColor store their state and
 * then call applyLook on each pill. Height for width comes from the flow layout, so parent layouts
 * can wrap the row.
 */
#include "features/records/name_pills.h"

#include "core/theme/pill.h"
#include "features/common/flow_layout.h"

namespace veltro {

namespace name_pills_detail {
// The same gap is used between pills across and between lines.
constexpr int kPillGap = 8;
} // namespace name_pills_detail

NamePills::NamePills(const QString& keyPrefix, QWidget* parent)
    : QWidget(parent), m_keyPrefix(keyPrefix),
      m_flow(new FlowLayout(this, name_pills_detail::kPillGap, name_pills_detail::kPillGap)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width tells parent layouts to ask heightForWidth, which the flow layout answers
    // after wrapping.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void NamePills::setNames(const QStringList& names) {
    if (names == m_names)
        return;
    m_names = names;
    // Taken out of the layout first, then put back in the new order; pills of names that went are retired
    // later, since a tap on one of them may be what changed the names.
    while (QLayoutItem* item = m_flow->takeAt(0))
        delete item;
    QHash<QString, Pill*> kept;
    for (const QString& name : names) {
        // A repeated name gets a single pill: ["Ann", "Bo", "Ann"] gives pills Ann and Bo, while
        // m_names keeps all three.
        if (kept.contains(name))
            continue;
        // take removes the pill from m_pills, so after the loop m_pills holds only pills of names
        // that went.
        Pill* pill = m_pills.take(name);
        if (!pill) {
            pill = new Pill(name, this);
            pill->setObjectName(m_keyPrefix + name);
            // The name is captured by value, so each pill emits its own name.
            connect(pill, &QAbstractButton::clicked, this, [this, name] { Q_EMIT tapped(name); });
        }
        kept.insert(name, pill);
        m_flow->addWidget(pill);
        pill->show();
    }
    for (Pill* gone : std::as_const(m_pills)) {
        // Hiding makes the pill vanish at once; deleteLater waits for the event loop, after the
        // tap that may have caused this has returned.
        gone->hide();
        gone->deleteLater();
    }
    m_pills = kept;
    // New pills have no suffix, selection or colour yet, so every pill gets its look again.
    for (const QString& name : m_pills.keys())
        applyLook(name);
    updateGeometry();
}

void NamePills::setSuffixes(const QHash<QString, QString>& suffixes) {
    if (suffixes == m_suffixes)
        return;
    m_suffixes = suffixes;
    for (const QString& name : m_pills.keys())
        applyLook(name);
}

void NamePills::setSelected(const QSet<QString>& selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    for (const QString& name : m_pills.keys())
        applyLook(name);
}

void NamePills::setColor(std::optional<QColor> color) {
    // There is no equality check here; each pill receives the colour every time.
    m_color = color;
    for (Pill* pill : std::as_const(m_pills))
        pill->setColor(color);
}

void NamePills::applyLook(const QString& name) {
    Pill* pill = m_pills.value(name);
    const QString suffix = m_suffixes.value(name);
    const QString text = suffix.isEmpty() ? name : name + u' ' + suffix;
    // Only a changed text asks for new geometry, since a wider or narrower pill can move the wrap
    // points.
    if (pill->text() != text) {
        pill->setText(text);
        pill->updateGeometry();
    }
    pill->setSelected(m_selected.contains(name));
    pill->setColor(m_color);
}

int NamePills::heightForWidth(int width) const {
    return m_flow->heightForWidth(width);
}

} // namespace veltro
