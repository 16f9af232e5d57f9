#include "features/common/tap_outside.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace veltro {

namespace {

// A page with a field-like group and a button beside it; the watcher counts presses outside the group.
struct Page {
    QWidget root;
    QWidget* group = new QWidget(&root);
    QPushButton* inGroup = new QPushButton(QStringLiteral("안"), group);
    QPushButton* outside = new QPushButton(QStringLiteral("밖"), &root);
    int outsides = 0;
    int clicks = 0;
    TapOutsideWatcher* watcher = new TapOutsideWatcher(&root, [this] { ++outsides; });

    Page() {
        root.resize(400, 200);
        group->setGeometry(0, 0, 200, 200);
        inGroup->setGeometry(10, 10, 100, 40);
        outside->setGeometry(250, 10, 100, 40);
        QObject::connect(outside, &QPushButton::clicked, outside, [this] { ++clicks; });
        watcher->setInside({group});
        watcher->setActive(true);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
    }
};

} // namespace

class TestTapOutside : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A press outside the group is told once, and the press still reaches what was pressed.
    void aPressOutsideIsToldAndGoesOn() {
        Page page;
        QTest::mouseClick(page.outside, Qt::LeftButton);
        QCOMPARE(page.outsides, 1);
        QCOMPARE(page.clicks, 1);
        // A press on the page itself (nobody takes it, so it is offered up the parents) counts once too.
        QTest::mouseClick(&page.root, Qt::LeftButton, {}, QPoint(300, 150));
        QCOMPARE(page.outsides, 2);
    }

    void pressesInsideOrWhileIdleAreNot() {
        Page page;
        QTest::mouseClick(page.inGroup, Qt::LeftButton);
        QCOMPARE(page.outsides, 0);
        page.watcher->setActive(false);
        QTest::mouseClick(page.outside, Qt::LeftButton);
        QCOMPARE(page.outsides, 0);
    }

    // A dialog above the page belongs to whoever opened it: its presses are never outside.
    void pressesInADialogAreNot() {
        Page page;
        auto* dialog = new QDialog(&page.root);
        auto* ok = new QPushButton(QStringLiteral("확인"), dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(page.outsides, 0);
        delete dialog;
    }

    // The field watcher commits only while its field has the keyboard.
    void aFieldIsCommittedOnlyWithFocus() {
        QWidget root;
        root.resize(300, 100);
        auto* field = new QPushButton(QStringLiteral("칸"), &root);
        field->setGeometry(0, 0, 100, 40);
        field->setFocusPolicy(Qt::ClickFocus); // not focused by the window on its own
        auto* other = new QPushButton(QStringLiteral("딴 곳"), &root);
        other->setGeometry(150, 0, 100, 40);
        other->setFocusPolicy(Qt::NoFocus);
        int commits = 0;
        watchFieldFocus(field, [&] { ++commits; });
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        root.activateWindow();
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(commits, 0);
        field->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return field->hasFocus(); }));
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(commits, 1);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestTapOutside)
#include "tst_tap_outside.moc"
