/*
 * Builds a dialog with one checkbox for each board card that sits on the grid, each followed by
 * its muted description. Flipping a box asks ClassroomActions to show or hide that card in the
 * ConfigStore. A refused show puts the box back to off and passes kNoRoom to the say callback, if
 * one was given. On every store change, refresh sets each box from the hidden-card list, so the
 * boxes follow edits made elsewhere.
 */
#include "app/board/add_card_dialog.h"

#include "core/actions/classroom_actions.h"
#include "core/logic/classroom/board_cards.h"
#include "core/store/config_store.h"
#include "core/theme/board_label.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

AddCardDialog::AddCardDialog(ConfigStore& store, std::function<void(const QString&)> say, QWidget* parent)
    : QDialog(parent), m_store(store), m_say(std::move(say)) {
    setObjectName(u"add-card-dialog"_s);
    setWindowTitle(u"알림판 위젯"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    // Cards with onGrid false get no switch, so m_switches holds only grid cards, keyed by their
    // string id.
    for (const BoardCardInfo& info : boardCards()) {
        if (!info.onGrid)
            continue;
        auto* toggle = new QCheckBox(info.label, this);
        toggle->setObjectName(u"card-switch-"_s + info.id);
        auto* description = new BoardLabel(info.description, 14, this);
        description->setTone(BoardLabel::Tone::mutedInk);
        description->setMaxLines(2);
        column->addWidget(toggle);
        column->addWidget(description);
        m_switches.insert(info.id, toggle);
        // The card id is copied into a local so the lambda holds its own value rather than
        // anything tied to the loop element.
        const BoardCardId card = info.card;
        connect(toggle, &QCheckBox::toggled, this, [this, card, toggle](bool on) {
            if (!ClassroomActions::setBoardCardShown(m_store, card, on)) {
                // Without the blocker, setChecked(false) would emit toggled again and call
                // setBoardCardShown with false.
                const QSignalBlocker still(toggle);
                toggle->setChecked(false);
                if (m_say)
                    m_say(kNoRoom);
            }
        });
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(u"닫기"_s, QDialogButtonBox::RejectRole);
    close->setObjectName(u"add-card-close"_s);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // Connecting before the first refresh lets the boxes start from the stored state and then
    // follow every later change.
    connect(&m_store, &ConfigStore::changed, this, &AddCardDialog::refresh);
    refresh();
}

void AddCardDialog::refresh() {
    const QStringList& hidden = m_store.config().hiddenCards;
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it) {
        const std::optional<BoardCardId> card = boardCardOf(it.key());
        // Blocking signals while syncing keeps refresh from writing back to the store through the
        // toggled handler.
        const QSignalBlocker quiet(it.value());
        // An id that boardCardOf does not map to a card shows as off.
        it.value()->setChecked(card && cardShown(hidden, *card));
    }
}

} // namespace veltro
