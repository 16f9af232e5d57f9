/*
 * Checks the favourite-link helpers. normalizePath cleans pasted text, isSamePath decides when two
 * paths or addresses are one, and addFavoritePaths appends only new normalized paths. baseName,
 * extOf, favoriteName and favoriteIcon derive what a favourite shows. Each table row feeds one
 * input through the helpers and compares the exact string or flag.
 */
#include "core/logic/links/favorites.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestFavorites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalize_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        // Outer whitespace goes, then one pair of surrounding quotes, then the whitespace inside
        // them; a lone quote or an unmatched opening quote is kept.
        QTest::newRow("quoted with spaces") << u"  \" C:\\수업 자료\\a.pptx \"  "_s << u"C:\\수업 자료\\a.pptx"_s;
        QTest::newRow("single quote mark") << u" \" "_s << u"\""_s;
        QTest::newRow("open quote only") << u"\"C:\\a "_s << u"\"C:\\a"_s;
        QTest::newRow("one pair only") << u"\"\"C:\\a\"\""_s << u"\"C:\\a\""_s;
    }
    void normalize() {
        QFETCH(QString, text);
        QFETCH(QString, path);
        QCOMPARE(normalizePath(text), path);
    }

    void samePath_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        // Comparison ignores letter case, doubled separators, the kind of slash, trailing
        // separators and surrounding quotes, for web addresses as for drive paths.
        QTest::newRow("case") << u"C:\\Users\\Kim\\Docs"_s << u"c:\\users\\kim\\docs"_s << true;
        QTest::newRow("doubled backslashes") << u"C:\\\\Users\\\\Kim"_s << u"C:\\Users\\Kim"_s << true;
        QTest::newRow("forward slashes") << u"C:/Users/Kim"_s << u"C:\\Users\\Kim"_s << true;
        QTest::newRow("trailing backslash") << u"C:\\Users\\Kim\\\\"_s << u"\"C:\\Users\\Kim\""_s << true;
        QTest::newRow("address case and slashes") << u"https://School.kr//a/"_s << u"https://school.kr/a"_s << true;
        QTest::newRow("different files") << u"C:\\a.txt"_s << u"C:\\b.txt"_s << false;
        // Blank text or text of separators alone never matches, even against another blank.
        QTest::newRow("blank first") << u"  "_s << u" "_s << false;
        QTest::newRow("separators only") << u"\\\\"_s << u"/"_s << false;
        QTest::newRow("blank second") << u"C:\\"_s << u""_s << false;
    }
    void samePath() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(isSamePath(a, b), same);
    }

    void addsEachPathOnce() {
        int counter = 0;
        // Each call of makeId counts up, so the ids show that it is called only for paths actually
        // added.
        const auto makeId = [&]() -> QString { return u"id"_s + QString::number(++counter); };
        const QList<Favorite> old{{.id = u"f"_s, .path = u"D:\\Music"_s, .name = u"음악"_s}};
        // The two 수업 paths are one once quotes and the trailing backslash go, the blank is
        // skipped, d:/music/ matches the existing D:\Music, and the address is trimmed; added
        // favourites get no name.
        const QList<Favorite> out = addFavoritePaths(
            old, {u"\"C:\\수업\\자료\""_s, u"C:\\수업\\자료\\"_s, u"  "_s, u"d:/music/"_s, u" https://a.kr "_s},
            makeId);
        QCOMPARE(out.size(), 3);
        QCOMPARE(out.at(0), old.at(0));
        QCOMPARE(out.at(1), (Favorite{.id = u"id1"_s, .path = u"C:\\수업\\자료"_s, .name = {}}));
        QCOMPARE(out.at(2), (Favorite{.id = u"id2"_s, .path = u"https://a.kr"_s, .name = {}}));
    }

    void namesExtensionsAndIcons_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        // The extension is the lower-cased text after the last dot of the base name; the base name
        // drops trailing separators, and a bare host counts as a base name.
        QTest::newRow("slides") << u"C:\\수업\\1단원.final.pptx"_s << u"1단원.final.pptx"_s << u"pptx"_s
                                << u"1단원.final"_s << u"📽️"_s;
        QTest::newRow("capital pdf") << u"C:/a/REPORT.PDF"_s << u"REPORT.PDF"_s << u"pdf"_s << u"REPORT"_s << u"📕"_s;
        // A trailing backslash does not mark a folder: 2025.03 gets extension 03 and the plain
        // file icon, whereas a name with no extension, including a dotfile or one ending in a dot,
        // gets the folder icon.
        QTest::newRow("folder with trailing backslash")
            << u"C:\\사진\\2025.03\\"_s << u"2025.03"_s << u"03"_s << u"2025"_s << u"📄"_s;
        QTest::newRow("folder") << u"C:\\사진\\"_s << u"사진"_s << u""_s << u"사진"_s << u"📁"_s;
        QTest::newRow("hidden file") << u"/home/k/.profile"_s << u".profile"_s << u""_s << u".profile"_s << u"📁"_s;
        QTest::newRow("ending in a dot") << u"C:\\a\\memo."_s << u"memo."_s << u""_s << u"memo"_s << u"📁"_s;
        QTest::newRow("bare host") << u"https://school.kr/"_s << u"school.kr"_s << u"kr"_s << u"school"_s << u"📄"_s;
        QTest::newRow("mixed separators") << u"C:/a\\b/c.mp3"_s << u"c.mp3"_s << u"mp3"_s << u"c"_s << u"🎵"_s;
        QTest::newRow("shortcut") << u"C:\\바탕\\한글.lnk"_s << u"한글.lnk"_s << u"lnk"_s << u"한글"_s << u"🔗"_s;
        QTest::newRow("picture") << u"a.webp"_s << u"a.webp"_s << u"webp"_s << u"a"_s << u"🖼️"_s;
        QTest::newRow("archive") << u"a.7z"_s << u"a.7z"_s << u"7z"_s << u"a"_s << u"🗜️"_s;
        QTest::newRow("sheet") << u"a.cell"_s << u"a.cell"_s << u"cell"_s << u"a"_s << u"📊"_s;
        QTest::newRow("video") << u"a.MKV"_s << u"a.MKV"_s << u"mkv"_s << u"a"_s << u"🎬"_s;
    }
    void namesExtensionsAndIcons() {
        QFETCH(QString, path);
        QFETCH(QString, base);
        QFETCH(QString, ext);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QCOMPARE(baseName(path), base);
        QCOMPARE(extOf(path), ext);
        // A name of blanks falls back to the base name without its extension.
        QCOMPARE(favoriteName(Favorite{.id = {}, .path = path, .name = u"  "_s}), name);
        QCOMPARE(favoriteIcon(path), icon);
    }

    void ownNameWins() {
        // A non-blank own name wins over the path, trimmed of its spaces.
        QCOMPARE(favoriteName({.id = {}, .path = u"C:\\a.pdf"_s, .name = u" 시간표 "_s}), u"시간표"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestFavorites)
#include "tst_favorites.moc"
