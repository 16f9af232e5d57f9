#pragma once

#include "core/logic/records/behaviour.h"

#include <QList>
#include <QRectF>
#include <QWidget>
#include <functional>

namespace veltro {

// The balance of good and bad notes on one line of the class table: a rounded bar split into a green and a
// red part, or a muted "—" when there is nothing to weigh.
class ToneBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToneBar)

public:
    static constexpr int barWidth = 110;
    static constexpr int barHeight = 14;

    explicit ToneBar(QWidget* parent = nullptr);

    void setCounts(qint64 good, qint64 bad);
    [[nodiscard]] qint64 good() const { return m_good; }
    [[nodiscard]] qint64 bad() const { return m_bad; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_good = 0;
    qint64 m_bad = 0;
};

// The notes of the last six months, one column per month stacked by kind, oldest first.
class MonthlyBars final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthlyBars)

public:
    static constexpr int reportHeight = 180;

    explicit MonthlyBars(QWidget* parent = nullptr);

    void setMonths(const QList<MonthlyEntry>& months, int chartHeight = reportHeight);
    [[nodiscard]] const QList<MonthlyEntry>& months() const { return m_months; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<MonthlyEntry> m_months;
    int m_height = reportHeight;
};

// One bar per note kind against the largest count, and the total below; a tap on a line names its kind.
class KindBars final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KindBars)

public:
    explicit KindBars(std::function<void(const QString& kind)> onKind, QWidget* parent = nullptr);

    void setCounts(const KindCounts& counts, qint64 total);
    [[nodiscard]] const KindCounts& counts() const { return m_counts; }
    // The line of each kind, in kind order, for taps.
    [[nodiscard]] QRect lineRect(int index) const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] qreal lineHeight() const;

    std::function<void(const QString& kind)> m_onKind;
    KindCounts m_counts;
    qint64 m_total = 0;
};

// Chips of the given widths left to right, a new line when the next would cross `width`; a chip wider than
// the line is cut to it.
[[nodiscard]] QList<QRectF> wrapChips(const QList<qreal>& widths, qreal width, qreal chipHeight, qreal gap);

// Who the student was seated or grouped with most, darkest first, flowing onto new lines as needed.
class PartnerChips final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartnerChips)

public:
    static constexpr int reportMax = 40;

    explicit PartnerChips(QWidget* parent = nullptr);

    void setPartners(const QList<PartnerEntry>& partners, int max = reportMax);
    // The chips shown, in order.
    [[nodiscard]] const QList<PartnerEntry>& shown() const { return m_shown; }
    // The fill and name colour of a shown chip.
    [[nodiscard]] QColor fillOf(int index) const;
    [[nodiscard]] QColor nameColourOf(int index) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QList<QRectF> placements(qreal width) const;
    [[nodiscard]] qreal share(int index) const;

    QList<PartnerEntry> m_shown;
    qint64 m_top = 1;
};

} // namespace veltro
