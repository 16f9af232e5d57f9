#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The offscreen platform with two displays side by side: "HDMI-1" 1920×1080 at the origin and "HDMI-2"
// 1280×800 to its right, so moving the window between displays runs in every test without a screen.
#define VELTRO_TWO_SCREEN_TEST_MAIN(TestClass)                                                                      \
    int main(int argc, char* argv[]) {                                                                             \
        QTemporaryDir dir;                                                                                          \
        const QString config = QDir(dir.path()).filePath(QStringLiteral("screens.json"));                           \
        QFile file(config);                                                                                         \
        if (!file.open(QIODevice::WriteOnly))                                                                       \
            return 2;                                                                                               \
        file.write("{\"synchronousWindowSystemEvents\": true, \"windowFrameMargins\": false, \"screens\": ["         \
                   "{\"name\": \"HDMI-1\", \"x\": 0, \"y\": 0, \"width\": 1920, \"height\": 1080, \"logicalDpi\": 96," \
                   " \"logicalBaseDpi\": 96, \"dpr\": 1},"                                                          \
                   "{\"name\": \"HDMI-2\", \"x\": 1920, \"y\": 0, \"width\": 1280, \"height\": 800, \"logicalDpi\": 96," \
                   " \"logicalBaseDpi\": 96, \"dpr\": 1}]}");                                                       \
        file.close();                                                                                               \
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());                                    \
        QApplication app(argc, argv);                                                                               \
        TestClass test;                                                                                             \
        return QTest::qExec(&test, argc, argv);                                                                     \
    }
