#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class FlowLayout;
class SoftButton;

// The page frame of every tool page: title and subtitle, action buttons, a close button, and the body.
class ToolShell final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolShell)

public:
    explicit ToolShell(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // One or two lines under the title; empty shows none.
    void setSubtitle(const QString& subtitle);
    // Without closing there is no close button.
    void setClosable(bool closable);
    // "닫기" by default; the behaviour-records pages use "그만두기" and "🔒 잠그기".
    void setCloseLabel(const QString& label);
    // A page shown inside another page: no background or margin of its own, a smaller title.
    void setEmbedded(bool embedded);
    // A widget on the title's line right after the title, such as the choice of a page's views; owned, set once.
    void setBesideTitle(QWidget* widget);
    // Buttons between the title and the close button; they replace (and delete) the previous ones.
    void setActions(const QList<QWidget*>& actions);
    // The page body, taking all remaining space; owned, a new one deletes the old one.
    void setBody(QWidget* body);

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateEmbedding();
    void fitActions();
    [[nodiscard]] bool subtitleFits(int width) const;

    QVBoxLayout* m_layout;
    QHBoxLayout* m_header;
    QVBoxLayout* m_titles;
    QWidget* m_actions;
    FlowLayout* m_actionRow;
    bool m_wrapped = false; // the actions sit on a row of their own under the title
    QSpacerItem* m_closeGap;
    QSpacerItem* m_bodyGap;
    BoardLabel* m_title;
    QWidget* m_besideTitle = nullptr;
    BoardLabel* m_subtitle;
    SoftButton* m_close;
    QWidget* m_body = nullptr;
    bool m_embedded = false;
};

// The pill-shaped button of the tool pages, for actions, toggles and filters. Disable it to show an action
// that cannot be taken now.
class ToolPill final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolPill)

public:
    explicit ToolPill(const QString& label, QWidget* parent = nullptr);

    // A selected pill is filled with its colour.
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // A soft pill rests on the soft accent instead of white: a chip that shows, rather than a button.
    void setSoft(bool soft);
    // The fill when selected; none is the palette's accent (kGoodGreen gives a coupon, for example).
    void setColor(std::optional<QColor> color);
    // The colours the pill paints with now: fill and label.
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor labelColor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    bool m_soft = false;
    std::optional<QColor> m_color;
};

} // namespace veltro
