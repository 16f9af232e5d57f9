#pragma once

#include <QWidget>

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

} // namespace veltro
