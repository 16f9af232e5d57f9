#pragma once

#include "core/store/usage_stats_store.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

class QVBoxLayout;

namespace veltro {

class BoardLabel;

namespace usage_stats_dialog_detail {
class ProjectionCard;
class UsageDayRow;
class UsageNumber;
} // namespace usage_stats_dialog_detail

// The administrator's hidden view of how often this computer loaded and saved the class today and in the
// last 31 days, with what the same use would cost against a cloud database's free daily quota. It follows
// the statistics store, so the figures move while the board saves.
class UsageStatsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageStatsDialog)

public:
    static constexpr int kWidth = 980;
    static constexpr int kHeight = 680;
    static constexpr int kScreenMargin = 28;
    // The free daily quota the projections are held against.
    static constexpr qint64 kFreeReads = 50'000;
    static constexpr qint64 kFreeWrites = 20'000;
    static constexpr qreal kWarnShare = 0.7;
    static constexpr qreal kOverShare = 1.0;

    struct Projection {
        qint64 reads = 0;
        qint64 writes = 0;
    };

    // Opens the dialog over `opener`'s window without blocking; it deletes itself when closed.
    static UsageStatsDialog* open(QWidget* opener);

    explicit UsageStatsDialog(UsageStatsStore* store, QWidget* parent);

    // What `teachers` teachers using the board like today would read and write in a day.
    [[nodiscard]] static Projection projection(const DailyUsage& day, int teachers);
    // "0.50%", "12.3%", "140.0%": one decimal from 1 %, two below.
    [[nodiscard]] static QString percentText(qreal share);
    // Red from the whole quota on, orange from 70 %, otherwise `calm`.
    [[nodiscard]] static QColor shareColor(qreal share, const QColor& calm);

private:
    void refresh();

    UsageStatsStore* m_store;
    QList<usage_stats_dialog_detail::UsageNumber*> m_tiles;
    QList<usage_stats_dialog_detail::ProjectionCard*> m_cards;
    QList<usage_stats_dialog_detail::UsageDayRow*> m_rows;
    QWidget* m_list;
    QWidget* m_days;
    QVBoxLayout* m_dayRows;
    BoardLabel* m_noDays;
};

} // namespace veltro
