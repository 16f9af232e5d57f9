/*
 * Builds the shared frame of each settings section: a padded card holding a title, a muted
 * description of up to four lines, and a body layout that subclasses fill with their controls. Its
 * helpers make the caption and unit labels the sections share.
 */
#include "features/settings/settings_section.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr int kSectionPadding = 24;
constexpr qreal kTitlePx = 24;
constexpr qreal kDescriptionPx = 16;

} // namespace

BoardLabel* fieldLabel(const QString& text, QWidget* parent) {
    // Captions use the shared field-label size and the muted ink tone.
    auto* label = new BoardLabel(text, kFieldLabelPx, parent);
    label->setTone(BoardLabel::Tone::mutedInk);
    return label;
}

BoardLabel* unitLabel(const QString& text, QWidget* parent) {
    return new BoardLabel(text, kUnitPx, parent);
}

SettingsSection::SettingsSection(const QString& key, const QString& title, const QString& description,
                                 QWidget* parent)
    : QWidget(parent), m_services(ScreenServices::of(parent)) {
    // scrollToSection finds the section by this name.
    setObjectName(u"settings-section-"_s + key);
    auto* card = new BoardCard(this);
    card->setPadding(QMargins(kSectionPadding, kSectionPadding, kSectionPadding, kSectionPadding));
    auto* content = new QWidget(card);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new BoardLabel(title, kTitlePx, content);
    heading->setObjectName(u"section-title"_s);
    column->addWidget(heading);
    column->addSpacing(4);
    auto* about = new BoardLabel(description, kDescriptionPx, content);
    about->setTone(BoardLabel::Tone::mutedInk);
    about->setMaxLines(4);
    column->addWidget(about);
    column->addSpacing(16);
    // Subclasses add to this layout through body(), below the description and its 16 px gap.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    column->addLayout(m_body);
    card->setContent(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

} // namespace veltro
