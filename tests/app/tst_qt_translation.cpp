/*
 * Checks that after installQtKorean runs on the application, Qt's own texts come out in Korean. It
 * looks at the entries of a line edit's standard context menu and at a dialog button box's Open
 * and Cancel buttons. Hangul is detected by code point, so the test does not depend on the exact
 * translated wording.
 */
#include "app/qt_translation.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

// True when any character lies in the precomposed Hangul syllables block, U+AC00 to U+D7A3; an
// empty string gives false.
bool hasHangul(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
}

} // namespace

class TestQtTranslation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // After the start's translation load the toolkit's own menus and buttons read Korean.
    void builtInTextsReadKorean() {
        QVERIFY(installQtKorean(*qApp));
        QLineEdit field(u"글자"_s);
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            // Separators carry no text, and section keeps only the part before the tab, dropping
            // the shortcut text Qt appends to an entry.
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        }
        // Requiring at least six entries keeps an empty or cut-short menu from passing the checks
        // below without testing anything.
        QVERIFY(texts.size() >= 6);
        for (const QString& english :
             {u"&Undo"_s, u"&Redo"_s, u"Cu&t"_s, u"&Copy"_s, u"&Paste"_s, u"Delete"_s, u"Select All"_s})
            QVERIFY2(!texts.contains(english), qPrintable(texts.join(u" | "_s)));
        for (const QString& text : texts)
            QVERIFY2(hasHangul(text), qPrintable(text));
        QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
        for (const QAbstractButton* button : buttons.buttons())
            QVERIFY2(hasHangul(button->text()), qPrintable(button->text()));
    }
};

QTEST_MAIN(TestQtTranslation)
#include "tst_qt_translation.moc"
