/*
 * Exercises FavoritesActions adding, naming, renaming, removing and reordering favorites in a
 * ConfigStore. seed() replaces only the favorites list, and idsOf reduces a list to its ids in
 * order for comparison. Adding merges paths that differ only in quotes, slash direction,
 * drive-letter case or a trailing separator. The move rows cover offsets past either end and
 * extreme values.
 */
#include "core/actions/favorites_actions.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Ids in list order.
QStringList idsOf(const QList<Favorite>& favorites) {
    QStringList out;
    for (const Favorite& f : favorites)
        out.append(f.id);
    return out;
}

void seed(ConfigStore& store, const QList<Favorite>& favorites) {
    // copyWith replaces only favorites, and the updater returns its result wrapped in an optional.
    store.update([&](const AppConfig& c) { return std::optional<AppConfig>(c.copyWith({.favorites = favorites})); });
}

} // namespace

class TestFavoritesActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addNamedNamesOnlyUnnamedFavorites() {
        test::FakeClock clock;
        ConfigStore store(nullptr, clock);
        seed(store, {{.id = u"a"_s, .path = u"C:\\수업"_s, .name = {}},
                     {.id = u"b"_s, .path = u"C:\\음악"_s, .name = u"노래"_s}});

        // The quoted, forward-slash, lower-case path with its trailing slash matches C:\수업, so
        // that unnamed entry takes the trimmed name. The match on 음악 keeps its existing name 노래.
        // The URL with a blank name is added without a name. Of the three addFavorites paths only
        // D:\사진 is new, which gives 4 favorites.
        FavoritesActions::addFavoriteNamed(store, u"\"c:/수업/\""_s, u" 수업 자료 "_s, clock);
        FavoritesActions::addFavoriteNamed(store, u"C:\\음악\\"_s, u"음악"_s, clock);
        FavoritesActions::addFavoriteNamed(store, u"https://school.kr"_s, u"   "_s, clock);
        FavoritesActions::addFavorites(store, {u"D:\\사진"_s, u"d:\\사진\\"_s, u"C:\\수업"_s}, clock);

        const QList<Favorite> favorites = store.config().favorites;
        QCOMPARE(favorites.size(), 4);
        QCOMPARE(favorites.at(0).name, u"수업 자료"_s);
        QCOMPARE(favorites.at(1).name, u"노래"_s);
        QCOMPARE(favorites.at(2).path, u"https://school.kr"_s);
        QCOMPARE(favorites.at(2).name, QString());
        QCOMPARE(favorites.at(3).path, u"D:\\사진"_s);
        // The two new favorites added at the same fake time still get distinct ids.
        QVERIFY(favorites.at(2).id != favorites.at(3).id);
    }

    void renameAndRemove() {
        // The system clock is used where timestamps are not checked.
        ConfigStore store(nullptr, Clock::system());
        seed(store, {{.id = u"a"_s, .path = u"C:\\a"_s, .name = u"가"_s}, {.id = u"b"_s, .path = u"C:\\b"_s}});
        // An empty name clears the name.
        FavoritesActions::renameFavorite(store, u"a"_s, QString());
        QCOMPARE(store.config().favorites.at(0).name, QString());
        FavoritesActions::renameFavorite(store, u"b"_s, u" 나 "_s); // as given: the panel trims
        QCOMPARE(store.config().favorites.at(1).name, u" 나 "_s);
        FavoritesActions::removeFavorite(store, u"a"_s);
        QCOMPARE(idsOf(store.config().favorites), QStringList{u"b"_s});
    }

    void move_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QStringList>("order"); // empty: no update at all
        QTest::newRow("right") << u"a"_s << qint64(1) << QStringList{u"b"_s, u"a"_s, u"c"_s};
        QTest::newRow("left") << u"c"_s << qint64(-1) << QStringList{u"a"_s, u"c"_s, u"b"_s};
        // Moves past either end, an unknown id and extreme offsets in both directions are refused
        // with no signal. An offset of 2 carries a from first to last.
        QTest::newRow("first to the left") << u"a"_s << qint64(-1) << QStringList{};
        QTest::newRow("last to the right") << u"c"_s << qint64(1) << QStringList{};
        QTest::newRow("two places") << u"a"_s << qint64(2) << QStringList{u"b"_s, u"c"_s, u"a"_s};
        QTest::newRow("missing") << u"x"_s << qint64(1) << QStringList{};
        QTest::newRow("huge offset") << u"b"_s << std::numeric_limits<qint64>::max() << QStringList{};
        QTest::newRow("huge negative offset") << u"b"_s << std::numeric_limits<qint64>::min() << QStringList{};
    }
    void move() {
        QFETCH(QString, id);
        QFETCH(qint64, offset);
        QFETCH(QStringList, order);
        ConfigStore store(nullptr, Clock::system());
        seed(store, {{.id = u"a"_s}, {.id = u"b"_s}, {.id = u"c"_s}});
        QSignalSpy changed(&store, &ConfigStore::changed);
        FavoritesActions::moveFavorite(store, id, offset);
        QCOMPARE(changed.count(), order.isEmpty() ? 0 : 1);
        if (!order.isEmpty())
            QCOMPARE(idsOf(store.config().favorites), order);
    }

    // A single favorite cannot move either way, so no signal fires.
    void moveOfTheOnlyFavoriteChangesNothing() {
        ConfigStore store(nullptr, Clock::system());
        seed(store, {{.id = u"a"_s}});
        QSignalSpy changed(&store, &ConfigStore::changed);
        FavoritesActions::moveFavorite(store, u"a"_s, 1);
        FavoritesActions::moveFavorite(store, u"a"_s, -1);
        QCOMPARE(changed.count(), 0);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestFavoritesActions)
#include "tst_favorites_actions.moc"
