#pragma once

#include "core/model/homework.h"
#include "core/theme/palette.h"

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
struct BoardTheme;

// Small pieces the student manager's pages share: section titles, rounded boxes, coloured chips and the
// round give and take steps of a pass.
namespace manager {

// The colour of a homework mark in the student manager: passes amber, late orange, done green, absent
// slate, missing red, waiting muted.
[[nodiscard]] QColor markColor(HomeworkMark mark, const Palette& palette);

// The label of a ledger entry's kind: "지급", "사용", "회수", "반환"; other texts as stored.
[[nodiscard]] QString txnKindLabel(const QString& kind);

// A ledger amount: "+2" for passes in, "-1" for passes out.
[[nodiscard]] QString amountText(qint64 delta);

// Where a pass may be spent, in the order every list of uses follows.
struct UseLabel {
    QString id;
    QString label;
};
[[nodiscard]] const QList<UseLabel>& useLabels();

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

// The size of a chip reading `text`, and a chip painted in `box`: the text in its colour on the same
// colour at 15 % opacity. Chip draws itself with these, and so do lists that paint their own rows.
[[nodiscard]] QSizeF chipSize(const QString& text, const BoardTheme& theme);
void paintChip(QPainter& painter, const QRectF& box, const QString& text, const QColor& color,
               const BoardTheme& theme);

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
    // The size a step asks for around an icon of that side.
    [[nodiscard]] static QSize sizeFor(qreal iconSide);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    qreal m_side = 18;
    std::function<void()> m_action;
};

class NameTagAction;

// A student's name on a tint of a colour; with an action, a small white chip under the name runs it.
// Colour and action change in place, so a tag can stay while what it offers changes.
class NameTag final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameTag)

public:
    NameTag(const QString& name, const QColor& color, const QString& actionText = {}, std::function<void()> action = {},
            const QString& actionKey = {}, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    // The chip under the name: shown with an action and a text, gone without.
    void setAction(const QString& text, std::function<void()> action, const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    std::function<void()> m_action;
    NameTagAction* m_chip = nullptr;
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
