#pragma once

#include "core/logic/classroom/board_cards.h"
#include "features/settings/settings_section.h"

#include <QAbstractButton>
#include <QHash>

namespace veltro {

// A card or button the teacher switches on and off: on, it sits on the soft accent with an accent
// border and a filled check; off, it is quiet on the surface with an empty circle.
class SwitchTile : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SwitchTile)

public:
    explicit SwitchTile(QWidget* parent);

    void setOn(bool on);
    [[nodiscard]] bool isOn() const { return m_on; }

protected:
    // The frame of either state; the content is the subclass's.
    void paintFrame(QPainter& painter) const;
    [[nodiscard]] QColor markColor() const;

private:
    bool m_on = true;
};

// "보여 줄 카드": a tile for each of the ten cards; a hidden grid card comes back at its saved place or
// the first free one, and says so at the bottom of the board when there is none.
class CardsSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardsSection)

public:
    explicit CardsSection(QWidget* parent);

    // "「시간표」 카드를 놓을 빈 자리가 없어요. …"
    [[nodiscard]] static QString noRoomFor(const QString& label);

private:
    void sync();

    QHash<BoardCardId, SwitchTile*> m_tiles;
};

// "시계 화면 단추": a chip for each of the focus screen's eleven buttons.
class FocusButtonsSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusButtonsSection)

public:
    explicit FocusButtonsSection(QWidget* parent);

private:
    void sync();

    QHash<FocusButtonId, SwitchTile*> m_chips;
};

} // namespace veltro
