#pragma once

#include "features/settings/settings_section.h"

namespace veltro {

class SettingsTile;

// "종 칠 때 큰 화면": whether the board puts up its big screens by itself at the bells.
class BellScreensSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BellScreensSection)

public:
    explicit BellScreensSection(QWidget* parent);

private:
    void sync();

    SettingsTile* m_toggle;
    bool m_shownOn = true;
};

} // namespace veltro
