#include "features/homework/homework_row.h"

#include "app/board/week_card_wiring.h"
#include "core/store/config_store.h"
#include "core/actions/homework_actions.h"
#include "core/logic/homework/homework.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/homework/event_date.h"
#include "features/homework/homework_chip.h"
#include "features/homework/makeup_row.h"
#include "support/fake_clock.h"
#include "support/temp_app_folder.h"
#include "support/ui_screenshot.h"

#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace veltro {

namespace {

const QString kToday = u"20250312"_s; // a Wednesday
const QStringList kFive{u"1 가"_s, u"2 나"_s, u"3 다"_s, u"4 라"_s, u"5 마"_s};
const QColor kRed(0xD6, 0x45, 0x45);
const QColor kPurple(0x7A, 0x5A, 0xB0);

Homework item(const QString& id, std::optional<QString> due, QStringList excluded = {}) {
    return Homework{.id = id,
                    .text = u"수학 익힘책 12쪽"_s,
                    .due = std::move(due),
                    .excluded = std::move(excluded),
                    .createdAt = QDateTime(QDate(2025, 3, 10), QTime(9, 0)).toMSecsSinceEpoch()};
}

// Rows of the card bound to the edit actions by the board's own wiring on a private configuration, rebuilt
// after every change the way the board does.
struct Board {
    test::TempAppFolder folder;
    test::FakeClock clock{QDateTime(QDate(2025, 3, 12), QTime(10, 0))};
    ConfigStore store{nullptr, clock};
    QWidget root;
    QVBoxLayout* column = nullptr;
    QHash<QString, HomeworkRow*> rows;
    QHash<QString, MakeupRow*> makeups;
    QStringList calls;

    explicit Board(const AppConfig& config, const QString& palette = u"mint"_s, qreal scale = 1.0) {
        store.update([&](const AppConfig&) { return config; });
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, scale});
        // On a card of the board, as the week events card holds them.
        auto* outer = new QVBoxLayout(&root);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* card = new BoardCard;
        auto* content = new QWidget;
        column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        card->setContent(content);
        outer->addWidget(card);
        // The week card's callbacks as the board binds them; the rows call them as the card does.
        const MonthEventsCard::Callbacks week = weekCardCallbacks(
            StoreEdits(&store, clock), {.onOpenHomework = [this](const QString& id) { calls << u"open "_s + id; }});
        for (const Homework& h : config.homework) {
            const QString id = h.id;
            auto* row =
                new HomeworkRow({.onOpen = [week, id] { week.onOpenHomework(id); },
                                 .onFinish = [week, id] { week.onToggleHomework(id); },
                                 .onToggleStudent = [week, id](const QString& name) { week.onToggleStudent(id, name); },
                                 .onEdit = [this, id] { calls << u"edit "_s + id; },
                                 .onDelete = [week, id] { week.onRemoveHomework(id); },
                                 .onMarkLate = [week, id] { week.onMarkLate(id); }});
            auto* makeup =
                new MakeupRow({.onOpen = [week, id] { week.onOpenHomework(id); },
                               .onToggleStudent = [week, id](const QString& name) { week.onToggleStudent(id, name); }});
            rows.insert(id, row);
            makeups.insert(id, makeup);
            column->addWidget(row);
            column->addWidget(makeup);
        }
        column->addStretch(1);
        QObject::connect(&store, &ConfigStore::changed, &root, [this] { push(); });
        push();
    }

    void push() {
        const AppConfig& c = store.config();
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            const std::optional<Homework> h = homeworkById(c, it.key());
            it.value()->setVisible(h.has_value());
            makeups[it.key()]->setVisible(false);
            if (!h)
                continue;
            it.value()->setInputs({*h, c.students, c.studentJoined, c.attendance, kToday});
            // The card shows a make-up row only while somebody still owes the work.
            const QStringList owing = owingStudents(*h, c.students, c.studentJoined, c.attendance);
            makeups[it.key()]->setVisible(!owing.isEmpty());
            if (!owing.isEmpty())
                makeups[it.key()]->setInputs({*h, owing, kToday});
        }
    }

    template <typename T = QWidget> T* find(const QString& key) {
        for (T* w : root.findChildren<T*>(key)) {
            if (w->isVisibleTo(&root))
                return w;
        }
        return nullptr;
    }
    void click(const QString& key) {
        QWidget* target = find(key);
        QVERIFY2(target, qPrintable(key));
        (void)test::renderWidget(root, QSize(900, 700));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QCoreApplication::sendPostedEvents();
    }
    [[nodiscard]] Homework stored(const QString& id) const {
        return homeworkById(store.config(), id).value_or(Homework{});
    }
    [[nodiscard]] QStringList chipTexts(const QString& prefix) {
        QStringList texts;
        for (auto* chip : root.findChildren<HomeworkChip*>()) {
            if (chip->objectName().startsWith(prefix) && chip->isVisibleTo(&root))
                texts << chip->text();
        }
        return texts;
    }
};

} // namespace

class TestHomeworkRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // How the students of a row show: a check chip each for one to four required students, a count
    // for more or for none, nothing without a roster; only a row nobody must do can be finished by hand.
    void studentsShownByCount_data() {
        QTest::addColumn<QStringList>("roster");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<int>("chips");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("finish");
        QTest::newRow("one") << kFive << QStringList{u"나"_s, u"다"_s, u"라"_s, u"마"_s} << 1 << QString() << false;
        QTest::newRow("four") << kFive << QStringList{u"마"_s} << 4 << QString() << false;
        QTest::newRow("five") << kFive << QStringList{} << 0 << u"1/5"_s << false;
        QTest::newRow("all excluded") << kFive << QStringList{u"가"_s, u"나"_s, u"다"_s, u"라"_s, u"마"_s} << 0
                                      << u"0/0"_s << true;
        QTest::newRow("no roster") << QStringList{} << QStringList{} << 0 << QString() << true;
    }
    void studentsShownByCount() {
        QFETCH(QStringList, roster);
        QFETCH(QStringList, excluded);
        QFETCH(int, chips);
        QFETCH(QString, count);
        QFETCH(bool, finish);
        AppConfig c;
        c.students = roster;
        Homework h = item(u"h1"_s, u"20250314"_s, excluded);
        h.completedBy = {u"가"_s};
        c.homework = {h};
        Board board(c);
        QCOMPARE(board.chipTexts(u"homework-student-h1-"_s).size(), chips);
        auto* label = board.find<BoardLabel>(u"homework-count-h1"_s);
        QCOMPARE(label ? label->text() : QString(), count);
        QCOMPARE(board.find(u"homework-finish-h1"_s) != nullptr, finish);
        if (finish) {
            board.click(u"homework-finish-h1"_s); // the stored done flag completes it; the pill goes
            QVERIFY(board.stored(u"h1"_s).done);
            QVERIFY(!board.find(u"homework-finish-h1"_s));
        }
    }

    // A row finished by hand shows every student checked, its title struck through and faded, and no
    // deadline or finish pill.
    void finishedByHandLooksDone() {
        AppConfig c;
        c.students = QStringList(kFive.mid(0, 3));
        Homework h = item(u"h1"_s, u"20250310"_s);
        h.done = true;
        c.homework = {h};
        Board board(c);
        QCOMPARE(board.chipTexts(u"homework-student-h1-"_s), (QStringList{u"✓ 가"_s, u"✓ 나"_s, u"✓ 다"_s}));
        const HomeworkChip::Look title = board.find<HomeworkChip>(u"homework-title-h1"_s)->look();
        QVERIFY(title.struck);
        QVERIFY(qAbs(title.ink.alphaF() - 0.45) < 0.01);
        QCOMPARE(board.find<HomeworkChip>(u"homework-kind-h1"_s)->look().opacity, 0.45);
        QVERIFY(!board.find(u"homework-late-h1"_s));
        QVERIFY(!board.find(u"homework-finish-h1"_s));
        // Done before its day ran out: not overdue although the day is past.
        QCOMPARE(board.find<EventDateButton>(u"homework-date-h1"_s)->inputs().emphasis, false);
    }

    // The day of a row: none is never overdue; a past day of an unfinished item is red with its weekday.
    void dateColumn() {
        AppConfig c;
        c.students = kFive;
        c.homework = {item(u"undated"_s, std::nullopt), item(u"past"_s, u"20250310"_s),
                      item(u"coming"_s, u"20250314"_s), item(u"old"_s, u"20230306"_s)};
        c.homework[0].createdAt = 0;
        Board board(c);
        const EventDate::Inputs undated = board.find<EventDateButton>(u"homework-date-undated"_s)->inputs();
        QVERIFY(undated.day.isEmpty());
        QVERIFY(!undated.emphasis);
        const EventDate::Inputs past = board.find<EventDateButton>(u"homework-date-past"_s)->inputs();
        QCOMPARE(past.color, kRed);
        QVERIFY(past.emphasis);
        QVERIFY(!board.find<EventDateButton>(u"homework-date-coming"_s)->inputs().emphasis);
        QCOMPARE(board.find<EventDateButton>(u"homework-date-past"_s)->accessibleName(), u"3/10 (월)"_s);
        // A day of another year says so, and its cell is wide enough for it.
        auto* old = board.find<EventDateButton>(u"homework-date-old"_s);
        QCOMPARE(old->accessibleName(), u"23. 3. 6 (월)"_s);
        QVERIFY(old->sizeHint().width() > eventDateWidth(BoardTheme::of(&board.root)));
        QVERIFY(old->width() >= old->sizeHint().width());
        // Overdue: a filled deadline pill; not yet due: an outlined one.
        QCOMPARE(board.find<HomeworkChip>(u"homework-late-past"_s)->look().fill, std::optional(kPurple));
        QCOMPARE(board.find<HomeworkChip>(u"homework-late-coming"_s)->look().fill, std::nullopt);
        board.click(u"homework-date-undated"_s);
        QCOMPARE(board.calls, QStringList{u"edit undated"_s});
    }

    // The deadline marks who has not done it; the row then carries a make-up chip and a make-up row lists
    // the owing students until the last of them is ticked, when the item ends as failed.
    void deadlineThenMakeUpUntilEveryoneIsTicked() {
        AppConfig c;
        c.students = kFive;
        Homework h = item(u"h1"_s, u"20250311"_s);
        h.completedBy = {u"가"_s, u"나"_s, u"다"_s};
        c.homework = {h};
        Board board(c);
        QCOMPARE(board.find(u"homework-late-h1"_s)->toolTip(),
                 u"지금 안 낸 2명을 표시하고 보강 기한(다음 주 월요일)을 붙입니다"_s);
        board.click(u"homework-late-h1"_s);
        QCOMPARE(board.stored(u"h1"_s).lateBy, (QStringList{u"라"_s, u"마"_s}));
        QVERIFY(!board.find(u"homework-late-h1"_s));
        auto* chip = board.find<HomeworkChip>(u"homework-makeup-h1"_s);
        QVERIFY(chip);
        QCOMPARE(chip->text(), u"보강 2명 · 3/17(월)까지"_s);
        QCOMPARE(chip->look().fill, std::optional(QColor(0xE7, 0xDF, 0xF6)));
        board.click(u"homework-makeup-h1"_s);
        QCOMPARE(board.calls, QStringList{u"open h1"_s});

        QVERIFY(board.makeups[u"h1"_s]->isVisibleTo(&board.root));
        QCOMPARE(board.chipTexts(u"makeup-student-h1-"_s), (QStringList{u"라"_s, u"마"_s}));
        board.click(u"makeup-student-h1-라"_s);
        QCOMPARE(board.chipTexts(u"makeup-student-h1-"_s), QStringList{u"마"_s});
        QCOMPARE(board.find<HomeworkChip>(u"homework-makeup-h1"_s)->text(), u"보강 1명 · 3/17(월)까지"_s);
        board.click(u"makeup-student-h1-마"_s);
        QVERIFY(!board.makeups[u"h1"_s]->isVisibleTo(&board.root));
        QVERIFY(!board.find(u"homework-makeup-h1"_s));
        QCOMPARE(board.find<HomeworkChip>(u"homework-outcome-h1"_s)->text(), u"실패"_s);
    }

    // Past its make-up day the chip turns solid; with three owing, the make-up row offers one chip that
    // opens the drawer instead of a chip per student.
    void makeupOverdueAndManyOwing() {
        AppConfig c;
        c.students = kFive;
        Homework h = item(u"h1"_s, u"20250303"_s);
        h.completedBy = {u"가"_s, u"나"_s};
        h.lateBy = {u"다"_s, u"라"_s, u"마"_s};
        h.makeupDue = u"20250310"_s;
        c.homework = {h};
        Board board(c);
        auto* chip = board.find<HomeworkChip>(u"homework-makeup-h1"_s);
        QCOMPARE(chip->look().fill, std::optional(kPurple));
        QCOMPARE(chip->look().ink, QColor(Qt::white));
        QVERIFY(board.chipTexts(u"makeup-student-h1-"_s).isEmpty());
        QCOMPARE(board.find<HomeworkChip>(u"makeup-open-h1"_s)->text(), u"3명 체크"_s);
        board.click(u"makeup-open-h1"_s);
        QCOMPARE(board.calls, QStringList{u"open h1"_s});
        QVERIFY(board.stored(u"h1"_s).completedBy.size() == 2); // opening ticks nobody
        const EventDate::Inputs date = board.find<EventDate>(u"makeup-date-h1"_s)->inputs();
        QCOMPARE(date.day, u"20250310"_s);
        QCOMPARE(date.color, kRed);
        QVERIFY(date.emphasis);
    }

    void makeupRowDayFallsBack_data() {
        QTest::addColumn<std::optional<QString>>("makeupDue");
        QTest::addColumn<std::optional<QString>>("due");
        QTest::addColumn<QString>("shown");
        QTest::newRow("make-up day") << std::optional<QString>(u"20250317"_s) << std::optional<QString>(u"20250311"_s)
                                     << u"20250317"_s;
        QTest::newRow("due day") << std::optional<QString>() << std::optional<QString>(u"20250311"_s) << u"20250311"_s;
        QTest::newRow("today") << std::optional<QString>() << std::optional<QString>() << kToday;
    }
    void makeupRowDayFallsBack() {
        QFETCH(std::optional<QString>, makeupDue);
        QFETCH(std::optional<QString>, due);
        QFETCH(QString, shown);
        Homework h = item(u"h1"_s, due);
        h.makeupDue = makeupDue;
        QCOMPARE(MakeupRow::shownDay(h, kToday), shown);
    }

    // Ticking, deleting and opening from a row reach the stored item.
    void rowCallbacksReachTheStore() {
        AppConfig c;
        c.students = QStringList(kFive.mid(0, 2));
        Homework h = item(u"h1"_s, u"20250314"_s);
        h.kind = HomeworkKind::submit;
        h.repeatId = u"r1"_s;
        h.couponExcluded = true;
        c.homework = {h, item(u"h2"_s, std::nullopt)};
        Board board(c);
        QCOMPARE(board.find<HomeworkChip>(u"homework-kind-h1"_s)->text(), u"🔁 제출"_s);
        QVERIFY(board.find(u"homework-coupon-excluded-h1"_s));
        QCOMPARE(board.find(u"homework-student-h1-가"_s)->toolTip(), u"가 완료 체크"_s);
        board.click(u"homework-student-h1-가"_s);
        QCOMPARE(board.stored(u"h1"_s).completedBy, QStringList{u"가"_s});
        QCOMPARE(board.find<HomeworkChip>(u"homework-student-h1-가"_s)->text(), u"✓ 가"_s);
        QCOMPARE(board.find(u"homework-student-h1-가"_s)->toolTip(), u"가 체크 해제"_s);
        board.click(u"homework-student-h1-나"_s);
        QCOMPARE(board.find<HomeworkChip>(u"homework-outcome-h1"_s)->text(), u"성공"_s);
        board.click(u"homework-title-h1"_s);
        board.click(u"homework-edit-h1"_s);
        QCOMPARE(board.calls, (QStringList{u"open h1"_s, u"edit h1"_s}));
        board.click(u"homework-delete-h2"_s);
        QCOMPARE(board.store.config().homework.size(), 1);
        QVERIFY(!board.rows[u"h2"_s]->isVisibleTo(&board.root));
    }

    // Every date cell of the card is as wide as the column, so the rows line up whatever the day.
    void dateCellsLineUp() {
        AppConfig c;
        c.students = kFive;
        c.homework = {item(u"a"_s, u"20251228"_s), item(u"b"_s, u"20250101"_s), item(u"c"_s, std::nullopt)};
        Board board(c, u"mint"_s, 0.7);
        (void)test::renderWidget(board.root, QSize(700, 400));
        const int width = eventDateWidth(BoardTheme::of(&board.root));
        for (const QString& id : {u"a"_s, u"b"_s, u"c"_s})
            QCOMPARE(board.find(u"homework-date-"_s + id)->width(), width);
        QCOMPARE(board.find(u"homework-title-a"_s)->x(), board.find(u"homework-title-c"_s)->x());
    }

    // The board hands the rows their inputs every second: the same inputs keep the same pieces, so a
    // tooltip or a press in progress survives, and so does a change elsewhere in the item; a stored day of the
    // wrong shape is drawn blank.
    void sameInputsKeepThePieces() {
        AppConfig c;
        c.students = QStringList(kFive.mid(0, 2));
        c.homework = {item(u"h1"_s, u"20250314"_s)};
        Board board(c);
        QWidget* chip = board.find(u"homework-student-h1-가"_s);
        board.push();
        board.push();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(board.find(u"homework-student-h1-가"_s), chip);
        // A tick changes the stored item: the row updates its pieces in place rather than making them again.
        QWidget* other = board.find(u"homework-student-h1-나"_s);
        QWidget* title = board.find(u"homework-title-h1"_s);
        board.click(u"homework-student-h1-가"_s);
        QCOMPARE(board.chipTexts(u"homework-student-h1-"_s), QStringList({u"✓ 가"_s, u"나"_s}));
        QCOMPARE(board.find(u"homework-student-h1-가"_s), chip);
        QCOMPARE(board.find(u"homework-student-h1-나"_s), other);
        QCOMPARE(board.find(u"homework-title-h1"_s), title);

        EventDate date;
        BoardTheme::place(&date, BoardTheme{});
        date.setInputs({u"2025-3-1"_s, kRed, true});
        QVERIFY(!test::renderWidget(date, QSize(200, 60)).isNull());
    }

    void screenshots_data() {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("homework_rows_1920_mint") << u"mint"_s << QSize(464, 560) << 1.0;
        QTest::newRow("homework_rows_1920_forest") << u"forest"_s << QSize(464, 560) << 1.0;
        QTest::newRow("homework_rows_1024_mint") << u"mint"_s << QSize(244, 330) << 0.68;
        QTest::newRow("homework_rows_1024_cocoa") << u"cocoa"_s << QSize(244, 330) << 0.68;
        QTest::newRow("homework_rows_wide_mint") << u"mint"_s << QSize(900, 560) << 1.0;
    }
    void screenshots() {
        QFETCH(QString, palette);
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        AppConfig c;
        c.students = QStringList(kFive.mid(0, 3));
        Homework overdue = item(u"h1"_s, u"20250310"_s);
        overdue.text = u"일기 쓰기"_s;
        overdue.completedBy = {u"가"_s};
        Homework makeup = item(u"h2"_s, u"20250307"_s);
        makeup.text = u"받아쓰기 연습"_s;
        makeup.completedBy = {u"가"_s};
        makeup.lateBy = {u"나"_s, u"다"_s};
        makeup.makeupDue = u"20250317"_s;
        Homework done = item(u"h3"_s, u"20250314"_s);
        done.kind = HomeworkKind::submit;
        done.text = u"가정통신문 회신"_s;
        done.completedBy = {u"가"_s, u"나"_s, u"다"_s};
        done.completedAt = QDateTime(QDate(2025, 3, 11), QTime(9, 0)).toMSecsSinceEpoch();
        done.repeatId = u"r"_s;
        Homework undated = item(u"h4"_s, std::nullopt, {u"다"_s});
        undated.text = u"학급 문고 책 한 권 읽고 독서 기록장에 느낀 점 쓰기"_s;
        undated.couponExcluded = true;
        c.homework = {overdue, makeup, done, undated};
        Board board(c, palette, scale);
        QVERIFY(!test::saveScreenshot(board.root, size, QString::fromLatin1(QTest::currentDataTag())).isEmpty());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestHomeworkRows)
#include "tst_homework_rows.moc"
