#include "features/common/confirm_dialog.h"
#include "features/common/popup_menu.h"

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
        QTest::newRow("yes") << QStringLiteral("confirm-yes") << 1;
        QTest::newRow("cancel") << QStringLiteral("confirm-no") << 0;
    }
    void confirmRunsOnlyOnYes() {
        QFETCH(QString, answer);
        QFETCH(int, runs);
        QWidget opener;
        opener.show();
        int ran = 0;
        confirmAction(&opener, QStringLiteral("지우기"), QStringLiteral("지울까요?"), QStringLiteral("지우기"),
                      [&] { ++ran; });
        auto* box = opener.findChild<QMessageBox*>(QStringLiteral("confirm-dialog"));
        QVERIFY(box && box->isVisible());
        QTest::mouseClick(box->findChild<QPushButton*>(answer), Qt::LeftButton);
        QCOMPARE(ran, runs);
        QVERIFY(QTest::qWaitFor([&] { return !opener.findChild<QMessageBox*>(); }));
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
        const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height()));
        const QRect area = anchor->screen()->availableGeometry();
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
