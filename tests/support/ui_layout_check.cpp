#include "support/ui_layout_check.h"

#include "core/theme/touch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace veltro::test {
namespace {

const QChar kEllipsis(0x2026);

QString nameOf(const QWidget& widget) {
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty())
        name += u" \""_s + widget.objectName() + u'"';
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button && !button->text().isEmpty())
        name += u" «"_s + button->text().left(24) + u'»';
    else if (const auto* label = qobject_cast<const QLabel*>(&widget); label && !label->text().isEmpty())
        name += u" «"_s + label->text().left(24) + u'»';
    return name;
}

bool tappable(const QWidget& widget) {
    if (widget.testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           (widget.testAttribute(Qt::WA_SetCursor) && widget.cursor().shape() == Qt::PointingHandCursor);
}

// Words a label shows on one line, or the lines it shows when it wraps, that do not fit its room.
std::optional<QString> labelCut(const QLabel& label) {
    const QString text = label.text();
    if (text.isEmpty() || !label.pixmap().isNull())
        return std::nullopt;
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const bool rich =
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (label.wordWrap()) {
        const int needed = label.heightForWidth(label.width());
        if (needed > label.height() + 1)
            return u"needs %1 px of height, has %2"_s.arg(needed).arg(label.height());
        return std::nullopt;
    }
    qreal wide = 0;
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label.font());
        document.setHtml(text);
        document.setDocumentMargin(0);
        wide = document.idealWidth();
    } else {
        const QFontMetricsF metrics(label.font());
        for (const QString& line : text.split(u'\n'))
            wide = std::max(wide, metrics.horizontalAdvance(line));
    }
    if (wide > room.width() + 1 && !text.contains(kEllipsis))
        return u"needs %1 px of width, has %2"_s.arg(qCeil(wide)).arg(room.width());
    return std::nullopt;
}

// The size a button's words are drawn at: what a button painting its own words reports, or the font of
// one Qt draws; none for one that paints its words and does not say.
std::optional<qreal> textSizeOf(const QAbstractButton& button) {
    if (const QVariant drawn = button.property(kDrawnTextSize); drawn.isValid())
        return drawn.toReal();
    if (qobject_cast<const QPushButton*>(&button) || qobject_cast<const QToolButton*>(&button) ||
        qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button))
        return QFontInfo(button.font()).pixelSize();
    return std::nullopt;
}

void check(const QWidget& widget, QStringList& faults) {
    const QString name = nameOf(widget);
    if (tappable(widget) && (widget.width() < kLeastTouch || widget.height() < kLeastTouch))
        faults << name + u": tapped on %1x%2 px"_s.arg(widget.width()).arg(widget.height());
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (const std::optional<QString> cut = labelCut(*label))
            faults << name + u": words cut, "_s + *cut;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button && !button->text().isEmpty()) {
        // A button drawing its own words says what it drew; any other draws them whole, so a button smaller
        // than it asks for cuts them.
        const QVariant drawn = button->property(kDrawnText);
        const QSize least = button->minimumSizeHint();
        const bool marked = drawn.isValid() ? drawn.toString().contains(kEllipsis) : button->text().contains(kEllipsis);
        if (least.isValid() && (button->width() < least.width() || button->height() < least.height()) && !marked)
            faults << name + u": words cut, needs %1x%2 px, has %3x%4"_s.arg(least.width())
                                 .arg(least.height())
                                 .arg(button->width())
                                 .arg(button->height());
        if (const std::optional<qreal> size = textSizeOf(*button); size && *size < kLeastChipText)
            faults << name + u": words drawn at %1 px"_s.arg(*size);
    }
}

// Whether `widget` lies under `root`, across the windows between them.
bool opensFrom(const QWidget& root, const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (up == &root)
            return true;
    }
    return false;
}

void walk(const QWidget& widget, QStringList& faults) {
    check(widget, faults);
    for (const QObject* child : widget.children()) {
        const auto* inner = qobject_cast<const QWidget*>(child);
        if (inner && inner->isVisible() && !inner->isWindow())
            walk(*inner, faults);
    }
}

} // namespace

QStringList layoutFaults(QWidget& root) {
    // Pending layouts are done and everything painted first, so the sizes are final and the controls that
    // draw their own words have said what they drew.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Pop-ups and dialogs are windows of their own, parented to what opened them.
    QList<QWidget*> shown;
    if (root.isVisible())
        shown << &root;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &root && window->isVisible() && opensFrom(root, window))
            shown << window;
    }
    QStringList faults;
    for (QWidget* widget : std::as_const(shown)) {
        (void)widget->grab();
        walk(*widget, faults);
    }
    return faults;
}

} // namespace veltro::test
