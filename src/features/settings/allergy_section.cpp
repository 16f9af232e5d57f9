/*
 * Two settings sections both read services().stores, and each store may be absent, in which case
 * the matching controls stay inert. AllergySection shows one chip per numbered allergen. A tap
 * toggles that number in the config store, and sync, which runs again on every config change,
 * marks the chips and writes a summary line. NeisSection shows the board data status and a button
 * that starts a refresh of both the board data and the weather. It also offers a password field
 * for the teacher's key, which is stored through SecretStore; the stored outcome arrives in a
 * callback and is shown in a note. Sync there runs again on board data and secret changes.
 */
#include "features/settings/allergy_section.h"

#include "core/actions/classroom_actions.h"
#include "core/data/board_data_store.h"
#include "core/data/weather_store.h"
#include "core/model/board_data.h"
#include "core/store/config_store.h"
#include "core/store/secret_store.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/pill.h"
#include "core/theme/soft_button.h"
#include "features/common/flow_layout.h"
#include "features/settings/settings_tile.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The chip gap is used both across and between rows of the flow.
constexpr int kChipGap = 6;
constexpr int kSummaryGap = 10;
constexpr int kStatusGap = 16;
constexpr qreal kChipPx = 16;
constexpr qreal kStatusPx = 16;

} // namespace

// ---- allergies

AllergySection::AllergySection(QWidget* parent)
    : SettingsSection(u"allergy"_s, u"우리 반 알레르기"_s,
                      u"고른 것이 든 급식은 빨갛게 나오고, 급식 카드 위에 「조심」 줄이 붙습니다."_s, parent) {
    auto* chips = new QWidget(this);
    auto* flow = new FlowLayout(chips, kChipGap, kChipGap);
    // Allergens are numbered 1 to kAllergens; each chip reads "n. name" and gets the object name
    // allergy-n.
    for (qint64 n = 1; n <= kAllergens; ++n) {
        auto* chip = new Pill(QString::number(n) + u". "_s + allergenName(n), chips);
        chip->setObjectName(u"allergy-"_s + QString::number(n));
        chip->setPixelSize(kChipPx);
        chip->setColor(QColor::fromRgb(kWarningRed));
        // The click only changes the store; the chip's selected look changes later, when the store
        // emits changed and sync runs.
        connect(chip, &QAbstractButton::clicked, this, [this, n] {
            if (ConfigStore* store = services().stores.config)
                ClassroomActions::toggleAllergy(*store, n);
        });
        flow->addWidget(chip);
        // Chips are keyed by allergen number so that sync can look each one up against the stored
        // list.
        m_chips.insert(n, chip);
    }
    body()->addWidget(chips);
    body()->addSpacing(kSummaryGap);
    m_summary = new BoardLabel(QString(), kStatusPx, this);
    m_summary->setObjectName(u"allergy-summary"_s);
    m_summary->setTone(BoardLabel::Tone::mutedInk);
    // The summary may wrap, but to no more than three lines.
    m_summary->setMaxLines(3);
    body()->addWidget(m_summary);

    // Without a config store the chips never toggle, and sync returns early, leaving every chip
    // unselected and the summary empty.
    if (ConfigStore* store = services().stores.config)
        connect(store, &ConfigStore::changed, this, &AllergySection::sync);
    sync();
}

QString AllergySection::summaryOf(const QList<qint64>& allergies) {
    if (allergies.isEmpty())
        return u"아직 고른 것이 없어요."_s;
    QStringList names;
    for (const qint64 n : allergies)
        names << allergenName(n);
    // The names follow the stored order; for example {1, 5} gives "2" plus the count wording, then
    // allergenName(1) and allergenName(5) joined by a comma.
    return QString::number(allergies.size()) + u"가지를 조심합니다 · "_s + names.join(u", "_s);
}

void AllergySection::sync() {
    const ConfigStore* store = services().stores.config;
    if (!store)
        return;
    const QList<qint64>& allergies = store->config().allergies;
    // A chip is selected exactly when its number is in the list; a stored number outside
    // 1..kAllergens has no chip but still counts in the summary.
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it)
        it.value()->setSelected(allergies.contains(it.key()));
    m_summary->setText(summaryOf(allergies));
}

// ---- school data

NeisSection::NeisSection(QWidget* parent)
    : SettingsSection(u"neis"_s, u"나이스 자료"_s,
                      u"급식·시간표·학사일정은 때가 되면 저절로 받아 옵니다. 학교가 낮에 식단이나 시간표를 고쳤으면 "
                      u"「지금 받아 오기」를 눌러 주세요."_s,
                      parent) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The leading stretch and the status's own stretch push the status text against the refresh
    // tile on the right.
    row->addStretch(1);
    m_status = new BoardLabel(QString(), kStatusPx, this);
    m_status->setObjectName(u"neis-status"_s);
    m_status->setTone(BoardLabel::Tone::mutedInk);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_status, 1);
    row->addSpacing(kStatusGap);
    m_refresh = new SettingsTile(u"download"_s, QString(), this);
    m_refresh->setObjectName(u"neis-refresh"_s);
    connect(m_refresh, &QAbstractButton::clicked, this, [this] {
        // Sets the fetches off and waits for nothing: the status follows the store's notices.
        const AppStores stores = services().stores;
        if (stores.boardData)
            stores.boardData->refreshNow();
        if (stores.weather)
            stores.weather->refreshNow();
    });
    row->addWidget(m_refresh);
    body()->addLayout(row);

    // The key the school data is asked with. The installation's wins; the teacher's own is kept in
    // the system's credential store and never shown again once stored.
    body()->addSpacing(kStatusGap);
    m_keyState = new BoardLabel(QString(), kStatusPx, this);
    m_keyState->setObjectName(u"neis-key-state"_s);
    m_keyState->setMaxLines(2);
    body()->addWidget(m_keyState);
    body()->addSpacing(6);
    auto* keyRow = new QHBoxLayout;
    keyRow->setContentsMargins(0, 0, 0, 0);
    keyRow->setSpacing(8);
    m_key = new QLineEdit(this);
    m_key->setObjectName(u"neis-key"_s);
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setPlaceholderText(u"선생님의 NEIS 키를 붙여 넣고 Enter (비우고 Enter면 지워요)"_s);
    keyRow->addWidget(m_key, 1);
    auto* save = new SoftButton(u"넣기"_s, this);
    save->setObjectName(u"neis-key-save"_s);
    keyRow->addWidget(save);
    body()->addLayout(keyRow);
    body()->addSpacing(4);
    m_keyNote = new BoardLabel(QString(), kStatusPx, this);
    m_keyNote->setObjectName(u"neis-key-note"_s);
    m_keyNote->setMaxLines(2);
    m_keyNote->hide();
    body()->addWidget(m_keyNote);
    // Both Enter and the save button run storeKey.
    connect(m_key, &QLineEdit::returnPressed, this, &NeisSection::storeKey);
    connect(save, &QAbstractButton::clicked, this, &NeisSection::storeKey);

    const AppStores stores = services().stores;
    // Board data changes update the status and the button; secret changes update the key line.
    if (stores.boardData)
        connect(stores.boardData, &BoardDataStore::changed, this, &NeisSection::sync);
    if (stores.secrets)
        connect(stores.secrets, &SecretStore::changed, this, &NeisSection::sync);
    sync();
}

QString NeisSection::keyState() const {
    const SecretStore* secrets = services().stores.secrets;
    // Priority order: the bundled key first, then the teacher's stored key, otherwise a prompt to
    // enter one.
    if (secrets && secrets->hasBundledKey())
        return u"설치할 때 함께 온 NEIS 키로 받아 옵니다."_s;
    if (secrets && !secrets->userKey().isEmpty())
        return u"선생님이 넣은 NEIS 키로 받아 옵니다."_s;
    return u"NEIS 키가 없어요. 키 없이는 조금밖에 받지 못하니 아래에 넣어 주세요."_s;
}

void NeisSection::sync() {
    if (const BoardDataStore* data = services().stores.boardData) {
        // An error outranks the last fetch time and is shown in the warning red.
        if (const std::optional<QString> error = data->error()) {
            m_status->setColor(QColor::fromRgb(kWarningRed));
            m_status->setText(*error);
        } else {
            // Clearing the colour returns the label to its tone after an earlier error.
            m_status->setColor(std::nullopt);
            const std::optional<QDateTime> last = data->lastFetched();
            // The time is shown in local hours and minutes; before any fetch the status is empty.
            m_status->setText(last ? last->toLocalTime().toString(u"HH:mm"_s) + u"에 받아옴"_s : QString());
        }
        const bool loading = data->loading();
        // While loading, the tile spins and is disabled, so it cannot start another fetch until
        // loading ends.
        m_refresh->setText(loading ? u"받는 중이에요"_s : u"지금 받아 오기"_s);
        m_refresh->setSpinning(loading);
        m_refresh->setEnabled(!loading);
        // The label width differs between the two texts, so the layout must ask for the tile's new
        // size.
        m_refresh->updateGeometry();
    } else {
        // Without a board data store, the status is blank and the tile stays disabled.
        m_status->setText(QString());
        m_refresh->setText(u"지금 받아 오기"_s);
        m_refresh->setEnabled(false);
    }
    m_keyState->setText(keyState());
}

void NeisSection::storeKey() {
    SecretStore* secrets = services().stores.secrets;
    if (!secrets)
        return;
    // The field is cleared before the result comes back, so the typed key does not stay in it; an
    // empty entry asks for the stored key to be removed.
    const QString typed = m_key->text().trimmed();
    m_key->clear();
    // The QPointer lets a callback that arrives after the section is destroyed return quietly;
    // removed fixes which success message to show.
    secrets->setUserKey(typed, [self = QPointer<NeisSection>(this), removed = typed.isEmpty()](
                                   const Result<void>& stored) {
        if (!self)
            return;
        // A successful Result shows a muted confirmation; a failure shows the store's error text
        // in warning red.
        if (stored) {
            self->m_keyNote->setColor(std::nullopt);
            self->m_keyNote->setTone(BoardLabel::Tone::mutedInk);
            self->m_keyNote->setText(removed ? u"선생님의 NEIS 키를 지웠어요."_s : u"NEIS 키를 넣었어요."_s);
        } else {
            self->m_keyNote->setColor(QColor::fromRgb(kWarningRed));
            self->m_keyNote->setText(stored.error());
        }
        // The note stays hidden until the first attempt, then stays visible with the latest
        // outcome.
        self->m_keyNote->show();
    });
}

} // namespace veltro
