/*
 * Checks NoticeRepeatsPanel: which weekdays a new repeat starts with, and that adding trims the
 * text and keeps the chosen weekdays. It also checks changing weekdays on existing rows, that
 * typed row text is committed once per change, and that removal happens on one tap. Stage acts as
 * the store: each panel callback is logged, applied to its own list and pushed back through
 * setInputs, so rows are rebuilt from the changed list. After each click, deferred deletions are
 * flushed and the root re-rendered before anything is looked up.
 */
#include "features/notices/notice_repeats_panel.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "features/common/weekday_picker.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QApplication>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Text, weekdays, start and end, joined by "/", with "-" for a missing date. shoes gives
// "실내화/0,3/20250301/20250630".
QString describe(const NoticeRepeat& r) {
    QStringList days;
    for (const qint64 d : r.weekdays) {
        days << QString::number(d);
    }
    return r.text + u'/' + days.join(u',') + u'/' + r.from.value_or(u"-"_s) + u'/' + r.until.value_or(u"-"_s);
}

// The panel on a page, its calls written down, and the store played by the test: every call is applied to
// the list and handed back, as the board does after an edit.
struct Stage {
    QWidget root;
    QStringList calls;
    QList<NoticeRepeat> repeats;
    NoticeRepeatsPanel* panel = nullptr;

    Stage(QList<NoticeRepeat> stored, int weekday) : repeats(std::move(stored)) {
        BoardTheme::place(&root, BoardTheme{paletteOf(u"cream"_s), u"jua"_s, 1.0});
        auto* layout = new QVBoxLayout(&root);
        auto* other = new QWidget;
        other->setObjectName(u"elsewhere"_s);
        other->setMinimumHeight(40);
        layout->addWidget(other);
        panel = new NoticeRepeatsPanel({[this](const NoticeRepeat& r) {
                                            calls << u"add "_s + describe(r);
                                            NoticeRepeat stored = r;
                                            // A newly added repeat gets the id "new" in the stored
                                            // list.
                                            stored.id = u"new"_s;
                                            repeats << stored;
                                            push();
                                        },
                                        [this](const QString& id, const NoticeRepeat& r) {
                                            calls << u"update "_s + id + u' ' + describe(r);
                                            for (NoticeRepeat& each : repeats) {
                                                if (each.id == id) {
                                                    // Replaces every entry whose id matches.
                                                    each = r;
                                                }
                                            }
                                            push();
                                        },
                                        [this](const QString& id) {
                                            calls << u"remove "_s + id;
                                            repeats.removeIf([&](const NoticeRepeat& r) { return r.id == id; });
                                            push();
                                        }},
                                       {repeats, weekday});
        layout->addWidget(panel, 1);
        (void)test::renderWidget(root, QSize(1000, 800));
        QApplication::setActiveWindow(&root); // so fields can take the keyboard focus
    }
    // Pushes send weekday 0. addingKeepsTheWeekdays shows this does not reset the weekdays picked
    // for a new repeat.
    void push() { panel->setInputs({repeats, 0}); }
    QWidget* find(const QString& key, QWidget* in = nullptr) {
        // Returns the first visible match. Passing a row confines the search to that row.
        for (QWidget* w : (in ? in : &root)->findChildren<QWidget*>(key)) {
            if (w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    }
    void click(const QString& key, QWidget* in = nullptr) {
        QWidget* target = find(key, in);
        QVERIFY2(target, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        // A push can rebuild rows, and widgets waiting for deletion would otherwise still be
        // found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        (void)test::renderWidget(root, QSize(1000, 800));
    }
    // Rows are named after their repeat's id.
    QWidget* row(const QString& id) { return find(u"notice-repeat-"_s + id); }
};

// shoes falls on days 0 and 3 with both dates set; milk on day 6 with no dates.
const NoticeRepeat shoes{u"r1"_s, u"실내화"_s, {0, 3}, u"20250301"_s, u"20250630"_s};
const NoticeRepeat milk{u"r2"_s, u"우유"_s, {6}};

} // namespace

class TestNoticeRepeatsPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void newRepeatStartsOnTheShownWeekday_data() {
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QList<qint64>>("expected");
        // A shown Wednesday starts a new repeat on Wednesday. A Saturday or Sunday starts it on
        // day 1 instead.
        QTest::newRow("wednesday") << 3 << QList<qint64>{3};
        QTest::newRow("saturday") << 6 << QList<qint64>{1};
        QTest::newRow("sunday") << 0 << QList<qint64>{1};
    }
    void newRepeatStartsOnTheShownWeekday() {
        QFETCH(int, weekday);
        QFETCH(QList<qint64>, expected);
        Stage stage({}, weekday);
        QCOMPARE(stage.panel->newWeekdays(), expected);
    }

    void addingKeepsTheWeekdays() {
        Stage stage({}, 3);
        stage.click(u"notice-repeat-add"_s);
        // Adding with blank text calls nothing.
        QVERIFY(stage.calls.isEmpty()); // blank text
        auto* field = static_cast<QTextEdit*>(stage.find(u"notice-repeat-new-text"_s));
        // Surrounding spaces are trimmed off in the add call.
        field->setPlainText(u"  실내화 가져오기 "_s);
        // Friday is added to the preset Wednesday inside the new repeat's picker.
        stage.click(u"weekday-5"_s, stage.find(u"notice-repeat-new-days"_s));
        stage.click(u"notice-repeat-add"_s);
        QCOMPARE(stage.calls, QStringList{u"add 실내화 가져오기/3,5/-/-"_s});
        QCOMPARE(field->toPlainText(), QString());
        // The weekdays stay after adding, while the text field is emptied.
        QCOMPARE(stage.panel->newWeekdays(), (QList<qint64>{3, 5}));
    }

    void rowWeekdays() {
        Stage stage({shoes, milk}, 1);
        QVERIFY(stage.find(u"weekday-6"_s, stage.row(u"r2"_s)));
        // Turning milk's only day off sends an update with no weekdays and keeps its missing dates
        // as "-".
        stage.click(u"weekday-6"_s, stage.row(u"r2"_s));
        QCOMPARE(stage.calls.last(), u"update r2 우유//-/-"_s);
        QVERIFY(!stage.find(u"weekday-6"_s, stage.row(u"r2"_s)));
        QCOMPARE(stage.find(u"notice-repeat-days"_s, stage.row(u"r2"_s))->property("text").toString(), u"요일 없음"_s);

        stage.click(u"weekday-all"_s, stage.row(u"r1"_s));
        // The weekdays button replaces shoes' days with 1–5 and keeps its dates.
        QCOMPARE(stage.calls.last(), u"update r1 실내화/1,2,3,4,5/20250301/20250630"_s);
        QCOMPARE(stage.find(u"notice-repeat-days"_s, stage.row(u"r1"_s))->property("text").toString(), u"평일마다"_s);
    }

    // Typed text is stored once by a tap elsewhere, by leaving the field, or when the panel goes away.
    void rowTextCommits() {
        Stage stage({shoes}, 1);
        auto* field = static_cast<QTextEdit*>(stage.find(u"notice-repeat-text"_s, stage.row(u"r1"_s)));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->moveCursor(QTextCursor::End);
        test::typeText(field, u" 챙기기"_s);
        // The second tap elsewhere finds no change and calls nothing more.
        stage.click(u"elsewhere"_s);
        stage.click(u"elsewhere"_s);
        QCOMPARE(stage.calls, QStringList{u"update r1 실내화 챙기기/0,3/20250301/20250630"_s});

        // Found again because the push after the update can rebuild the row.
        field = static_cast<QTextEdit*>(stage.find(u"notice-repeat-text"_s, stage.row(u"r1"_s)));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->moveCursor(QTextCursor::End);
        test::typeText(field, u"!"_s);
        // Losing focus is enough to commit.
        field->clearFocus();
        QCOMPARE(stage.calls.last(), u"update r1 실내화 챙기기!/0,3/20250301/20250630"_s);

        test::typeText(field, u"?"_s);
        // Text typed after focus left is committed when the panel commits all.
        stage.panel->commitAll();
        QCOMPARE(stage.calls.last(), u"update r1 실내화 챙기기!?/0,3/20250301/20250630"_s);
        // Three edits, three updates: no commit is sent twice.
        QCOMPARE(stage.calls.size(), 3);
    }

    void removeAtOnce() {
        Stage stage({shoes, milk}, 1);
        stage.click(u"notice-repeat-remove"_s, stage.row(u"r1"_s));
        // Removal goes to the store at once, with no extra step, and only that row disappears.
        QCOMPARE(stage.calls, QStringList{u"remove r1"_s});
        QVERIFY(!stage.row(u"r1"_s));
        QVERIFY(stage.row(u"r2"_s));
        QVERIFY(!test::saveScreenshot(stage.root, QSize(1000, 800), u"notice_repeats_panel"_s).isEmpty());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestNoticeRepeatsPanel)
#include "tst_notice_repeats_panel.moc"
