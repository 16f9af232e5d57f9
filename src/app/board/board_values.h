#pragma once

#include "core/model/app_config.h"
#include "core/model/board_data.h"

#include <QList>
#include <QString>
#include <optional>

// Values the board works out from the document and the school data for several of its cards and the
// focus screen. Plain functions, so each rule is checked without a window.

namespace veltro {

// The first dish of today's first meal whose trimmed name is longer than one character; none when
// the meals the store last fetched hold no such dish for today.
[[nodiscard]] std::optional<QString> lunchDishOf(const BoardData& data, const QString& today);

// The roster numbers the presenter may come from: none for a class of fewer than two named students.
[[nodiscard]] QList<qint64> boardPresenterNumbers(const AppConfig& config);

// Homework that still needs the teacher: not settled yet, or settled with students still owing it;
// by due day, undated items last.
[[nodiscard]] QList<Homework> pendingHomework(const AppConfig& config);

// The names of the absent roster numbers, in their order; numbers past the roster and blank lines give none.
[[nodiscard]] QStringList absentNamesOf(const QStringList& students, const QList<qint64>& absentNumbers);

} // namespace veltro
