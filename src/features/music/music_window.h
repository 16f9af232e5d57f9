#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace veltro {

class RoundIconButton;
class SoundPlayer;

// The floating card that says music (or the warning sound before a class) is playing, names the file and
// offers to stop it. The board page keeps it as the topmost layer of its window; it places itself at the
// bottom centre of its parent and shows only while the player has something playing.
class MusicWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MusicWindow)

public:
    static constexpr int maxCardWidth = 640;
    static constexpr int bottomGap = 28;

    // Bound to the program's one sound player.
    explicit MusicWindow(QWidget* parent = nullptr);
    MusicWindow(SoundPlayer& player, QWidget* parent);

    // The card's own rectangle inside this widget (the rest is room for its shadow).
    [[nodiscard]] QRect cardRect() const;
    // The file name as it is drawn now, cut with an ellipsis when it does not fit.
    [[nodiscard]] QString shownName() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void watchParent();
    void place(bool animate);
    [[nodiscard]] int naturalCardWidth() const;
    [[nodiscard]] QRect layoutButton() const;

    SoundPlayer& m_player;
    QString m_name;
    RoundIconButton* m_stop;
    QVariantAnimation* m_widthAnimation;
    int m_cardWidth = 0;
    QPointer<QWidget> m_watched;
};

} // namespace veltro
