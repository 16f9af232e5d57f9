#pragma once

#include "core/model/homework.h"

#include <QColor>
#include <QString>

namespace veltro {

struct Palette;

// How the homework record draws a student's mark: one colour, one glyph and one menu text per mark, for
// its list, its detail and its grid alike.
[[nodiscard]] QColor homeworkMarkColor(HomeworkMark mark, const Palette& palette);
[[nodiscard]] QString homeworkMarkGlyph(HomeworkMark mark);
// What the correction menu offers for the mark; `passesLeft` is the student's usable passes (for the pass entry).
[[nodiscard]] QString homeworkMarkMenuText(HomeworkMark mark, qint64 passesLeft);

} // namespace veltro
