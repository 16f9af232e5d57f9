/*
 * Builds the settings section where the class character is chosen, named and given its own
 * picture, plus the loader that turns a picture file into a stored data URL. Every control writes
 * straight to the config store through update(). The section listens to the store's changed
 * signal, so sync() redraws the tiles, the name hint and the picture buttons from the stored
 * appearance. A picture load runs characterPictureFrom on a worker through QtConcurrent, and
 * m_busy refuses a second load until the worker's answer comes back to the section. The name is
 * written on Enter and, through storeName(), when focus leaves the field.
 */
#include "features/settings/character_section.h"

#include "core/data/favorite_import.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/character_art.h"
#include "features/common/characters.h"
#include "features/common/file_chooser.h"
#include "features/common/flow_layout.h"
#include "features/common/tap_outside.h"
#include "features/common/worker_answer.h"
#include "features/settings/settings_tile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Each tile's fixed width. sizeHint reuses it, so the hinted width always matches the width set in
// the constructor.
constexpr int kChoiceWidth = 96;
// Side of the art square. Together with the 8px top margin it also places the sign that paintEvent
// draws when there is no art.
constexpr qreal kChoiceArt = 56;
constexpr qreal kChoiceIcon = 28;
constexpr qreal kChoiceLabelPx = 15.2;
constexpr int kNameFieldWidth = 300;
// The id that means the class's own picture. A loaded picture selects it, and the clear button
// moves away from it to "dog".
const QString kCustomId = u"custom"_s;
// The only id whose tile shows the "block" sign; every other tile without art shows "plus".
const QString kNoneId = u"none"_s;
// The note shown whenever setNote gets no text.
const QString kPictureHint = u"배경이 없는 PNG가 가장 예쁩니다. 240px로 줄여 설정에 함께 담아 두므로 백업 한 장이면 다른 "
                             u"컴퓨터에서도 그대로 나옵니다"_s;

// Every refusal in characterPictureFrom returns this one failure, so the caller cannot tell an
// oversized file from one that does not decode.
Result<QString> unreadablePicture() {
    return Result<QString>::failure(kPictureUnreadable.toString());
}

} // namespace

Result<QString> characterPictureFrom(const QString& path) {
    // A pipe or device would block the read, and a huge file is no picture a teacher means.
    const QFileInfo info(path);
    // The size is checked from the file info before opening, and checked again on the bytes
    // actually read, since the file can differ by the time it is read.
    if (!info.exists() || !info.isFile() || info.size() > CharacterSection::kMaxPictureFileBytes)
        return unreadablePicture();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadablePicture();
    // Reading one byte past the cap tells an over-long stream from one exactly at the cap. With a
    // 32 MiB cap, 32 MiB + 1 bytes back means refuse.
    const QByteArray bytes = file.read(CharacterSection::kMaxPictureFileBytes + 1);
    if (bytes.size() > CharacterSection::kMaxPictureFileBytes)
        return unreadablePicture();
    // The header's size decides before anything is decoded: a few bytes can declare a picture that
    // would take gigabytes.
    QByteArray probeBytes = bytes;
    // QBuffer needs a non-const array, so a second QByteArray is wrapped for probing and `bytes`
    // is left for shrinkToDataUrl.
    QBuffer probe(&probeBytes);
    probe.open(QIODevice::ReadOnly);
    // QImageReader::size() reads only the header, so pictureSizeAllowed judges the declared size
    // before any pixels are decoded.
    const QSize size = QImageReader(&probe).size();
    if (!pictureSizeAllowed(size))
        return unreadablePicture();
    Result<QString> url = shrinkToDataUrl(bytes);
    // The finished data URL is capped too, because it is kept inside the config. A failed shrink
    // and an oversized result are refused alike.
    if (!url || url->size() > kMaxCustomImageBytes)
        return unreadablePicture();
    return url;
}

// One character to choose: its drawing (or a sign) and its name.
class CharacterChoiceTile final : public QAbstractButton {
public:
    // The object name carries the choice id, for example "character-dog", so each tile can be
    // found by its id.
    CharacterChoiceTile(const CharacterChoice& choice, QWidget* parent)
        : QAbstractButton(parent), m_id(choice.id), m_art(new CharacterArt(this)),
          m_label(new BoardLabel(choice.label, kChoiceLabelPx, this)) {
        setObjectName(u"character-"_s + choice.id);
        setCursor(Qt::PointingHandCursor);
        setFixedWidth(kChoiceWidth);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 8, 6, 8);
        column->setSpacing(4);
        column->addWidget(m_art, 0, Qt::AlignHCenter);
        m_label->setAlignment(Qt::AlignCenter);
        column->addWidget(m_label);
        // The art lets mouse events through, so a click anywhere on the tile reaches the button
        // itself.
        m_art->setAttribute(Qt::WA_TransparentForMouseEvents);
        repaintOnThemeChange(this);
    }

    void setState(bool selected, const std::optional<QString>& customImage) {
        m_selected = selected;
        // Nothing to draw leaves the art's square empty, and the sign is painted there instead; an own
        // picture counts only once it really decodes as a picture.
        m_art->setInputs({m_id, kChoiceArt, customImage});
        // The custom tile needs a non-null decoded picture from the art to count as shown. Every
        // other id needs only CharacterArt::isVisible.
        m_shown = CharacterArt::isVisible(m_id, customImage) && (m_id != kCustomId || !m_art->picture().isNull());
        update();
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // The sign drawn instead of a picture: "block" for none, "plus" for a picture still to add.
    [[nodiscard]] QString sign() const { return m_shown ? QString() : (m_id == kNoneId ? u"block"_s : u"plus"_s); }

    // The height adds the art side, the 8+8 vertical margins and the 4px spacing to the label's
    // height. For example, a 20px label gives 56 + 16 + 4 + 20 = 96.
    [[nodiscard]] QSize sizeHint() const override {
        return {kChoiceWidth, qRound(kChoiceArt) + 16 + 4 + m_label->sizeHint().height()};
    }

protected:
    // A selected tile gets a 2px accent outline and a soft accent fill; any other tile gets the
    // surface fill with no outline. The rect is inset 1px so the pen is not clipped.
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_selected ? QPen(theme.palette.accent, 2) : Qt::NoPen);
        painter.setBrush(m_selected ? theme.palette.softAccent : theme.palette.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
        if (!m_shown) {
            const qreal side = scaledPx(kChoiceIcon, theme);
            // The sign box is centred across the tile and inside the art square that starts 8px
            // down. For example, a scaled side of 28 gives y = 8 + (56 − 28) / 2 = 22.
            const QRectF box((width() - side) / 2, 8 + (kChoiceArt - side) / 2, side, side);
            paintIcon(painter, box, sign(), theme.palette.mutedInk);
        }
    }

private:
    QString m_id;
    CharacterArt* m_art;
    BoardLabel* m_label;
    bool m_selected = false;
    // Starts true, so a tile painted before its first setState shows no sign.
    bool m_shown = true;
};

CharacterSection::CharacterSection(QWidget* parent)
    : SettingsSection(u"character"_s, u"우리 반 캐릭터"_s,
                      u"알림판 짝꿍 자리에 서서 다음 시간·숙제·오늘 무슨 날인지를 말해 줍니다."_s, parent) {
    auto* choices = new QWidget(this);
    auto* flow = new FlowLayout(choices, 10, 10);
    // One tile is made per choice and kept in m_choices under its id, so sync can mark the
    // selected one.
    for (const CharacterChoice& choice : characterChoices()) {
        auto* tile = new CharacterChoiceTile(choice, choices);
        flow->addWidget(tile);
        m_choices.insert(choice.id, tile);
        // A click only writes the id to the store. The tile's selected look changes when the
        // store's changed signal reaches sync.
        connect(tile, &QAbstractButton::clicked, this, [this, id = choice.id] {
            if (ConfigStore* store = services().stores.config)
                store->update([&id](const AppConfig& c) {
                    return c.copyWith({.appearance = c.appearance.copyWith({.character = id})});
                });
        });
    }
    body()->addWidget(choices);
    body()->addSpacing(16);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(12);
    auto* field = new QWidget(this);
    field->setFixedWidth(kNameFieldWidth);
    auto* fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(6);
    auto* prefix = unitLabel(u"이름"_s, field);
    prefix->setTone(BoardLabel::Tone::mutedInk);
    prefix->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fieldRow->addWidget(prefix);
    m_name = new QLineEdit(field);
    m_name->setObjectName(u"character-name"_s);
    fieldRow->addWidget(m_name, 1);
    nameRow->addWidget(field);
    auto* nameNote = new BoardLabel(u"아이들이 지어 준 이름을 적어 주세요. 비워 두면 기본 이름으로 부릅니다"_s, 15.2, this);
    nameNote->setTone(BoardLabel::Tone::mutedInk);
    nameNote->setMaxLines(2);
    nameRow->addWidget(nameNote, 1);
    body()->addLayout(nameRow);
    // Enter writes the text exactly as typed, without the trimmed comparison that storeName makes.
    connect(m_name, &QLineEdit::returnPressed, this, [this] {
        if (ConfigStore* store = services().stores.config) {
            const QString typed = m_name->text();
            store->update([&typed](const AppConfig& c) {
                return c.copyWith({.appearance = c.appearance.copyWith({.characterName = typed})});
            });
        }
    });
    // When watchFieldFocus calls back, focus is dropped from the field and storeName writes the
    // name if it differs from the stored one.
    watchFieldFocus(m_name, [this] {
        m_name->clearFocus();
        storeName();
    });
    body()->addSpacing(16);

    auto* pictureRow = new QHBoxLayout;
    pictureRow->setSpacing(8);
    m_picture = new SettingsTile(u"plus"_s, QString(), this);
    m_picture->setObjectName(u"character-picture"_s);
    m_picture->setOn(true);
    connect(m_picture, &QAbstractButton::clicked, this, &CharacterSection::pick);
    pictureRow->addWidget(m_picture);
    m_clear = new SoftButton(u"지우기"_s, this);
    m_clear->setObjectName(u"character-picture-clear"_s);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        ConfigStore* store = services().stores.config;
        if (!store)
            return;
        // The character shown when the button was drawn decides: an own picture falls back to the dog.
        const bool custom = store->config().appearance.character == kCustomId;
        // The stored picture is always cleared. The character changes only when it was the custom
        // one; any other current id is kept as it is.
        store->update([custom](const AppConfig& c) {
            return c.copyWith({.appearance = c.appearance.copyWith(
                                   {.character = custom ? u"dog"_s : c.appearance.character, .clearCustomImage = true})});
        });
    });
    pictureRow->addWidget(m_clear);
    pictureRow->addSpacing(4);
    m_note = new BoardLabel(QString(), 15.2, this);
    m_note->setObjectName(u"character-note"_s);
    m_note->setMaxLines(2);
    pictureRow->addWidget(m_note, 1);
    body()->addLayout(pictureRow);

    // Without a store the section is still built, but sync returns early and every control's write
    // is skipped.
    if (ConfigStore* store = services().stores.config) {
        connect(store, &ConfigStore::changed, this, &CharacterSection::sync);
        // m_nameGiven is seeded here, so storeName compares against the stored name even before
        // the first sync.
        m_nameGiven = store->config().appearance.characterName;
        m_name->setText(m_nameGiven);
    }
    // With no note, the picture hint is shown in muted ink.
    setNote(std::nullopt);
    sync();
}

void CharacterSection::sync() {
    const ConfigStore* store = services().stores.config;
    if (!store)
        return;
    const AppearanceConfig& a = store->config().appearance;
    // Only the tile whose id equals the stored character is marked selected. Every tile gets the
    // custom image, so the custom tile can decide whether it has a picture to draw.
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it)
        it.value()->setState(it.key() == a.character, a.customImage);
    // The field keeps what is typed; only its hint follows the character.
    m_nameGiven = a.characterName;
    // The hint is what characterName gives for the stored character with an empty given name.
    m_name->setPlaceholderText(characterName(a.character, QString()));
    // A picture counts as stored only if it decodes. A stored string that does not decode makes
    // the button offer to add a picture and hides the clear button.
    const bool stored = decodeCustomImage(a.customImage).has_value();
    m_picture->setText(stored ? u"다른 그림으로 바꾸기"_s : u"그림 파일 넣기"_s);
    // sync also runs on store changes during a load, so the picture button stays disabled while
    // m_busy is set.
    m_picture->setEnabled(!m_busy);
    m_picture->updateGeometry();
    m_clear->setVisible(stored);
}

void CharacterSection::storeName() {
    ConfigStore* store = services().stores.config;
    const QString typed = m_name->text();
    // The trimmed text is compared with the stored name, but the untrimmed text is written. For
    // example, stored "Momo" and typed " Momo " writes nothing.
    if (!store || typed.trimmed() == m_nameGiven)
        return;
    store->update([&typed](const AppConfig& c) {
        return c.copyWith({.appearance = c.appearance.copyWith({.characterName = typed})});
    });
}

// Runs before the section is removed, so a name still being typed is written instead of lost.
void CharacterSection::finishBeforeRemoval() {
    if (m_name->hasFocus())
        storeName();
}

// The note is kept in m_noteText. A real note is drawn in the accent colour; none falls back to
// the hint with the label's own colour.
void CharacterSection::setNote(const std::optional<QString>& note) {
    m_noteText = note;
    m_note->setText(note.value_or(kPictureHint));
    if (note)
        m_note->setColor(BoardTheme::of(this).palette.accent);
    else
        m_note->setColor(std::nullopt);
    m_note->setTone(BoardLabel::Tone::mutedInk);
}

void CharacterSection::pick() {
    chooseFiles(this,
                {.kind = FileChoice::Kind::openFile,
                 .purpose = u"choose-character-picture"_s,
                 .title = u"그림 파일 넣기"_s,
                 .nameFilters = {u"그림 (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"_s},
                 .proposedName = {},
                 .acceptLabel = {}},
                [this](const QStringList& paths) { loadPicture(paths.first()); });
}

void CharacterSection::loadPicture(const QString& path) {
    // A second load while one is running is ignored. m_busy is cleared only in the worker's
    // answer.
    if (m_busy)
        return;
    m_busy = true;
    m_picture->setEnabled(false);
    setNote(std::nullopt);
    // The path is captured by value, decoding runs on a worker thread, and whenWorkerAnswers
    // delivers the result back to this section.
    auto picture = QtConcurrent::run([path] { return characterPictureFrom(path); });
    whenWorkerAnswers(std::move(picture), this, [this](const Result<QString>& url) {
        m_busy = false;
        if (url) {
            if (ConfigStore* store = services().stores.config)
                store->update([&url](const AppConfig& c) {
                    // On success, one update both selects the custom character and stores the data
                    // URL.
                    return c.copyWith({.appearance = c.appearance.copyWith({.character = kCustomId, .customImage = *url})});
                });
            setNote(u"넣었어요! 알림판 짝꿍 자리에 나옵니다"_s);
        } else {
            setNote(kPictureUnreadable.toString());
        }
        // Now that m_busy is false, sync re-enables the picture button and refreshes its text and
        // the clear button.
        sync();
    });
}

} // namespace veltro
