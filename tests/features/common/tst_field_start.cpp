/*
 * Tests that keepFieldStartsShown makes line edits show the start of long text unless someone is
 * typing in them. Each case builds a fresh window with the field, its cursor first put at the end
 * of the stored text, and a second field that holds focus. It then runs one action and checks the
 * field's cursor: 0 means the start is shown, and -1 means the end of whatever text the field then
 * holds.
 */
#include "features/common/field_start.h"
#include "support/ui_typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

using namespace Qt::StringLiterals;
using namespace veltro;

class TestFieldStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldsShowTheirStartUnlessTypedIn();
};

void TestFieldStart::fieldsShowTheirStartUnlessTypedIn() {
    // Called once before any field is made, and the cases rely on it applying to the QLineEdits
    // created below.
    keepFieldStartsShown();
    const QString stored = u"교실에서 팝콘 먹으며 영화 보기, 교실에서 팝콘 먹으며 영화 보기, 교실에서 팝콘 먹으며"_s;
    const QString other = u"운동장에서 피구 한 판, 운동장에서 피구 한 판, 운동장에서 피구 한 판"_s;
    struct Case {
        const char* name;
        std::function<void(QLineEdit& field, QLineEdit& elsewhere)> act;
        int cursor; // -1: at the end of the text
    };
    // Without focus, stored or newly set text shows from the start. Once focused, typed in or
    // given text while focused, the cursor stays at the end. Leaving the field brings it back to
    // the start.
    const QList<Case> cases{
        {"opens on a stored value", [](QLineEdit&, QLineEdit&) {}, 0},
        {"given a new value while shown", [&](QLineEdit& f, QLineEdit&) { f.setText(other); }, 0},
        {"handed the keyboard", [](QLineEdit& f, QLineEdit&) { f.setFocus(); }, -1},
        {"typed in",
         [](QLineEdit& f, QLineEdit&) {
             f.setFocus();
             test::typeText(&f, u" 그리고 간식"_s);
         },
         -1},
        {"typed in, then left",
         [](QLineEdit& f, QLineEdit& e) {
             f.setFocus();
             test::typeText(&f, u" 그리고 간식"_s);
             e.setFocus();
         },
         0},
        {"given a value while typed in",
         [&](QLineEdit& f, QLineEdit&) {
             f.setFocus();
             f.setText(other);
         },
         -1},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* field = new QLineEdit(stored);
        field->setCursorPosition(int(stored.size()));
        auto* elsewhere = new QLineEdit;
        column->addWidget(field);
        column->addWidget(elsewhere);
        window.resize(200, 80);
        window.show();
        // The window is made active and focus is parked on the other field, so the field under
        // test starts unfocused and the focus changes made by act take effect.
        QApplication::setActiveWindow(&window);
        elsewhere->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        c.act(*field, *elsewhere);
        // For -1 the end is read after act, so typed or newly set text counts in the expected
        // length.
        const int expected = c.cursor < 0 ? int(field->text().size()) : c.cursor;
        QVERIFY2(field->cursorPosition() == expected,
                 qPrintable(u"%1: cursor at %2, not %3"_s.arg(QString::fromLatin1(c.name))
                                .arg(field->cursorPosition())
                                .arg(expected)));
    }
}

QTEST_MAIN(TestFieldStart)
#include "tst_field_start.moc"
