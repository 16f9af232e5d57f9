// Starts like the program does and quits as soon as the first window has been painted, so a script
// can time start-up from the outside. "empty" shows a bare Qt Widgets window instead: the yardstick
// for what any Qt program costs on this machine. It prints the peak resident memory and ends at once.

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"

#include "peak_memory.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Quits once its first frame, children included, has been drawn.
class FirstFrameWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (!m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char* argv[]) {
    const bool empty = argc > 1 && qstrcmp(argv[1], "empty") == 0;
    QApplication app(argc, argv);
    FirstFrameWindow window;
    window.resize(1024, 640);
    if (!empty) {
        QApplication::setApplicationName(u"Veltro"_s);
        veltro::registerBuiltInFonts();
        window.setWindowTitle(u"Veltro"_s);
        veltro::BoardTheme::place(&window, veltro::BoardTheme::fromAppearance(veltro::AppearanceConfig{}));
        // The board's first frame draws Korean text in the built-in fonts.
        auto* layout = new QVBoxLayout(&window);
        for (const QString& fontId : {u"jua"_s, u"gaegu"_s}) {
            auto* label = new QLabel(u"3학년 1반 오늘도 힘내요"_s, &window);
            label->setFont(veltro::boardFont(fontId, 40));
            layout->addWidget(label);
        }
    }
    window.show();
    endWithPeakMemory(QApplication::exec());
}
