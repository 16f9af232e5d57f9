#pragma once

#include "core/model/behaviour_records.h"
#include "core/model/classroom.h"

#include <QFont>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class NamePills;
class PillChoice;

// A confirmed seat plan in miniature, the blackboard at the top: one cell per seat with the name placed on it.
// Painted by this one widget, whatever the size of the class.
class SeatMini final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeatMini)

public:
    static constexpr int cellWidth = 76;
    static constexpr int pairGap = 4; // between the two seats of a desk
    static constexpr int deskGap = 10;
    static constexpr int rowGap = 4;

    explicit SeatMini(const SeatSnapshot& snapshot, QWidget* parent = nullptr);

    // Rows and columns drawn: those the places and blocked seats reach, at least one of each. A damaged
    // snapshot may claim any size; only what it holds is drawn.
    [[nodiscard]] int rowsDrawn() const { return m_rows; }
    [[nodiscard]] int columnsDrawn() const { return m_cols; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] qreal cellHeight() const;
    [[nodiscard]] qreal headHeight() const;

    int m_rows = 1;
    int m_cols = 1;
    QHash<qint64, QString> m_names; // seat index (in the drawn grid) → name
    QSet<qint64> m_blocked;
};

// A wrapping row of small rounded chips of text, painted by one widget.
class ChipRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChipRow)

public:
    explicit ChipRow(const QStringList& chips, QWidget* parent = nullptr);
    [[nodiscard]] QStringList chips() const { return m_chips; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QList<QRectF> placements(qreal width) const;

    QStringList m_chips;
    // The chips' widths and height, measured again only when the font or the scale changes.
    struct Measured {
        QFont font;
        qreal scale = 0;
        QList<qreal> widths;
        qreal height = 0;
    };
    mutable std::optional<Measured> m_measured;
};

// Every confirmed seat plan and grouping, the last stored first, each with its pairs or groups and a delete pill.
// Cards are made a screenful or so at a time, more as the list is scrolled towards its end.
class PairingsView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PairingsView)

public:
    struct Callbacks {
        std::function<void(const QString& id)> onRemove;
    };

    explicit PairingsView(Callbacks callbacks, QWidget* parent = nullptr);

    static constexpr qsizetype cardsAtOnce = 20;

    // Cards are kept by log id.
    void setPairings(const QList<PairingLog>& pairings);
    // The ids of the cards made so far, top first.
    [[nodiscard]] QStringList shownIds() const;

private:
    QWidget* makeCard(const PairingLog& log);
    void refreshCards();
    void makeMoreCards();

    Callbacks m_callbacks;
    QList<PairingLog> m_pairings;
    bool m_filled = false;
    qsizetype m_cardsWanted = cardsAtOnce;
    bool m_moreToMake = false;
    bool m_makingMore = false;
    QVBoxLayout* m_cards;
    BoardLabel* m_empty;
    QWidget* m_list;
    QScrollArea* m_scroll;
    QHash<QString, QWidget*> m_byId;
};

// The summary of a log's first line: "6모둠 · 24명", "12짝 · 24명" or "3명 · 짝 없이 앉은 자리".
[[nodiscard]] QString pairingSummary(const PairingLog& log);

// The editor of the pairs kept apart at the desks and in groups.
class ApartTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApartTab)

public:
    struct Callbacks {
        std::function<void(const QString& a, const QString& b, ApartHow how)> onAdd;
        std::function<void(const QString& id, ApartHow how)> onSetHow;
        std::function<void(const QString& id)> onRemove;
    };

    explicit ApartTab(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const QStringList& roster, const QList<SeatApart>& rules);
    [[nodiscard]] std::optional<QString> first() const { return m_first; }
    [[nodiscard]] ApartHow how() const { return m_how; }

private:
    void tapName(const QString& name);
    void refresh();
    void refreshRules();

    Callbacks m_callbacks;
    QStringList m_roster;
    QList<SeatApart> m_rules;
    std::optional<QString> m_first;
    ApartHow m_how = ApartHow::far;

    BoardLabel* m_guide;
    PillChoice* m_hows;
    BoardLabel* m_explain;
    NamePills* m_names;
    QVBoxLayout* m_ruleLines;
    BoardLabel* m_noRules;
};

} // namespace veltro
