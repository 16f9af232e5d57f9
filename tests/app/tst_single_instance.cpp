#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Starts the real program twice on one X display, as a teacher double-clicking the icon again would.
class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    QProcess m_xserver;
    QString m_display;
    // A Unix socket's path holds at most 107 bytes, and the build folder can lie deep: keep the home short.
    QTemporaryDir m_home{u"/tmp/veltro-XXXXXX"_s};

    [[nodiscard]] QProcessEnvironment programEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display);
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"HOME"_s, m_home.path());
        env.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"share"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, m_home.filePath(u"run"_s));
        return env;
    }

    [[nodiscard]] int visibleBoardWindows() const {
        QProcess search;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display);
        search.setProcessEnvironment(env);
        search.start(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Veltro$"_s});
        search.waitForFinished(10000);
        return int(QString::fromUtf8(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size());
    }

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() ||
            QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            QFAIL("Xvfb and xdotool are installed by scripts/setup.sh");
        QDir(m_home.path()).mkpath(u"run"_s);
        QFile::setPermissions(m_home.filePath(u"run"_s),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Xvfb picks a free display number and writes it to the file descriptor we give it.
        m_xserver.setProcessChannelMode(QProcess::SeparateChannels);
        m_xserver.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1920x1080x24"_s, u"-screen"_s,
                                    u"1"_s, u"1280x800x24"_s, u"+xinerama"_s, u"-nolisten"_s, u"tcp"_s,
                                    // Not reset when the last program leaves: the next one would find no display.
                                    u"-noreset"_s});
        QVERIFY(m_xserver.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return m_xserver.canReadLine(); }, 10000));
        m_display = u":"_s + QString::fromUtf8(m_xserver.readLine()).trimmed();
    }

    void cleanupTestCase() {
        m_xserver.terminate();
        m_xserver.waitForFinished();
    }

    void aSecondStartRaisesTheFirstAndEnds() {
        QProcess first;
        first.setProcessEnvironment(programEnvironment());
        first.start(QStringLiteral(VELTRO_EXECUTABLE), {});
        QVERIFY(first.waitForStarted());
        const QString socket = m_home.filePath(u"run/veltro.socket"_s);
        QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(socket) && visibleBoardWindows() == 1; }, 60000),
                 first.readAllStandardError().constData());

        QProcess second;
        second.setProcessEnvironment(programEnvironment());
        second.start(QStringLiteral(VELTRO_EXECUTABLE), {});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(visibleBoardWindows(), 1);

        first.terminate();
        QVERIFY(first.waitForFinished(30000));
    }

    // A lock file left behind that names no running board (a crash, a full disk, a hand) does not keep the
    // board from starting.
    void aLockThatNamesNoBoardIsTakenOver_data() {
        QTest::addColumn<QByteArray>("lock");
        QProcess gone;
        gone.start(u"sleep"_s, {u"0.1"_s});
        QVERIFY(gone.waitForStarted(10000));
        const qint64 gonePid = gone.processId();
        QVERIFY(gone.waitForFinished(10000));
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("bytes that are no number") << QByteArray("\x89\xFE\x00garbage\r\x01", 13);
        QTest::newRow("a lone line end") << QByteArray("\n");
        QTest::newRow("process 0") << "0\nveltro\n" + host + '\n';
        QTest::newRow("a process that is gone") << QByteArray::number(gonePid) + "\nveltro\n" + host + '\n';
    }
    void aLockThatNamesNoBoardIsTakenOver() {
        QFETCH(QByteArray, lock);
        QFile file(m_home.filePath(u"run/veltro.lock"_s));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(lock), lock.size());
        file.close();

        QProcess board;
        board.setProcessEnvironment(programEnvironment());
        board.start(QStringLiteral(VELTRO_EXECUTABLE), {});
        QVERIFY(board.waitForStarted());
        // A start that took the lock for a board's waits a minute for it to end, and shows nothing.
        QVERIFY2(QTest::qWaitFor([&] { return visibleBoardWindows() == 1; }, 30000),
                 board.readAllStandardError().constData());
        QCOMPARE(board.state(), QProcess::Running);

        board.terminate();
        QVERIFY(board.waitForFinished(30000));
        QCOMPARE(board.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
