#pragma once

#include "core/logic/records/homework_history.h"
#include "core/model/attendance_entry.h"
#include "core/model/homework.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class HistoryGridView;
class HistoryListRow;
class HomeworkChip;
class PillChoice;
class ToolShell;

// The homework record ("숙제 기록"): every homework and submission ever given, filtered and searched, as a
// list grouped by month beside the chosen item's detail (who still owes it, quick corrections of a
// student's mark, done day and pass, and the way into the homework drawer), or as a students-by-homework
// grid that can be printed. It keeps only what it shows; every change goes out through the callbacks.
class HomeworkHistoryPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeworkHistoryPanel)

public:
    struct Inputs {
        QList<Homework> homework;
        QStringList students; // roster lines
        JoinDays studentJoined;
        QList<AttendanceEntry> attendance;
        QString classLabel; // "3학년 2반", for the printout
        QString todayLabel; // today's long date label, for the printout
        QString today;      // today's day text: the last day a done day can be
        QList<PassTxn> passes;
        QList<PassKind> passKinds; // the built-in kind first
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const QString& id)> onOpenHomework;
        std::function<void()> onClose;
        std::function<void(const QString& id, const QString& name, HomeworkMark mark)> setStudentMark;
        std::function<void(const QString& id, const QString& name, const QString& day)> setStudentDoneDay;
        std::function<void(const QString& id, const QString& name, const QString& kindId)> toggleHomeworkPass;
    };

    HomeworkHistoryPanel(Callbacks callbacks, const Inputs& inputs, QWidget* parent = nullptr);
    ~HomeworkHistoryPanel() override;

    // Called on every board build; the list is worked out again only when the document, a filter or the
    // search changed.
    void setInputs(const Inputs& inputs);

    // What the panel shows now, for the tests and the pictures.
    [[nodiscard]] const QList<HistorySummary>& rows() const { return m_rows; }
    [[nodiscard]] bool gridShown() const { return m_grid; }
    [[nodiscard]] std::optional<QString> selectedId() const { return m_selectedId; }
    [[nodiscard]] std::optional<QString> unfoldedId() const { return m_openId; }
    [[nodiscard]] HistoryGridView* grid() const { return m_gridView; }
    // The empty message or the detail's hint, whichever shows; empty when neither does.
    [[nodiscard]] QString message() const;

    void showGrid(bool grid);
    // Selects the item and unfolds its other students, as two taps would.
    void showDetail(const QString& id);

protected:
    bool event(QEvent* event) override;

private:
    struct Entry {
        QString key;     // the homework id, or "month:" and the heading
        qsizetype row;   // index into m_rows; -1 for a heading
        QString heading; // for a heading
    };

    void refresh();
    void refreshRows();
    void refreshList();
    void refreshDetail();
    void makeMoreRows();
    void select(const QString& id);

    [[nodiscard]] QWidget* makeFilters();
    [[nodiscard]] QWidget* makeDetail(const HistorySummary& summary);
    [[nodiscard]] QWidget* makeTodo(const HistorySummary& summary);
    [[nodiscard]] QWidget* makeGroups(const HistorySummary& summary);
    [[nodiscard]] QList<PassKind> passKindsOf(const Homework& item) const;
    [[nodiscard]] QList<QPair<PassKind, qint64>> leftOf(const Homework& item, const QString& name) const;
    void openMenu(const Homework& item, const QString& name, HomeworkMark mark, QPoint globalAt);
    void usePass(const Homework& item, const QString& name, HomeworkMark mark);
    void pickDoneDay(const Homework& item, const QString& name);
    void printGrid();
    void styleSearch();

    Callbacks m_callbacks;
    Inputs m_inputs;

    // View state; lives as long as the panel.
    bool m_grid = false;
    HistoryFilter m_filter = HistoryFilter::all;
    std::optional<HomeworkKind> m_kind;
    std::optional<QString> m_selectedId;
    std::optional<QString> m_openId;

    // The list as last worked out, and what it was worked out from.
    QList<HistorySummary> m_rows;
    std::optional<Inputs> m_rowsFrom;
    HistoryFilter m_rowsFilter = HistoryFilter::all;
    std::optional<HomeworkKind> m_rowsKind;
    QString m_rowsSearch;
    bool m_gridStale = true;

    ToolShell* m_shell;
    PillChoice* m_view;
    QAbstractButton* m_printButton = nullptr;
    PillChoice* m_filters;
    PillChoice* m_kinds;
    QLineEdit* m_search;
    BoardLabel* m_empty;
    QWidget* m_listView;
    QScrollArea* m_listScroll;
    QWidget* m_listContent;
    QVBoxLayout* m_listColumn;
    QWidget* m_detailHost;
    QVBoxLayout* m_detailColumn;
    BoardLabel* m_hint;
    QWidget* m_detail = nullptr;
    QScrollArea* m_detailScroll = nullptr;
    // What the detail was built from, to build it again only when that changed.
    struct DetailSource {
        HistorySummary summary;
        std::optional<QString> openId;
        QList<PassTxn> passes;
        QList<PassKind> passKinds;
        QString look;
        bool operator==(const DetailSource&) const = default;
    };
    std::optional<DetailSource> m_detailFrom;
    HistoryGridView* m_gridView;

    QList<Entry> m_entries;
    qsizetype m_madeEntries = 0;
    bool m_makingMore = false;
    QHash<QString, QWidget*> m_entryWidgets;
    QString m_look;
};

} // namespace veltro
