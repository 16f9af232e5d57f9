#include "core/model/side_work.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <stdexcept>

namespace veltro {
namespace {

// A pool of one thread, held busy until `release`.
struct BusyPool {
    BusyPool() {
        pool.setMaxThreadCount(1);
        pool.start([this] { gate.acquire(); });
    }
    ~BusyPool() {
        release();
        pool.waitForDone();
    }
    void release() {
        if (!released.exchange(true))
            gate.release();
    }
    QThreadPool pool;
    QSemaphore gate;
    std::atomic<bool> released = false;
};

} // namespace

class TestSideWork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void givesTheResultOrTheFault() {
        SideWork<int> sum([] { return 2 + 3; });
        QCOMPARE(sum.take(), 5);

        SideWork<int> broken([]() -> int { throw std::runtime_error("damaged"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, (void)broken.take());
    }

    // Work still queued when its result is wanted is done by the caller, so a piece waiting for pieces
    // of its own never waits for a thread, and the pool does not do it a second time.
    void aBusyPoolLeavesTheWorkToTheCaller() {
        BusyPool busy;
        std::atomic<int> runs = 0;
        Qt::HANDLE ranOn = nullptr;
        SideWork<int> work(
            [&] {
                ++runs;
                ranOn = QThread::currentThreadId();
                return 7;
            },
            &busy.pool);
        QCOMPARE(work.take(), 7);
        QCOMPARE(ranOn, QThread::currentThreadId());
        busy.release();
        busy.pool.waitForDone();
        QCOMPARE(runs.load(), 1);
    }

    // What the work reads lives no longer than the SideWork: left untaken, queued work is never done and
    // running work is waited for.
    void workLeftUntakenNeverOutlivesItsCaller() {
        {
            BusyPool busy;
            std::atomic<int> runs = 0;
            { SideWork<int> never([&] { return ++runs; }, &busy.pool); }
            busy.release();
            busy.pool.waitForDone();
            QCOMPARE(runs.load(), 0);
        }
        QThreadPool pool;
        QSemaphore started;
        std::atomic<bool> finished = false;
        {
            SideWork<int> slow(
                [&] {
                    started.release();
                    QThread::msleep(50);
                    finished = true;
                    return 1;
                },
                &pool);
            started.acquire();
        }
        QVERIFY(finished);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestSideWork)
#include "tst_side_work.moc"
