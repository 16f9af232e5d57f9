/*
 * The QR page, where links are turned into codes, listed and acted on. Text comes in through the
 * field and its button, paste (button or Ctrl+V), the clipboard suggestion banner, or a drop.
 * Every one of these ends in make, which checks the text fits one code before calling useQr and
 * selecting the returned link. The stored links arrive only through setInputs. refreshList then
 * lays out the starred and recent rows again, reusing row widgets by id, and refreshPreview fills
 * the right side from the selected link. Every change to the links goes out through Callbacks, and
 * the page sees its effect on the next setInputs. Messages go to a BottomMessage.
 */
#include "features/qr/qr_tool.h"

#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"

#include "core/logic/links/qr_links.h"
#include "core/store/atomic_file.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/soft_button.h"
#include "features/common/bottom_message.h"
#include "features/common/flow_layout.h"
#include "features/qr/qr_picture.h"
#include "features/qr/qr_tool_parts.h"
#include "features/tools/tool_shell.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Page geometry in logical pixels; text sizes at scale 1.
constexpr int leftColumnWidth = 420;
constexpr int inputGap = 8;
constexpr int bannerGap = 10;
constexpr int listGap = 14;
constexpr int starredGap = 12;
constexpr int columnGap = 24;
constexpr int previewGap = 12;
constexpr int pillGap = 8;
constexpr int dropBorder = 3;
constexpr qreal dropRadius = 20;
constexpr int dropPadding = 16;
constexpr qreal inputTextSize = 17.6;
constexpr qreal sectionLabelSize = 16;
constexpr qreal emptyListSize = 17.6;
constexpr qreal emptyPreviewSize = 22.4;
constexpr qreal previewTitleSize = 28.8;
constexpr qreal previewContentSize = 15.2;
constexpr qreal noticeSize = 15.2;
const QColor noticeOrange = QColor(0xFFFF9800);

// Links longer than this make dense codes that phones struggle with from the back of the room.
constexpr qsizetype denseLinkLength = 300;
// An Internet shortcut is a few lines; more than this is not one.
constexpr qint64 shortcutReadLimit = 64 * 1024;
// Longer suggested names are cut, so the save dialog's field and the folder's listing stay usable.
constexpr qsizetype suggestedNameLimit = 100;

BoardLabel* sectionLabel(const QString& text) {
    auto* label = new BoardLabel(text, sectionLabelSize);
    label->setTone(BoardLabel::Tone::mutedInk);
    return label;
}

ToolPill* pill(const QString& label, const QString& iconPath, const QString& key) {
    auto* button = new ToolPill(label);
    // A pill with an empty icon path gets no icon at all.
    if (!iconPath.isEmpty())
        button->setIcon(QIcon(iconPath));
    button->setObjectName(key);
    return button;
}

// The address of an Internet shortcut file: the rest of its first "URL=" line. None for a file that is
// not a plain file, cannot be read, or has no such line.
std::optional<QString> shortcutAddress(const QString& path) {
    if (probePath(path).kind != PathKind::file) {
        return std::nullopt; // a pipe or a device dropped by mistake would block the board
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // At most shortcutReadLimit bytes are read, so a large file dropped with a .url name costs one
    // bounded read.
    const QString text = QString::fromUtf8(file.read(shortcutReadLimit));
    for (QString line : text.split(u'\n')) {
        // Lines ending in "\r\n" would otherwise keep a trailing carriage return in the address.
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        // The key is matched case-insensitively. "URL=" is four characters, hence mid(4). The
        // first matching line wins, and its value is returned untrimmed.
        if (line.startsWith(u"URL="_s, Qt::CaseInsensitive)) {
            return line.mid(4);
        }
    }
    return std::nullopt;
}

// The plain text a drop carries of its own. File managers also describe dropped files as text (their
// addresses or paths); that is not a link the teacher meant, so a dropped picture makes no code of its path.
QString droppedText(const QMimeData& data) {
    if (!data.hasFormat(u"text/plain"_s)) {
        return {}; // Qt would otherwise offer the file list as text
    }
    const QString text = data.text();
    // Each dropped URL is recorded both as a URL string and as a local path, since file managers
    // write either form into the text.
    QSet<QString> names;
    for (const QUrl& url : data.urls()) {
        names.insert(url.toString());
        names.insert(url.toLocalFile());
    }
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    const bool onlyFiles = !names.isEmpty() && std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
        return line.trimmed().isEmpty() || names.contains(line.trimmed());
    });
    return onlyFiles ? QString() : text;
}

} // namespace

// The page body that shows an accent border while files are dragged over the page.
class QrTool::DropZone final : public QWidget {
public:
    explicit DropZone(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(u"qr-drop-zone"_s); }

    // Repaints only on a real change, so repeated drag-enter calls cost nothing.
    void setDragging(bool dragging) {
        if (dragging != m_dragging) {
            m_dragging = dragging;
            setProperty("dragging", dragging); // for checks from outside
            update();
        }
    }
    [[nodiscard]] bool isDragging() const { return m_dragging; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_dragging) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(BoardTheme::of(this).palette.accent, dropBorder));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the rectangle is inset by half the 3-pixel width (1.5)
        // to keep the whole stroke inside the widget.
        const qreal half = dropBorder / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), dropRadius, dropRadius);
    }

private:
    bool m_dragging = false;
};

// The order matters here. The field must exist before applyInputFont, and m_message before any
// say. The refreshes run with empty inputs, so the page starts showing its empty-list and
// empty-preview labels.
QrTool::QrTool(Callbacks callbacks, QWidget* parent, Timers& timers)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_shell(new ToolShell(u"QR"_s)), m_dropZone(new DropZone),
      m_message(nullptr) {
    setObjectName(u"qr-tool"_s);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);

    m_shell->setSubtitle(
        u"링크를 붙여 넣거나 끌어다 놓으면 QR로 크게 띄워요. ★을 붙이면 시계 화면에서도 바로 꺼내요"_s);
    auto* pasteButton = new ToolPill(u"붙여넣기  Ctrl+V"_s);
    pasteButton->setObjectName(u"qr-paste"_s);
    connect(pasteButton, &QAbstractButton::clicked, this, &QrTool::paste);
    m_shell->setActions({pasteButton});
    connect(m_shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose) {
            m_callbacks.onClose();
        }
    });

    auto* row = new QHBoxLayout(m_dropZone);
    row->setContentsMargins(dropPadding, dropPadding, dropPadding, dropPadding);
    row->setSpacing(0);
    row->addWidget(buildLeftColumn());
    row->addSpacing(columnGap);
    row->addWidget(buildPreview(), 1);
    m_shell->setBody(m_dropZone);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_shell);
    // The message bar is a child of the page but not part of its layout.
    m_message = new BottomMessage(this, timers);
    applyInputFont();
    refreshList();
    refreshPreview();
}

QrTool::~QrTool() = default;

QWidget* QrTool::buildLeftColumn() {
    auto* column = new QWidget;
    column->setFixedWidth(leftColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_input = new QLineEdit;
    m_input->setObjectName(u"qr-input"_s);
    m_input->setPlaceholderText(u"https://… 링크를 붙여 넣으세요"_s);
    // Dropped files go to the page, which reads shortcut files, not to the field as file names.
    m_input->setAcceptDrops(false);
    // Enter in the field and the button both go through make with the field's current text.
    connect(m_input, &QLineEdit::returnPressed, this, [this] { make(m_input->text()); });
    auto* makeButton = new SoftButton(u"만들기"_s);
    makeButton->setObjectName(u"qr-make"_s);
    connect(makeButton, &QAbstractButton::clicked, this, [this] { make(m_input->text()); });
    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(inputGap);
    inputRow->addWidget(m_input, 1);
    inputRow->addWidget(makeButton);
    layout->addLayout(inputRow);

    // Hidden until open finds a link on the clipboard that is not already saved.
    m_banner = new QrClipboardBanner;
    m_banner->hide();
    connect(m_banner, &QrClipboardBanner::makeAsked, this, [this] {
        if (m_suggestion) {
            make(*m_suggestion);
        }
    });
    connect(m_banner, &QrClipboardBanner::closeAsked, this, [this] { showSuggestion(std::nullopt); });
    layout->addSpacing(bannerGap);
    layout->addWidget(m_banner);
    // The two spacings add up to listGap (10 + 4 = 14). The banner's gap stays even while the
    // banner is hidden, so the list does not jump when it appears.
    layout->addSpacing(listGap - bannerGap);

    m_emptyList = new BoardLabel(u"아직 만든 QR이 없어요"_s, emptyListSize);
    m_emptyList->setObjectName(u"qr-empty-list"_s);
    m_emptyList->setTone(BoardLabel::Tone::mutedInk);
    m_emptyList->setAlignment(Qt::AlignCenter);
    m_emptyList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The empty-list label and the scroll area both stretch; refreshList shows exactly one of
    // them.
    layout->addWidget(m_emptyList, 1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"qr-list"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listContent = new QWidget;
    listContent->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(listContent);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // The headings are only created here. refreshList inserts them into the list layout when their
    // sections have rows.
    m_starredHeading = sectionLabel(u"★ 즐겨찾기"_s);
    m_recentHeading = sectionLabel(u"최근"_s);
    m_scroll->setWidget(listContent);
    // With the viewport unfilled, the page background shows through the list.
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    return column;
}

QWidget* QrTool::buildPreview() {
    auto* stack = new QWidget;
    auto* stackLayout = new QVBoxLayout(stack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    m_emptyPreview = new BoardLabel(u"링크를 붙여 넣으면 여기에 QR이 나와요"_s, emptyPreviewSize);
    m_emptyPreview->setObjectName(u"qr-empty-preview"_s);
    m_emptyPreview->setTone(BoardLabel::Tone::mutedInk);
    m_emptyPreview->setAlignment(Qt::AlignCenter);
    m_emptyPreview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // m_emptyPreview and m_preview share this stack; refreshPreview shows one of them.
    stackLayout->addWidget(m_emptyPreview);

    m_preview = new QWidget;
    m_preview->setObjectName(u"qr-preview"_s);
    stackLayout->addWidget(m_preview);
    auto* layout = new QVBoxLayout(m_preview);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_picture = new QrPicture;
    connect(m_picture, &QrPicture::doubleTapped, this, [this] {
        if (const auto link = selected()) {
            showLink(*link);
        }
    });
    layout->addWidget(m_picture, 1);
    layout->addSpacing(previewGap);
    m_previewTitle = new BoardLabel(QString(), previewTitleSize);
    m_previewTitle->setObjectName(u"qr-preview-title"_s);
    m_previewTitle->setAlignment(Qt::AlignCenter);
    m_previewContent = new BoardLabel(QString(), previewContentSize);
    m_previewContent->setObjectName(u"qr-preview-content"_s);
    m_previewContent->setTone(BoardLabel::Tone::mutedInk);
    m_previewContent->setAlignment(Qt::AlignCenter);
    m_previewNotice = new BoardLabel(QString(), noticeSize);
    m_previewNotice->setObjectName(u"qr-preview-notice"_s);
    m_previewNotice->setColor(noticeOrange);
    m_previewNotice->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_previewTitle);
    layout->addWidget(m_previewContent);
    layout->addWidget(m_previewNotice);
    layout->addSpacing(previewGap);

    auto* pills = new QWidget;
    auto* flow = new FlowLayout(pills, pillGap, pillGap);
    flow->setCentred(true);
    auto* showPill = pill(u"크게 띄우기"_s, iconPath(u"fullscreen"_s), u"qr-show"_s);
    showPill->setSelected(true);
    auto* copyPill = pill(u"그림 복사"_s, iconPath(u"copy"_s), u"qr-copy-image"_s);
    auto* savePill = pill(u"PNG 저장"_s, iconPath(u"save"_s), u"qr-save-png"_s);
    auto* linkPill = pill(u"링크 복사"_s, iconPath(u"link"_s), u"qr-copy-link"_s);
    // The star is in the text; an icon beside it would show two.
    m_starPill = pill(u"★ 붙이기"_s, QString(), u"qr-star"_s);
    for (ToolPill* button : {showPill, copyPill, savePill, linkPill, m_starPill}) {
        flow->addWidget(button);
    }
    // The slot looks up the selection when it is clicked, not when it is built. Each action
    // therefore works on the current selection and the current data, and does nothing when no link
    // is selected.
    const auto onSelected = [this](void (QrTool::*run)(const QrLink&)) {
        return [this, run] {
            if (const auto link = selected()) {
                (this->*run)(*link);
            }
        };
    };
    connect(showPill, &QAbstractButton::clicked, this, onSelected(&QrTool::showLink));
    connect(copyPill, &QAbstractButton::clicked, this, onSelected(&QrTool::copyImage));
    connect(savePill, &QAbstractButton::clicked, this, onSelected(&QrTool::savePng));
    connect(linkPill, &QAbstractButton::clicked, this, onSelected(&QrTool::copyLink));
    connect(m_starPill, &QAbstractButton::clicked, this, [this] {
        if (const auto link = selected(); link && m_callbacks.toggleQrStar) {
            m_callbacks.toggleQrStar(link->id);
        }
    });
    layout->addWidget(pills);
    return stack;
}

void QrTool::setInputs(const Inputs& inputs) {
    // m_opened is false only before the first call, so that call goes through even when the inputs
    // are unchanged, and open runs exactly once.
    const bool first = !m_opened;
    if (inputs == m_inputs && !first) {
        return;
    }
    m_inputs = inputs;
    if (first) {
        // open sets m_selectedId, so it must run before the refreshes that read it.
        open();
    }
    refreshList();
    refreshPreview();
}

void QrTool::open() {
    m_opened = true;
    const QList<QrLink> recent = recentQrLinks(m_inputs.qrLinks);
    // The first link of recentQrLinks starts selected; there is no selection when the list is
    // empty.
    m_selectedId = recent.isEmpty() ? std::nullopt : std::optional<QString>(recent.first().id);
    if (!m_callbacks.readClipboard) {
        return;
    }
    // The answer may arrive after the tool is gone; the QPointer is then null and the answer is
    // dropped. Only URL content that is not yet saved is offered in the banner; plain text is
    // ignored.
    m_callbacks.readClipboard([self = QPointer<QrTool>(this)](std::optional<QString> text) {
        if (!self || !text) {
            return;
        }
        const auto content = extractQrContent(*text);
        if (!content || !content->isUrl) {
            return;
        }
        const bool saved = std::any_of(self->m_inputs.qrLinks.begin(), self->m_inputs.qrLinks.end(),
                                       [&](const QrLink& link) { return link.content == content->text; });
        if (!saved) {
            self->showSuggestion(content->text);
        }
    });
}

void QrTool::showSuggestion(const std::optional<QString>& link) {
    m_suggestion = link;
    if (link) {
        // Clearing with nullopt leaves the banner's old text but hides it. It also empties
        // m_suggestion, so a late makeAsked does nothing.
        m_banner->setLinkText(*link);
    }
    m_banner->setVisible(link.has_value());
}

bool QrTool::make(const QString& text) {
    // The checks run in order: no usable content, then an encoder error (with its own message),
    // then too long. Only when all three pass is useQr called. The return value is true only in
    // that case.
    const auto content = extractQrContent(text);
    if (!content) {
        say(u"링크나 글을 넣어 주세요"_s);
        return false;
    }
    const Result<bool> fits = fitsInQr(content->text);
    if (!fits.ok()) {
        say(fits.error());
        return false;
    }
    if (!fits.value()) {
        say(u"너무 길어서 QR 한 장에 안 들어가요"_s);
        return false;
    }
    if (!m_callbacks.useQr) {
        return false;
    }
    const QrLink link = m_callbacks.useQr(content->text);
    // selected() looks the id up in m_inputs, so the preview shows the new link once it is part of
    // the inputs; setInputs refreshes the preview again when it arrives.
    select(link.id);
    m_input->clear();
    // A link made by hand that equals the offered one also closes the banner.
    if (m_suggestion == content->text) {
        showSuggestion(std::nullopt);
    }
    return true;
}

void QrTool::paste() {
    if (!m_callbacks.readClipboard) {
        return;
    }
    m_callbacks.readClipboard([self = QPointer<QrTool>(this)](std::optional<QString> text) {
        if (!self) {
            return;
        }
        // Only an empty or blank clipboard is reported here; any other text goes to make, which
        // reports its own failures.
        if (!text || text->trimmed().isEmpty()) {
            self->say(u"클립보드에 글이 없어요"_s);
            return;
        }
        self->make(*text);
    });
}

void QrTool::dropped(const QMimeData& data) {
    setDragging(false);
    // Shortcut files come first. The first .url file whose address can be read is used even if
    // make then rejects it, and the rest of the drop is ignored.
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QString path = url.toLocalFile();
        if (!path.endsWith(u".url"_s, Qt::CaseInsensitive)) {
            continue;
        }
        if (const auto address = shortcutAddress(path)) {
            make(*address);
            return;
        }
    }
    const QString text = droppedText(data);
    if (!text.trimmed().isEmpty()) {
        make(text);
        return;
    }
    // This is reached, for example, by a dropped picture: it is not a .url file, and droppedText
    // returns nothing for it.
    say(u"링크를 끌어다 놓아 주세요"_s);
}

void QrTool::showLink(const QrLink& link) {
    if (!m_callbacks.useQr || !m_callbacks.onShow) {
        return;
    }
    // onShow receives the link that useQr returns for the content, not the argument itself;
    // without both callbacks nothing happens.
    m_callbacks.onShow(m_callbacks.useQr(link.content));
}

void QrTool::rename(const QrLink& link) {
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"qr-rename-dialog"_s);
    dialog->setWindowTitle(u"이름 바꾸기"_s);
    // open() does not block, and the dialog deletes itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* field = new QLineEdit(link.title);
    field->setObjectName(u"qr-rename-field"_s);
    field->setPlaceholderText(defaultQrTitle(link.content));
    auto* cancel = new SoftButton(u"그만두기"_s);
    cancel->setObjectName(u"qr-rename-cancel"_s);
    auto* apply = new SoftButton(u"바꾸기"_s);
    apply->setObjectName(u"qr-rename-apply"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new BoardLabel(u"이름 바꾸기"_s, 20));
    layout->addWidget(field);
    layout->addLayout(buttons);
    dialog->setMinimumWidth(420);
    connect(cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
    connect(apply, &QAbstractButton::clicked, dialog, &QDialog::accept);
    connect(field, &QLineEdit::returnPressed, dialog, &QDialog::accept);
    // The dialog is the tool's child: when the tool goes, so does the dialog, and no answer arrives.
    connect(dialog, &QDialog::accepted, this, [this, field, id = link.id] {
        if (m_callbacks.renameQr) {
            m_callbacks.renameQr(id, field->text());
        }
    });
    dialog->open();
    field->setFocus();
}

void QrTool::remove(const QrLink& link) {
    if (m_callbacks.removeQr) {
        // The selection is cleared only when the removed link was the selected one. The undo
        // action captures the whole link by value, so restoreQr gets it back even though it is
        // gone from the inputs.
        m_callbacks.removeQr(link.id);
    }
    if (m_selectedId == link.id) {
        select(std::nullopt);
    }
    // The undo offer stays until the teacher takes it, closes it or another message comes.
    m_message->show(qrTitle(link) + u"을(를) 지웠어요"_s,
                    {u"되돌리기"_s,
                     [this, link] {
                         if (m_callbacks.restoreQr)
                             m_callbacks.restoreQr(link);
                     }},
                    0, true);
}

void QrTool::copyImage(const QrLink& link) {
    // The caption is the link's title in the page's font. A failed render and a failed clipboard
    // copy give the same message.
    const Result<QByteArray> png = renderQrPng(link.content, fontFamily(), qrTitle(link));
    if (png.ok() && copyPngToClipboard(png.value(), this)) {
        say(u"QR 그림을 복사했어요. 카톡이나 한글에 Ctrl+V로 붙이세요"_s);
    } else {
        say(u"그림을 복사하지 못했어요"_s);
    }
}

QString QrTool::suggestedPngName(const QString& title) {
    static const QString forbidden = u"\\/:*?\"<>|"_s;
    QString name;
    for (const QChar c : title) {
        // Characters that file names on Windows reject, and control characters, each become '_'.
        // For example, "a/b:c" gives "QR_a_b_c.png".
        name += forbidden.contains(c) || c.category() == QChar::Other_Control ? u'_' : c;
    }
    // room is 100 − 3 − 4 = 93 UTF-16 units, so the whole name stays within suggestedNameLimit.
    const qsizetype room = suggestedNameLimit - 3 - 4; // "QR_" and ".png"
    if (name.size() > room) {
        qsizetype cut = room;
        // If unit 93 is the first half of a surrogate pair, the cut moves to 92 so the pair is not
        // split.
        if (name.at(cut - 1).isHighSurrogate()) {
            --cut; // never half of an emoji
        }
        name.truncate(cut);
    }
    return u"QR_"_s + name + u".png"_s;
}

void QrTool::savePng(const QrLink& link) {
    auto* dialog = new QFileDialog(this, u"PNG 저장"_s);
    dialog->setObjectName(u"qr-save-dialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(u"PNG 그림 (*.png)"_s);
    // The dialog adds the suffix itself, so its own question about replacing a file names the real file.
    dialog->setDefaultSuffix(u"png"_s);
    dialog->selectFile(suggestedPngName(qrTitle(link)));
    // Saving happens only when a file is chosen; cancelling emits nothing.
    connect(dialog, &QFileDialog::fileSelected, this, [this, link](const QString& path) { writePng(link, path); });
    dialog->open();
}

void QrTool::writePng(const QrLink& link, const QString& chosenPath) {
    // An empty path is ignored without a message.
    if (chosenPath.isEmpty()) {
        return;
    }
    QString path = chosenPath;
    // The dialog adds "png" only to a name with no suffix. A name like "photo.jpg" therefore
    // arrives unchanged, becomes "photo.jpg.png", and is refused if that file already exists.
    if (!path.endsWith(u".png"_s, Qt::CaseInsensitive)) {
        path += u".png"_s;
        // The dialog asked about the name without ".png" only; a file under the longer name is kept.
        if (probePath(path).kind != PathKind::missing) {
            say(u"저장하지 못했어요"_s);
            return;
        }
    }
    const Result<QByteArray> png = renderQrPng(link.content, fontFamily(), qrTitle(link));
    // The picture is rendered again here, so it uses the font family and title in effect at save
    // time.
    if (!png.ok() || !writeFileAtomically(path, png.value()).ok()) {
        say(u"저장하지 못했어요"_s);
        return;
    }
    say(u"저장했어요"_s);
}

void QrTool::copyLink(const QrLink& link) {
    // A failed copy shows no message.
    if (copyTextToClipboard(link.content)) {
        say(u"링크를 복사했어요"_s);
    }
}

void QrTool::say(const QString& text) {
    m_message->show(text);
}

QString QrTool::message() const {
    return m_message->text();
}

void QrTool::select(const std::optional<QString>& id) {
    // The list and preview are refreshed only when the selection actually changes.
    if (id != m_selectedId) {
        m_selectedId = id;
        refreshList();
        refreshPreview();
    }
}

void QrTool::setDragging(bool dragging) {
    m_dropZone->setDragging(dragging);
}

std::optional<QrLink> QrTool::selected() const {
    if (!m_selectedId) {
        return std::nullopt;
    }
    for (const QrLink& link : m_inputs.qrLinks) {
        if (link.id == *m_selectedId) {
            return link;
        }
    }
    return std::nullopt;
}

QString QrTool::fontFamily() const {
    // Only the family is taken from the theme's text font; renderQrPng sets its own size and
    // weight.
    return BoardTheme::of(this).textFont(BoardTheme::baseEm).family();
}

void QrTool::refreshList() {
    const QList<QrLink>& links = m_inputs.qrLinks;
    m_emptyList->setVisible(links.isEmpty());
    m_scroll->setVisible(!links.isEmpty());

    // Rows live as long as their link, so a list refresh keeps hover and fades where they are.
    QSet<QString> ids;
    for (const QrLink& link : links) {
        ids.insert(link.id);
    }
    // m_rows maps link ids to row widgets; only rows whose link has gone are dropped.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!ids.contains(it.key())) {
            // Later: the row's own remove button may be what removed the link.
            it.value()->hide();
            it.value()->deleteLater();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    // This removes every layout item, including the headings, spacings and the stretch. The
    // widgets themselves keep their parent and are placed again below.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        delete item; // widgets stay; only their places are laid out again
    }
    const auto rowFor = [this](const QrLink& link) {
        QrLinkRow* row = m_rows.value(link.id);
        if (row == nullptr) {
            row = new QrLinkRow;
            const QString id = link.id;
            // The link is looked up when a signal fires, so row actions use the current data, not
            // the data from when the row was made. A link that is already gone makes the action do
            // nothing.
            const auto linkOf = [this, id]() -> std::optional<QrLink> {
                for (const QrLink& l : m_inputs.qrLinks) {
                    if (l.id == id) {
                        return l;
                    }
                }
                return std::nullopt;
            };
            // A tap selects by id, so it works even if the row's link has since changed.
            connect(row, &QrLinkRow::tapped, this, [this, id] { select(id); });
            connect(row, &QrLinkRow::doubleTapped, this, [this, linkOf] {
                if (const auto l = linkOf()) {
                    showLink(*l);
                }
            });
            connect(row, &QrLinkRow::starToggled, this, [this, id] {
                if (m_callbacks.toggleQrStar) {
                    m_callbacks.toggleQrStar(id);
                }
            });
            connect(row, &QrLinkRow::renameAsked, this, [this, linkOf] {
                if (const auto l = linkOf()) {
                    rename(*l);
                }
            });
            connect(row, &QrLinkRow::removeAsked, this, [this, linkOf] {
                if (const auto l = linkOf()) {
                    remove(*l);
                }
            });
            m_rows.insert(link.id, row);
        }
        row->setLink(link);
        row->setSelected(m_selectedId == link.id);
        row->show(); // now, not when the layout gets round to it, so the list is whole at once
        return row;
    };

    const QList<QrLink> starred = starredQrLinks(links);
    QList<QrLink> recent = recentQrLinks(links);
    // Every link with starred set is dropped here, so a starred link appears only under the
    // starred heading.
    recent.removeIf([](const QrLink& link) { return link.starred; });
    m_starredHeading->setVisible(!starred.isEmpty());
    m_recentHeading->setVisible(!recent.isEmpty());
    if (!starred.isEmpty()) {
        m_listLayout->addWidget(m_starredHeading);
        for (const QrLink& link : starred) {
            m_listLayout->addWidget(rowFor(link));
        }
        m_listLayout->addSpacing(starredGap);
    }
    if (!recent.isEmpty()) {
        m_listLayout->addWidget(m_recentHeading);
        for (const QrLink& link : recent) {
            m_listLayout->addWidget(rowFor(link));
        }
    }
    // The final stretch keeps the rows packed at the top of the scroll area.
    m_listLayout->addStretch(1);
}

void QrTool::refreshPreview() {
    const auto link = selected();
    m_emptyPreview->setVisible(!link);
    m_preview->setVisible(link.has_value());
    if (!link) {
        return;
    }
    m_picture->setContent(link->content);
    m_previewTitle->setText(qrTitle(*link));
    m_previewContent->setText(link->content);
    const auto content = extractQrContent(link->content);
    QString notice;
    // Content that is not a URL always gets the text notice. Only a URL longer than
    // denseLinkLength gets the density notice: one of 301 characters does, one of 300 does not.
    if (!content || !content->isUrl) {
        notice = u"링크가 아니라 글이에요 — 찍으면 글만 보여요"_s;
    } else if (link->content.size() > denseLinkLength) {
        notice = u"링크가 길어서 QR이 촘촘해요. 멀리서는 잘 안 찍힐 수 있어요"_s;
    }
    m_previewNotice->setText(notice);
    m_previewNotice->setVisible(!notice.isEmpty());
    m_starPill->setText(link->starred ? u"★ 떼기"_s : u"★ 붙이기"_s);
    // The pill's width changes with its text, so the flow layout must be told to measure it again.
    m_starPill->updateGeometry();
}

void QrTool::applyInputFont() {
    // The board's style sheet sets every field's size; this field's own rule is the one that wins.
    const BoardTheme theme = BoardTheme::of(this);
    // The size is rounded to whole pixels, so at scale 1 the 17.6 becomes 18px.
    m_input->setStyleSheet(u"font-size: %1px;"_s.arg(qRound(scaledPx(inputTextSize, theme))));
}

bool QrTool::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        applyInputFont();
    }
    return QWidget::event(event);
}

void QrTool::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_V && mods == Qt::ControlModifier && focusWidget() != m_input) {
        paste();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QrTool::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus is taken only when nothing inside the page already has it, so a focused field keeps
    // its focus.
    if (focusWidget() == nullptr) {
        setFocus(); // so Ctrl+V pastes a code right away
    }
}

void QrTool::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) {
        // Drags carrying URLs or text are accepted, but the border appears only for URLs; a plain
        // text drag is accepted without it.
        setDragging(event->mimeData()->hasUrls());
        event->acceptProposedAction();
    }
}

void QrTool::dragLeaveEvent(QDragLeaveEvent* event) {
    setDragging(false);
    QWidget::dragLeaveEvent(event);
}

void QrTool::dropEvent(QDropEvent* event) {
    // Every drop is accepted; dropped decides what it means and reports when it means nothing.
    event->acceptProposedAction();
    dropped(*event->mimeData());
}

} // namespace veltro
