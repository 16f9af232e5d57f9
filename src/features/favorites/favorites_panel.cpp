/*
 * Collects favourites from a drop zone, file and folder choosers, the clipboard and a typed
 * address, and shows them as tiles in a scrolling grid. Every way of adding ends in addTargets or
 * onAddNamed: paths are normalized and de-duplicated, then handed to the callbacks, and the panel
 * waits for the owner to send the new list back through setInputs. setInputs sizes the grid and
 * asks the thumbnail cache to look again at new or moved paths; the cache's ready signal updates
 * the tiles that show that path. The grid only computes places. placeTilesInView builds tiles for
 * the rows in view, keyed by favourite id in m_tiles, and deletes the rest. A pasted picture is
 * encoded and saved on a worker, and the result comes back through a continuation on the
 * application object.
 */
#include "features/favorites/favorites_panel.h"

#include "core/data/favorite_import.h"
#include "core/data/open_on_computer.h"
#include "core/logic/links/favorites.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/pill.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/scaled_px.h"
#include "features/common/clipboard.h"
#include "features/common/dialog_frame.h"
#include "features/common/field_mark.h"
#include "features/common/file_chooser.h"
#include "features/favorites/favorite_thumbnails.h"
#include "features/tools/tool_shell.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QFuture>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtConcurrent>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace favorites_panel_detail {

constexpr int kRowGap = 12;
// Length of the fade between idle and lit, in milliseconds; setDragging restarts it from the
// current m_lit.
constexpr int kDropAnimationMs = 140;
constexpr qreal kDropLineIdle = 1.5;
constexpr qreal kDropLineLit = 3;
constexpr qreal kDropRadius = 18;
// Drop zone font sizes go through scaledPx, while the message, empty and tile text sizes are
// passed to BoardLabel or textFont without it.
constexpr qreal kDropTextPx = 19.2;
constexpr qreal kDropHintPx = 14.4;
constexpr qreal kDropIconPx = 40;
constexpr qreal kMessagePx = 16;
constexpr qreal kEmptyPx = 17.6;
constexpr qreal kTileRadius = 18;
constexpr int kThumbRadius = 12;
// The tile text column starts at kTilePad + thumbnail side + kTilePad and stops kTileRightMargin
// short of the right edge.
constexpr int kTilePad = 14;
constexpr int kTileRightMargin = 28;
// The corner buttons sit this far in from the tile's top and right edges.
constexpr int kCornerInset = 5;
constexpr qreal kCornerIconPx = 14;
// Font size of the emoji drawn in the thumbnail square when a tile has no picture.
constexpr qreal kEmojiPx = 34;
constexpr qreal kNamePx = 17.6;
constexpr qreal kPathPx = 12.48;
constexpr int kNamePathGap = 5;
constexpr qreal kRenamePathPx = 12;

// Source labels put at the front of addTargets' message when nothing new was found, so the message
// says which way of adding came up empty.
const QString kFromFiles = u"파일 선택"_s;
const QString kFromFolder = u"폴더 선택"_s;
const QString kFromDrop = u"끌어 놓은 것"_s;
const QString kFromClipboard = u"클립보드"_s;
const QString kFromClipboardPicture = u"클립보드 사진"_s;
const QString kFromTyped = u"입력한 글"_s;
// setPasting swaps between these two labels.
const QString kPasteLabel = u"붙여넣기  Ctrl+V"_s;
const QString kPastingLabel = u"붙이는 중…"_s;

// The moment a paste began, read on the UI thread, for naming the picture on a worker.
class PasteMomentClock final : public Clock {
public:
    // The worker is given this copied time and never reads the panel's m_clock, so every call to
    // now() returns the moment the paste began, not the moment of saving.
    explicit PasteMomentClock(QDateTime at) : m_at(std::move(at)) {}
    [[nodiscard]] QDateTime now() const override { return m_at; }

private:
    QDateTime m_at;
};

// Passed from the paste worker to its continuation; an empty path with an empty refusal is
// reported as the generic paste failure.
struct SavedPicture {
    QString path;    // empty when the picture was refused or saving failed
    QString refusal; // why the picture was refused, when it was
};

// Dropped files win; only a drop without files has its text parsed, and a result with no targets
// makes addTargets report nothing new.
QStringList dropTargets(const QMimeData& data) {
    const ClipboardOffer offer = clipboardOfferOf(data);
    if (!offer.files.isEmpty())
        return offer.files;
    return favoriteTargetsFromText(offer.text);
}

// Control and V, with no other modifier; a held key's repeats count too.
bool isPasteKey(const QKeyEvent* event) {
    // The keypad flag is masked out, and the rest must equal Control exactly, so Ctrl+Shift+V or
    // Ctrl+Alt+V are not pastes.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    return event->key() == Qt::Key_V && held == Qt::ControlModifier;
}

// The object name is the key given; the parent owns the field, and addFieldMark puts the icon on
// it.
QLineEdit* makeField(const QString& key, const QString& icon, const QString& hint, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(key);
    field->setPlaceholderText(hint);
    addFieldMark(field, icon);
    return field;
}

} // namespace favorites_panel_detail

using namespace favorites_panel_detail;

// ---- the drop zone

FavoritesDropZone::FavoritesDropZone(std::function<void(const QStringList&)> onDrop, QWidget* parent)
    : QWidget(parent), m_onDrop(std::move(onDrop)), m_animation(new QVariantAnimation(this)) {
    setObjectName(u"favorites-drop-zone"_s);
    // Without this the widget gets none of the drag events below.
    setAcceptDrops(true);
    setFixedHeight(kHeight);
    m_animation->setDuration(kDropAnimationMs);
    // Each animation frame stores the blend factor and repaints; paintEvent derives pen width and
    // fill from m_lit.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_lit = value.toReal();
        update();
    });
    // Colours are read from the theme at paint time, so a theme change only needs a repaint.
    repaintOnThemeChange(this);
}

void FavoritesDropZone::setDragging(bool dragging) {
    // Repeated enters or leaves return here, so the fade is not restarted on every event.
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    m_animation->stop();
    // Starting from the current m_lit rather than 0 or 1 lets a reversal continue from where it
    // is: leaving at 0.4 fades 0.4 → 0 over the full duration.
    m_animation->setStartValue(m_lit);
    m_animation->setEndValue(dragging ? 1.0 : 0.0);
    m_animation->start();
}

void FavoritesDropZone::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& p = theme.palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal line = kDropLineIdle + (kDropLineLit - kDropLineIdle) * m_lit;
    // Inset by half the pen width so the thick stroke stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    const QColor idleFill = withOpacity(p.softAccent, 0.55);
    const QColor litFill = withOpacity(p.accent, 0.16);
    QColor fill = idleFill;
    // Each channel, alpha included, is blended linearly: at m_lit 0 the fill is idleFill, at 1 it
    // is litFill.
    fill.setRedF(float(idleFill.redF() + (litFill.redF() - idleFill.redF()) * m_lit));
    fill.setGreenF(float(idleFill.greenF() + (litFill.greenF() - idleFill.greenF()) * m_lit));
    fill.setBlueF(float(idleFill.blueF() + (litFill.blueF() - idleFill.blueF()) * m_lit));
    fill.setAlphaF(float(idleFill.alphaF() + (litFill.alphaF() - idleFill.alphaF()) * m_lit));
    painter.setBrush(fill);
    painter.setPen(QPen(p.accent, line));
    painter.drawRoundedRect(box, kDropRadius, kDropRadius);

    // The text follows m_dragging at once, while the colours fade, so the headline and icon switch
    // at the start of the drag.
    const bool lit = m_dragging;
    const QFont big = theme.textFont(scaledPx(kDropTextPx, theme));
    const QFont small = theme.textFont(scaledPx(kDropHintPx, theme));
    const qreal bigHeight = QFontMetricsF(big).height();
    const qreal smallHeight = lit ? 0 : QFontMetricsF(small).height();
    const qreal icon = kDropIconPx;
    // Icon, 4 px, headline and, when idle, 6 px plus the hint are centred as one block; with a 118
    // px zone and, say, heights of 24 and 18, total is 40 + 4 + 24 + 6 + 18 = 92 and y starts at
    // 13.
    const qreal total = icon + 4 + bigHeight + (lit ? 0 : 6 + smallHeight);
    qreal y = (height() - total) / 2;
    paintIcon(painter, QRectF((width() - icon) / 2, y, icon, icon), lit ? u"download"_s : u"upload"_s, p.accent);
    y += icon + 4;
    painter.setFont(big);
    painter.setPen(p.ink);
    const QString headline = lit ? u"여기에 놓으세요"_s : u"파일이나 폴더를 이곳으로 끌어오세요"_s;
    // Elided to width − 24, leaving 12 px each side.
    painter.drawText(QRectF(0, y, width(), bigHeight), Qt::AlignCenter,
                     QFontMetricsF(big).elidedText(headline, Qt::ElideRight, width() - 24));
    // The lit zone shows only the icon and headline.
    if (lit)
        return;
    y += bigHeight + 6;
    painter.setFont(small);
    painter.setPen(p.mutedInk);
    painter.drawText(QRectF(0, y, width(), smallHeight), Qt::AlignCenter,
                     QFontMetricsF(small).elidedText(u"탐색기에서 여러 개를 한꺼번에 놓아도 됩니다"_s, Qt::ElideRight,
                                                     width() - 24));
}

void FavoritesDropZone::dragEnterEvent(QDragEnterEvent* event) {
    // A drag with neither URLs nor text is ignored: the zone stays idle and no drop follows.
    if (!event->mimeData()->hasUrls() && !event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    setDragging(true);
}

void FavoritesDropZone::dragMoveEvent(QDragMoveEvent* event) {
    // Every move is accepted, because the decision was already made on enter.
    event->acceptProposedAction();
}

void FavoritesDropZone::dragLeaveEvent(QDragLeaveEvent*) {
    setDragging(false);
}

void FavoritesDropZone::dropEvent(QDropEvent* event) {
    // The lit state is cleared before the callback runs.
    setDragging(false);
    event->acceptProposedAction();
    // The callback may be empty, and the targets list may be empty.
    if (m_onDrop)
        m_onDrop(dropTargets(*event->mimeData()));
}

// ---- a tile

FavoritePanelTile::FavoritePanelTile(const Favorite& favorite, QWidget* parent)
    : QAbstractButton(parent), m_name(new BoardLabel(QString(), kNamePx, this)),
      m_path(new BoardLabel(QString(), kPathPx, this)), m_rename(new RoundIconButton(u"edit"_s, kCornerIconPx, this)),
      m_remove(new RoundIconButton(u"close"_s, kCornerIconPx, this)) {
    setCursor(Qt::PointingHandCursor);
    m_name->setMaxLines(2);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_path->setTone(BoardLabel::Tone::mutedInk);
    m_path->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QWidget* label : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_path)})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rename->setToolTip(u"알림판에 보일 이름 고치기"_s);
    m_remove->setToolTip(u"즐겨찾기에서 빼기"_s);
    connect(m_rename, &QAbstractButton::clicked, this, &FavoritePanelTile::renameRequested);
    connect(m_remove, &QAbstractButton::clicked, this, &FavoritePanelTile::removeRequested);
    // The default m_favorite has a different path, so the constructor's call leaves the thumbnail
    // null.
    setFavorite(favorite);
    repaintOnThemeChange(this);
}

void FavoritePanelTile::setFavorite(const Favorite& favorite) {
    // Compared before overwriting: only a new path drops the picture, so a rename keeps it.
    const bool newPath = favorite.path != m_favorite.path;
    m_favorite = favorite;
    // Every object name carries the id, so each tile and its buttons can be found by name.
    setObjectName(u"favorite-open-"_s + favorite.id);
    m_rename->setObjectName(u"favorite-rename-"_s + favorite.id);
    m_remove->setObjectName(u"favorite-remove-"_s + favorite.id);
    m_name->setText(favoriteName(favorite));
    m_path->setText(favorite.path);
    // Escaped so a path is shown as plain text in the tooltip.
    setToolTip(favorite.path.toHtmlEscaped());
    if (newPath)
        m_thumbnail = {};
    update();
}

void FavoritePanelTile::setThumbnail(const QImage& thumbnail) {
    m_thumbnail = thumbnail;
    update();
}

void FavoritePanelTile::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    place();
}

void FavoritePanelTile::place() {
    const int side = FavoriteThumbnails::kSide;
    // Both corner buttons are squares of the rename button's hinted width, remove at the far right
    // and rename just left of it.
    const int corner = m_rename->sizeHint().width();
    m_remove->setGeometry(width() - kCornerInset - corner, kCornerInset, corner, corner);
    m_rename->setGeometry(width() - kCornerInset - 2 * corner, kCornerInset, corner, corner);
    const int left = kTilePad + side + kTilePad;
    // Clamped at 0 for tiles narrower than the padding.
    const int textWidth = std::max(0, width() - left - kTileRightMargin);
    // The name gets the height of up to two lines at the text width, and the path one line.
    const int nameHeight = m_name->heightForWidth(textWidth);
    const int pathHeight = m_path->sizeHint().height();
    // The name and path block is centred vertically: a 150 px tile with a 44 px name and a 16 px
    // path gives top = (150 − 44 − 5 − 16) / 2 = 42.
    const int top = (height() - nameHeight - kNamePathGap - pathHeight) / 2;
    m_name->setGeometry(left, top, textWidth, nameHeight);
    m_path->setGeometry(left, top + nameHeight + kNamePathGap, textWidth, pathHeight);
}

void FavoritePanelTile::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A pressed tile is tinted with softAccent at 0.6 through mixed.
    painter.setBrush(isDown() ? mixed(theme.palette.surface, theme.palette.softAccent, 0.6) : theme.palette.surface);
    painter.drawRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);
    const int side = FavoriteThumbnails::kSide;
    const QRectF square(kTilePad, (height() - side) / 2.0, side, side);
    if (!m_thumbnail.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(square, kThumbRadius, kThumbRadius);
        // Clipped to the rounded square and unclipped after, and the return skips the emoji.
        painter.setClipPath(clip);
        painter.drawImage(square, m_thumbnail);
        painter.setClipping(false);
        return;
    }
    painter.setFont(theme.textFont(kEmojiPx));
    painter.setPen(theme.palette.ink);
    // Without a picture, favoriteIcon picks the emoji from the path.
    painter.drawText(square, Qt::AlignCenter, favoriteIcon(m_favorite.path));
}

// ---- the grid

FavoritesGrid::FavoritesGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(u"favorites-grid"_s);
}

int FavoritesGrid::columnsFor(int width) {
    // Whole 270 px columns clamped to 2…5: 600 px gives 2, 900 gives 3, 300 gives 1 → 2, and 2000
    // gives 7 → 5.
    return std::clamp(width / kColumnWidth, 2, 5);
}

int FavoritesGrid::heightFor(int width) const {
    if (m_count == 0)
        return 0;
    const int columns = columnsFor(width);
    // At 900 px with 3 columns the tiles are (900 − 24) / 3 = 292 wide and round(292 / 1.8) = 162
    // high.
    const qreal tileWidth = qreal(width - (columns - 1) * kGap) / columns;
    const int tileHeight = qRound(tileWidth / FavoritePanelTile::kRatio);
    // Rows are rounded up: 7 favourites in 3 columns take 3 rows, 3 × 162 + 2 × 12 = 510 px, with
    // no gap after the last row.
    const int rows = int((m_count + columns - 1) / columns);
    return rows * tileHeight + (rows - 1) * kGap;
}

void FavoritesGrid::setCount(qsizetype count) {
    // Changes nothing on screen; the panel follows with fitGrid and placeTilesInView.
    m_count = count;
}

// The same formula as heightFor at the grid's current width; the two must agree or tiles would
// fall outside the fixed height.
int FavoritesGrid::tileHeight() const {
    const int columns = columnsFor(width());
    const qreal tileWidth = qreal(width() - (columns - 1) * kGap) / columns;
    return qRound(tileWidth / FavoritePanelTile::kRatio);
}

QRect FavoritesGrid::placeOf(qsizetype i) const {
    const int columns = columnsFor(width());
    const qreal tileWidth = qreal(width() - (columns - 1) * kGap) / columns;
    const int column = int(i % columns);
    const int row = int(i / columns);
    // The left and right edges are rounded separately and the width is taken from them, so
    // neighbouring tiles meet without drifting: column 1 of 292 px tiles gives x 304 and right
    // 596.
    const int x = qRound(column * (tileWidth + kGap));
    const int right = qRound(column * (tileWidth + kGap) + tileWidth);
    return {x, row * (tileHeight() + kGap), right - x, tileHeight()};
}

std::pair<qsizetype, qsizetype> FavoritesGrid::placesWithin(int top, int bottom) const {
    // A step is one tile plus its gap below.
    const int step = tileHeight() + kGap;
    // With no count, an empty band or a non-positive step there is nothing to show, and the
    // divisions below are never reached.
    if (m_count == 0 || bottom <= top || step <= 0)
        return {0, 0};
    const qsizetype columns = columnsFor(width());
    // Clamped at 0 so a negative top does not give a negative row.
    const qsizetype firstRow = std::max(0, top / step);
    const qsizetype lastRow = (bottom - 1) / step; // a row's gap below it belongs to it
    // With a 174 px step, top 300 and bottom 700, rows 1 to 4 meet the band, and 3 columns give
    // places 3 to 15, each clamped to the count.
    return {std::min(m_count, firstRow * columns), std::min(m_count, (lastRow + 1) * columns)};
}

void FavoritesGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The panel listens to re-place tiles at the new width.
    Q_EMIT resized();
}

// ---- the panel

FavoritesPanel::FavoritesPanel(Callbacks callbacks, const Inputs& inputs, const Clock& clock, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_clock(clock), m_shell(new ToolShell(u"즐겨찾기 폴더"_s)),
      m_thumbnails(new FavoriteThumbnails(this)) {
    setObjectName(u"favorites-panel"_s);
    // Strong focus lets the panel itself receive Ctrl+V in keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    m_shell->setSubtitle(u"파일·폴더·사진·웹 주소를 모아 두고 바로 엽니다"_s);
    connect(m_shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });
    auto* files = new ToolPill(u"파일 고르기"_s);
    files->setObjectName(u"favorites-pick-files"_s);
    connect(files, &QAbstractButton::clicked, this, &FavoritesPanel::pickFiles);
    auto* folder = new ToolPill(u"폴더 고르기"_s);
    folder->setObjectName(u"favorites-pick-folder"_s);
    connect(folder, &QAbstractButton::clicked, this, &FavoritesPanel::pickFolder);
    // Kept as a member because setPasting relabels and disables it.
    m_pastePill = new ToolPill(kPasteLabel);
    m_pastePill->setObjectName(u"favorites-paste"_s);
    connect(m_pastePill, &QAbstractButton::clicked, this, &FavoritesPanel::paste);
    m_shell->setActions({files, folder, m_pastePill});

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kRowGap);
    // Drops go through addTargets with the drop label as their source.
    m_dropZone = new FavoritesDropZone([this](const QStringList& targets) { addTargets(targets, kFromDrop); }, body);
    column->addWidget(m_dropZone);

    auto* row = new QHBoxLayout;
    row->setSpacing(kRowGap);
    m_address = makeField(u"favorite-address-field"_s, u"link"_s, u"https://… 또는 C:\\수업자료\\…"_s, body);
    m_title = makeField(u"favorite-title-field"_s, u"bookmark"_s, u"이름 (예: 전담 시간표)"_s, body);
    auto* add = new Pill(u"＋ 주소 넣기"_s, body);
    add->setObjectName(u"favorite-address-add"_s);
    add->setSelected(true);
    row->addWidget(m_address, 3);
    row->addWidget(m_title, 2);
    row->addWidget(add);
    column->addLayout(row);
    connect(add, &QAbstractButton::clicked, this, &FavoritesPanel::addAddress);
    // Return in either field submits the address.
    connect(m_address, &QLineEdit::returnPressed, this, &FavoritesPanel::addAddress);
    connect(m_title, &QLineEdit::returnPressed, this, &FavoritesPanel::addAddress);
    // Filtered so Ctrl+V in a field runs the panel's paste instead of the field's own.
    m_address->installEventFilter(this);
    m_title->installEventFilter(this);

    m_messageLabel = new BoardLabel(QString(), kMessagePx, body);
    m_messageLabel->setObjectName(u"favorites-message"_s);
    m_messageLabel->setMaxLines(2);
    m_messageLabel->hide();
    column->addWidget(m_messageLabel);

    m_empty = new BoardLabel(u"아직 비어 있어요. 위에 파일을 놓거나 붙여 넣어 보세요."_s, kEmptyPx, body);
    m_empty->setObjectName(u"favorites-empty"_s);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column->addWidget(m_empty, 1);

    m_scroll = new QScrollArea(body);
    m_scroll->setObjectName(u"favorites-grid-scroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid follows the viewport's width; its height is fixed by fitGrid, which sets the scroll
    // range.
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_grid = new FavoritesGrid;
    m_grid->setAutoFillBackground(false);
    m_scroll->setWidget(m_grid);
    // Viewport resizes are caught in eventFilter to refit the grid.
    m_scroll->viewport()->installEventFilter(this);
    // Any width change or scroll re-runs placement.
    connect(m_grid, &FavoritesGrid::resized, this, &FavoritesPanel::placeTilesInView);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &FavoritesPanel::placeTilesInView);
    column->addWidget(m_scroll, 1);
    m_shell->setBody(body);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_shell);

    // Only tiles in view exist; tiles made later read the picture from the cache in makeTile.
    connect(m_thumbnails, &FavoriteThumbnails::ready, this, [this](const QString& path) {
        for (FavoritePanelTile* tile : std::as_const(m_tiles)) {
            if (tile->favorite().path == path)
                tile->setThumbnail(m_thumbnails->thumbnail(path));
        }
    });
    // Called last, once every widget it touches exists.
    setInputs(inputs);
}

void FavoritesPanel::setInputs(const Inputs& inputs) {
    // A panel with no tiles and no favourites always passes, so an empty first list still sets the
    // empty label and scroll area's visibility; later equal inputs return early.
    const bool first = m_tiles.isEmpty() && m_inputs.favorites.isEmpty();
    if (!first && inputs == m_inputs)
        return;
    // A favourite that is new or changed looks at its file again.
    QHash<QString, QString> pathBefore;
    // Old paths are recorded by id before the inputs are replaced.
    for (const Favorite& favorite : std::as_const(m_inputs.favorites))
        pathBefore.insert(favorite.id, favorite.path);
    m_inputs = inputs;
    // The count comes first, because fitGrid and placeTilesInView both read it.
    m_grid->setCount(inputs.favorites.size());
    const bool empty = inputs.favorites.isEmpty();
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);
    fitGrid();
    placeTilesInView();
    // Looked at only now that the tiles are in place: a quick look reports back before `refresh` returns.
    for (const Favorite& favorite : inputs.favorites) {
        const auto before = pathBefore.constFind(favorite.id);
        // New ids and moved paths are looked at again; a rename alone is not.
        if (before == pathBefore.cend() || *before != favorite.path)
            m_thumbnails->refresh(favorite.path);
    }
}

FavoritePanelTile* FavoritesPanel::makeTile(const Favorite& favorite) {
    auto* tile = new FavoritePanelTile(favorite, m_grid);
    // The tile's current favourite is read at click time, so these keep working after setFavorite.
    connect(tile, &QAbstractButton::clicked, this, [this, tile] { open(tile->favorite()); });
    connect(tile, &FavoritePanelTile::renameRequested, this, [this, tile] { rename(tile->favorite()); });
    connect(tile, &FavoritePanelTile::removeRequested, this, [this, id = favorite.id] {
        if (m_callbacks.onRemove)
            m_callbacks.onRemove(id);
    });
    // A null picture from the cache shows the emoji.
    tile->setThumbnail(m_thumbnails->thumbnail(favorite.path));
    // Shown explicitly because the tile is created under a grid that may already be visible.
    tile->show();
    return tile;
}

void FavoritesPanel::placeTilesInView() {
    const int top = m_scroll->verticalScrollBar()->value();
    // The band in view is from the scroll value down one viewport height, in grid coordinates.
    const auto [first, last] = m_grid->placesWithin(top, top + m_scroll->viewport()->height());
    QHash<QString, FavoritePanelTile*> kept;
    for (qsizetype i = first; i < last; ++i) {
        const Favorite& favorite = m_inputs.favorites.at(i);
        // take removes each tile in view from m_tiles, so what is left after the loop is out of
        // view or belongs to a removed favourite.
        FavoritePanelTile* tile = m_tiles.take(favorite.id);
        if (!tile) {
            tile = makeTile(favorite);
        } else if (tile->favorite() != favorite) {
            tile->setFavorite(favorite);
            // setFavorite may have dropped the picture on a path change, so it is read again from
            // the cache.
            tile->setThumbnail(m_thumbnails->thumbnail(favorite.path));
        }
        // Set every time because the width or the favourite's index may have changed.
        tile->setGeometry(m_grid->placeOf(i));
        kept.insert(favorite.id, tile);
    }
    for (FavoritePanelTile* gone : std::as_const(m_tiles)) {
        gone->hide();
        // Deleted later, so a tile whose own click signal led here is not destroyed while it is
        // still emitting.
        gone->deleteLater();
    }
    m_tiles = kept;
}

void FavoritesPanel::fitGrid() {
    // The viewport width is used, because the grid follows it.
    const int width = m_scroll->viewport()->width();
    m_grid->setFixedHeight(m_grid->heightFor(width));
}

bool FavoritesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        fitGrid();
        // The existing comment's reason holds at any width, since fitGrid may also change the
        // column count.
        placeTilesInView(); // a taller view shows more rows at the same width
    }
    // Ctrl+V collects from the clipboard wherever the caret is, the two fields included.
    const bool field = watched == m_address || watched == m_title;
    if (field && event->type() == QEvent::ShortcutOverride && isPasteKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver Ctrl+V as a key press instead of a shortcut, and
        // returning true hides it from the field.
        event->accept();
        return true;
    }
    if (field && event->type() == QEvent::KeyPress && isPasteKey(static_cast<QKeyEvent*>(event))) {
        // The key press is then caught here and runs the panel's paste, never the field's own.
        paste();
        return true;
    }
    // All other events go on as usual.
    return QWidget::eventFilter(watched, event);
}

void FavoritesPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A picture may have changed or gone while the panel was away.
    for (const Favorite& favorite : std::as_const(m_inputs.favorites))
        m_thumbnails->refresh(favorite.path);
    // Focus lets Ctrl+V work as soon as the panel appears.
    setFocus(Qt::OtherFocusReason);
}

void FavoritesPanel::keyPressEvent(QKeyEvent* event) {
    if (isPasteKey(event)) {
        paste();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Stores the text and flag for message() and messageIsError(); empty text hides the label.
void FavoritesPanel::say(const QString& text, bool error) {
    m_message = text;
    m_messageIsError = error;
    m_messageLabel->setText(text);
    // Errors are always kWarningRed; other text takes the theme accent read now.
    m_messageLabel->setColor(error ? QColor(kWarningRed) : BoardTheme::of(this).palette.accent);
    m_messageLabel->setVisible(!text.isEmpty());
}

void FavoritesPanel::setPasting(bool pasting) {
    m_pasting = pasting;
    m_pastePill->setText(pasting ? kPastingLabel : kPasteLabel);
    // Disabled while busy so a click cannot start a second paste; paste() also checks m_pasting
    // for key presses.
    m_pastePill->setEnabled(!pasting);
    m_pastePill->updateGeometry();
}

// Normalizes each path, skips empty ones, and skips any that isSamePath matches against a current
// favourite or an earlier one in this batch: [a, a, "", existing b] leaves [a].
void FavoritesPanel::addTargets(const QStringList& paths, const QString& source) {
    QStringList fresh;
    for (const QString& path : paths) {
        const QString normalized = normalizePath(path);
        if (normalized.isEmpty())
            continue;
        const auto same = [&normalized](const QString& other) { return isSamePath(other, normalized); };
        if (std::any_of(m_inputs.favorites.cbegin(), m_inputs.favorites.cend(),
                        [&same](const Favorite& favorite) { return same(favorite.path); }) ||
            std::any_of(fresh.cbegin(), fresh.cend(), same))
            continue;
        fresh.append(normalized);
    }
    if (fresh.isEmpty()) {
        say(source + u"에서 새로 넣을 파일이나 주소를 찾지 못했어요"_s, true);
        return;
    }
    if (m_callbacks.onAddPaths)
        m_callbacks.onAddPaths(fresh);
    // The count reported is the number handed on, whether or not onAddPaths is set.
    say(QString::number(fresh.size()) + u"개를 즐겨찾기에 넣었어요"_s);
}

void FavoritesPanel::addAddress() {
    // Both a typed address and a full path are parsed into targets.
    const QStringList targets = favoriteTargetsFromText(m_address->text());
    if (targets.isEmpty()) {
        say(u"웹 주소나 파일의 전체 경로를 적어 주세요"_s, true);
        return;
    }
    const QString name = m_title->text().trimmed();
    // A name is used only with exactly one target, which is checked for duplicates here, since
    // onAddNamed skips addTargets.
    if (!name.isEmpty() && targets.size() == 1) {
        const QString path = normalizePath(targets.first());
        if (std::any_of(m_inputs.favorites.cbegin(), m_inputs.favorites.cend(),
                        [&path](const Favorite& favorite) { return isSamePath(favorite.path, path); })) {
            say(u"이미 걸려 있어요"_s, true);
            // Returns before the fields are cleared, so the typed text stays for correction.
            return;
        }
        if (m_callbacks.onAddNamed)
            m_callbacks.onAddNamed(path, name);
        say(u"「"_s + name + u"」을(를) 즐겨찾기에 넣었어요"_s);
    } else {
        addTargets(targets, kFromTyped);
        if (!name.isEmpty())
            say(u"한 번에 여러 개를 넣어 이름은 안 붙였어요 — 카드의 ✎로 고쳐 주세요"_s);
    }
    m_address->clear();
    m_title->clear();
}

void FavoritesPanel::paste() {
    // A key press while busy is dropped, and the pill is disabled.
    if (m_pasting)
        return;
    setPasting(true);
    // No offer means reading the clipboard failed.
    const std::optional<ClipboardOffer> offer = readClipboardOffer();
    if (!offer) {
        say(kPasteFailed.toString(), true);
        setPasting(false);
        return;
    }
    // Files first, then text when there is no picture; each of these branches ends the pasting
    // state itself.
    if (!offer->files.isEmpty()) {
        addTargets(offer->files, kFromClipboard);
        setPasting(false);
        return;
    }
    if (!offer->hasPicture()) {
        addTargets(favoriteTargetsFromText(offer->text), kFromClipboard);
        setPasting(false);
        return;
    }
    // The picture is checked, decoded, encoded and written on a worker; the panel may be closed by the time
    // it is kept, and the favourite is added all the same.
    QtConcurrent::run([offer = *offer, at = m_clock.now()] {
        // Non-null pixels are encoded directly; otherwise the raw picture is converted from its
        // stated format.
        const Result<QByteArray> png = offer.pixels.isNull() ? pastedPictureAsPng(offer.picture, offer.pictureFormat)
                                                             : pastedPixelsAsPng(offer.pixels);
        if (!png)
            return SavedPicture{{}, png.error()};
        const Result<QString> saved = savePastedFavoriteImage(*png, PasteMomentClock(at));
        // A failed save gives an empty path and an empty refusal, shown as the generic failure.
        return SavedPicture{saved ? *saved : QString(), {}};
    })
        .then(qApp,
              [self = QPointer<FavoritesPanel>(this), onAddPaths = m_callbacks.onAddPaths](const SavedPicture& saved) {
                  if (!self) {
                      if (!saved.path.isEmpty() && onAddPaths)
                          onAddPaths({saved.path});
                      return;
                  }
                  if (saved.path.isEmpty())
                      self->say(saved.refusal.isEmpty() ? kPasteFailed.toString() : saved.refusal, true);
                  else
                      self->addTargets({saved.path}, kFromClipboardPicture);
                  self->setPasting(false);
              });
}

void FavoritesPanel::pickFiles() {
    // Chosen files go through addTargets like any other source.
    chooseFiles(this,
                {.kind = FileChoice::Kind::openFiles,
                 .purpose = u"favorites-choose-files"_s,
                 .title = u"파일 고르기"_s,
                 .nameFilters = {u"수업 자료 (*)"_s},
                 .proposedName = {},
                 .acceptLabel = {}},
                [this](const QStringList& paths) { addTargets(paths, kFromFiles); });
}

void FavoritesPanel::pickFolder() {
    chooseFiles(this,
                {.kind = FileChoice::Kind::folder,
                 .purpose = u"favorites-choose-folder"_s,
                 .title = u"폴더 고르기"_s,
                 .nameFilters = {},
                 .proposedName = {},
                 .acceptLabel = u"이 폴더 걸기"_s},
                [this](const QStringList& paths) {
                    // Only the first entry is used, and an empty one is ignored.
                    if (!paths.first().isEmpty())
                        addTargets({paths.first()}, kFromFolder);
                });
}

void FavoritesPanel::open(const Favorite& favorite) {
    // The name is fixed at click time; an empty answer means the opening worked, otherwise the
    // answer follows the name as an error.
    openOnThisComputerLater(favorite.path, this, [this, name = favoriteName(favorite)](const QString& answer) {
        if (answer.isEmpty())
            say(name + u"을(를) 열었어요"_s);
        else
            say(name + u" — "_s + answer, true);
    });
}

// The form holds a field prefilled with the current name, a note and the path; the confirm
// callback passes the trimmed text, empty included.
void FavoritesPanel::rename(const Favorite& favorite) {
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* field = new QLineEdit(favorite.name, form);
    field->setObjectName(u"favorite-rename-field"_s);
    field->setPlaceholderText(u"예: 전담 시간표"_s);
    column->addWidget(field);
    auto* note = new BoardLabel(u"비우면 주소나 파일 이름을 그대로 씁니다"_s, kPathPx, form);
    note->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(note);
    column->addSpacing(kRowGap - 4);
    auto* where = new BoardLabel(favorite.path, kRenamePathPx, form);
    where->setTone(BoardLabel::Tone::mutedInk);
    where->setMaxLines(2);
    column->addWidget(where);
    QDialog* dialog = openDialogFrame(
        this, {.key = u"favorite-rename"_s, .helpText = u"알림판에 보일 이름"_s, .confirmText = u"저장"_s}, form,
        [this, field, id = favorite.id] {
            if (m_callbacks.onRename)
                m_callbacks.onRename(id, field->text().trimmed());
        });
    // A button with this name, when one is found, is renamed.
    if (auto* save = dialog->findChild<QAbstractButton*>(u"favorite-rename-confirm"_s))
        save->setObjectName(u"favorite-rename-save"_s);
    // Return in the field accepts the dialog.
    connect(field, &QLineEdit::returnPressed, dialog, &QDialog::accept);
    // The minimum width comes from the theme's size(26), so it follows the theme's scale.
    dialog->setMinimumWidth(qRound(BoardTheme::of(this).size(26)));
    field->setFocus();
}

} // namespace veltro
