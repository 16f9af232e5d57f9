#pragma once

#include "core/theme/measured_size.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>
#include <tuple>

namespace veltro {

// Plain text in the board's font and colours: titles, subtitles, hints. Never interprets its text as markup.
// Its size is given at scale 1 and follows the theme's scale; text that does not fit its lines is cut with
// an ellipsis.
class BoardLabel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardLabel)

public:
    enum class Tone { ink, mutedInk };

    explicit BoardLabel(QWidget* parent = nullptr);
    BoardLabel(const QString& text, qreal pixelSize, QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const { return m_text; }
    // Text size in logical pixels at scale 1.
    void setPixelSize(qreal pixelSize);
    void setTone(Tone tone);
    // A fixed colour instead of the tone; none returns to the tone.
    void setColor(std::optional<QColor> color);
    [[nodiscard]] QColor effectiveColor() const;
    void setMaxLines(int lines);
    void setAlignment(Qt::Alignment alignment);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return m_maxLines > 1; }
    [[nodiscard]] int heightForWidth(int width) const override;
    // Whether its text does not show whole at its present size: cut short at its last line, or lower than
    // its lines.
    [[nodiscard]] bool cutsText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;
    void changed();

    QString m_text;
    qreal m_pixelSize = 16;
    Tone m_tone = Tone::ink;
    std::optional<QColor> m_color;
    int m_maxLines = 1;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    MeasuredSize<std::tuple<QString, QFont>> m_size; // on one line, by text and font
};

} // namespace veltro
