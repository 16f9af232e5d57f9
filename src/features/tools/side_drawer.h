#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

class QVariantAnimation;
class QHBoxLayout;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class SoftButton;

// A drawer sliding in from the right over a dimmed screen (the homework, coupon and role drawers). It covers
// its host widget; a tap on the dimmed part or the header's close button slides it out, and then `closed`
// tells the owner to remove it.
class SideDrawer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SideDrawer)

public:
    static constexpr int slideMs = 220;
    static constexpr qreal scrimOpacity = 0.18;

    // Starts sliding in at once. `panelKey` names the panel ("homework-drawer", "coupon-drawer", …).
    SideDrawer(const QString& panelKey, QWidget* host);

    // The drawer's content, filling the panel; owned, a new one deletes the old one.
    void setContent(QWidget* content);
    [[nodiscard]] QWidget* panel() const;
    // 0 hidden … 1 shown.
    [[nodiscard]] qreal slide() const;
    [[nodiscard]] bool isClosing() const { return m_closing; }
    // True while the drawer slides in or out; `closed` can only follow a slide.
    [[nodiscard]] bool isSliding() const;

    // The panel's width on a screen this wide: 40 % of it, between 480 and 760.
    [[nodiscard]] static int panelWidthFor(int screenWidth);

public Q_SLOTS:
    // Slides the drawer out, then emits `closed` if it is still in its host. Its content takes no press
    // from now on.
    void closeDrawer();

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Panel;

    void placePanel();

    QVariantAnimation* m_slide;
    Panel* m_panel;
    QVBoxLayout* m_panelLayout;
    QWidget* m_content = nullptr;
    bool m_closing = false;
    bool m_scrimPressed = false;
};

// The title row of a drawer: an optional leading widget, the title, and "닫기".
class SideDrawerHeader final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SideDrawerHeader)

public:
    explicit SideDrawerHeader(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Shown before the title; owned, a new one deletes the old one; none removes it.
    void setLeading(QWidget* leading);
    // The title's colour; none is the palette's ink.
    void setTitleColor(std::optional<QColor> color);

Q_SIGNALS:
    // The close button was pressed; drawers connect it to SideDrawer::closeDrawer.
    void closeRequested();

private:
    QHBoxLayout* m_row;
    QWidget* m_leading = nullptr;
    BoardLabel* m_title;
    SoftButton* m_close;
};

} // namespace veltro
