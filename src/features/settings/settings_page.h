#pragma once

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace veltro {

class BoardLabel;
class SettingsGroupList;

// The settings: the title row, the four groups on the left and the chosen group's sections on the
// right. The page keeps nothing of its own; every section reads and changes the stores directly.
class SettingsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsPage)

public:
    enum class Group { classRoom, board, classroomTv, data };

    // Seven quick taps on the title open the usage statistics.
    static constexpr qint64 kQuickTapMs = 2000;
    static constexpr int kTapsToOpen = 7;

    explicit SettingsPage(std::function<void()> onClose, QWidget* parent = nullptr);

    [[nodiscard]] Group group() const { return m_group; }
    // Shows the group's sections afresh from the top, after the leaving ones stored their typing.
    void showGroup(Group group);
    // Scrolls the column so the section with this key ("schedule", "neis" …) stands at the top; false
    // when the group shown has no such section.
    bool scrollToSection(const QString& key);
    // Stores what the sections still hold; the board calls it before the page goes.
    void finishBeforeRemoval();

    // The group of a key as the tests and pictures name them ("classRoom", "board" …).
    [[nodiscard]] static std::optional<Group> groupOfKey(const QString& key);
    [[nodiscard]] static QString groupKey(Group group);
    // The keys of the group's sections, in the order they are shown.
    [[nodiscard]] static QStringList sectionKeys(Group group);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tapTitle();
    void openUsageStats();

    std::function<void()> m_onClose;
    Group m_group = Group::classRoom;
    int m_taps = 0;
    std::optional<QDateTime> m_lastTap;
    BoardLabel* m_title;
    SettingsGroupList* m_groups;
    QHBoxLayout* m_bodyRow;
    QScrollArea* m_column = nullptr;
};

} // namespace veltro
