#include "app/board_window.h"
#include "core/actions/classroom_actions.h"
#include "core/logic/classroom/board_cards.h"
#include "core/model/json.h"
#include "core/store/stored_config.h"
#include "support/three_year_fixture.h"
#include "support/ui_board.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

// The class's document as config.json holds it; a default document with a note of the failure when the
// file is missing or not whole.
AppConfig documentIn(const QString& file, QString* failure) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *failure = u"no "_s + file;
        return {};
    }
    try {
        return readStoredDocument(in.readAll()).config;
    } catch (const std::exception& e) {
        *failure = QString::fromUtf8(e.what());
        return {};
    }
}

} // namespace

// The system ends the program: the last edit is on disk afterwards, in a whole file.
class TestSystemEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The real program on the three-year class, under a private home: a preloaded helper makes an edit
    // through the window and says so, and the signal follows at once. Its save takes longer than the
    // moment between the two, so the edit is there only when the program waits for it.
    void aSignalWritesTheLastEditFirst_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void aSignalWritesTheLastEditFirst() {
        QFETCH(int, signal);
        // A Unix socket's path holds at most 107 bytes, and the build folder can lie deep: keep the home short.
        QTemporaryDir home(u"/tmp/veltro-XXXXXX"_s);
        QVERIFY(home.isValid());
        const QString file = home.filePath(u"share/Veltro/config.json"_s);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(QDir().mkpath(home.filePath(u"run"_s)));
        QFile::setPermissions(home.filePath(u"run"_s),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        {
            Json document = test::makeThreeYearConfig().toJson();
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QVERIFY(out.write(encodeStoredDocument(document, 0)) > 0);
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"share"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, home.filePath(u"run"_s));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"LD_PRELOAD"_s, QStringLiteral(VELTRO_EDIT_HOOK));
        QProcess board;
        board.setProcessEnvironment(env);
        board.setProcessChannelMode(QProcess::SeparateChannels);
        board.start(QStringLiteral(VELTRO_EXECUTABLE), {});
        QVERIFY(board.waitForStarted());
        QString line;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         if (board.canReadLine())
                             line = QString::fromUtf8(board.readLine()).trimmed();
                         return !line.isEmpty() || board.state() != QProcess::Running;
                     },
                     180'000),
                 board.readAllStandardError().constData());
        QVERIFY2(line.startsWith(u"edited "_s), qPrintable(line + QString::fromUtf8(board.readAllStandardError())));
        ::kill(pid_t(board.processId()), signal);

        QVERIFY(board.waitForFinished(30'000));
        QString failure;
        const AppConfig saved = documentIn(file, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString card = line.mid(7);
        QVERIFY2(saved.hiddenCards.contains(card), qPrintable(u"hidden: "_s + saved.hiddenCards.join(u' ')));
        QCOMPARE(saved.students.size(), test::makeThreeYearConfig().students.size());
        // It ended as after a close, not killed by the signal.
        QVERIFY2(board.exitStatus() == QProcess::NormalExit && board.exitCode() == 0,
                 board.readAllStandardError().constData());
    }

    // At the end of the session the system ends the program right after asking it: the edit is on disk
    // when the board answers.
    void theSessionsEndWritesTheLastEditBeforeAnswering() {
        test::BoardOnDisk board(QDateTime(QDate(2025, 3, 4), QTime(10, 0)));
        auto* window = qobject_cast<BoardWindow*>(board.window());
        QVERIFY(window);
        QVERIFY(ClassroomActions::setBoardCardShown(board.store, BoardCardId::meal, false));
        window->writePendingSave();
        QString failure;
        const AppConfig saved = documentIn(board.folder.file(u"config.json"_s), &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(saved.hiddenCards.contains(u"meal"_s));
    }
};

QTEST_MAIN(TestSystemEnd)
#include "tst_system_end.moc"
