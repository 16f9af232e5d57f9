#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QSvgRenderer;

namespace veltro {

// The companion's drawing, or the class's own picture, in a square of `size` logical pixels. The card and
// the settings' character chooser both show it.
class CharacterArt final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharacterArt)

public:
    struct Inputs {
        QString id;
        qreal size = 0;
        std::optional<QString> customImage;
        bool operator==(const Inputs&) const = default;
    };

    explicit CharacterArt(QWidget* parent = nullptr);
    ~CharacterArt() override;

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    using QWidget::isVisible;
    // Whether there is anything to show: a built-in drawing, or an own picture whose data decodes.
    [[nodiscard]] static bool isVisible(const QString& id, const std::optional<QString>& customImage);

    // The own picture as decoded for the present size; null when there is none or it cannot be shown.
    [[nodiscard]] const QImage& picture() const { return m_picture; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void reload();

    Inputs m_inputs;
    std::unique_ptr<QSvgRenderer> m_drawing;
    QImage m_picture;
};

} // namespace veltro
