#pragma once

#include "core/model/result.h"
#include "core/store/clock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The two homework sheets: the grid of many homework (students down, homework across) and the check
// sheet of one homework, its students in blocks by their state.

namespace veltro {

// One homework column of the grid.
struct HomeworkGridColumn {
    QString dayLabel{}; // empty when the homework has no day
    QString text{};
    friend bool operator==(const HomeworkGridColumn&, const HomeworkGridColumn&) = default;
};

// One student's row of the grid.
struct HomeworkGridRow {
    QString name{};
    QList<std::optional<QString>> marks{}; // a mark id per column; none where the homework is not the student's
    QString count{};                       // "handed in/counted", or empty when nothing counts
    friend bool operator==(const HomeworkGridRow&, const HomeworkGridRow&) = default;
};

// One block of the check sheet.
struct HomeworkPrintGroup {
    QString label{};
    QStringList names{};
    QString cssClass{}; // "care" for the block to follow up, "plain" for the others
    friend bool operator==(const HomeworkPrintGroup&, const HomeworkPrintGroup&) = default;
};

// The grid's symbol of a mark id ("done" ○ …); empty for an id it does not know.
[[nodiscard]] QString homeworkGridGlyph(const QString& markId);

[[nodiscard]] QString homeworkGridPrintHtml(const QString& classLabel, const QList<HomeworkGridColumn>& columns,
                                            const QString& todayLabel, const QList<HomeworkGridRow>& rows);
[[nodiscard]] Result<QString> printHomeworkGrid(const QString& classLabel, const QList<HomeworkGridColumn>& columns,
                                                const QString& todayLabel, const QList<HomeworkGridRow>& rows,
                                                const Clock& clock);

[[nodiscard]] QString homeworkPrintHtml(const QString& classLabel, const QString& todayLabel,
                                        const QList<HomeworkPrintGroup>& groups, const QString& subtitle,
                                        const QString& title);
[[nodiscard]] Result<QString> printHomework(const QString& classLabel, const QString& todayLabel,
                                            const QList<HomeworkPrintGroup>& groups, const QString& subtitle,
                                            const QString& title, const Clock& clock);

} // namespace veltro
