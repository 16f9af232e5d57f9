#pragma once

#include "core/logic/school_day/timeline.h"
#include "features/settings/settings_section.h"

#include <QHash>
#include <QWidget>

class QLineEdit;

namespace veltro {

class FlowLayout;
class ScheduleNumberField;

// "학교 시정": the bell schedule as six numbers (the first start, the lengths of a class, a break and
// lunch, the number of periods and where lunch comes), each edit making the whole day anew, and the
// resulting day as a row of blocks.
class ScheduleSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScheduleSection)

public:
    explicit ScheduleSection(QWidget* parent);

    // Whether a typed first start can be used: one or two digits of an hour of the day, a colon and
    // two digits of minutes.
    [[nodiscard]] static bool isFirstStart(const QString& text);

    void finishBeforeRemoval() override;

private:
    void sync();
    // The six numbers the stored schedule stands for. A day without lunch has no lunch numbers to read,
    // so the last ones the section saw or set stand in for them: lunch can then come back.
    [[nodiscard]] SchedulePreset presetOf(const ScheduleConfig& schedule) const;
    // Stores the schedule made from the stored one's six numbers with one of them changed.
    void apply(const std::function<void(SchedulePreset&)>& change);
    void handOverFirstStart();

    QLineEdit* m_firstStart;
    QString m_firstStartGiven;
    qint64 m_lunchAfter = 0;
    qint64 m_lunchMin = defaultSchedulePreset().lunchMin;
    QHash<QString, ScheduleNumberField*> m_numbers;
    QWidget* m_preview;
    FlowLayout* m_blocks;
    QList<TimeBlock> m_shown;
};

} // namespace veltro
