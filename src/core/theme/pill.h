#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

namespace veltro {

// The board's stadium-shaped choice and action button: filled with a strong colour and written in white when
// selected, filled with the soft accent otherwise. Disabled pills are drawn faded. Sizes are given at scale 1
// and follow the theme.
class Pill : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Pill)

public:
    enum class Tone { ink, mutedInk };

    static constexpr qreal defaultPixelSize = 15.2;
    static constexpr qreal defaultPaddingH = 14;
    static constexpr qreal defaultPaddingV = 7;

    explicit Pill(const QString& text, QWidget* parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // Text size in logical pixels at scale 1.
    void setPixelSize(qreal pixelSize);
    // The colour of the text while not selected.
    void setUnselectedTone(Tone tone);
    // The fill of the selected pill; none is the palette's accent.
    void setColor(std::optional<QColor> color);
    // The fill and the text's colour while not selected, instead of the soft accent and the tone: a pill in a
    // colour of its own (a pass, the white view's close); none returns to those.
    void setUnselectedColors(std::optional<QColor> fill, std::optional<QColor> text);
    // A border in this colour around the pill (an action that cannot be taken back); none draws no border.
    void setOutline(std::optional<QColor> color);
    // Space around the text at scale 1.
    void setPadding(qreal horizontal, qreal vertical);

    // The colours the pill is drawn in now, for the screens' tests and pictures.
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor textColor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;
    void changed();

    bool m_selected = false;
    qreal m_pixelSize = defaultPixelSize;
    Tone m_tone = Tone::ink;
    std::optional<QColor> m_color;
    std::optional<QColor> m_unselectedFill;
    std::optional<QColor> m_unselectedText;
    std::optional<QColor> m_outline;
    qreal m_paddingH = defaultPaddingH;
    qreal m_paddingV = defaultPaddingV;
};

// A set of pills of which exactly one is selected (a segment): the views of a screen, the metric of a chart.
// The pills flow left to right and wrap into further rows when the width runs out. Each pill's object name is
// the key prefix followed by its option's key.
class PillChoice final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PillChoice)

public:
    struct Option {
        QString key;
        QString label;
    };

    explicit PillChoice(QWidget* parent = nullptr);

    // Replaces the pills; the selection is kept when its key is still offered.
    void setOptions(const QList<Option>& options, const QString& keyPrefix);
    void setSelected(const QString& key);
    [[nodiscard]] QString selected() const { return m_selected; }
    [[nodiscard]] Pill* pill(const QString& key) const;
    // Logical pixels between pills, both ways.
    void setGap(int gap);
    // Look of every pill (see Pill).
    void setPixelSize(qreal pixelSize);
    void setUnselectedTone(Pill::Tone tone);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

Q_SIGNALS:
    // A pill was tapped; the choice has already moved to it.
    void picked(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QList<QRect> placements(int width) const;
    void placePills();
    void relayout();

    QList<Option> m_options;
    QList<Pill*> m_pills;
    QString m_selected;
    int m_gap = 8;
    qreal m_pixelSize = Pill::defaultPixelSize;
    Pill::Tone m_tone = Pill::Tone::ink;
};

} // namespace veltro
