#pragma once

#include "core/logic/records/homework_history.h"
#include "core/print/homework_sheets.h"
#include "core/theme/palette.h"

#include <QAbstractTableModel>
#include <QList>
#include <QWidget>
#include <functional>

class QTableView;

namespace veltro {

// The students-by-homework table of the homework record: column 0 the name, column 1 the share handed in,
// then one column per homework in the record's order. Display and tool-tip roles give a cell's text and
// its escaped tip; for a homework heading, the day shown and the full title.
class HistoryGridModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryGridModel)

public:
    static constexpr int kFirstItemColumn = 2;
    // A cell's mark id ("done" …), empty where the homework is not the student's; a heading's kind colour.
    static constexpr int kMarkRole = Qt::UserRole;
    static constexpr int kTitleRole = Qt::UserRole + 1;

    explicit HistoryGridModel(QObject* parent = nullptr);

    void set(const QList<Homework>& items, const QList<HistoryGridRow>& rows, const Palette& palette);
    [[nodiscard]] const QList<Homework>& items() const { return m_items; }
    [[nodiscard]] const QList<HistoryGridRow>& rows() const { return m_rows; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Homework> m_items;
    QList<HistoryGridRow> m_rows;
    QStringList m_days; // the day each column shows
    Palette m_palette;
};

// "3/4" for the grid's heading; "—" without a day or with one that is not a day text.
[[nodiscard]] QString historyGridDay(const Homework& homework);
// The rate as the grid shows it: "3/4", or "—" when nothing counts.
[[nodiscard]] QString historyGridRate(const HistoryGridRow& row);

// The printed record: the newest 24 listed items, oldest first, with each student's marks and rate.
struct HistoryPrintout {
    QList<HomeworkGridColumn> columns;
    QList<HomeworkGridRow> rows;
};
[[nodiscard]] HistoryPrintout historyPrintout(const QList<HistorySummary>& listed, const QStringList& students,
                                              const JoinDays& joined, const QList<AttendanceEntry>& attendance);

// The grid view: the table in its rounded box (key "history-grid"), scrolling sideways as a whole when wider
// than the page, and the legend under it. A tap on a homework heading hands its id to `onOpenItem`.
class HistoryGridView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryGridView)

public:
    explicit HistoryGridView(std::function<void(const QString& id)> onOpenItem, QWidget* parent = nullptr);

    void set(const QList<Homework>& items, const QList<HistoryGridRow>& rows);
    [[nodiscard]] HistoryGridModel* model() const { return m_model; }
    [[nodiscard]] QTableView* table() const { return m_table; }

protected:
    bool event(QEvent* event) override;

private:
    void applySizes();
    void fillLegend();

    std::function<void(const QString& id)> m_onOpenItem;
    HistoryGridModel* m_model;
    QTableView* m_table;
    QWidget* m_legend;
    QString m_look;
};

} // namespace veltro
