#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace veltro {

// A fully rounded label with its own fill and text colour: the kind column of the week's rows.
class EventsChip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EventsChip)

public:
    // `pixelSize` at scale 1; follows the theme's scale.
    EventsChip(const QString& text, qreal pixelSize, const QColor& fill, const QColor& ink, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;

    QString m_text;
    qreal m_pixelSize;
    QColor m_fill;
    QColor m_ink;
};

} // namespace veltro
