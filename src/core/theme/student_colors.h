#pragma once

#include <QColor>
#include <QStringView>

namespace veltro {

// Colours the student screens share (homework, passes, the student manager, the roles tools): the strong
// colour writes and outlines, the soft one fills.
namespace student_colors {

// A personal pass (an exemption ticket): its buttons, its "면제" marks and the giving of passes.
inline const QColor pass{0xC9, 0x80, 0x3B};
inline const QColor passSoft{0xF7, 0xE3, 0xCE};

// A student's name drawn by gender: boys and girls; anyone else in the palette's ink or accent.
inline const QColor boy{0x4E, 0x8F, 0xD1};
inline const QColor girl{0xE0, 0x84, 0xA8};

// The colour of a gender code ("m", "f"), `other` for any other code.
[[nodiscard]] inline QColor ofGender(QStringView gender, const QColor& other) {
    return gender == u"m" ? boy : gender == u"f" ? girl : other;
}

} // namespace student_colors

} // namespace veltro
