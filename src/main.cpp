#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Veltro"_s);

    QWidget window;
    window.setWindowTitle(u"Veltro"_s);
    window.setMinimumSize(1024, 640);
    window.show();
    return QApplication::exec();
}
