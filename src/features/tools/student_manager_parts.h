#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace veltro {

class BoardLabel;

// Small pieces the student manager's pages share: section titles, rounded boxes, coloured chips and the
// round give and take steps of a pass.
namespace manager {

// A section title in muted ink at 20 px times the scale.
[[nodiscard]] BoardLabel* makePanelTitle(const QString& text, QWidget* parent = nullptr);

// A panel with rounded corners (16) and an inner margin of 12 on the given colour, else the soft accent.
class Box : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Box)

public:
    explicit Box(std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);
    [[nodiscard]] QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_color;
    QVBoxLayout* m_column;
};

// A pill-shaped label: the text in its colour on the same colour at 15 % opacity.
class Chip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Chip)

public:
    Chip(const QString& text, const QColor& color, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setColor(const QColor& color);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QColor color() const { return m_color; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
};

// A round tap target around a line icon under a tooltip; without an action the icon is faded and inert.
class PassStep final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PassStep)

public:
    // `iconSize` in logical pixels, already scaled.
    PassStep(const QString& icon, QWidget* parent = nullptr);

    void setIconSide(qreal side);
    void setTip(const QString& tip);
    void setAction(std::function<void()> action);
    [[nodiscard]] bool hasAction() const { return static_cast<bool>(m_action); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    qreal m_side = 18;
    std::function<void()> m_action;
};

// A one-line field that takes the focus when shown and hands its text over on Enter or on a tap anywhere
// outside it, once.
class NameField final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameField)

public:
    NameField(const QString& text, std::function<void(const QString&)> onSubmit, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void submit();

    std::function<void(const QString&)> m_onSubmit;
    bool m_done = false;
};

} // namespace manager

} // namespace veltro
