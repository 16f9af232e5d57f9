#include "features/common/flow_layout.h"

#include <QTest>
#include <QWidget>

namespace veltro {

namespace {

QWidget* box(QWidget* parent, QSize size) {
    auto* w = new QWidget(parent);
    w->setFixedSize(size);
    return w;
}

} // namespace

class TestFlowLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Items go left to right and wrap when the next one does not fit; each row's items are centred on
    // the row's height, and the height asked for a width is the height the rows then take.
    void itemsWrapAndCentreOnTheirRow() {
        QWidget root;
        auto* flow = new FlowLayout(&root, 10, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        QWidget* a = box(&root, {100, 20});
        QWidget* b = box(&root, {100, 40});
        QWidget* c = box(&root, {100, 20});
        for (QWidget* w : {a, b, c})
            flow->addWidget(w);
        QCOMPARE(flow->heightForWidth(250), 40 + 4 + 20);
        flow->setGeometry(QRect(0, 0, 250, 64));
        QCOMPARE(a->geometry(), QRect(0, 10, 100, 20));
        QCOMPARE(b->geometry(), QRect(110, 0, 100, 40));
        QCOMPARE(c->geometry(), QRect(0, 44, 100, 20));
        QCOMPARE(flow->heightForWidth(400), 40);
    }

    void centredRows() {
        QWidget root;
        auto* flow = new FlowLayout(&root, 10, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->setCentred(true);
        QWidget* a = box(&root, {100, 20});
        flow->addWidget(a);
        flow->setGeometry(QRect(0, 0, 300, 20));
        QCOMPARE(a->geometry(), QRect(100, 0, 100, 20));
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestFlowLayout)
#include "tst_flow_layout.moc"
