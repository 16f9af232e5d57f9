/*
 * Tests four small dialog helpers through their public calls: confirmAction, openChoiceDialog,
 * openDateRangePicker and popupBelow. Each test opens the dialog from a shown opener, finds
 * buttons and widgets by object name, and answers by clicking or emitting signals. It then checks
 * what the callback received. Answered dialogs must remove themselves, which is checked by waiting
 * until no QMessageBox or QDialog is left under the window.
 */
#include "features/common/choice_dialog.h"
#include "features/common/confirm_dialog.h"
#include "features/common/date_picker.h"
#include "features/common/popup_menu.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace veltro {

class TestDialogPieces : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The question never blocks the caller; the action runs only on "yes", and the box goes when answered.
    void confirmRunsOnlyOnYes_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("runs");
        // Each row names the button object to click and how many times the action must run.
        QTest::newRow("yes") << QStringLiteral("confirm-yes") << 1;
        QTest::newRow("cancel") << QStringLiteral("confirm-no") << 0;
    }
    void confirmRunsOnlyOnYes() {
        QFETCH(QString, answer);
        QFETCH(int, runs);
        QWidget opener;
        opener.show();
        int ran = 0;
        // The call returns at once. The box is then looked up as a child of opener named
        // confirm-dialog.
        confirmAction(&opener, QStringLiteral("지우기"), QStringLiteral("지울까요?"), QStringLiteral("지우기"),
                      [&] { ++ran; });
        auto* box = opener.findChild<QMessageBox*>(QStringLiteral("confirm-dialog"));
        QVERIFY(box && box->isVisible());
        // The row's answer is the object name of a button inside the box.
        QTest::mouseClick(box->findChild<QPushButton*>(answer), Qt::LeftButton);
        QCOMPARE(ran, runs);
        // Removal can happen later in the event loop, so the test waits for it instead of checking
        // at once.
        QVERIFY(QTest::qWaitFor([&] { return !opener.findChild<QMessageBox*>(); }));
    }

    // A choice hands back the chosen option's key; "그만두기" hands back nothing; an answer that comes
    // after the opener was hidden is dropped. The dialog goes when answered.
    void choiceHandsBackTheChosenKey_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hideOpenerFirst");
        QTest::addColumn<QString>("expected");
        // Each option's key is also the object name of its button, so clicking that button must
        // hand back the same key.
        QTest::newRow("first") << QStringLiteral("pass-kind-homework") << false << QStringLiteral("pass-kind-homework");
        QTest::newRow("second") << QStringLiteral("pass-kind-k2") << false << QStringLiteral("pass-kind-k2");
        QTest::newRow("cancel") << QStringLiteral("pass-choice-cancel") << false << QString();
        // Hiding only the opener, while its window stays shown, must be enough for the answer to
        // be dropped.
        QTest::newRow("opener hidden") << QStringLiteral("pass-kind-k2") << true << QString();
    }
    void choiceHandsBackTheChosenKey() {
        QFETCH(QString, answer);
        QFETCH(bool, hideOpenerFirst);
        QFETCH(QString, expected);
        QWidget window;
        // The opener is a child of window, so hiding it leaves the window shown, and the dialog is
        // searched for under window.
        auto* opener = new QWidget(&window);
        window.show();
        QStringList answers;
        QDialog* dialog =
            openChoiceDialog(opener, QStringLiteral("pass-choice"), QStringLiteral("가람 — 어떤 쿠폰으로 면제할까요?"),
                             {{QStringLiteral("pass-kind-homework"), QStringLiteral("숙제 면제권 (2장)")},
                              {QStringLiteral("pass-kind-k2"), QStringLiteral("급식 쿠폰 (1장)")}},
                             [&](const QString& key) { answers << key; });
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->objectName(), QStringLiteral("pass-choice"));
        QCOMPARE(dialog->findChild<QAbstractButton*>(QStringLiteral("pass-kind-k2"))->text(),
                 QStringLiteral("급식 쿠폰 (1장)"));
        QCOMPARE(dialog->findChild<QAbstractButton*>(QStringLiteral("pass-choice-cancel"))->text(),
                 QStringLiteral("그만두기"));
        if (hideOpenerFirst)
            opener->hide();
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(answer), Qt::LeftButton);
        // An empty expected means the callback must not run at all, not that it runs with an empty
        // key.
        QCOMPARE(answers, expected.isEmpty() ? QStringList() : QStringList{expected});
        QVERIFY(QTest::qWaitFor([&] { return !window.findChild<QDialog*>(); }));
    }

    // The range picker opens on its period kept in the span and hands the two days back in order.
    void rangeComesBackInOrder() {
        QWidget window;
        auto* opener = new QWidget(&window);
        window.show();
        QList<QDate> picked;
        // The initial span begins in 2020, before the allowed first day in 2024, so the calendar
        // must open on 1 January 2024.
        QDialog* dialog = openDateRangePicker(opener,
                                              {.initialFirst = QDate(2020, 1, 1),
                                               .initialLast = QDate(2025, 3, 14),
                                               .first = QDate(2024, 1, 1),
                                               .last = QDate(2027, 1, 1),
                                               .helpText = QStringLiteral("기간")},
                                              [&](const QDate& from, const QDate& to) { picked = {from, to}; });
        auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("date-range-picker-calendar"));
        QCOMPARE(calendar->selectedDate(), QDate(2024, 1, 1));
        // The later day first: the span still comes back first day first.
        Q_EMIT calendar->clicked(QDate(2025, 4, 30));
        Q_EMIT calendar->clicked(QDate(2025, 3, 2));
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("date-range-picker-confirm")),
                          Qt::LeftButton);
        // Although the later day was clicked first, the days come back sorted: 2 March, then 30
        // April.
        QCOMPARE(picked, (QList<QDate>{QDate(2025, 3, 2), QDate(2025, 4, 30)}));
        QVERIFY(QTest::qWaitFor([&] { return !window.findChild<QDialog*>(); }));
    }

    // The menu opens under its anchor, left edges aligned; near the screen's bottom it opens above.
    void popupBelowTheAnchor() {
        QWidget window;
        window.resize(400, 300);
        auto* anchor = new QPushButton(QStringLiteral("더 보기"), &window);
        anchor->setGeometry(20, 30, 100, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMenu menu;
        menu.addAction(QStringLiteral("하나"));
        menu.addAction(QStringLiteral("둘"));
        popupBelow(&menu, anchor);
        QVERIFY(menu.isVisible());
        // The global point at the anchor's bottom-left corner, where the menu's top-left should
        // land.
        const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height()));
        const QRect area = anchor->screen()->availableGeometry();
        // The expected place is chosen by the free screen area. If the menu's hinted height fits
        // below the anchor, the menu sits there; otherwise its bottom meets the anchor's top.
        if (below.y() + menu.sizeHint().height() <= area.bottom()) {
            QCOMPARE(menu.pos(), below);
        } else {
            QCOMPARE(menu.pos().y(), anchor->mapToGlobal(QPoint(0, 0)).y() - menu.sizeHint().height());
        }
        menu.hide();
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestDialogPieces)
#include "tst_dialog_pieces.moc"
