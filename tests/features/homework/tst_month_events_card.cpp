#include "features/homework/month_events_card.h"

#include "app/board/board_grid.h"
#include "app/board/week_card_wiring.h"
#include "core/actions/homework_actions.h"
#include "core/logic/calendar/time.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "core/theme/board_label.h"
#include "core/theme/touch.h"
#include "features/common/bottom_message.h"
#include "features/homework/homework_draft.h"
#include "features/homework/homework_form.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

const QString kToday = u"20250312"_s; // Wednesday; the week runs 10 … 16 March
const QString kMonday = u"20250310"_s;

Homework homework(const QString& id, std::optional<QString> due, const QString& text = {}) {
    Homework h;
    h.id = id;
    h.text = text.isEmpty() ? id : text;
    h.due = std::move(due);
    return h;
}

// The board around the card: the stored document, the real edit actions bound
// as the board binds them, the week the board keeps for the card, and what the
// card asked the board to open.
struct Board {
    test::FakeClock clock{QDateTime(QDate(2025, 3, 12), QTime(10, 0))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    QWidget root;
    MonthEventsCard* card = nullptr;
    QWidget* overlay = nullptr; // stands for a bell screen over the board
    BottomMessage* message = nullptr;
    QString weekStart = kMonday;
    QList<SchoolEvent> schoolEvents;
    bool loading = false;
    std::optional<QString> drawerHomeworkId;
    QStringList opened;

    explicit Board(const AppConfig& start = {}, const QString& palette = u"mint"_s, QSize first = {460, 440}) {
        store.update([&](const AppConfig&) -> std::optional<AppConfig> { return start; });
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, 1.0});
        card = new MonthEventsCard(callbacks(), &root);
        overlay = new QWidget(&root);
        overlay->setObjectName(u"overlay"_s);
        overlay->hide();
        message = new BottomMessage(&root, timers);
        QObject::connect(&store, &ConfigStore::changed, card, [this] { rebuild(); });
        rebuild();
        show(first);
    }
    ~Board() { store.dispose(); }

    void show(QSize size) {
        card->setGeometry(QRect(QPoint(), size));
        overlay->setGeometry(QRect(QPoint(), size));
        (void)test::renderWidget(root, size);
    }

    void rebuild() {
        const AppConfig& c = store.config();
        card->setInputs({schoolEvents,
                         c.homework,
                         c.classEvents,
                         c.students,
                         c.studentJoined,
                         c.attendance,
                         kToday,
                         c.schedule,
                         weekStart,
                         int(c.homeworkRepeats.size()),
                         {},
                         loading});
    }

    // Bound to the edit actions exactly as the board binds them.
    MonthEventsCard::Callbacks callbacks() {
        return weekCardCallbacks(StoreEdits(&store, clock),
                                 {.onOpenHomework = [this](const QString& id) { drawerHomeworkId = id; },
                                  .onOpenRepeats = [this] { opened.append(u"homeworkRepeats"_s); },
                                  .onOpenHistory = [this] { opened.append(u"homeworkHistory"_s); },
                                  .onWeek =
                                      [this](const QString& monday) {
                                          weekStart = monday;
                                          rebuild();
                                      }});
    }

    template <typename T = QAbstractButton> T* find(const QString& name) const { return card->findChild<T*>(name); }
    void tap(const QString& name) const {
        auto* button = find(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void press(QWidget* widget) const { QTest::mouseClick(widget, Qt::LeftButton); }
    QStringList rows() const {
        QStringList out;
        for (const WeekEventsRow& row : card->rows())
            out.append(row.identity());
        return out;
    }
    ClassEventForm* eventForm() const { return card->findChild<ClassEventForm*>(); }
    // How many of the week's rows have widgets.
    qsizetype madeRows() const {
        qsizetype count = 0;
        for (const WeekEventsRow& row : card->rows())
            count += card->rowWidget(row.identity()) != nullptr;
        return count;
    }
    QString said() const { return message->isVisible() ? message->text() : QString(); }
};

// 200 overdue items, all on this week.
QList<Homework> yearsOfOverdueHomework() {
    QList<Homework> items;
    for (int i = 0; i < 200; ++i)
        items << homework(u"h%1"_s.arg(i, 3, 10, QChar(u'0')), u"2024%1"_s.arg(1001 + i % 28));
    return items;
}

AppConfig classWith(const QList<ClassEvent>& events, const QList<Homework>& items = {}) {
    AppConfig c;
    c.students = {u"1 가온"_s, u"2 나래"_s, u"3 다솜"_s};
    c.classEvents = events;
    c.homework = items;
    return c;
}

// A full week of a class of eight, for the pictures.
AppConfig busyClass() {
    AppConfig c;
    c.students = {u"1 가온"_s, u"2 나래"_s, u"3 다솜"_s, u"4 라온"_s,
                  u"5 마루"_s, u"6 바다"_s, u"7 사랑"_s, u"8 아라"_s};
    c.classEvents = {{u"e1"_s, kToday, u"체육복 입고 오기"_s, u"08:40"_s, 1},
                     {u"e2"_s, u"20250314"_s, u"현장 체험 학습 안내장 나눠 주기"_s, {}, 1}};
    Homework today = homework(u"h-today"_s, kToday, u"일기 쓰기"_s);
    today.excluded = {u"마루"_s, u"바다"_s, u"사랑"_s, u"아라"_s};
    today.completedBy = {u"가온"_s};
    Homework submit = homework(u"h-submit"_s, u"20250313"_s, u"가정 통신문 회신"_s);
    submit.kind = HomeworkKind::submit;
    submit.completedBy = {u"가온"_s, u"나래"_s, u"다솜"_s};
    Homework late = homework(u"h-late"_s, u"20250305"_s, u"수학 익힘책 12쪽"_s);
    late.lateBy = {u"라온"_s, u"마루"_s, u"바다"_s};
    late.makeupDue = u"20250310"_s;
    c.homework = {homework(u"h-overdue"_s, u"20250307"_s, u"독서 기록장"_s), today, submit, late,
                  homework(u"h-undated"_s, std::nullopt, u"준비물: 색연필"_s)};
    return c;
}

// The card's size in the default layout (8 × 8 cells) on a board of `board` without header and footer.
QSize eventsCardOn(QSize board) {
    const QSizeF area(board.width() - 32, board.height() - 32 - 150);
    return board_grid::cardRect({u"events"_s, 8, 8, 24, 4, 32}, board_grid::cellSizeFor(area)).size().toSize();
}

// Shows the card at its size and scale on a 1024 × 640 board, as the grid places it; returns the size.
QSize showOnASmallBoard(Board& page) {
    const QSize size = eventsCardOn({1024, 640});
    BoardTheme::placeScaled(page.card, board_grid::cardScale(size));
    page.rebuild();
    page.show(size);
    QCoreApplication::processEvents();
    return size;
}

QList<SchoolEvent> busySchoolEvents() {
    return {{kToday, u"학생 자치회 선거"_s, std::nullopt},
            {u"20250315"_s, u"토요휴업일"_s, u"휴업일"_s},
            {u"20250316"_s, u"대체 공휴일"_s, u"공휴일"_s}};
}

} // namespace

class TestMonthEventsCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void weekPaging() {
        Board board(classWith({}, {homework(u"h1"_s, u"20250319"_s)}));
        QCOMPARE(board.card->titleText(), u"이번 주 일정 · 숙제 및 제출"_s);
        board.tap(u"events-title"_s); // no taps in this week
        QCOMPARE(board.weekStart, kMonday);

        board.tap(u"events-next"_s);
        QCOMPARE(board.weekStart, u"20250317"_s);
        QCOMPARE(board.card->titleText(), u"다음 주 일정 · 숙제 및 제출"_s);
        QCOMPARE(board.rows(), QStringList{u"homework:h1"_s});
        QVERIFY(!board.find<QWidget>(u"events-left"_s)->isVisible()); // the count belongs to this week only

        board.tap(u"events-next"_s);
        QCOMPARE(board.card->titleText(), u"3월 24일 주 일정 · 숙제 및 제출"_s);
        board.tap(u"events-title"_s);
        QCOMPARE(board.weekStart, kMonday);
        board.tap(u"events-prev"_s);
        QCOMPARE(board.card->titleText(), u"지난주 일정 · 숙제 및 제출"_s);
        board.tap(u"events-prev"_s);
        board.tap(u"events-prev"_s);
        QCOMPARE(board.weekStart, u"20250217"_s);
        board.tap(u"events-title"_s);
        QCOMPARE(board.weekStart, kMonday);
        QVERIFY(board.find<QWidget>(u"events-left"_s)->isVisible());
    }

    void emptyListAndBottomButtons() {
        Board board;
        auto* empty = board.find<BoardLabel>(u"events-empty"_s);
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->text(), u"남은 일정이 없어요"_s);
        board.loading = true;
        board.rebuild();
        QCOMPARE(empty->text(), u"자료를 받아오는 중이에요"_s);
        QCOMPARE(board.find(u"events-repeats"_s)->text(), u"🔁 되풀이"_s);
        QVERIFY(!board.find(u"events-history"_s)->isVisible());

        AppConfig c = classWith({}, {homework(u"h1"_s, kToday)});
        c.homeworkRepeats = {HomeworkRepeat{.id = u"r1"_s}, HomeworkRepeat{.id = u"r2"_s}};
        board.store.update([&](const AppConfig&) -> std::optional<AppConfig> { return c; });
        QVERIFY(!empty->isVisible());
        QCOMPARE(board.find(u"events-repeats"_s)->text(), u"🔁 되풀이 2"_s);
        QVERIFY(board.find(u"events-history"_s)->isVisible());
        board.tap(u"events-repeats"_s);
        board.tap(u"events-history"_s);
        QCOMPARE(board.opened, (QStringList{u"homeworkRepeats"_s, u"homeworkHistory"_s}));
    }

    void holidaysInRedAndNoSaturdayRest() {
        Board board;
        board.schoolEvents = {{u"20250315"_s, u"토요휴업일"_s, u"휴업일"_s},
                              {u"20250314"_s, u"개교기념일"_s, u"휴업일"_s},
                              {u"20250313"_s, u"과학의 날 행사"_s, std::nullopt}};
        board.rebuild();
        QCOMPARE(board.rows(), (QStringList{u"school:20250313:과학의 날 행사"_s, u"school:20250314:개교기념일"_s}));
        const auto nameColour = [&](const QString& identity) {
            const QList<BoardLabel*> labels = board.card->rowWidget(identity)->findChildren<BoardLabel*>();
            return labels.isEmpty() ? QColor() : labels.last()->effectiveColor();
        };
        QCOMPARE(nameColour(u"school:20250314:개교기념일"_s), QColor(0xD6, 0x45, 0x45));
        QCOMPARE(nameColour(u"school:20250313:과학의 날 행사"_s), paletteOf(u"mint"_s).ink);
    }

    void classEventsThroughTheForms() {
        Board board(classWith({{u"e1"_s, u"20250313"_s, u"소풍"_s, u"09:30"_s, 111}}));
        // Adding: the homework form first, switched to a class event with the title
        // typed so far.
        board.tap(u"events-add"_s);
        auto* kindEvent = board.find(u"entry-kind-event"_s);
        QVERIFY(kindEvent);
        test::typeText(board.card->addForm()->findChild<QLineEdit*>(), u"  학부모 상담 "_s);
        kindEvent->click();
        ClassEventForm* form = board.eventForm();
        QVERIFY(form);
        QCOMPARE(form->titleField()->text(), u"  학부모 상담 "_s);
        QCOMPARE(form->draft().date, kToday);
        QTest::keyClick(form->titleField(), Qt::Key_Return);
        QVERIFY(!board.card->addForm());
        const ClassEvent added = board.store.config().classEvents.value(1);
        QCOMPARE(added.text, u"학부모 상담"_s);
        QCOMPARE(added.date, kToday);
        QVERIFY(!added.time);
        QCOMPARE(board.rows(), (QStringList{u"class:"_s + added.id, u"class:e1"_s}));

        // Editing keeps the id and the creation time.
        board.tap(u"class-event-edit-e1"_s);
        form = board.eventForm();
        QCOMPARE(form->titleField()->text(), u"소풍"_s);
        QVERIFY(!form->findChild<QWidget*>(u"entry-kind-event"_s)); // no kind picker when editing
        form->titleField()->selectAll();
        test::typeText(form->titleField(), u"봄 소풍"_s);
        form->clearTime();
        board.tap(u"class-event-submit"_s);
        const ClassEvent edited = board.store.config().classEvents.value(0);
        QCOMPARE(edited, (ClassEvent{u"e1"_s, u"20250313"_s, u"봄 소풍"_s, std::nullopt, 111}));
        QVERIFY(!board.card->editForm());

        board.tap(u"class-event-remove-e1"_s);
        QCOMPARE(board.store.config().classEvents.size(), 1);
        QVERIFY(!board.rows().contains(u"class:e1"_s));
    }

    void tapsOutsideCancelOnlyFromTheBoard() {
        Board board(classWith({{u"e1"_s, u"20250313"_s, u"소풍"_s, {}, 1}}));
        board.tap(u"class-event-edit-e1"_s);
        QVERIFY(board.card->editForm());

        // A date picker over the board is no tap beside the form.
        QDialog* picker = board.eventForm()->pickDate();
        board.press(picker->findChild<QCalendarWidget*>());
        picker->findChild<QAbstractButton*>(u"date-picker-cancel"_s)->click();
        QVERIFY(board.card->editForm());

        // Nor is a tap on a bell screen that covers the board.
        board.overlay->show();
        board.overlay->raise();
        board.press(board.overlay);
        QVERIFY(board.card->editForm());
        board.overlay->hide();

        // A tap inside the form is the form's own.
        board.press(board.eventForm()->titleField());
        QVERIFY(board.card->editForm());

        board.press(board.find<QWidget>(u"events-title"_s));
        QVERIFY(!board.card->editForm());
        QVERIFY(board.rows().contains(u"class:e1"_s));
        QCOMPARE(board.store.config().classEvents.value(0).text, u"소풍"_s);
    }

    void startingAnEditClosesTheAddForm() {
        Board board(classWith({{u"e1"_s, u"20250313"_s, u"소풍"_s, {}, 1}}));
        board.tap(u"events-add"_s);
        QVERIFY(board.card->addForm());
        board.tap(u"class-event-edit-e1"_s);
        QVERIFY(!board.card->addForm());
        QVERIFY(board.card->editForm());
        QVERIFY(board.find<QWidget>(u"events-add"_s)->isVisible());
    }

    void typedTitleOutlivesTheFormWhileTheCardLives() {
        Board board(classWith({{u"e1"_s, u"20250313"_s, u"소풍"_s, {}, 1}}));
        board.tap(u"class-event-edit-e1"_s);
        board.eventForm()->titleField()->selectAll();
        test::typeText(board.eventForm()->titleField(), u"현장 체험"_s);
        // The card shows another week (the board moved it) and comes back: the edit
        // goes on with the typing.
        board.weekStart = u"20250317"_s;
        board.rebuild();
        QVERIFY(!board.card->editForm());
        board.weekStart = kMonday;
        board.rebuild();
        QVERIFY(board.eventForm());
        QCOMPARE(board.eventForm()->titleField()->text(), u"현장 체험"_s);

        // A bell screen hides the board for a while; nothing typed is lost either.
        board.card->hide();
        board.card->show();
        QCOMPARE(board.eventForm()->titleField()->text(), u"현장 체험"_s);
        board.tap(u"class-event-submit"_s);
        QCOMPARE(board.store.config().classEvents.value(0).text, u"현장 체험"_s);
    }

    void aNarrowCardKeepsItsWordsFromTheFirstShow() {
        // The board sizes its cards before the window shows; the card must fit then as well as later.
        AppConfig c = classWith({}, {homework(u"h1"_s, kToday, u"일기"_s)});
        c.homeworkRepeats = {HomeworkRepeat{.id = u"r1"_s}};
        Board board(c, u"mint"_s, {300, 300});
        for (const QString& key : {u"events-add"_s, u"events-repeats"_s, u"events-history"_s}) {
            const QAbstractButton* pill = board.find(key);
            QVERIFY2(pill->isVisible(), qPrintable(key));
            QVERIFY2(pill->width() >= pill->sizeHint().width(), qPrintable(key)); // never cut
            QVERIFY(pill->mapTo(board.card, QPoint(pill->width(), 0)).x() <= board.card->width());
        }
    }

    void aLongWeekMakesItsRowsAsTheListScrolls() {
        // Years of overdue homework all stay on this week; widgets come for the top and then as the list scrolls.
        Board board(classWith({}, yearsOfOverdueHomework()));
        QCOMPARE(board.card->rows().size(), 200);
        const auto made = [&] { return board.madeRows(); };
        QVERIFY(made() > 0);
        QVERIFY(made() < 100);
        QScrollBar* bar = board.card->findChild<QScrollArea*>()->verticalScrollBar();
        for (int step = 0; step < 40 && made() < 200; ++step) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(made(), 200);
        // The rows made so far stay made: scrolling back up rebuilds nothing.
        QWidget* first = board.card->rowWidget(board.card->rows().first().identity());
        bar->setValue(0);
        QCoreApplication::processEvents();
        QCOMPARE(board.card->rowWidget(board.card->rows().first().identity()), first);
        // A new week starts from the top again.
        board.weekStart = u"20250317"_s;
        board.rebuild();
        board.weekStart = kMonday;
        board.rebuild();
        QVERIFY(made() < 100);
    }

    // A new week's rows stop where they fill the card twice over; a card grown past them makes more.
    void aCardGrownPastItsRowsMakesMore() {
        Board board(classWith({}, yearsOfOverdueHomework()));
        const auto made = [&] { return board.madeRows(); };
        board.root.hide();
        board.card->setGeometry(0, 0, 460, 12);
        board.weekStart = u"20250317"_s;
        board.rebuild();
        board.weekStart = kMonday;
        board.rebuild();
        const qsizetype few = made();
        QVERIFY(few > 0);
        QVERIFY(few < 6);
        board.show({460, 300});
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QScrollBar* bar = board.card->findChild<QScrollArea*>()->verticalScrollBar();
        QVERIFY(made() > few);
        QVERIFY2(bar->maximum() > bar->pageStep(), "the rows made reach a page below the view");
    }

    void homeworkCallbacksReachTheEditActions() {
        AppConfig c = classWith({}, {homework(u"h1"_s, kToday, u"일기 쓰기"_s), homework(u"h2"_s, u"20250314"_s)});
        c.homework[1].excluded = {u"가온"_s, u"나래"_s, u"다솜"_s}; // nobody to tick: finished by hand
        Board board(c);
        const auto stored = [&](const QString& id) { return *homeworkById(board.store.config(), id); };

        board.tap(u"homework-student-h1-가온"_s);
        QCOMPARE(stored(u"h1"_s).completedBy, QStringList{u"가온"_s});
        board.tap(u"homework-title-h1"_s);
        QCOMPARE(board.drawerHomeworkId, u"h1"_s);
        board.tap(u"homework-finish-h2"_s);
        QVERIFY(stored(u"h2"_s).done);

        // Closing the deadline turns the homework row into a make-up row for the two still owing.
        board.tap(u"homework-late-h1"_s);
        QCOMPARE(stored(u"h1"_s).lateBy, (QStringList{u"나래"_s, u"다솜"_s}));
        QCOMPARE(stored(u"h1"_s).makeupDue, u"20250317"_s);
        QVERIFY(board.rows().isEmpty()); // owed from next Monday on
        board.tap(u"events-next"_s);
        QCOMPARE(board.rows(), QStringList{u"makeup:h1"_s});
        board.tap(u"makeup-student-h1-나래"_s);
        QVERIFY(stored(u"h1"_s).completedBy.contains(u"나래"_s));
        board.tap(u"makeup-title-h1"_s);
        QCOMPARE(board.drawerHomeworkId, u"h1"_s);

        board.tap(u"makeup-student-h1-다솜"_s);
        QVERIFY(board.rows().isEmpty());
        board.tap(u"events-title"_s);
        QVERIFY(board.find<QWidget>(u"events-history"_s)->isVisible());
        HomeworkActions::removeHomework(board.store, u"h2"_s, board.clock);
        board.tap(u"events-add"_s);
        test::typeText(board.card->addForm()->findChild<QLineEdit*>(), u"수학 익힘책"_s);
        board.tap(u"entry-kind-submit"_s);
        board.tap(u"homework-form-submit"_s);
        QVERIFY(!board.card->addForm());
        const Homework added = board.store.config().homework.value(1);
        QCOMPARE(added.text, u"수학 익힘책"_s);
        QCOMPARE(added.kind, HomeworkKind::submit);
        QVERIFY(added.passTypes == QStringList());
        QCOMPARE(board.rows(), QStringList{u"homework:"_s + added.id});

        board.tap(u"homework-edit-"_s + added.id);
        QVERIFY(board.card->editForm());
        auto* title = board.card->editForm()->findChild<QLineEdit*>(u"homework-form-title"_s);
        title->selectAll();
        test::typeText(title, u"수학 익힘책 3쪽"_s);
        board.tap(u"homework-form-submit"_s);
        QCOMPARE(stored(added.id).text, u"수학 익힘책 3쪽"_s);
        QVERIFY(!board.card->editForm());

        board.tap(u"homework-delete-"_s + added.id);
        QVERIFY(!homeworkById(board.store.config(), added.id));
    }

    void homeworkTypingSurvivesAFormRebuild() {
        Board board(classWith({}, {homework(u"h1"_s, u"20250313"_s, u"일기"_s)}));
        board.tap(u"homework-edit-h1"_s);
        auto* title = board.card->editForm()->findChild<QLineEdit*>(u"homework-form-title"_s);
        title->selectAll();
        test::typeText(title, u"그림일기"_s);
        // The board moves the card to next week on its own (not a tap): the edited row is not there.
        board.weekStart = u"20250317"_s;
        board.rebuild();
        QVERIFY(!board.card->editForm());
        board.weekStart = kMonday;
        board.rebuild();
        QVERIFY(board.card->editForm());
        QCOMPARE(board.card->editForm()->findChild<QLineEdit*>(u"homework-form-title"_s)->text(), u"그림일기"_s);
    }

    void emptyTitleIsRefused() {
        Board board;
        board.tap(u"events-add"_s);
        board.find(u"entry-kind-event"_s)->click();
        test::typeText(board.eventForm()->titleField(), u"   "_s);
        board.tap(u"class-event-submit"_s);
        QCOMPARE(board.said(), u"일정 제목을 입력해 주세요."_s);
        QVERIFY(board.eventForm());
        QVERIFY(board.store.config().classEvents.isEmpty());
    }

    void busyWeekRowsStayInsideASmallCard() {
        // Every kind of row, with names as long as a class's real ones, on the card of a 1024 × 640 board.
        AppConfig c = busyClass();
        c.students = {u"1 김가람"_s, u"2 이나래"_s, u"3 박다온"_s, u"4 최라온"_s, u"5 정하늘"_s};
        Homework checks = homework(u"h-checks"_s, kToday, u"받아쓰기 연습"_s);
        checks.excluded = {u"정하늘"_s};
        checks.completedBy = {u"김가람"_s};
        checks.couponExcluded = true;
        Homework owed = homework(u"h-owed"_s, u"20250305"_s, u"수학 익힘책 12쪽"_s);
        owed.lateBy = {u"박다온"_s, u"최라온"_s};
        owed.makeupDue = u"20250313"_s;
        c.homework << checks << owed;
        Board page(c);
        page.schoolEvents = busySchoolEvents() << SchoolEvent{u"20250313"_s, u"입학식"_s, std::nullopt};
        // Rows too narrow for their text move it down after the layout.
        const QSize size = showOnASmallBoard(page);
        (void)test::renderWidget(page.root, size);
        QCoreApplication::processEvents();

        const QWidget* viewport = page.card->findChild<QScrollArea*>()->viewport();
        QVERIFY(viewport->width() > 0);
        QSet<WeekEventsRowKind> kinds;
        for (const WeekEventsRow& row : page.card->rows())
            kinds.insert(row.kind);
        QCOMPARE(kinds.size(), 4); // school, class, homework and make-up rows all present
        for (const QString& identity : page.rows()) {
            QWidget* row = page.card->rowWidget(identity);
            QVERIFY(row);
            QList<QWidget*> pieces = row->findChildren<QWidget*>();
            pieces.prepend(row);
            for (const QWidget* piece : std::as_const(pieces)) {
                if (!piece->isVisibleTo(row) || piece->width() == 0)
                    continue;
                const QRect box(piece->mapTo(viewport, QPoint()), piece->size());
                QVERIFY2(box.left() >= 0 && box.right() < viewport->width(),
                         qPrintable(u"%1 %2: %3…%4 of %5"_s.arg(identity, piece->objectName())
                                        .arg(box.left())
                                        .arg(box.right())
                                        .arg(viewport->width())));
            }
        }
        QVERIFY(page.find(u"homework-student-h-checks-박다온"_s));
        // The list a page at a time, for a person to look at every row.
        QScrollBar* scroll = page.card->findChild<QScrollArea*>()->verticalScrollBar();
        for (int shown = 0, at = 0; shown < 6; ++shown, at += viewport->height()) {
            scroll->setValue(at);
            const QString name = u"events-card-mint-1024x640-long-names-%1"_s.arg(shown + 1);
            QVERIFY(!test::saveScreenshot(page.root, size, name).isEmpty());
            if (at >= scroll->maximum())
                break;
        }
    }

    void theFitEndsWhereverItStartsAndHowOftenItRuns() {
        // The card fits its content again on every resize, show and theme change; where the factor ends must
        // not depend on how many of those came, nor on the size the card had before.
        Board page(busyClass());
        page.schoolEvents = busySchoolEvents();
        const QSize size = showOnASmallBoard(page);
        const qreal fitted = page.card->fitFactor();
        QVERIFY(fitted < 1);
        for (int again = 0; again < 6; ++again) {
            QEvent change(boardThemeChangeEvent());
            QCoreApplication::sendEvent(page.card, &change);
            QCoreApplication::processEvents();
            QCOMPARE(page.card->fitFactor(), fitted);
        }
        // From a narrower and from a wider card the fit comes back to the same factor.
        for (const int width : {size.width() - 120, size.width() + 200}) {
            page.show({width, size.height()});
            QCoreApplication::processEvents();
            page.show(size);
            QCoreApplication::processEvents();
            QVERIFY2(qAbs(page.card->fitFactor() - fitted) < 0.02,
                     qPrintable(u"%1 after %2 wide, %3 before"_s.arg(page.card->fitFactor()).arg(width).arg(fitted)));
        }
    }

    void everyTapTargetOfASmallBoardStaysTouchable() {
        // The card of a 1024 × 640 board shrinks its content to fit; what a finger taps never gets smaller
        // than 24 pixels either way, and the rows wrap instead.
        AppConfig c = busyClass();
        Homework owed = homework(u"h-owed"_s, u"20250305"_s, u"수학 익힘책 12쪽"_s);
        owed.lateBy = {u"라온"_s, u"마루"_s};
        owed.makeupDue = u"20250313"_s;
        Homework open = homework(u"h-open"_s, kToday, u"받아쓰기"_s);
        open.excluded = namesOf(c.students); // no one to check: the row offers "끝냄"
        c.homework << owed << open;
        c.homeworkRepeats = {HomeworkRepeat{.id = u"r1"_s}};
        Board page(c);
        page.schoolEvents = busySchoolEvents();
        const QSize size = showOnASmallBoard(page);
        (void)test::renderWidget(page.root, size);
        QCoreApplication::processEvents();
        QVERIFY(page.card->fitFactor() < 1); // the content is shrunk here

        QStringList checked;
        for (const QAbstractButton* button : page.card->findChildren<QAbstractButton*>()) {
            // Chips that only label something show the arrow and have no tap of their own.
            if (!button->isVisibleTo(page.card) || button->cursor().shape() == Qt::ArrowCursor ||
                button->objectName().isEmpty())
                continue;
            QVERIFY2(button->height() >= 24 && button->width() >= 24,
                     qPrintable(u"%1: %2 x %3"_s.arg(button->objectName()).arg(button->width()).arg(button->height())));
            checked << button->objectName();
        }
        for (const QString& key :
             {u"events-prev"_s, u"events-next"_s, u"events-add"_s, u"events-repeats"_s, u"events-history"_s,
              u"homework-late-h-overdue"_s, u"homework-edit-h-today"_s, u"homework-delete-h-today"_s,
              u"homework-student-h-today-가온"_s, u"homework-finish-h-open"_s, u"class-event-edit-e1"_s,
              u"makeup-student-h-owed-라온"_s})
            QVERIFY2(checked.contains(key), qPrintable(key));
        // The bottom buttons lie below the list and never over a row.
        const QWidget* viewport = page.card->findChildren<QScrollArea*>().first()->viewport();
        const int listBottom = viewport->mapTo(page.card, QPoint(0, viewport->height())).y();
        QVERIFY(page.find(u"events-add"_s)->mapTo(page.card, QPoint()).y() >= listBottom);
        // Words stay readable: a chip's text keeps the least size however far the rows shrink (the kind chip's
        // text and its inset), and the bottom buttons keep the board's size, taking a second line instead.
        QVERIFY(page.find(u"homework-kind-h-open"_s)->height() >= kLeastChipText + 8);
        QVERIFY(page.find(u"events-history"_s)->y() > page.find(u"events-add"_s)->y());
    }

    void pictures_data() {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QSize>("board");
        QTest::addColumn<QString>("state");
        for (const QString& palette : {u"mint"_s, u"cocoa"_s}) {
            for (const QSize board : {QSize(1920, 1080), QSize(1024, 640)}) {
                for (const QString& state : {u"busy"_s, u"empty"_s, u"event-form"_s, u"homework-form"_s})
                    QTest::addRow("%s-%dx%d-%s", qPrintable(palette), board.width(), board.height(), qPrintable(state))
                        << palette << board << state;
            }
        }
    }
    void pictures() {
        QFETCH(QString, palette);
        QFETCH(QSize, board);
        QFETCH(QString, state);
        const QSizeF size = eventsCardOn(board);
        Board page(busyClass(), palette);
        BoardTheme::placeScaled(page.card, board_grid::cardScale(size));
        if (state == u"empty"_s)
            page.weekStart = u"20250407"_s;
        else
            page.schoolEvents = busySchoolEvents();
        page.rebuild();
        page.show(size.toSize());
        if (state == u"event-form"_s) {
            page.tap(u"events-add"_s);
            page.tap(u"entry-kind-event"_s);
            test::typeText(page.eventForm()->titleField(), u"학부모 공개 수업"_s);
        } else if (state == u"homework-form"_s) {
            page.tap(u"homework-edit-h-today"_s);
        }
        // Rows too narrow for their text move it under the date once the layout has settled.
        QCoreApplication::processEvents();
        (void)test::renderWidget(page.root, size.toSize());
        QCoreApplication::processEvents();
        const QString name =
            u"events-card-%1-%2x%3-%4"_s.arg(palette).arg(board.width()).arg(board.height()).arg(state);
        QVERIFY(!test::saveScreenshot(page.root, size.toSize(), name).isEmpty());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestMonthEventsCard)
#include "tst_month_events_card.moc"
