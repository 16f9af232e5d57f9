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

// A teacher's login for the real program: a private home, with the class's file when one is given.
class Login final {
public:
    // A Unix socket's path holds at most 107 bytes, and the build folder can lie deep: keep the home short.
    QTemporaryDir home{u"/tmp/veltro-XXXXXX"_s};
    const QString file = home.filePath(u"share/Veltro/config.json"_s);

    Login() {
        QDir().mkpath(QFileInfo(file).path());
        QDir().mkpath(home.filePath(u"run"_s));
        QFile::setPermissions(home.filePath(u"run"_s),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    [[nodiscard]] bool holdTheThreeYearClass() const {
        Json document = test::makeThreeYearConfig().toJson();
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(encodeStoredDocument(document, 0)) > 0;
    }

    // Starts the program; `hook` names what the preloaded helper does (none: the program alone).
    void start(QProcess& board, const QMap<QString, QString>& hook) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"share"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, home.filePath(u"run"_s));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.remove(u"LD_PRELOAD"_s);
        if (!hook.isEmpty())
            env.insert(u"LD_PRELOAD"_s, QStringLiteral(VELTRO_EDIT_HOOK));
        for (auto it = hook.cbegin(); it != hook.cend(); ++it)
            env.insert(it.key(), it.value());
        board.setProcessEnvironment(env);
        board.setProcessChannelMode(QProcess::SeparateChannels);
        board.start(QStringLiteral(VELTRO_EXECUTABLE), {});
    }
};

// The line the preloaded helper prints once it has done its part; empty when the program ended first.
QString reportOf(QProcess& board) {
    if (!board.waitForStarted())
        return {};
    QString line;
    (void)QTest::qWaitFor(
        [&] {
            if (board.canReadLine())
                line = QString::fromUtf8(board.readLine()).trimmed();
            return !line.isEmpty() || board.state() != QProcess::Running;
        },
        180'000);
    return line;
}

// The two ways a board is ended from outside: the system's signal, and the teacher's close, which the
// preloaded helper makes when it is told to.
void addEndRows() {
    QTest::addColumn<QString>("end");
    QTest::newRow("SIGTERM") << u"signal"_s;
    QTest::newRow("window closed") << u"close"_s;
}
[[nodiscard]] QMap<QString, QString> hookThatEnds(const QString& does, const QString& end) {
    return {{u"VELTRO_HOOK_DO"_s, does}, {u"VELTRO_HOOK_THEN"_s, end}};
}
// Ends the board as the row says, once the helper has reported.
void endAsAsked(const QProcess& board, const QString& end) {
    if (end == u"signal"_s)
        ::kill(pid_t(board.processId()), SIGTERM);
}

// It ended as after a close, not killed by the signal nor by a fault.
bool endedWell(const QProcess& board) {
    return board.exitStatus() == QProcess::NormalExit && board.exitCode() == 0;
}

} // namespace

// The system ends the program, at any moment: the last edit is on disk afterwards, in a whole file, and the
// next start finds it.
class TestSystemEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The real program on the three-year class: the preloaded helper makes an edit through the window and
    // says so, and the signal follows at once. Its save takes longer than the moment between the two, so
    // the edit is there only when the program waits for it.
    void aSignalWritesTheLastEditFirst_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT (Ctrl+C)") << SIGINT;
    }
    void aSignalWritesTheLastEditFirst() {
        QFETCH(int, signal);
        Login login;
        QVERIFY(login.holdTheThreeYearClass());
        QProcess board;
        login.start(board, {{u"VELTRO_HOOK_DO"_s, u"hide-card"_s}});
        const QString line = reportOf(board);
        QVERIFY2(line.startsWith(u"edited "_s), qPrintable(line + QString::fromUtf8(board.readAllStandardError())));
        ::kill(pid_t(board.processId()), signal);

        QVERIFY(board.waitForFinished(30'000));
        QString failure;
        const AppConfig saved = documentIn(login.file, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString card = line.mid(7);
        QVERIFY2(saved.hiddenCards.contains(card), qPrintable(u"hidden: "_s + saved.hiddenCards.join(u' ')));
        QCOMPARE(saved.students.size(), test::makeThreeYearConfig().students.size());
        QVERIFY2(endedWell(board), board.readAllStandardError().constData());
    }

    // The request to end comes while the program starts, before the board is up: it ends all the same,
    // and writes nothing, so the first run's setup comes again.
    void aSignalDuringTheStartEndsIt_data() {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<int>("afterMs");
        QTest::newRow("window shown, board not yet") << u"show"_s << 0;
        for (const int ms : {0, 40, 80, 120, 200, 400, 800})
            QTest::newRow(qPrintable(u"%1 ms after the start"_s.arg(ms))) << QString() << ms;
    }
    void aSignalDuringTheStartEndsIt() {
        QFETCH(QString, moment);
        QFETCH(int, afterMs);
        Login login;
        QProcess board;
        login.start(board, moment.isEmpty() ? QMap<QString, QString>{}
                                            : QMap<QString, QString>{{u"VELTRO_HOOK_SIGNAL_AT"_s, moment}});
        QVERIFY(board.waitForStarted());
        if (moment.isEmpty()) {
            QTest::qWait(afterMs);
            ::kill(pid_t(board.processId()), SIGTERM);
        }
        QVERIFY2(board.waitForFinished(60'000), "the board runs on");
        // Before its handler is in place the signal ends the program as it ends any other; after, the
        // program ends itself.
        const QByteArray errors = board.readAllStandardError();
        QVERIFY2(endedWell(board) || (board.exitStatus() == QProcess::CrashExit && !errors.contains("Sanitizer")),
                 errors.constData());
        if (!moment.isEmpty())
            QVERIFY(endedWell(board));
        QVERIFY(!QFileInfo::exists(login.file));
    }

    // The teacher starts the board again while the last one still writes its last edit: the new start
    // waits for it, shows the board with that edit, and writes nothing over it.
    void aStartWhileTheLastSaveIsWrittenShowsTheBoard_data() {
        addEndRows();
    }
    void aStartWhileTheLastSaveIsWrittenShowsTheBoard() {
        QFETCH(QString, end);
        Login login;
        QVERIFY(login.holdTheThreeYearClass());
        QProcess last;
        login.start(last, hookThatEnds(u"hide-card"_s, end));
        const QString edited = reportOf(last);
        QVERIFY2(edited.startsWith(u"edited "_s),
                 qPrintable(edited + QString::fromUtf8(last.readAllStandardError())));
        endAsAsked(last, end);
        QProcess next;
        login.start(next, {{u"VELTRO_HOOK_DO"_s, u"hide-card"_s}});

        const QString editedNext = reportOf(next);
        QVERIFY2(editedNext.startsWith(u"edited "_s),
                 qPrintable(u"the new start showed no board: "_s + editedNext +
                            QString::fromUtf8(next.readAllStandardError())));
        QVERIFY(last.state() == QProcess::NotRunning || last.waitForFinished(30'000));
        QVERIFY2(endedWell(last), last.readAllStandardError().constData());
        ::kill(pid_t(next.processId()), SIGTERM);
        QVERIFY(next.waitForFinished(30'000));
        QVERIFY2(endedWell(next), next.readAllStandardError().constData());

        QString failure;
        const AppConfig saved = documentIn(login.file, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString first = edited.mid(7);
        const QString second = editedNext.mid(7);
        QVERIFY2(first != second, "the new start showed the board without the last edit");
        QVERIFY2(saved.hiddenCards.contains(first) && saved.hiddenCards.contains(second),
                 qPrintable(u"hidden: "_s + saved.hiddenCards.join(u' ')));
    }

    // A roster line typed in the student manager's text and not yet applied is stored when the program
    // ends with the tool open, as closing the tool stores it.
    void aTypedRosterLineIsKeptAtTheEnd_data() {
        addEndRows();
    }
    void aTypedRosterLineIsKeptAtTheEnd() {
        QFETCH(QString, end);
        Login login;
        QVERIFY(login.holdTheThreeYearClass());
        QProcess board;
        login.start(board, hookThatEnds(u"type-student"_s, end));
        const QString line = reportOf(board);
        QVERIFY2(line.startsWith(u"typed "_s), qPrintable(line + QString::fromUtf8(board.readAllStandardError())));
        endAsAsked(board, end);
        QVERIFY(board.waitForFinished(30'000));
        QVERIFY2(endedWell(board), board.readAllStandardError().constData());

        QString failure;
        const AppConfig saved = documentIn(login.file, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(saved.students.size(), test::makeThreeYearConfig().students.size() + 1);
        QVERIFY2(saved.students.last().contains(line.mid(6)), qPrintable(saved.students.last()));
    }

    // The first run's setup left untouched and the program ended: nothing is written, and the next start
    // opens on the setup again.
    void anUntouchedSetupComesBack_data() {
        addEndRows();
    }
    void anUntouchedSetupComesBack() {
        QFETCH(QString, end);
        Login login;
        QProcess first;
        login.start(first, hookThatEnds(u"look"_s, end));
        QCOMPARE(reportOf(first), u"shown wizard"_s);
        endAsAsked(first, end);
        QVERIFY(first.waitForFinished(30'000));
        QVERIFY2(endedWell(first), first.readAllStandardError().constData());
        QVERIFY(!QFileInfo::exists(login.file));

        QProcess again;
        login.start(again, hookThatEnds(u"look"_s, u"close"_s));
        QCOMPARE(reportOf(again), u"shown wizard"_s);
        QVERIFY(again.waitForFinished(30'000));
        QVERIFY(!QFileInfo::exists(login.file));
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
