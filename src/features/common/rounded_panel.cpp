#include "features/common/rounded_panel.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace veltro {

RoundedPanel::RoundedPanel(qreal radius, QMargins inset, Fill fill, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_fill(fill), m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(inset);
    m_column->setSpacing(0);
}

void RoundedPanel::paintEvent(QPaintEvent*) {
    const Palette& palette = BoardTheme::of(this).palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill == Fill::surface ? palette.surface : palette.softAccent);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

QScrollArea* plainScrollArea(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The board's style sheet fills scroll areas; a list on a panel shows the panel through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    content->setAttribute(Qt::WA_TranslucentBackground);
    // A resizable scroll area asks a widget without a layout for its height at the view's width only when its
    // size policy says it has one; otherwise it makes the widget as high as the view, and what lies below
    // cannot be scrolled to.
    if (content->layout() == nullptr && content->hasHeightForWidth()) {
        QSizePolicy policy = content->sizePolicy();
        policy.setHeightForWidth(true);
        content->setSizePolicy(policy);
    }
    scroll->setWidget(content);
    scroll->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    return scroll;
}

void discardItems(QLayout* layout, int keep) {
    while (layout->count() > keep) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace veltro
