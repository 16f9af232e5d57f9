/*
 * Gives each homework mark one colour, one glyph and one correction-menu text, so the record's
 * list, detail and grid draw a mark the same way. The glyph comes from the printed sheets' table,
 * so paper and screen match.
 */
#include "features/homework/homework_marks.h"

#include "core/print/homework_sheets.h"
#include "core/theme/palette.h"
#include "features/homework/homework_chip.h"
#include "core/theme/student_colors.h"

using namespace Qt::StringLiterals;

namespace veltro {

// Every mark has a case. The trailing return only covers a value outside the enum, and it falls
// back to the same muted ink as a waiting mark.
QColor homeworkMarkColor(HomeworkMark mark, const Palette& palette) {
    switch (mark) {
    case HomeworkMark::pass:
        return student_colors::pass;
    case HomeworkMark::madeUp:
        return homework_colors::makeup;
    case HomeworkMark::done:
        return homework_colors::done;
    case HomeworkMark::absent:
        return homework_colors::absent;
    case HomeworkMark::missing:
        return homework_colors::missing;
    case HomeworkMark::waiting:
        return palette.mutedInk;
    }
    return palette.mutedInk;
}

QString homeworkMarkGlyph(HomeworkMark mark) {
    // The paper and the screen show the same symbols.
    return homeworkGridGlyph(homeworkMarkKey(mark));
}

// For a pass, the text shows the student's usable passes: 3 gives the count form, and 0 or below
// gives the no-passes form. Done, absent and missing use the plain label.
QString homeworkMarkMenuText(HomeworkMark mark, qint64 passesLeft) {
    switch (mark) {
    case HomeworkMark::pass:
        return passesLeft < 1 ? u"쿠폰으로 면제 · 남은 쿠폰 없음"_s
                              : u"쿠폰으로 면제 · "_s + QString::number(passesLeft) + u"장 남음"_s;
    case HomeworkMark::madeUp:
        return u"늦게 냄 (마감 뒤 보강)"_s;
    case HomeworkMark::waiting:
        return u"아직 (체크 지우기)"_s;
    case HomeworkMark::done:
    case HomeworkMark::absent:
    case HomeworkMark::missing:
        break;
    }
    return homeworkMarkLabel(mark);
}

} // namespace veltro
