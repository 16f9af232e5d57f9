/*
 * Tests the QR tool panel against a Board harness that owns a real ConfigStore, the real QrActions
 * edits, fake clock and timers, and a clipboard the test scripts. Tool callbacks change the store,
 * and the store's changed signal calls rebuild, which feeds the stored links back into the tool
 * through setInputs. Each check therefore sees the store and the widgets after that full round
 * trip. Tests find widgets by object name, click them, send drag and drop events, answer the save
 * dialog, and read the bottom message, whose timeout the fake timers control.
 */
#include "features/qr/qr_tool.h"

#include "core/actions/qr_actions.h"
#include "core/logic/links/qr_links.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/qr/qr_picture.h"
#include "qr_decode.h"
#include "qr_pictures.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Unstarred, with an empty title, unless given; usedAt sets the recency order the tool sorts by.
QrLink link(const QString& id, const QString& content, qint64 usedAt, bool starred = false, const QString& title = {}) {
    return QrLink{.id = id, .content = content, .title = title, .starred = starred, .usedAt = usedAt};
}

// The board around a QR tool: the stored links, the real edit actions, a clipboard that answers what the
// test puts on it, and what the tool asked the board to show.
struct Board {
    // Starts at a fixed moment. The timers and the store share this clock, so advancing it drives
    // both message timeouts and usedAt stamps.
    test::FakeClock clock{QDateTime(QDate(2025, 3, 3), QTime(9, 0))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    QWidget root;
    QrTool* tool = nullptr;
    // What readClipboard answers; nullopt stands for a clipboard with no text.
    std::optional<QString> clipboard;
    bool holdClipboard = false; // keep the answer until the test gives it
    // Replies kept while holdClipboard is set, so a test can call one later, for example after the
    // tool is gone.
    QList<ClipboardTextReply> heldReplies;
    // Counts every clipboard request, including any the tool makes while opening, which is why
    // tests compare against a starting value.
    int clipboardReads = 0;
    // Links the tool asked the board to show full screen, in order.
    QList<QrLink> shown;
    int closes = 0;

    // The store is seeded before the tool exists, and the changed connection is made afterwards.
    // The explicit rebuild therefore gives the tool its first inputs.
    explicit Board(const QList<QrLink>& links = {}, std::optional<QString> clipboardText = std::nullopt,
                   const QString& palette = u"cream"_s)
        : clipboard(std::move(clipboardText)) {
        // Returns a copy of the config with only qrLinks replaced.
        store.update([&](const AppConfig& c) -> std::optional<AppConfig> { return c.copyWith({.qrLinks = links}); });
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, 1.0});
        tool = new QrTool(callbacks(), &root, timers);
        auto* page = new QVBoxLayout(&root);
        page->setContentsMargins(0, 0, 0, 0);
        page->addWidget(tool);
        QObject::connect(&store, &ConfigStore::changed, tool, [this] { rebuild(); });
        rebuild();
        (void)test::renderWidget(root, {1280, 800});
    }
    // Runs before any member is destroyed, so the store is disposed while root and the tool still
    // exist.
    ~Board() { store.dispose(); }

    // Each edit goes through the real QrActions on this board's store. useQr also gets the clock,
    // so stamps match clock.nowMs().
    QrTool::Callbacks callbacks() {
        return {
            .useQr = [this](const QString& content) { return QrActions::useQr(store, content, clock); },
            .toggleQrStar = [this](const QString& id) { QrActions::toggleQrStar(store, id); },
            .renameQr = [this](const QString& id, const QString& title) { QrActions::renameQr(store, id, title); },
            .removeQr = [this](const QString& id) { QrActions::removeQr(store, id); },
            .restoreQr = [this](const QrLink& l) { QrActions::restoreQr(store, l); },
            .onShow = [this](const QrLink& l) { shown.append(l); },
            .onClose = [this] { ++closes; },
            .readClipboard =
                [this](const ClipboardTextReply& reply) {
                    // When holding, the reply is stored unanswered; otherwise it is answered at
                    // once with the scripted text.
                    ++clipboardReads;
                    if (holdClipboard) {
                        heldReplies.append(reply);
                    } else {
                        reply(clipboard);
                    }
                },
        };
    }
    // Passes the stored list unchanged; the order and selection the tool shows come from the tool
    // itself.
    void rebuild() { tool->setInputs({store.config().qrLinks}); }

    [[nodiscard]] const QList<QrLink>& links() const { return store.config().qrLinks; }
    // Looks up by object name anywhere under the tool, as a plain QWidget unless another type is
    // asked for.
    template <class T = QWidget> [[nodiscard]] T* find(const QString& key) const { return tool->findChild<T*>(key); }
    [[nodiscard]] QLineEdit* input() const { return find<QLineEdit>(u"qr-input"_s); }
    void click(const QString& key) const {
        auto* button = find<QAbstractButton>(key);
        QVERIFY2(button != nullptr, qPrintable(key));
        button->click();
    }
    // Sets the text directly and presses the make button, so no key events are involved.
    void type(const QString& text) const {
        input()->setText(text);
        click(u"qr-make"_s);
    }
    // True only when the widget exists and is visible relative to the tool, not only in its own
    // flag.
    [[nodiscard]] bool shows(const QString& key) const {
        const QWidget* w = find(key);
        return w != nullptr && w->isVisibleTo(tool);
    }
    [[nodiscard]] QString previewTitle() const {
        return shows(u"qr-preview"_s) ? find<BoardLabel>(u"qr-preview-title"_s)->text() : QString();
    }
    // The notice is dereferenced without a check, so it must exist even when hidden.
    [[nodiscard]] QString previewNotice() const {
        const auto* notice = find<BoardLabel>(u"qr-preview-notice"_s);
        return notice->isVisibleTo(tool) ? notice->text() : QString();
    }
    // Files let go over the page, as the window system delivers them: the drag comes in, then the drop.
    void drop(QMimeData& data) const {
        const QPoint at(300, 300);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tool, &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tool, &event);
        // After a completed drop the drop zone must no longer be marked as dragging.
        QVERIFY(!find(u"qr-drop-zone"_s)->property("dragging").toBool());
    }
    // Answers the save dialog with a path, as the teacher would.
    void chooseSavePath(const QString& path) const {
        auto* dialog = tool->findChild<QFileDialog*>(u"qr-save-dialog"_s);
        QVERIFY(dialog != nullptr);
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    }
};

// Returns empty bytes when the file cannot be opened, so a missing file compares unequal to any
// content.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestQrTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // An empty stored value means nothing is saved; an empty message means no message.
    void makingFromTypedText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: nothing is stored
        QTest::addColumn<QString>("message");
        QTest::newRow("address in a sentence")
            << u"내일 (준비물은 https://school.kr/notice?id=3)."_s << u"https://school.kr/notice?id=3"_s << QString();
        // An address that starts with www is given an https prefix.
        QTest::newRow("www address") << u"www.school.kr/a"_s << u"https://www.school.kr/a"_s << QString();
        // Plain text is kept with its surrounding spaces trimmed.
        QTest::newRow("plain text") << u"  3교시 체육복  "_s << u"3교시 체육복"_s << QString();
        QTest::newRow("only spaces") << u"   "_s << QString() << u"링크나 글을 넣어 주세요"_s;
        QTest::newRow("too long") << QString(3000, u'a') << QString() << u"너무 길어서 QR 한 장에 안 들어가요"_s;
        // 1000 of this syllable is only 1000 characters but 3000 bytes in UTF-8, so the byte
        // length causes the refusal.
        QTest::newRow("too long in bytes")
            << QString(1000, u'가') << QString() << u"너무 길어서 QR 한 장에 안 들어가요"_s;
    }
    void makingFromTypedText() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        Board board;
        board.type(typed);
        QCOMPARE(board.tool->message(), message);
        if (stored.isEmpty()) {
            QVERIFY(board.links().isEmpty());
            // On refusal the field keeps exactly what was typed, and the preview shows its empty
            // state.
            QCOMPARE(board.input()->text(), typed); // a refused text stays for the teacher to fix
            QVERIFY(board.shows(u"qr-empty-preview"_s));
            return;
        }
        QCOMPARE(board.links().size(), 1);
        QCOMPARE(board.links().first().content, stored);
        QCOMPARE(board.tool->selectedId(), board.links().first().id);
        QCOMPARE(board.input()->text(), QString());
        QCOMPARE(board.find<QrPicture>(u"qr-picture"_s)->content(), stored);
        QVERIFY(board.shows(u"qr-row-"_s + board.links().first().id));
        QVERIFY(board.shown.isEmpty()); // the preview shows it; nothing opens full screen
    }

    // Link b is selected at first because its usedAt of 20 beats 10. Typing a's content reuses
    // link a instead of adding a new one.
    void makingKnownContentReusesItsLink() {
        Board board({link(u"a"_s, u"https://a.kr"_s, 10), link(u"b"_s, u"https://b.kr"_s, 20)});
        QCOMPARE(board.tool->selectedId(), u"b"_s); // the most recently used one
        board.type(u"https://a.kr"_s);
        QCOMPARE(board.links().size(), 2);
        QCOMPARE(board.tool->selectedId(), u"a"_s);
        // links().first() is still a because the store keeps its order. Only usedAt moves to the
        // clock's current time, which makes a the most recent.
        QCOMPARE(board.links().first().usedAt, board.clock.nowMs());
        QCOMPARE(recentQrLinks(board.links()).first().id, u"a"_s);
    }

    void pasting_data() {
        QTest::addColumn<std::optional<QString>>("clipboard");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qsizetype>("links");
        // No text and whitespace-only text give the same message, and neither stores anything.
        QTest::newRow("nothing") << std::optional<QString>() << u"클립보드에 글이 없어요"_s << qsizetype(0);
        QTest::newRow("only spaces") << std::optional<QString>(u"  \n "_s) << u"클립보드에 글이 없어요"_s
                                     << qsizetype(0);
        QTest::newRow("a link") << std::optional<QString>(u"https://school.kr"_s) << QString() << qsizetype(1);
    }
    void pasting() {
        QFETCH(std::optional<QString>, clipboard);
        QFETCH(QString, message);
        QFETCH(qsizetype, links);
        Board board;
        board.clipboard = clipboard;
        board.click(u"qr-paste"_s);
        QCOMPARE(board.tool->message(), message);
        QCOMPARE(board.links().size(), links);
    }

    // Only a plain Ctrl+V on the panel reads the scripted clipboard; adding Shift reads nothing.
    void ctrlVPastesOnlyOutsideTheField() {
        Board board;
        board.clipboard = u"https://school.kr"_s;
        const int opening = board.clipboardReads;
        board.tool->setFocus();
        QTest::keyClick(board.tool, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(board.clipboardReads, opening);
        QTest::keyClick(board.tool, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(board.clipboardReads, opening + 1);
        QCOMPARE(board.links().size(), 1);

        // In the field Ctrl+V is the field's own paste.
        QGuiApplication::clipboard()->setText(u"https://other.kr"_s);
        board.input()->setFocus();
        QTest::keyClick(board.input(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(board.clipboardReads, opening + 1);
        QCOMPARE(board.input()->text(), u"https://other.kr"_s);
    }

    // The clipboard answer is held until after the tool is deleted, then delivered late.
    void answersAfterClosingAreDropped() {
        auto board = std::make_unique<Board>();
        board->holdClipboard = true;
        board->click(u"qr-paste"_s);
        QCOMPARE(board->heldReplies.size(), 1);
        const ClipboardTextReply late = board->heldReplies.first();
        // Deleting the tool directly also removes it from root, so root's later teardown does not
        // delete it again.
        delete board->tool;
        late(u"https://school.kr"_s); // must neither crash nor store anything
        QVERIFY(board->links().isEmpty());
    }

    void clipboardBannerOnOpening_data() {
        QTest::addColumn<std::optional<QString>>("clipboard");
        QTest::addColumn<bool>("banner");
        // The address is taken from the sentence and is not yet stored, so the banner offers it.
        QTest::newRow("new link") << std::optional<QString>(u"보세요 https://new.kr/x"_s) << true;
        // The address already matches the stored link, so no banner appears.
        QTest::newRow("saved link") << std::optional<QString>(u"https://saved.kr"_s) << false;
        QTest::newRow("sentence") << std::optional<QString>(u"오늘은 체육이 있어요"_s) << false;
        QTest::newRow("empty") << std::optional<QString>() << false;
    }
    void clipboardBannerOnOpening() {
        QFETCH(std::optional<QString>, clipboard);
        QFETCH(bool, banner);
        Board board({link(u"s"_s, u"https://saved.kr"_s, 1)}, clipboard);
        QCOMPARE(board.shows(u"qr-clipboard-banner"_s), banner);
        if (!banner) {
            return;
        }
        board.click(u"qr-clipboard-make"_s);
        // The new link is appended after the saved one, and it holds only the address taken from
        // the sentence.
        QCOMPARE(board.links().last().content, u"https://new.kr/x"_s);
        QCOMPARE(board.tool->selectedId(), board.links().last().id);
        QVERIFY(!board.shows(u"qr-clipboard-banner"_s));
    }

    // Closing the banner hides it without storing the offered address.
    void bannerCloses() {
        Board board({}, u"https://new.kr"_s);
        board.click(u"qr-clipboard-close"_s);
        QVERIFY(!board.shows(u"qr-clipboard-banner"_s));
        QVERIFY(board.links().isEmpty());
    }

    void droppingFiles_data() {
        QTest::addColumn<QString>("fileName");
        // Empty bytes make the test create a folder with that name instead of a file.
        QTest::addColumn<QByteArray>("bytes"); // empty: a folder of that name
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty: nothing
        QTest::addColumn<QString>("message");
        const QString nothingDropped = u"링크를 끌어다 놓아 주세요"_s;
        QTest::newRow("shortcut") << u"학교.url"_s << QByteArray("[InternetShortcut]\r\nURL=https://school.kr/a\r\n")
                                  << QString() << u"https://school.kr/a"_s << QString();
        // The URL key is matched without regard to case, and so is the .URL suffix.
        QTest::newRow("lower-case key and suffix")
            << u"x.URL"_s << QByteArray("[InternetShortcut]\nurl=https://school.kr/b\n") << QString()
            << u"https://school.kr/b"_s << QString();
        QTest::newRow("picture") << u"사진.png"_s << QByteArray("\x89PNG") << QString() << QString() << nothingDropped;
        // When the drop carries text, the text is used even though the file is a picture.
        QTest::newRow("picture with text")
            << u"사진.png"_s << QByteArray("\x89PNG") << u"www.school.kr"_s << u"https://www.school.kr"_s << QString();
        QTest::newRow("shortcut without address") << u"x.url"_s << QByteArray("[InternetShortcut]\r\nIconIndex=0\r\n")
                                                  << QString() << QString() << nothingDropped;
        QTest::newRow("folder named like a shortcut")
            << u"x.url"_s << QByteArray() << QString() << QString() << nothingDropped;
        // 70 KiB of filler pushes the URL line past the first 64 KiB, and the test expects it not
        // to be found.
        QTest::newRow("address beyond the first 64 KiB")
            << u"big.url"_s << QByteArray(70 * 1024, '#') + "\nURL=https://late.kr\n"
            << QString() << QString() << nothingDropped;
    }
    void droppingFiles() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = folder.filePath(fileName);
        // Empty bytes mean the folder case.
        if (bytes.isEmpty()) {
            QVERIFY(QDir(folder.path()).mkdir(fileName));
        } else {
            writeFile(path, bytes);
        }
        Board board;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        if (!text.isEmpty()) {
            data.setText(text == u"@path"_s ? path : text);
        }
        board.drop(data);
        QCOMPARE(board.tool->message(), message);
        QCOMPARE(board.links().isEmpty() ? QString() : board.links().first().content, stored);
    }

    // A drag that enters with a file URL is accepted and marks the drop zone; leaving clears the
    // mark again.
    void draggingFilesMarksTheDropZone() {
        Board board;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(u"/tmp/학교.url"_s)});
        const QPoint at(300, 300);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(board.tool, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(board.find(u"qr-drop-zone"_s)->property("dragging").toBool());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(board.tool, &leave);
        QVERIFY(!board.find(u"qr-drop-zone"_s)->property("dragging").toBool());
    }

    // Clicking at (60,10) selects row a, so the preview title shows its custom title.
    void removingOffersUndo() {
        Board board({link(u"a"_s, u"https://a.kr"_s, 10, true, u"운동회"_s), link(u"b"_s, u"https://b.kr"_s, 5)});
        QTest::mouseClick(board.find(u"qr-row-a"_s), Qt::LeftButton, {}, QPoint(60, 10));
        QCOMPARE(board.tool->selectedId(), u"a"_s);
        QCOMPARE(board.previewTitle(), u"운동회"_s);

        board.find(u"qr-row-a"_s)->findChild<QAbstractButton*>(u"qr-row-remove"_s)->click();
        QCOMPARE(board.links().size(), 1);
        QVERIFY(board.shows(u"qr-empty-preview"_s));
        QCOMPARE(board.tool->message(), u"운동회을(를) 지웠어요"_s);
        // A full minute on the fake timers leaves the undo message in place, unlike plain
        // messages, which expire after 4 s.
        board.timers.advance(60'000); // the undo message waits for the teacher
        QCOMPARE(board.tool->message(), u"운동회을(를) 지웠어요"_s);

        board.click(u"bottom-message-action"_s);
        QCOMPARE(board.links().size(), 2);
        const QrLink back = board.links().last();
        // The restored link is identical to the removed one, including usedAt 10, its star and its
        // title, and it is appended at the end of the list.
        QCOMPARE(back, link(u"a"_s, u"https://a.kr"_s, 10, true, u"운동회"_s));
        QCOMPARE(board.tool->message(), QString());
    }

    // After a removal the same content is made again as a new link. Undo must then leave the list
    // as it is, because that content is already back.
    void undoAfterMakingTheSameAgainChangesNothing() {
        Board board({link(u"a"_s, u"https://a.kr"_s, 10)});
        board.find(u"qr-row-a"_s)->findChild<QAbstractButton*>(u"qr-row-remove"_s)->click();
        board.clock.advanceSeconds(5);
        board.type(u"https://a.kr"_s);
        const QList<QrLink> before = board.links();
        QCOMPARE(before.size(), 1);
        // Here there is no custom title, so the message names the address without its scheme.
        QCOMPARE(board.tool->message(), u"a.kr을(를) 지웠어요"_s); // making a code says nothing: the undo stays
        board.click(u"bottom-message-action"_s);
        QCOMPARE(board.links(), before);
    }

    // A message without an action lasts exactly 4000 ms: it is still there at 3999 and gone one
    // millisecond later.
    void shortMessagesCloseByThemselves() {
        Board board;
        board.type(u" "_s);
        board.timers.advance(3'999);
        QCOMPARE(board.tool->message(), u"링크나 글을 넣어 주세요"_s);
        board.timers.advance(1);
        QCOMPARE(board.tool->message(), QString());
    }

    // Links of up to 300 characters get no notice; the base is padded with x to totals of 300 and
    // 301 to test the boundary. Content that is not a link gets the text notice at any length.
    void previewNotices_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("notice");
        const QString dense = u"링크가 길어서 QR이 촘촘해요. 멀리서는 잘 안 찍힐 수 있어요"_s;
        const QString text = u"링크가 아니라 글이에요 — 찍으면 글만 보여요"_s;
        const QString base = u"https://school.kr/?q="_s;
        QTest::newRow("short link") << u"https://school.kr"_s << QString();
        QTest::newRow("300 characters") << base + QString(300 - base.size(), u'x') << QString();
        QTest::newRow("301 characters") << base + QString(301 - base.size(), u'x') << dense;
        QTest::newRow("short sentence") << u"체육복"_s << text;
        QTest::newRow("long sentence") << QString(400, u'가') << text;
    }
    void previewNotices() {
        QFETCH(QString, content);
        QFETCH(QString, notice);
        Board board({link(u"a"_s, content, 1)});
        QCOMPARE(board.previewNotice(), notice);
    }

    // The star button in the preview and the star on the row change the same stored flag. The
    // preview label and the row tooltip both follow it.
    void starsFromRowAndPreview() {
        Board board({link(u"a"_s, u"https://a.kr"_s, 1)});
        auto* pill = board.find<QAbstractButton>(u"qr-star"_s);
        QCOMPARE(pill->text(), u"★ 붙이기"_s);
        pill->click();
        QVERIFY(board.links().first().starred);
        QCOMPARE(pill->text(), u"★ 떼기"_s);
        QCOMPARE(board.find(u"qr-row-a"_s)->findChild<QAbstractButton*>(u"qr-row-star"_s)->toolTip(), u"★ 떼기"_s);
        board.find(u"qr-row-a"_s)->findChild<QAbstractButton*>(u"qr-row-star"_s)->click();
        QVERIFY(!board.links().first().starred);
    }

    // The show button and a double click on the row each call onShow once, so two calls are
    // expected. Both record the use at the time reached after 60 s.
    void showingRecordsAUse() {
        Board board({link(u"a"_s, u"https://a.kr"_s, 1)});
        board.clock.advanceSeconds(60);
        board.click(u"qr-show"_s);
        QTest::mouseDClick(board.find(u"qr-row-a"_s), Qt::LeftButton, {}, QPoint(60, 10));
        QCOMPARE(board.shown.size(), 2);
        QCOMPARE(board.shown.first().id, u"a"_s);
        QCOMPARE(board.shown.first().usedAt, board.clock.nowMs());
        QCOMPARE(board.links().first().usedAt, board.clock.nowMs());
        // The shell's own close button ends in the onClose callback.
        board.click(u"tool-shell-close"_s);
        QCOMPARE(board.closes, 1);
    }

    // A title is trimmed. An empty title falls back to the address without scheme and www, and
    // that same fallback is the field placeholder. Cancelling keeps the old title.
    void renaming_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<QString>("title");
        QTest::newRow("new title") << u"  과학 영상 "_s << true << u"과학 영상"_s;
        QTest::newRow("emptied") << QString() << true << u"a.kr"_s;
        QTest::newRow("cancelled") << u"다른 이름"_s << false << u"옛 이름"_s;
    }
    void renaming() {
        QFETCH(QString, typed);
        QFETCH(bool, apply);
        QFETCH(QString, title);
        Board board({link(u"a"_s, u"https://www.a.kr"_s, 1, false, u"옛 이름"_s)});
        board.find(u"qr-row-a"_s)->findChild<QAbstractButton*>(u"qr-row-rename"_s)->click();
        auto* field = board.tool->findChild<QLineEdit*>(u"qr-rename-field"_s);
        QVERIFY(field != nullptr);
        QCOMPARE(field->text(), u"옛 이름"_s);
        QCOMPARE(field->placeholderText(), u"a.kr"_s);
        field->setText(typed);
        board.tool->findChild<QAbstractButton*>(apply ? u"qr-rename-apply"_s : u"qr-rename-cancel"_s)->click();
        QCOMPARE(qrTitle(board.links().first()), title);
    }

    void suggestedFileNames_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // Each forbidden mark becomes an underscore, and the space after the colon stays, giving
        // "_ " in the name.
        QTest::newRow("marks") << u"운동회: 사진/영상"_s << u"QR_운동회_ 사진_영상.png"_s;
        QTest::newRow("every forbidden mark") << u"a\\b/c:d*e?f\"g<h>i|j"_s << u"QR_a_b_c_d_e_f_g_h_i_j.png"_s;
        QTest::newRow("control characters") << u"a\tb\u0001c"_s << u"QR_a_b_c.png"_s;
        // The title is cut to 93 characters, so "QR_" plus 93 plus ".png" comes to 100 characters,
        // the upper limit checked below.
        QTest::newRow("long") << QString(300, u'가') << u"QR_"_s + QString(93, u'가') + u".png"_s;
        // Each clover is two UTF-16 units. Cutting at 93 would split the first one, so both are
        // dropped and only the 92 syllables stay.
        QTest::newRow("emoji across the cut")
            << QString(92, u'가') + u"🍀🍀"_s << u"QR_"_s + QString(92, u'가') + u".png"_s;
    }
    void suggestedFileNames() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(QrTool::suggestedPngName(title), name);
        QVERIFY(QrTool::suggestedPngName(title).size() <= 100);
    }

    void savingPng_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // The dialog adds the default png suffix to a name that has none, and keeps an upper-case
        // .PNG as chosen.
        QTest::newRow("suffix added by the dialog") << u"운동회"_s << u"운동회.png"_s;
        QTest::newRow("upper-case suffix kept") << u"운동회.PNG"_s << u"운동회.PNG"_s;
    }
    void savingPng() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QTemporaryDir folder;
        Board board({link(u"a"_s, u"https://school.kr/운동회"_s, 1, false, u"운동회: 사진"_s)});
        board.click(u"qr-save-png"_s);
        auto* dialog = board.tool->findChild<QFileDialog*>(u"qr-save-dialog"_s);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->defaultSuffix(), u"png"_s);
        QCOMPARE(dialog->nameFilters(), QStringList{u"PNG 그림 (*.png)"_s});
        board.chooseSavePath(folder.filePath(chosen));
        QCOMPARE(board.tool->message(), u"저장했어요"_s);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
        // Decoding the written PNG proves the file holds the link's content, not only that a file
        // exists.
        QCOMPARE(test::decodeQrPng(fileBytes(folder.filePath(written))), u"https://school.kr/운동회"_s);
    }

    // An existing file at the suggested path should make the save ask before replacing it.
    void savingOverAFileAsksFirst() {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"QR_a.kr.png"_s);
        writeFile(path, "old picture");
        Board board({link(u"a"_s, u"https://a.kr"_s, 1)});
        board.click(u"qr-save-png"_s);
        // The dialog's own question names the file; the teacher agrees to replace it.
        bool asked = false;
        // Queued with a zero delay, so it runs from the event loop while the question waits. It
        // looks for the active modal widget first, then for any visible message box.
        QTimer::singleShot(0, board.tool, [&] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (question == nullptr) {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                        question = box;
                    }
                }
            }
            QVERIFY(question != nullptr);
            asked = true;
            question->button(QMessageBox::Yes)->click();
        });
        board.chooseSavePath(path);
        QVERIFY(asked);
        QCOMPARE(board.tool->message(), u"저장했어요"_s);
        QCOMPARE(test::decodeQrPng(fileBytes(path)), u"https://a.kr"_s);
    }

    void savingNeverReplacesAFileNotAskedAbout() {
        // A name the dialog accepted with another suffix: ".png" is added, and the file under that name
        // was never part of the question.
        QTemporaryDir folder;
        writeFile(folder.filePath(u"사진.jpg.png"_s), "keep me");
        Board board({link(u"a"_s, u"https://a.kr"_s, 1)});
        board.click(u"qr-save-png"_s);
        // The chosen name ends in .jpg, so a .png suffix is added. The test expects the save to
        // fail and the existing file to be left untouched.
        board.chooseSavePath(folder.filePath(u"사진.jpg"_s));
        QCOMPARE(board.tool->message(), u"저장하지 못했어요"_s);
        QCOMPARE(fileBytes(folder.filePath(u"사진.jpg.png"_s)), QByteArray("keep me"));
    }

    void savingIntoAMissingFolderFails() {
        QTemporaryDir folder;
        Board board({link(u"a"_s, u"https://a.kr"_s, 1)});
        board.click(u"qr-save-png"_s);
        auto* dialog = board.tool->findChild<QFileDialog*>(u"qr-save-dialog"_s);
        // Emitting fileSelected directly skips the dialog's own checks, so the tool itself meets a
        // folder that does not exist.
        Q_EMIT dialog->fileSelected(folder.filePath(u"없는 폴더/a.png"_s));
        QCOMPARE(board.tool->message(), u"저장하지 못했어요"_s);
    }

    void copyingTheImageAndTheLink() {
        Board board({link(u"a"_s, u"https://school.kr/과제"_s, 1, false, u"과제"_s)});
        QGuiApplication::clipboard()->setText(u"something else"_s);
        board.click(u"qr-copy-image"_s);
        QCOMPARE(board.tool->message(), u"QR 그림을 복사했어요. 카톡이나 한글에 Ctrl+V로 붙이세요"_s);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        // The image copy puts only PNG data on the clipboard, which replaces the text set just
        // before.
        QCOMPARE(data->formats(), QStringList{u"image/png"_s});
        const QByteArray png = data->data(u"image/png"_s);
        QCOMPARE(test::decodeQrPng(png), u"https://school.kr/과제"_s);
        QVERIFY(QImage::fromData(png, "PNG").height() > 1188); // the title goes under the code

        board.click(u"qr-copy-link"_s);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"https://school.kr/과제"_s);
        QCOMPARE(board.tool->message(), u"링크를 복사했어요"_s);
    }

    // Starred links come first in stored order, so s2 (usedAt 2) sits above s1 (usedAt 3). The
    // rest follow by usedAt, newest first: new (9), then old (1).
    void listsStarredThenRecent() {
        Board board({link(u"old"_s, u"https://old.kr"_s, 1), link(u"s2"_s, u"https://s2.kr"_s, 2, true),
                     link(u"new"_s, u"https://new.kr"_s, 9), link(u"s1"_s, u"https://s1.kr"_s, 3, true)});
        // Maps each row's origin into tool coordinates so rows in different parents can be
        // compared by height.
        const auto top = [&](const QString& key) { return board.find(key)->mapTo(board.tool, QPoint()).y(); };
        QVERIFY(top(u"qr-row-s2"_s) < top(u"qr-row-s1"_s)); // stored order
        QVERIFY(top(u"qr-row-s1"_s) < top(u"qr-row-new"_s));
        QVERIFY(top(u"qr-row-new"_s) < top(u"qr-row-old"_s)); // most recent first
        QVERIFY(!board.shows(u"qr-empty-list"_s));

        // With no links, both the list and the preview show their empty placeholders.
        Board empty;
        QVERIFY(empty.shows(u"qr-empty-list"_s));
        QVERIFY(empty.shows(u"qr-empty-preview"_s));
    }

    void pictures_data() { test::addQrPictureRows(); }
    void pictures() {
        QFETCH(QString, palette);
        QFETCH(QSize, size);
        // The clipboard address is not stored, so the banner appears in the picture, and copying
        // the link adds a bottom message.
        Board board({link(u"a"_s, u"https://www.youtube.com/watch?v=abcdefg"_s, 1, true, u"과학 실험 영상"_s),
                     link(u"b"_s, u"https://docs.google.com/forms/d/e/1FAIpQLSd/viewform"_s, 5, true),
                     link(u"c"_s, u"내일 준비물: 색연필, 풀, 가위 그리고 아주 긴 설명이 붙은 글"_s, 9),
                     link(u"d"_s, u"https://school.kr/notice"_s, 3)},
                    u"https://padlet.com/class/board"_s, palette);
        QTest::mouseClick(board.find(u"qr-row-a"_s), Qt::LeftButton, {}, QPoint(60, 10));
        board.click(u"qr-copy-link"_s); // a message at the bottom
        const QString name = u"qr_tool_"_s + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(!test::saveScreenshot(board.root, size, name).isEmpty());
    }
};

} // namespace veltro

// Creates the application that the widgets, clipboard and dialogs need, then runs each private
// slot as a test.
QTEST_MAIN(veltro::TestQrTool)
#include "tst_qr_tool.moc"
