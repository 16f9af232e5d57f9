/*
 * Shows the shown day's lunch over the board, using one of two child screens depending on whether
 * the meals hold a lunch. setInputs skips repeated inputs, then either keeps or creates a
 * TrayScreen or a CardSpotlight with a status label, and deletes the other. TrayScreen lays out a
 * rounded panel with a three-line header, an optional allergen box, an optional energy circle and
 * a MealTray. It paints the panel and the allergen box through its event filter, and scales every
 * size by its own height against a 680-pixel design height. A tap on either screen reaches close,
 * which forwards to the onClose callback.
 */
#include "features/meals/meal_spotlight.h"

#include "core/logic/calendar/time.h"
#include "core/logic/meals/meal_rules.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "features/meals/meal_text.h"
#include "features/meals/meal_tray.h"
#include "features/spotlight/card_spotlight.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <array>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal emptyTextSize = 36;
constexpr qreal frameBorder = 3;

// The tray screen at scale 1, in logical pixels.
constexpr qreal baseHeight = 680;
// The scale is height ÷ 680 held inside this range: a 340-pixel-high screen gives 0.5, and a
// 200-pixel one stays at 0.4.
constexpr qreal smallestScale = 0.4;
constexpr qreal largestScale = 2.4;
// The panel is at most 1.55 times as wide as the screen is high. On a 1920 × 1080 screen it is
// 1674 pixels wide and centred, leaving 123 pixels on each side.
constexpr qreal widthPerHeight = 1.55;
constexpr qreal outerMargin = 8;
constexpr qreal panelRadius = 30;
constexpr qreal panelPadding = 20;
constexpr qreal headerHeight = 90;
// The header width left after the fixed gaps is split 7 : 3 between text and warning, so 1000 free
// pixels give 700 and 300.
constexpr qreal textShares = 7;
constexpr qreal warningShares = 3;
constexpr qreal warningGap = 12;
constexpr qreal warningRadius = 14;
constexpr qreal warningPadH = 12;
constexpr qreal warningPadV = 8;
constexpr qreal warningTextSize = 18;
constexpr qreal energyGap = 14;
constexpr qreal energyDiameter = 72;
constexpr qreal energyPadding = 8;
constexpr qreal energyTextSize = 25;
constexpr qreal energyUnitSize = 12;
constexpr qreal trayGap = 12;
// The three header lines share the band 24 : 48 : 28.
constexpr std::array<qreal, 3> lineShares{24, 48, 28};
// Font sizes at scale 1 for the school and date line, the heading and the meal title.
constexpr std::array<qreal, 3> lineSizes{14, 30, 16};

constexpr QRgb panelFill = 0xFFFFF5E4;
constexpr QRgb dateInk = 0xFF795B39;
constexpr QRgb headingInk = 0xFF604326;
constexpr QRgb energyFill = 0xFFFFE1A1;
constexpr qreal warningOpacity = 0.08;

// One line of text shrunk to fit its box, never enlarged.
void paintShrunk(QPainter& painter, const BoardTheme& theme, const QString& text, qreal size, const QRectF& box,
                 QRgb color, Qt::Alignment alignment) {
    // shrinkToFit measures the line once at `size` and scales it down by the tighter of the width
    // and height ratios, so a line twice too wide is drawn at half size.
    const qreal fitted = shrinkToFit(text, theme, size, box.size());
    painter.setFont(mealFont(theme, fitted));
    painter.setPen(QColor::fromRgba(color));
    // TextSingleLine keeps the drawn text on one line, which matches the one-line measure used for
    // fitting.
    painter.drawText(box, alignment.toInt() | Qt::TextSingleLine, text);
}

} // namespace

// The lunch on its tray, on a cream panel in the middle of the board.
class MealSpotlight::TrayScreen final : public QWidget {
public:
    // The panel and the warning are plain widgets painted by this object's eventFilter. The tray
    // is a child of the panel, so its geometry is relative to the panel's top-left corner.
    explicit TrayScreen(std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), m_onTap(std::move(onTap)), m_panel(new QWidget(this)), m_warning(new QWidget(m_panel)),
          m_tray(new MealTray(m_panel)) {
        setObjectName(u"card-spotlight"_s);
        m_panel->setObjectName(u"card-spotlight-frame"_s);
        m_warning->setObjectName(u"meal-spotlight-warning"_s);
        // Without these filters the panel and the warning would draw nothing, because they have no
        // paint code of their own.
        m_panel->installEventFilter(this);
        m_warning->installEventFilter(this);
    }

    void setLunch(const MealInfo& lunch, const Inputs& inputs) {
        m_lunch = lunch;
        m_inputs = inputs;
        // The warning text exists only when at least one of the lunch's allergens appears in the
        // allergy list. An empty text hides the warning box in relayout.
        const QList<qint64> warned = warnedAllergens(lunch, inputs.allergies);
        m_warningText = warned.isEmpty() ? QString() : allergenWarning(warned);
        m_warning->setAccessibleName(m_warningText);
        // Layout depends on both the warning text and the kcal text, so it runs only after both
        // are stored.
        relayout();
    }
    [[nodiscard]] MealTray* tray() const { return m_tray; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        relayout();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), BoardTheme::of(this).palette.background);
    }
    // Any press records whether it was a left press. A tap then needs a left press followed by a
    // left release, and any other press clears the pending tap.
    void mousePressEvent(QMouseEvent* event) override {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool tap = m_pressed && event->button() == Qt::LeftButton;
        m_pressed = false;
        if (tap && m_onTap) {
            m_onTap();
        }
    }
    bool event(QEvent* event) override {
        // The background takes its colour from the theme, so a theme change repaints it.
        if (isBoardThemeChange(event)) {
            update();
        }
        return QWidget::event(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Paint events of the two watched widgets are drawn here and consumed, since returning
        // true skips the default paint. Any watched widget other than the panel is drawn as the
        // warning.
        if (event->type() == QEvent::Paint) {
            QPainter painter(static_cast<QWidget*>(watched));
            painter.setRenderHint(QPainter::Antialiasing);
            if (watched == m_panel) {
                paintPanel(painter);
            } else {
                paintWarning(painter);
            }
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // Example: at 1020 pixels high the scale is 1.5.
    [[nodiscard]] qreal scale() const { return std::clamp(height() / baseHeight, smallestScale, largestScale); }

    void relayout() {
        const qreal s = scale();
        // Example on 1920 × 1080: the width is min(1920, 1674) = 1674, and with a scale of about
        // 1.59 each outer margin is about 12.7 pixels.
        const qreal panelWidth = std::min<qreal>(width(), widthPerHeight * height());
        const QRectF panel = QRectF((width() - panelWidth) / 2, 0, panelWidth, height())
                                 .adjusted(outerMargin * s, outerMargin * s, -outerMargin * s, -outerMargin * s);
        m_panel->setGeometry(panel.toAlignedRect());
        const QRectF inner = QRectF(QPointF(), m_panel->size())
                                 .adjusted(panelPadding * s, panelPadding * s, -panelPadding * s, -panelPadding * s);
        const qreal header = headerHeight * s;
        const bool warns = !m_warningText.isEmpty();
        const bool energy = !m_lunch.kcal.isEmpty();
        // Fixed widths come off the header first. With both the warning and the energy circle at
        // scale 1, that is 12 + 14 + 72 = 98 pixels.
        const qreal fixed = (warns ? warningGap * s : 0) + (energy ? (energyGap + energyDiameter) * s : 0);
        // Held at zero, so a very narrow panel gives empty text and warning boxes instead of
        // negative widths.
        const qreal free = std::max(0.0, inner.width() - fixed);
        const qreal textWidth = warns ? free * textShares / (textShares + warningShares) : free;
        m_textBox = QRectF(inner.left(), inner.top(), textWidth, header);
        const qreal warningWidth = free - textWidth;
        // The warning geometry is still set while hidden, so the box is already next to the text
        // box when it reappears.
        m_warning->setVisible(warns);
        m_warning->setGeometry(
            QRectF(m_textBox.right() + warningGap * s, inner.top(), warningWidth, header).toAlignedRect());
        const qreal d = energyDiameter * s;
        // The energy circle sits against the inner right edge, centred vertically in the header.
        // With no kcal text its box stays empty, and paintPanel checks for that before drawing.
        m_energyBox = energy ? QRectF(inner.right() - d, inner.top() + (header - d) / 2, d, d) : QRectF();
        const qreal trayTop = inner.top() + header + trayGap * s;
        // The tray fills the panel below the header and a 12 × scale gap, and its height is held
        // at zero or more.
        m_tray->setGeometry(
            QRectF(inner.left(), trayTop, inner.width(), std::max(0.0, inner.bottom() - trayTop)).toAlignedRect());
        // The tray gets its dishes, allergies and scale again on every relayout. MealTray returns
        // early when they are unchanged.
        m_tray->setInputs({m_lunch.dishes, m_inputs.allergies, s});
        m_panel->update();
        m_warning->update();
    }

    void paintPanel(QPainter& painter) {
        const qreal s = scale();
        const BoardTheme theme = BoardTheme::of(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(panelFill));
        painter.drawRoundedRect(QRectF(m_panel->rect()), panelRadius * s, panelRadius * s);

        const QString date = headerDate(m_inputs.shownYmd);
        // The first line is just the date when there is no school name; otherwise it is the name,
        // a middle dot and the date.
        const std::array<QString, 3> lines{m_inputs.schoolName.isEmpty() ? date : m_inputs.schoolName + u" · "_s + date,
                                           u"오늘은 어떤 맛일까?"_s, mealTitle(m_inputs.shownYmd, m_inputs.todayYmd)};
        const std::array<QRgb, 3> inks{dateInk, headingInk, headingInk};
        const qreal unit = m_textBox.height() / (lineShares[0] + lineShares[1] + lineShares[2]);
        qreal top = m_textBox.top();
        for (size_t i = 0; i < lines.size(); ++i) {
            const QRectF box(m_textBox.left(), top, m_textBox.width(), lineShares[i] * unit);
            paintShrunk(painter, theme, lines[i], lineSizes[i] * s, box, inks[i], Qt::AlignLeft | Qt::AlignVCenter);
            top = box.bottom();
        }

        if (!m_energyBox.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(energyFill));
            painter.drawEllipse(m_energyBox);
            const QRectF inner =
                m_energyBox.adjusted(energyPadding * s, energyPadding * s, -energyPadding * s, -energyPadding * s);
            const qreal numberHeight = mealLineHeight * energyTextSize * s;
            const qreal unitHeight = mealLineHeight * energyUnitSize * s;
            const qreal blockTop = inner.center().y() - (numberHeight + unitHeight) / 2;
            paintShrunk(painter, theme, energyNumber(m_lunch.kcal), energyTextSize * s,
                        QRectF(inner.left(), blockTop, inner.width(), numberHeight), headingInk, Qt::AlignCenter);
            paintShrunk(painter, theme, u"kcal"_s, energyUnitSize * s,
                        QRectF(inner.left(), blockTop + numberHeight, inner.width(), unitHeight), headingInk,
                        Qt::AlignCenter);
        }
    }

    void paintWarning(QPainter& painter) {
        const qreal s = scale();
        const QRectF box(m_warning->rect());
        painter.setPen(Qt::NoPen);
        // The box is a faint wash of the warning red, behind text drawn in the full red.
        painter.setBrush(withOpacity(QColor::fromRgba(kWarningRed), warningOpacity));
        painter.drawRoundedRect(box, warningRadius * s, warningRadius * s);
        const QRectF inner = box.adjusted(warningPadH * s, warningPadV * s, -warningPadH * s, -warningPadV * s);
        paintShrunk(painter, BoardTheme::of(this), m_warningText, warningTextSize * s, inner, kWarningRed,
                    Qt::AlignCenter);
    }

    std::function<void()> m_onTap;
    QWidget* m_panel;
    QWidget* m_warning;
    MealTray* m_tray;
    MealInfo m_lunch;
    Inputs m_inputs;
    QString m_warningText;
    QRectF m_textBox;
    QRectF m_energyBox;
    bool m_pressed = false;
};

MealSpotlight::MealSpotlight(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)) {
    setObjectName(u"meal-spotlight"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first call still builds a screen even though these inputs equal the defaults, because
    // m_firstInputs is still true.
    setInputs({});
}

QString MealSpotlight::headerDate(const QString& ymd) {
    // Text that isDayText rejects is returned as it came.
    if (!isDayText(ymd)) {
        return ymd;
    }
    const QDate d = dateOfYmdDate(ymd);
    return QString::number(d.year()) + u". "_s + pad(d.month()) + u". "_s + pad(d.day()) + u". "_s +
           weekdayLetter(weekdayOfYmd(ymd)) + u"요일"_s;
}

QString MealSpotlight::energyNumber(const QString& kcal) {
    // Removes every "kcal" in any letter case, together with the whitespace before it; everything
    // else is kept. The expression is built once and reused.
    static const QRegularExpression unit(u"\\s*kcal"_s, QRegularExpression::CaseInsensitiveOption);
    QString number = kcal;
    return number.remove(unit);
}

void MealSpotlight::close() {
    if (m_callbacks.onClose) {
        m_callbacks.onClose();
    }
}

void MealSpotlight::setInputs(const Inputs& inputs) {
    // Equal inputs are skipped except on the first call, when no screen exists yet.
    if (inputs == m_inputs && !m_firstInputs) {
        return;
    }
    m_firstInputs = false;
    m_inputs = inputs;
    const std::optional<MealInfo> lunch = lunchOf(inputs.meals);
    // Only one of the two screens exists at a time, so the spotlight's keys name one widget each.
    if (lunch) {
        // Switching to the tray screen deletes the frame. m_emptyText is cleared with it, so the
        // empty branch later rebuilds the frame and the label together.
        if (m_tray == nullptr) {
            delete m_frame;
            m_frame = nullptr;
            m_emptyText = nullptr;
            // The tray screen's tap calls close, the same slot the frame's closeRequested reaches.
            // addWidget makes this widget its parent.
            m_tray = new TrayScreen([this] { close(); });
            layout()->addWidget(m_tray);
        }
        m_tray->setLunch(*lunch, inputs);
        return;
    }
    if (m_frame == nullptr) {
        delete m_tray;
        m_tray = nullptr;
        m_frame = new CardSpotlight;
        m_frame->setBorderWidth(frameBorder);
        m_frame->setTapToClose(true);
        m_emptyText = new BoardLabel;
        m_emptyText->setObjectName(u"meal-spotlight-empty"_s);
        m_emptyText->setTone(BoardLabel::Tone::mutedInk);
        m_emptyText->setPixelSize(emptyTextSize);
        m_emptyText->setMaxLines(2);
        m_emptyText->setAlignment(Qt::AlignCenter);
        m_frame->setBody(m_emptyText);
        connect(m_frame, &CardSpotlight::closeRequested, this, &MealSpotlight::close);
        layout()->addWidget(m_frame);
    }
    m_frame->setTitle(mealTitle(inputs.shownYmd, inputs.todayYmd));
    // Loading is checked first, so an error while loading still shows the loading text. Otherwise
    // the text depends on whether error holds a value.
    m_emptyText->setText(inputs.loading  ? u"급식을 받아오는 중이에요"_s
                         : !inputs.error ? u"급식이 없는 날이에요"_s
                                         : u"급식을 받지 못했어요"_s);
}

} // namespace veltro
