/*
 * Builds the settings section with one toggle tile for whether the board switches to its big
 * screens by itself at the bells, kept in the config's autoFocus.atBells. A tap writes the flipped
 * value to the config store and does not change the tile itself. The store's changed signal runs
 * sync, which redraws the tile from the stored value. With no config store, the tile is hidden and
 * reads as on.
 */
#include "features/settings/bell_screens_section.h"

#include "core/store/config_store.h"
#include "features/settings/settings_tile.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

BellScreensSection::BellScreensSection(QWidget* parent)
    : SettingsSection(u"bellScreens"_s, u"종 칠 때 큰 화면"_s,
                      u"쉬는 시간에는 다음 과목, 점심시간에는 급식, 하교 뒤 30분 동안은 알림장을 크게 띄워요. 수업 "
                      u"종이 치면 시계 화면으로 돌아갑니다. 수업 중에는 화면을 바꾸지 않아요."_s,
                      parent),
      m_toggle(new SettingsTile(QString(), QString(), this)) {
    m_toggle->setObjectName(u"bell-screens-toggle"_s);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_toggle);
    row->addStretch(1);
    body()->addLayout(row);
    // The new value comes from m_shownOn, the last state sync drew, rather than from a fresh store
    // read.
    connect(m_toggle, &QAbstractButton::clicked, this, [this] {
        // The opposite of what the tile showed when it was tapped.
        const bool next = !m_shownOn;
        if (ConfigStore* store = services().stores.config)
            store->update([next](const AppConfig& c) {
                return c.copyWith({.autoFocus = c.autoFocus.copyWith({.atBells = next})});
            });
    });
    if (ConfigStore* store = services().stores.config)
        connect(store, &ConfigStore::changed, this, &BellScreensSection::sync);
    sync();
}

void BellScreensSection::sync() {
    const ConfigStore* store = services().stores.config;
    m_toggle->setVisible(store != nullptr);
    // A missing store counts as on, so the hidden tile keeps the same state as the field's
    // default.
    m_shownOn = !store || store->config().autoFocus.atBells;
    m_toggle->setOn(m_shownOn);
    m_toggle->setIcon(m_shownOn ? u"check-circle"_s : u"circle"_s);
    m_toggle->setText(m_shownOn ? u"저절로 바꾸기 켜짐"_s : u"저절로 바꾸기 꺼짐"_s);
    m_toggle->updateGeometry();
}

} // namespace veltro
