/*
 * Checks what a widget tree shows for layout faults and returns each one as a readable line.
 * layoutFaults first lets pending layouts finish, then walks the root and the visible windows
 * opened from it. Each widget is checked for label text that does not fit, tappable controls below
 * the touch minimum, words drawn too small, and controls shown smaller than their minimum size
 * hint. Drawn word sizes come from rendering a control onto WordsDevice, whose WordsEngine paints
 * nothing and records each text item with its pixel size. unreachableInScrollAreas scrolls each
 * tappable control into view in its innermost scroll area and reports any that still cannot be
 * shown whole.
 */
#include "support/ui_layout_check.h"

#include "core/theme/touch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QScrollArea>
#include <QTextDocument>
#include <QWidget>
#include <climits>

using namespace Qt::StringLiterals;

namespace veltro::test {
namespace {

// Text holding this ellipsis counts as cut on purpose and is not reported.
const QChar kEllipsis(0x2026);

QString nameOf(const QWidget& widget) {
    // Reads like QPushButton "save" «저장»: class, object name if any, and up to 24 characters of
    // the text.
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty())
        name += u" \""_s + widget.objectName() + u'"';
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button && !button->text().isEmpty())
        name += u" «"_s + button->text().left(24) + u'»';
    else if (const auto* label = qobject_cast<const QLabel*>(&widget); label && !label->text().isEmpty())
        name += u" «"_s + label->text().left(24) + u'»';
    return name;
}

// Widgets that let mouse events pass through never count as tappable.
bool tappable(const QWidget& widget) {
    if (widget.testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    // WA_SetCursor means the pointing-hand cursor was set on this widget itself rather than
    // inherited.
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           (widget.testAttribute(Qt::WA_SetCursor) && widget.cursor().shape() == Qt::PointingHandCursor);
}

// Words a label shows on one line, or the lines it shows when it wraps, that do not fit its room.
std::optional<QString> labelCut(const QLabel& label) {
    const QString text = label.text();
    // Empty labels and labels showing a picture are not measured.
    if (text.isEmpty() || !label.pixmap().isNull())
        return std::nullopt;
    // The room is the contents rect shrunk by the label's margin on each side.
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const bool rich =
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (label.wordWrap()) {
        const int needed = label.heightForWidth(label.width());
        // One pixel of slack: needing 58 px where 57 are given passes, 59 does not.
        if (needed > label.height() + 1)
            return u"needs %1 px of height, has %2"_s.arg(needed).arg(label.height());
        return std::nullopt;
    }
    qreal wide = 0;
    // Rich text is measured as a text document in the label's font with no document margin; plain
    // text by its widest line.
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
    // Width also gets one pixel of slack.
    if (wide > room.width() + 1 && !text.contains(kEllipsis))
        return u"needs %1 px of width, has %2"_s.arg(qCeil(wide)).arg(room.width());
    return std::nullopt;
}

// The words a widget paints, as it paints them, with their size in logical pixels.
struct DrawnWords {
    QString text;
    qreal size = 0;
};

// A paint engine that draws nothing and keeps the words it is asked to draw.
class WordsEngine final : public QPaintEngine {
public:
    // Used both for point sizes and for the device's dpi, so the two agree.
    static constexpr int kDpi = 96;

    WordsEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    QList<DrawnWords> words;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        // Only the vertical scale (m22) is kept, and only when the transform changes; drawn sizes
        // are multiplied by its absolute value.
        if (state.state() & QPaintEngine::DirtyTransform)
            m_scale = state.transform().m22();
    }
    void drawTextItem(const QPointF&, const QTextItem& item) override {
        const QFont font = item.font();
        // A 12 pt font gives 12 × 96 / 72 = 16 px; under a scale of 1.5 it is recorded as 24 px.
        const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kDpi / 72;
        words.append({item.text(), size * std::abs(m_scale)});
    }
    // The drawing calls that remain do nothing: only text is recorded.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    [[nodiscard]] Type type() const override { return QPaintEngine::User; }

private:
    qreal m_scale = 1;
};

// A device to render a widget on, to learn which words it draws and how big.
class WordsDevice final : public QPaintDevice {
public:
    explicit WordsDevice(QSize size) : m_size(size) {}

    // The engine is mutable so this const override can hand it out.
    [[nodiscard]] QPaintEngine* paintEngine() const override { return &m_engine; }
    [[nodiscard]] const QList<DrawnWords>& words() const { return m_engine.words; }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Millimetres at 96 dpi in integer arithmetic: 960 px gives 960 × 254 / 960 = 254 mm.
            return m_size.width() * 254 / (10 * WordsEngine::kDpi);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * WordsEngine::kDpi);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return WordsEngine::kDpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        // Any other metric reads as 0.
        return 0;
    }

private:
    QSize m_size;
    mutable WordsEngine m_engine;
};

// The words `widget` paints itself, its children left out.
QList<DrawnWords> drawnWords(QWidget& widget) {
    WordsDevice device(widget.size());
    // Empty render flags leave out the window background and the children, so only this widget's
    // own painting is recorded.
    widget.render(&device, {}, {}, QWidget::RenderFlags());
    return device.words();
}

void check(QWidget& widget, QStringList& faults) {
    const QString name = nameOf(widget);
    // Labels are checked for cut text whether or not they are tappable.
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (const std::optional<QString> cut = labelCut(*label))
            faults << name + u": words cut, "_s + *cut;
    }
    if (!tappable(widget))
        return;
    // Either side below kLeastTouch is a fault.
    if (widget.width() < kLeastTouch || widget.height() < kLeastTouch)
        faults << name + u": tapped on %1x%2 px"_s.arg(widget.width()).arg(widget.height());
    const QList<DrawnWords> words = drawnWords(widget);
    if (words.isEmpty())
        return;
    const auto smallest = std::min_element(words.cbegin(), words.cend(),
                                           [](const DrawnWords& a, const DrawnWords& b) { return a.size < b.size; });
    // Only the smallest drawn size is reported, with half a pixel of slack below kLeastChipText.
    if (smallest->size < kLeastChipText - 0.5)
        faults << name + u": words «%1» drawn at %2 px"_s.arg(smallest->text).arg(smallest->size);
    // A control smaller than it asks for cuts its words, unless it cut them with a mark.
    const QSize least = widget.minimumSizeHint();
    const bool marked =
        std::any_of(words.cbegin(), words.cend(), [](const DrawnWords& w) { return w.text.contains(kEllipsis); });
    // An invalid hint means the control asks for no size, and an ellipsis anywhere in its words
    // spares it this fault.
    if (least.isValid() && (widget.width() < least.width() || widget.height() < least.height()) && !marked)
        faults << name + u": words cut, needs %1x%2 px, has %3x%4"_s.arg(least.width())
                             .arg(least.height())
                             .arg(widget.width())
                             .arg(widget.height());
}

// Whether `widget` lies under `root`, across the windows between them.
bool opensFrom(const QWidget& root, const QWidget* widget) {
    // parentWidget also leads from a window to the widget that owns it; starting at the parent
    // means the root itself is never counted.
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (up == &root)
            return true;
    }
    return false;
}

void walk(QWidget& widget, QStringList& faults) {
    check(widget, faults);
    // Hidden children are skipped with everything beneath them, and windows are left out here
    // because layoutFaults walks them separately.
    for (QObject* child : widget.children()) {
        auto* inner = qobject_cast<QWidget*>(child);
        if (inner && inner->isVisible() && !inner->isWindow())
            walk(*inner, faults);
    }
}

void finishPendingLayouts() {
    // Handling a posted layout can post more, so three rounds run; a layout still pending after
    // them is measured as it stands.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QScrollArea* nearestScrollArea(const QWidget& widget) {
    // Only the innermost scroll area counts, so a control in nested areas is checked once, by that
    // area.
    for (QWidget* up = widget.parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up))
            return area;
    }
    return nullptr;
}

// The part of `widget` that shows in `view`, in the view's coordinates: cut by every widget between them.
QRect shownPart(const QWidget& widget, const QWidget& view) {
    // The control's rect in view coordinates is cut by each ancestor up to the view, then by the
    // view: a control at y 580, 80 px high, in a 600 px viewport shows 20 px.
    QRect shown(widget.mapTo(&view, QPoint()), widget.size());
    for (const QWidget* up = widget.parentWidget(); up && up != &view; up = up->parentWidget())
        shown &= QRect(up->mapTo(&view, QPoint()), up->size());
    return shown & view.rect();
}

} // namespace

QStringList layoutFaults(QWidget& root) {
    // Pending layouts are done first, so the sizes are final.
    finishPendingLayouts();
    // Pop-ups and dialogs are windows of their own, parented to what opened them.
    QList<QWidget*> shown;
    // The root counts only when visible; windows opened from it count on their own.
    if (root.isVisible())
        shown << &root;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &root && window->isVisible() && opensFrom(root, window))
            shown << window;
    }
    QStringList faults;
    // std::as_const keeps the loop from detaching the list.
    for (QWidget* widget : std::as_const(shown))
        walk(*widget, faults);
    return faults;
}

QStringList unreachableInScrollAreas(QWidget& root) {
    finishPendingLayouts();
    QStringList faults;
    for (QScrollArea* area : root.findChildren<QScrollArea*>()) {
        // Hidden areas and areas with no content widget are skipped.
        if (!area->isVisible() || area->widget() == nullptr)
            continue;
        for (QWidget* control : area->widget()->findChildren<QWidget*>()) {
            if (!control->isVisible() || !tappable(*control) || nearestScrollArea(*control) != area)
                continue;
            area->ensureWidgetVisible(control, 0, 0);
            // Posted events are sent so the scroll applies before the control is measured.
            QCoreApplication::sendPostedEvents();
            // A control larger than the view can at best fill it.
            const QSize whole = control->size().boundedTo(area->viewport()->size());
            const QRect shown = shownPart(*control, *area->viewport());
            // The fault line gives the control's real size next to what shows.
            if (shown.width() < whole.width() || shown.height() < whole.height())
                faults << nameOf(*control) + u" in "_s + nameOf(*area) +
                              u": shows %1x%2 px of %3x%4 at best"_s.arg(shown.width())
                                  .arg(shown.height())
                                  .arg(control->width())
                                  .arg(control->height());
        }
    }
    return faults;
}

} // namespace veltro::test
