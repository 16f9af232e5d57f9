#pragma once

#include "core/logic/classroom/roster.h"

#include <QList>
#include <QString>

namespace veltro::test {

// A class of boys and girls named b1…, g1…, u1… (no mark), numbered in roster order.
inline QList<Student> makeClass(int boys, int girls, int unmarked = 0) {
    QList<Student> out;
    const auto add = [&](const QString& prefix, const QString& gender, int count) {
        for (int i = 1; i <= count; ++i) {
            const qint64 no = out.size() + 1;
            const QString name = prefix + QString::number(i);
            out.append(Student{no, name, gender, QString::number(no) + QLatin1Char(' ') + name});
        }
    };
    add(QStringLiteral("b"), QStringLiteral("m"), boys);
    add(QStringLiteral("g"), QStringLiteral("f"), girls);
    add(QStringLiteral("u"), QString(), unmarked);
    return out;
}

} // namespace veltro::test
