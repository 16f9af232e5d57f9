/*
 * Checks the homework feature's pass-type picker and entry-kind picker with Qt Test. A data-driven
 * case feeds selected id lists to the pass picker's static label and activity helpers. A second
 * case drives the pass list through a real press and through openAt, and reads back each id list
 * handed to onChanged. A third case checks the kind picker's chips, their fills and its tap
 * reports. Each widget case places a mint BoardTheme on a root widget before it builds a picker.
 */
#include "features/homework/entry_kind_picker.h"
#include "features/homework/homework_chip.h"
#include "features/homework/pass_type_picker.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "support/ui_screenshot.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Three kinds, none with the id "gone", so the cases use "gone" for a kind that was removed after
// it was chosen.
const QList<PassKind> kKinds{PassKind{.id = u"homework"_s, .name = u"숙제 면제권"_s, .uses = {u"homework"_s}},
                             PassKind{.id = u"k1"_s, .name = u"자리 선택권"_s, .uses = {u"seats"_s}},
                             PassKind{.id = u"k2"_s, .name = u"청소 면제"_s, .uses = {u"roles"_s}}};

// Returns the first action whose visible text equals name, or nullptr when no action matches.
QAction* entry(QMenu* menu, const QString& name) {
    for (QAction* action : menu->actions()) {
        if (action->text() == name)
            return action;
    }
    return nullptr;
}

} // namespace

class TestHomeworkPickers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A failure here fails initTestCase, and Qt Test then skips the other slots, so no picker is
    // ever drawn without the built-in fonts.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The rows show the rules: ids missing from kKinds are ignored for both label and activity, a
    // repeated id counts once, and two distinct kinds are summed as a count rather than named.
    void passLabel_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("active");
        QTest::newRow("none") << QStringList{} << u"쿠폰 사용 없음"_s << false;
        QTest::newRow("only a removed kind") << QStringList{u"gone"_s} << u"쿠폰 사용 없음"_s << false;
        QTest::newRow("one, beside a removed kind") << QStringList{u"gone"_s, u"k1"_s} << u"자리 선택권"_s << true;
        QTest::newRow("two") << QStringList{u"k2"_s, u"homework"_s} << u"쿠폰 2종"_s << true;
        QTest::newRow("one twice") << QStringList{u"k1"_s, u"k1"_s} << u"자리 선택권"_s << true;
    }
    void passLabel() {
        QFETCH(QStringList, selected);
        QFETCH(QString, label);
        QFETCH(bool, active);
        // Both helpers are static and take the kind list and the selection, so no widget is built
        // here.
        QCOMPARE(PassTypePicker::labelOf(kKinds, selected), label);
        QCOMPARE(PassTypePicker::isActive(kKinds, selected), active);
    }

    // A press opens the checked list at once; choosing toggles that kind and keeps ids of removed kinds.
    void listTogglesKinds() {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.0});
        QList<QStringList> changes;
        // The picker is parented to root and reports the whole new id list on each change, which
        // is appended to changes.
        auto* picker = new PassTypePicker({.onChanged = [&](const QStringList& ids) { changes << ids; }}, &root);
        // The selection starts as the removed "gone" alone, so the label reads as no pass while
        // the id is still held.
        picker->setInputs({kKinds, {u"gone"_s}});
        (void)test::renderWidget(root, QSize(400, 100));
        QCOMPARE(picker->text(), u"🎟 쿠폰 사용 없음"_s);
        QCOMPARE(picker->toolTip(), u"아이가 이 숙제에 쓸 수 있는 개인 쿠폰"_s);

        // A press, not a full click, is enough; the opened list must then be found as a QMenu
        // child of root named "pass-type-list".
        QTest::mousePress(picker, Qt::LeftButton, {}, picker->rect().center());
        auto* menu = root.findChild<QMenu*>(u"pass-type-list"_s);
        QVERIFY(menu);
        // One action per kind in kKinds; the removed "gone" gets no entry.
        QCOMPARE(menu->actions().size(), 3);
        QVERIFY(!entry(menu, u"자리 선택권"_s)->isChecked());
        entry(menu, u"자리 선택권"_s)->trigger();
        // Trace: the selection {gone} gains k1 at the end, giving {gone, k1}, so the unknown id
        // survives the toggle.
        QCOMPARE(changes.last(), (QStringList{u"gone"_s, u"k1"_s}));
        menu->close();

        // k1 is listed twice, yet the label counts distinct kinds: k1 and homework make 2.
        picker->setInputs({kKinds, {u"k1"_s, u"homework"_s, u"k1"_s}});
        QCOMPARE(picker->text(), u"🎟 쿠폰 2종"_s);
        // openAt returns the menu itself, so this case needs no child search.
        QMenu* again = picker->openAt(picker->mapToGlobal(QPoint(2, 2)));
        QVERIFY(entry(again, u"자리 선택권"_s)->isChecked());
        entry(again, u"자리 선택권"_s)->trigger();
        // Trace: {k1, homework, k1} with k1 toggled off leaves {homework}.
        QCOMPARE(changes.last(), QStringList{u"homework"_s}); // every occurrence goes
        QCOMPARE(PassTypePicker::labelOf(kKinds, changes.last()), u"숙제 면제권"_s);
        again->close();

        // A list answered after the rule's row went away changes nothing.
        QMenu* late = picker->openAt(QPoint(2, 2));
        // Hiding the picker stands in for its row disappearing; the later trigger must not call
        // onChanged, so changes keeps only the two earlier lists.
        picker->hide();
        entry(late, u"청소 면제"_s)->trigger();
        QCOMPARE(changes.size(), 2);
    }

    // Segments in the offered order, the selected one filled in its kind's colour, and every tap reported,
    // the selected segment's included.
    void entryKindSegments() {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.0});
        QList<EntryKind> taps;
        auto* picker = new EntryKindPicker({.onChanged = [&](EntryKind kind) { taps << kind; }}, &root);
        // The selected kind is submit; event is not offered, so it gets no chip.
        picker->setInputs({EntryKind::submit, {EntryKind::homework, EntryKind::submit}});
        (void)test::renderWidget(root, QSize(300, 80));
        QVERIFY(!root.findChild<QWidget*>(u"entry-kind-event"_s));
        // Chips are named "entry-kind-" followed by the kind's name.
        auto* submit = root.findChild<HomeworkChip*>(u"entry-kind-submit"_s);
        auto* homework = root.findChild<HomeworkChip*>(u"entry-kind-homework"_s);
        // The selected chip is filled with a fixed blue and white ink, while an unselected chip
        // has no fill at all.
        QCOMPARE(submit->look().fill, std::optional(QColor(0x4E, 0x8F, 0xD1)));
        QCOMPARE(submit->look().ink, QColor(Qt::white));
        QCOMPARE(homework->look().fill, std::nullopt);
        QCOMPARE(homework->text(), u"숙제"_s);
        // Submit is already selected when clicked, yet it still appears first in taps.
        QTest::mouseClick(submit, Qt::LeftButton);
        QTest::mouseClick(homework, Qt::LeftButton);
        QCOMPARE(taps, (QList<EntryKind>{EntryKind::submit, EntryKind::homework}));

        // Offering event makes its chip appear, and its fill comes from the theme's accent rather
        // than a fixed colour like submit's.
        picker->setInputs({EntryKind::event, {EntryKind::homework, EntryKind::submit, EntryKind::event}});
        auto* event = root.findChild<HomeworkChip*>(u"entry-kind-event"_s);
        QVERIFY(event);
        QCOMPARE(event->text(), u"일정"_s);
        QCOMPARE(event->look().fill, std::optional(paletteOf(u"mint"_s).accent));
        // segment returns a kind's chip directly; submit has lost its fill now that event is
        // selected.
        QCOMPARE(picker->segment(EntryKind::submit)->look().fill, std::nullopt);
    }
};

} // namespace veltro

// QTEST_MAIN builds the application and runs the slots; the moc include is required because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(veltro::TestHomeworkPickers)
#include "tst_homework_pickers.moc"
