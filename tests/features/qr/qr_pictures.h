#pragma once

#include <QSize>
#include <QString>
#include <QTest>

namespace veltro::test {

// The rows of a screen's pictures: both board sizes, in the default palette and the darkest one.
inline void addQrPictureRows() {
    QTest::addColumn<QString>("palette");
    QTest::addColumn<QSize>("size");
    for (const char* palette : {"cream", "cocoa"}) {
        for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)}) {
            QTest::addRow("%s-%d", palette, size.width()) << QString::fromLatin1(palette) << size;
        }
    }
}

} // namespace veltro::test
