#pragma once

#include "core/logic/classroom/roster.h"
#include "core/model/attendance_entry.h"
#include "core/model/behaviour_records.h"
#include "core/model/homework.h"
#include "core/store/timers.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QFileDialog;
class QTextEdit;
class QStackedWidget;

namespace veltro {

class BottomMessage;
class StudentChildPage;
class StudentCouponsPage;
class StudentHomeworkPage;
class StudentMenuList;
class StudentRosterPage;
class ToolPill;
class ToolShell;

// One place for what concerns the students as people rather than lessons. It holds no copy of the class:
// each change leaves through a callback and comes back as new inputs, so what it shows is always what was
// stored, even when a save is refused.
class StudentManager final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StudentManager)

public:
    enum class Menu { roster, homework, coupons, joined, records };
    enum class HistorySpan { week, month, all };

    struct Inputs {
        QStringList students;
        JoinDays studentJoined;
        QList<PassTxn> passes;
        QString passTerm;
        QList<PassKind> passKinds; // the document's own, without the built-in kind
        QStringList passTermUses;
        QString today;
        QList<Homework> homework;
        QList<AttendanceEntry> attendance;
        QList<StudentNote> notes;
        QString classLabel;
        QString todayLabel;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const QStringList& lines)> setStudents;
        std::function<void(const QString& name, const std::optional<QString>& day)> setStudentJoined;
        std::function<void(const QString& name, const QString& reason, const QString& kindId)> grantPass;
        std::function<void(const QString& name, const QString& kindId)> revokePass;
        std::function<void(const QStringList& names, const QString& reason, const QString& kindId)> grantPassToAll;
        std::function<void(const QString& homeworkId, const QString& name, const std::optional<QString>& kindId)>
            toggleHomeworkPass;
        std::function<void(const QString& name)> setPassTerm;
        std::function<void(const QString& name, const QStringList& uses)> addPassKind;
        std::function<void(const QString& id, const std::optional<QString>& name,
                           const std::optional<QStringList>& uses)>
            updatePassKind;
        std::function<void(const QString& id)> removePassKind;
        std::function<void()> onClose;
        // The behaviour-records page for the present lock state; the page calls onUnlock or onLock.
        std::function<QWidget*(bool unlocked, std::function<void()> onUnlock, std::function<void()> onLock)>
            recordsPage;
    };

    StudentManager(Callbacks callbacks, QWidget* parent, Timers& timers);
    ~StudentManager() override;

    // A tick with the same document changes nothing.
    void setInputs(const Inputs& inputs);
    // Stores the typed roster before the board takes the tool away, whatever takes it away.
    void finishBeforeRemoval();

    // ---- what the pages read
    [[nodiscard]] const Inputs& inputs() const { return m_in; }
    [[nodiscard]] const QStringList& lines() const { return m_lines; }
    [[nodiscard]] Menu menu() const { return m_menu; }
    [[nodiscard]] std::optional<qsizetype> selectedIndex() const;
    [[nodiscard]] bool renaming() const { return m_renaming; }
    [[nodiscard]] const std::optional<QString>& homeworkId() const { return m_homeworkId; }
    [[nodiscard]] const QList<PassKind>& kinds() const { return m_kinds; }
    [[nodiscard]] const PassKind& giving() const;
    [[nodiscard]] bool textMode() const { return m_textMode; }
    [[nodiscard]] const std::optional<QString>& notice() const { return m_notice; }
    [[nodiscard]] bool unlocked() const { return m_unlocked; }
    [[nodiscard]] std::optional<QString> ledgerKind() const { return m_ledgerKind; }
    [[nodiscard]] HistorySpan ledgerSpan() const { return m_ledgerSpan; }
    [[nodiscard]] QString hint() const;
    // The message at the bottom, empty when none shows.
    [[nodiscard]] QString message() const;
    [[nodiscard]] const Callbacks& callbacks() const { return m_callbacks; }

    // ---- what the pages do
    void pickMenu(Menu menu);
    // Renumbers the lines and stores them.
    void save();
    // Stores the text mode's text as the roster; false, with the reason said, when the text is refused.
    bool applyText();
    void toggleTextMode();
    void openStudent(qsizetype index);
    void closeStudent();
    void setRenaming(bool renaming);
    void setGender(qsizetype index, const QString& code);
    void removeStudent(qsizetype index);
    // Adds the typed name as a new last line; nothing for a blank name.
    void addStudent(const QString& text);
    // Renames line `index`, keeping its gender; nothing for a blank name or an index outside the roster.
    void rename(qsizetype index, const QString& text);
    void setGivingId(const QString& id);
    void setNotice(const std::optional<QString>& notice);
    void setLedgerKind(const std::optional<QString>& id);
    void setLedgerSpan(HistorySpan span);
    void openHomework(const QString& id);
    void setHomeworkId(const std::optional<QString>& id);
    void saveTemplate();
    void importRoster();
    void printRosterSheet();
    // A short message at the bottom of the tool.
    void say(const QString& text);
    // Whether answers that arrive late may still change something: the tool has not been closed.
    [[nodiscard]] bool stillOpen() const { return !m_closed; }

    // The text mode's editor, while text mode is on.
    [[nodiscard]] QTextEdit* textEditor() const;

Q_SIGNALS:
    // After every change of what the pages show.
    void refreshed();

private:
    void refresh();
    void refreshActions();
    void refreshBody();
    void refreshJoined();
    void refreshRecords();
    void dropRecordsPage();
    void leaveMenuFor(Menu menu);
    void close();
    // A file dialog of this tool, for the caller to set up and open; `onChosen` hears only answers that
    // come while the tool is open.
    QFileDialog* makeFileDialog(const QString& key, const QString& title, const QString& filter,
                                std::function<void(const QString&)> onChosen);
    // The roster line a name field's text gives, saying why when it is refused; nothing for no name.
    std::optional<QString> typedLine(const QString& text);
    void writeTemplate(const QString& path);
    void readImport(const QString& path);

    Callbacks m_callbacks;
    Inputs m_in;
    bool m_hasInputs = false;
    QList<PassKind> m_kinds;

    QStringList m_lines;
    Menu m_menu = Menu::roster;
    std::optional<qsizetype> m_selected;
    bool m_renaming = false;
    std::optional<QString> m_homeworkId;
    bool m_textMode = false;
    std::optional<QString> m_notice;
    QString m_givingId = QStringLiteral("homework");
    std::optional<QString> m_ledgerKind;
    HistorySpan m_ledgerSpan = HistorySpan::month;
    bool m_unlocked = false;
    bool m_closed = false;

    ToolShell* m_shell;
    StudentMenuList* m_menuList;
    QStackedWidget* m_pages;
    StudentRosterPage* m_roster;
    StudentCouponsPage* m_coupons;
    QWidget* m_joined;
    StudentHomeworkPage* m_homeworkPage;
    StudentChildPage* m_childPage;
    QWidget* m_recordsHost;
    QPointer<QWidget> m_records;
    std::optional<bool> m_recordsBuiltFor;
    bool m_actionsShown = false;
    bool m_actionsText = false;
    bool m_actionsCanPrint = false;
    BottomMessage* m_message;
};

} // namespace veltro
