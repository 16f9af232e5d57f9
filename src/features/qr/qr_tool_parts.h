#pragma once

#include "core/model/school_settings.h"

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

namespace veltro {

class BoardLabel;
class RoundIconButton;

// One remembered link in the QR tool's list: star, title over the content, rename and remove.
class QrLinkRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QrLinkRow)

public:
    explicit QrLinkRow(QWidget* parent = nullptr);

    void setLink(const QrLink& link);
    void setSelected(bool selected);
    [[nodiscard]] const QrLink& link() const { return m_link; }

Q_SIGNALS:
    void tapped();
    void doubleTapped();
    void starToggled();
    void renameAsked();
    void removeAsked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QColor fillFor(bool selected) const;

    QrLink m_link;
    bool m_selected = false;
    RoundIconButton* m_star;
    BoardLabel* m_title;
    BoardLabel* m_content;
    QVariantAnimation m_fill;
};

// The band that offers to make a code of a link found on the clipboard when the tool opened.
class QrClipboardBanner final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QrClipboardBanner)

public:
    explicit QrClipboardBanner(QWidget* parent = nullptr);

    void setLinkText(const QString& link);

Q_SIGNALS:
    void makeAsked();
    void closeAsked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoardLabel* m_text;
};

} // namespace veltro
