/*
 * Edits the notice board held in the config: the text of each day's notice with its stamped
 * history, the notice text size, and the list of repeating notices kept by id. Each edit copies
 * the affected map or list out of the config it is handed, changes the copy and returns a new
 * config through a single store update.
 */
#include "core/actions/notice_actions.h"

#include "core/logic/notices/notice_planning.h"
#include "core/store/record_id.h"

#include <algorithm>

namespace veltro::NoticeActions {

void setNotice(ConfigStore& store, const QString& day, const QString& text, const std::optional<QDateTime>& at,
               const Clock& clock) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        OrderedMap<QString, QString> notices = c.notices;
        // A day without a notice reads as empty, so erasing a notice that was never there counts
        // as no change and is not stamped.
        const QString previous = notices.value(day);
        if (text.trimmed().isEmpty())
            notices.remove(day);
        else
            notices.insert(day, text);
        // The stored value is compared rather than `text`, so whitespace-only text over an absent
        // notice also ends up equal to `previous`.
        const QString current = notices.value(day);
        if (current == previous)
            return c.copyWith({.notices = notices});

        OrderedMap<QString, QList<NoticeStamp>> log = c.noticeLog;
        // The day's history gets a stamp even when the notice was erased, with an empty current
        // text.
        log.insert(day, stampNotice(log.value(day), current, at.value_or(clock.now())));
        return c.copyWith({.notices = notices, .noticeLog = log});
    });
}

void setNoticeFontSize(ConfigStore& store, qint64 size) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // For example, 100 becomes 90 and 5 becomes 20.
        return c.copyWith({.noticeFontSize = std::clamp(size, kMinNoticeFontSize, kMaxNoticeFontSize)});
    });
}

void addNoticeRepeat(ConfigStore& store, const NoticeRepeat& repeat, const Clock& clock) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<NoticeRepeat> repeats = c.noticeRepeats;
        NoticeRepeat added = repeat;
        // Any id the caller put on the record is overwritten by a fresh one.
        added.id = newId(clock);
        repeats.append(added);
        return c.copyWith({.noticeRepeats = repeats});
    });
}

void updateNoticeRepeat(ConfigStore& store, const QString& id, const NoticeRepeat& repeat) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<NoticeRepeat> repeats = c.noticeRepeats;
        // Every repeat with that id is replaced, its id field included; an unknown id leaves the
        // list as it was, though the update still runs.
        std::replace_if(
            repeats.begin(), repeats.end(), [&](const NoticeRepeat& r) { return r.id == id; }, repeat);
        return c.copyWith({.noticeRepeats = repeats});
    });
}

void removeNoticeRepeat(ConfigStore& store, const QString& id) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<NoticeRepeat> repeats = c.noticeRepeats;
        // Every entry with the id goes; an unknown id removes nothing.
        repeats.removeIf([&](const NoticeRepeat& r) { return r.id == id; });
        return c.copyWith({.noticeRepeats = repeats});
    });
}

} // namespace veltro::NoticeActions
