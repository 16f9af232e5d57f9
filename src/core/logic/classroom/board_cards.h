#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The board's cards and the focus screen's buttons, each of which the teacher may switch off. Only
// switched-off ids are saved, so a card added in a later version appears without any migration.

namespace veltro {

// Board cards in their canonical order. The first seven sit on the board grid; weather, coupons
// and favorites are parts of the board's frame and have no place on the grid.
enum class BoardCardId { now, buddy, timetable, notice, attendance, meal, events, weather, coupons, favorites };

struct BoardCardInfo {
    BoardCardId card;
    QString id; // stored in hiddenCards and as BoardCardLayout.id
    QString label;
    QString description;
    bool onGrid;
};

// Every card, in canonical order.
[[nodiscard]] const QList<BoardCardInfo>& boardCards();
[[nodiscard]] const BoardCardInfo& boardCardInfo(BoardCardId card);
[[nodiscard]] std::optional<BoardCardId> boardCardOf(const QString& id);
// The ids of the seven grid cards: now, buddy, timetable, notice, attendance, meal, events.
[[nodiscard]] QStringList gridCardIds();
[[nodiscard]] bool isGridCard(const QString& id);

// Buttons of the focus screen in their canonical order.
enum class FocusButtonId { lesson, timer, notice, deadlines, absent, presenter, homework, roles, coupons, groups, qr };

struct FocusButtonInfo {
    FocusButtonId button;
    QString id;   // stored in hiddenFocusButtons
    QString icon; // one emoji code point
    QString label;
    QString description; // the button's tooltip
    // The icon, one blank and the label: "🎯 수업".
    [[nodiscard]] QString text() const { return icon + QLatin1Char(' ') + label; }
};

[[nodiscard]] const QList<FocusButtonInfo>& focusButtons();
[[nodiscard]] const FocusButtonInfo& focusButtonInfo(FocusButtonId button);

// Whether a card or button is shown, given the stored list of hidden ids.
[[nodiscard]] bool cardShown(const QStringList& hiddenIds, BoardCardId card);
[[nodiscard]] bool cardShown(const QStringList& hiddenIds, FocusButtonId button);

// A new hidden list with the id removed (first occurrence) when present, else appended, sorted
// stably by canonical order; ids that name no member keep their order at the end.
[[nodiscard]] QStringList toggleCard(const QStringList& hiddenIds, BoardCardId card);
[[nodiscard]] QStringList toggleFocusButtonIds(const QStringList& hiddenIds, FocusButtonId button);

} // namespace veltro
