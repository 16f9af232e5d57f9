#pragma once

#include "core/model/notice.h"
#include "core/model/ordered_map.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What the board shows as a day's notice, how the history of a day's notice grows, and the labels of
// the notice screens.

namespace veltro {

// Saves within this many seconds of the day's last version replace it (the day's first version stays).
inline constexpr qint64 kNoticeMergeSeconds = 60;

// The repeating notices with text that fall on the day (weekday and span), in stored order.
[[nodiscard]] QList<NoticeRepeat> repeatsOn(const QList<NoticeRepeat>& repeats, const QString& day);
// The day's own notice followed by the repeats that fall on it, each trimmed, joined by line breaks.
[[nodiscard]] QString noticeTextOf(const OrderedMap<QString, QString>& notices, const QList<NoticeRepeat>& repeats,
                                   const QString& day);

// The day's history after saving `text` at `at`: an unchanged text adds nothing, and a save within
// a minute of the last one replaces it unless it is the day's first version.
[[nodiscard]] QList<NoticeStamp> stampNotice(const QList<NoticeStamp>& stamps, const QString& text,
                                             const QDateTime& at);
// "적음", "고침" or "지움" for the stamp at index.
[[nodiscard]] QString stampKindLabel(const QList<NoticeStamp>& stamps, qsizetype index);
// 3/4(화) 오전 8:05
[[nodiscard]] QString stampTimeLabel(const QDateTime& at);
// One line on a day's history: when it was written and when it was last changed.
[[nodiscard]] QString stampSummary(const QList<NoticeStamp>& stamps);

// 매일, 평일마다, 매주 월·수 or 요일 없음.
[[nodiscard]] QString repeatLabel(const QList<qint64>& weekdays);
// 3/4부터, 3/4까지, 3/4~4/30 or the empty text.
[[nodiscard]] QString repeatSpanLabel(const std::optional<QString>& from, const std::optional<QString>& until);

// The first line of a notice that holds something, without heading, list and emphasis marks.
[[nodiscard]] QString plainFirstLine(const QString& text);

} // namespace veltro
