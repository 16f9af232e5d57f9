#pragma once

#include "core/logic/records/student_digest.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace veltro {

namespace manager {
class Chip;
class NameTag;
} // namespace manager

class BoardLabel;
class FlowLayout;
class StudentHomeworkList;
class StudentKindPicker;
class StudentManager;
class ToolPill;

// The homework check of the student manager: the class's homework newest first on the left, and for the
// open one its students grouped by mark, with passes spent or given back on their name tags, a check sheet
// to print and a button that gives every submitter one pass.
class StudentHomeworkPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StudentHomeworkPage)

public:
    explicit StudentHomeworkPage(StudentManager& manager, QWidget* parent = nullptr);

    void refresh();
    // The chip of a list row ("3/25") as the list shows it, for tests.
    [[nodiscard]] QString chipOf(const QString& homeworkId) const;
    [[nodiscard]] QColor chipColorOf(const QString& homeworkId) const;

private:
    void refreshPanel(const Homework* open);
    // The items newest first, sorted again only when one came, went or moved in time.
    [[nodiscard]] QList<Homework> newestFirst(const QList<Homework>& homework);
    void printSheet(const Homework& homework, const MarkNames& marks);
    void spendPass(const Homework& homework, const QString& name, const QList<std::pair<PassKind, qint64>>& options);

    StudentManager& m_manager;
    StudentHomeworkList* m_list;
    BoardLabel* m_noHomework;
    QWidget* m_prompt;
    QWidget* m_panel;
    BoardLabel* m_title;
    BoardLabel* m_sub;
    QVBoxLayout* m_groups;
    StudentKindPicker* m_picker;
    ToolPill* m_grant;
    BoardLabel* m_notice;
    // One group of name tags per mark, in mark order, hidden while it has nobody.
    struct MarkGroup {
        QWidget* head = nullptr;
        manager::Chip* chip = nullptr;
        BoardLabel* count = nullptr;
        QWidget* tags = nullptr;
        FlowLayout* flow = nullptr;
        QStringList names;
    };
    QList<MarkGroup> m_markGroups;
    // The tags by name: they stay while the open item does and change in place.
    QHash<QString, manager::NameTag*> m_tags;
    QList<Homework> m_sortedFrom;
    QList<qsizetype> m_sortOrder; // the place in m_sortedFrom of each item of the newest-first order
    QStringList m_countedLines;
    QList<AttendanceEntry> m_countedAttendance;
    JoinDays m_countedJoined;
};

} // namespace veltro
