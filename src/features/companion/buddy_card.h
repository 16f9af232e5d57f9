#pragma once

#include "core/logic/school_day/status.h"
#include "core/model/app_config.h"
#include "core/model/board_data.h"
#include "core/model/homework.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace veltro {

class BoardCard;
class BoardLabel;
class CharacterArt;

// The class's mascot card. Its lines come from the companion rules for the current moment; tapping the
// bubble cycles them so children can read on, and the speaker reads the shown line out loud.
class BuddyCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BuddyCard)

public:
    struct Inputs {
        QString character = QStringLiteral("dog");
        QString customName;
        NowStatus status = HolidayStatus{};
        qint64 seed = 0; // seconds since midnight
        QString today;
        std::optional<QString> customImage;
        QList<SchoolEvent> events;
        QList<Homework> homework;
        QStringList students;
        OrderedMap<QString, QString> studentJoined;
        QList<AttendanceEntry> attendance;
        std::optional<QString> lunchDish;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const QString&)> onSpeak;
    };

    static constexpr qreal minArt = 52;
    static constexpr qreal maxArt = 190;

    explicit BuddyCard(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // The line the bubble says now.
    [[nodiscard]] QString line() const { return m_line; }
    // The drawing's side for a card whose frame leaves `innerHeight` pixels of height.
    [[nodiscard]] static qreal artSize(qreal innerHeight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Bubble;
    void refreshAhead();
    void refreshLines();
    void refreshLine();
    void refreshArt();
    void placeRow();

    Callbacks m_callbacks;
    Inputs m_inputs;
    QStringList m_ahead; // the week's lines, kept until the data or the day changes
    QStringList m_lines;
    QString m_line;
    int m_taps = 0;
    BoardCard* m_frame;
    QWidget* m_row = nullptr;
    QWidget* m_column;
    CharacterArt* m_art;
    BoardLabel* m_name;
    Bubble* m_bubble;
};

} // namespace veltro
