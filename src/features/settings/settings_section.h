#pragma once

#include "features/common/screen_services.h"

#include <QWidget>

class QVBoxLayout;

namespace veltro {

class BoardLabel;

// Text sizes every settings section shares, in logical pixels at scale 1.
inline constexpr qreal kFieldLabelPx = 12.8; // the small caption above a value
inline constexpr qreal kUnitPx = 16.8;       // units such as "반" or "학년"
inline constexpr qreal kValuePx = 20;        // a value inside a field

// The caption above a value: small, muted, one line.
[[nodiscard]] BoardLabel* fieldLabel(const QString& text, QWidget* parent);
// A unit beside a value.
[[nodiscard]] BoardLabel* unitLabel(const QString& text, QWidget* parent);

// One titled card of the settings page: the title, a description and the section's own controls. Each
// section reads and changes the stores itself; it finds them through the screen services above its parent.
class SettingsSection : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsSection)

public:
    // `key` names the section ("class", "schedule" …): its object name is "settings-section-" + key.
    SettingsSection(const QString& key, const QString& title, const QString& description, QWidget* parent);

    // Runs before the section goes (another group is chosen, the page closes): typing not yet handed
    // over is stored now. Never called from a destructor.
    virtual void finishBeforeRemoval() {}

protected:
    // Where the section's controls go, under the description.
    [[nodiscard]] QVBoxLayout* body() const { return m_body; }
    [[nodiscard]] const ScreenServices& services() const { return m_services; }

private:
    ScreenServices m_services;
    QVBoxLayout* m_body;
};

} // namespace veltro
