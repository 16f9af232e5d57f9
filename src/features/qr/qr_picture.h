#pragma once

#include "core/model/result.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <optional>

class QFontMetricsF;
class QPainter;

namespace veltro {

// The module grid of one code, always encoded the same way (UTF-8 bytes, level M, smallest fitting
// version): deterministic, so the code on the board and a saved or copied picture are identical.
class QrModules final {
public:
    enum class Failure { tooLong, encoderError };

    [[nodiscard]] static Result<QrModules, Failure> encode(const QString& content);

    // Modules along one side.
    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] bool isDark(int column, int row) const { return m_dark.at(row * m_width + column); }
    // Paints the dark modules black, edge to edge without gaps, over `square` (the caller fills white).
    void paint(QPainter& painter, const QRectF& square) const;

    friend bool operator==(const QrModules&, const QrModules&) = default;

private:
    int m_width = 0;
    QVector<bool> m_dark;
};

// A saved link's code as a white rounded tile, as large as the space it is given allows.
class QrPicture final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QrPicture)

public:
    explicit QrPicture(QWidget* parent = nullptr);

    void setContent(const QString& content);
    [[nodiscard]] QString content() const { return m_content; }
    // Where the tile and its code are painted now, in the widget's coordinates.
    [[nodiscard]] QRectF tileRect() const;
    [[nodiscard]] QRectF codeRect() const;

Q_SIGNALS:
    void doubleTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_content;
    std::optional<QrModules> m_modules; // none when the content cannot be encoded
};

// The text cut at a character boundary so that it and a trailing "…" fit `width`; the text itself when it
// fits. Always the real ellipsis character, which some board fonts lack and Qt's own eliding then spells
// as three dots.
[[nodiscard]] QString elidedWithEllipsis(const QString& text, const QFontMetricsF& metrics, qreal width);

// The lines a picture's caption is drawn in: the trimmed caption wrapped at the code's width, at most two,
// the second cut with "…" when the text goes on.
[[nodiscard]] QStringList qrCaptionLines(const QString& caption, const QString& fontFamily);

// The code of `content` as a PNG file: 1024 pixels of code inside a white margin, with the trimmed
// caption in bold `fontFamily` under it (at most two lines). Fails when the content cannot be encoded
// or the picture cannot be made.
[[nodiscard]] Result<QByteArray> renderQrPng(const QString& content, const QString& fontFamily, const QString& caption);

} // namespace veltro
