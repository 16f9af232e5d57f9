// A bare Qt Widgets window shown full screen: the yardstick for what any Qt program costs on this
// machine. bench/measure_start.sh times it to its first painted frame beside the real program.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("bare-window"));
    window.showFullScreen();
    return QApplication::exec();
}
