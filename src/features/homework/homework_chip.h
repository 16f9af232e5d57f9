#pragma once

#include "core/theme/colors.h"
#include "core/theme/measured_size.h"

#include <QAbstractButton>
#include <QColor>
#include <QMarginsF>
#include <QString>
#include <optional>
#include <tuple>

namespace veltro {

struct Palette;
enum class HomeworkKind;

// The colours an item is drawn in by its kind: the strong one writes, the soft one fills.
struct KindColors {
    QColor strong;
    QColor soft;
};
[[nodiscard]] KindColors kindColorsOf(HomeworkKind kind, const Palette& palette);

// Colours of a student's state and of the make-up work, shared by the homework screens.
namespace homework_colors {
inline const QColor submit{0x4E, 0x8F, 0xD1};
inline const QColor submitSoft{0xDB, 0xE9, 0xF7};
inline const QColor done = QColor::fromRgba(kGoodGreen);
inline const QColor doneSoft{0xD6, 0xEE, 0xDD};
inline const QColor missing = QColor::fromRgba(kWarningRed);
inline const QColor missingSoft{0xF7, 0xDC, 0xDC};
inline const QColor makeup{0x7A, 0x5A, 0xB0};
inline const QColor makeupSoft{0xE7, 0xDF, 0xF6};
inline const QColor absent{0x7C, 0x82, 0x8C};
inline const QColor absentSoft{0xE5, 0xE7, 0xEA};
inline const QColor coupon = QColor::fromRgba(kCautionOrange);
inline const QColor couponSoft{0xFF, 0xE7, 0xC2};
} // namespace homework_colors

// The small painted pieces of the homework rows and form: rounded chips, check chips, pills, the bare
// title and the icon buttons. All colours are plain values; the owner sets a new look when the palette
// or the state changes. The repeat rules' pickers are chips that open their own choices.
class HomeworkChip : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeworkChip)

public:
    struct Look {
        std::optional<QColor> fill;
        std::optional<QColor> border;
        QColor ink;
        qreal pixelSize = 15.2; // at scale 1
        qreal radius = -1;      // negative: fully rounded
        qreal borderWidth = 1.5;
        QMarginsF inset{10, 4, 10, 4};
        bool struck = false;
        qreal opacity = 1;
        bool elide = false; // takes the free width and cuts its text with an ellipsis, left-aligned
        QString icon;       // a line icon after the text, or alone
        qreal iconSize = 0; // logical pixels at scale 1; 0 = the text's height
        bool iconScaled = true;
        bool operator==(const Look&) const = default;
    };

    HomeworkChip(const QString& text, const Look& look, QWidget* parent = nullptr);

    void setLook(const Look& look);
    [[nodiscard]] const Look& look() const { return m_look; }
    // A chip with nothing to do on a tap shows no hand cursor.
    void setTappable(bool tappable);
    // A chip that only ever shows a word: no hand cursor, and a tap goes through to the row or card under it.
    void showOnly();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;
    [[nodiscard]] qreal iconSide() const;
    [[nodiscard]] QSize measure() const;

    Look m_look;
    MeasuredSize<std::tuple<QString, Look, QString, qreal>> m_size; // by text, look, font id and scale
};

} // namespace veltro
