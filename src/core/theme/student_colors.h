#pragma once

#include <QColor>

namespace veltro {

// Colours the student screens share (homework, passes, the student manager, the roles tools): the strong
// colour writes and outlines, the soft one fills.
namespace student_colors {

// A personal pass (an exemption ticket): its buttons, its "면제" marks and the giving of passes.
inline const QColor pass{0xC9, 0x80, 0x3B};
inline const QColor passSoft{0xF7, 0xE3, 0xCE};

} // namespace student_colors

} // namespace veltro
