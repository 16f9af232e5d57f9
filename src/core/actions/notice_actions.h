#pragma once

#include "core/model/notice.h"
#include "core/store/clock.h"
#include "core/store/config_store.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace veltro::NoticeActions {

// The notice card's text size stays within these bounds.
inline constexpr qint64 kMinNoticeFontSize = 20;
inline constexpr qint64 kMaxNoticeFontSize = 90;

// Saves a day's notice (a blank text erases it) and, when it really changed, stamps the day's
// history at `at`, or now when not given.
void setNotice(ConfigStore& store, const QString& day, const QString& text, const std::optional<QDateTime>& at,
               const Clock& clock);
void setNoticeFontSize(ConfigStore& store, qint64 size);
// Appends a copy of the repeat under a new id.
void addNoticeRepeat(ConfigStore& store, const NoticeRepeat& repeat, const Clock& clock);
// Replaces the repeat of that id with the given record as it is.
void updateNoticeRepeat(ConfigStore& store, const QString& id, const NoticeRepeat& repeat);
void removeNoticeRepeat(ConfigStore& store, const QString& id);

} // namespace veltro::NoticeActions
