#include "core/theme/app_theme.h"

#include "core/theme/colors.h"
#include "core/theme/fonts.h"

#include <QApplication>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The resource initialiser must be called from the global namespace.
static void initThemeResources() {
    Q_INIT_RESOURCE(theme);
}

namespace veltro {

namespace {

// A placement on one host: a whole theme, or a factor on the theme from above.
struct ThemeScope {
    std::optional<BoardTheme> theme;
    qreal factor = 1.0;
};

// The placements by host widget. Every widget asks for its theme on each layout and paint, walking up its
// parents, so the lookup must be cheap; an entry goes when its host does.
QHash<const QWidget*, ThemeScope>& scopes() {
    static QHash<const QWidget*, ThemeScope> placed;
    return placed;
}

const ThemeScope* scopeOn(const QWidget* widget) {
    const QHash<const QWidget*, ThemeScope>& placed = scopes();
    const auto found = placed.constFind(widget);
    return found == placed.cend() ? nullptr : &*found;
}

void storeScope(QWidget* host, const ThemeScope& scope) {
    QHash<const QWidget*, ThemeScope>& placed = scopes();
    if (!placed.contains(host)) {
        QObject::connect(host, &QObject::destroyed, [host] { scopes().remove(host); });
    }
    placed.insert(host, scope);
}

std::optional<BoardTheme> findTheme(const QWidget* widget) {
    qreal factor = 1.0;
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const ThemeScope* scope = scopeOn(w)) {
            if (scope->theme) {
                return scope->theme->scaledBy(factor);
            }
            factor *= scope->factor;
        }
    }
    return std::nullopt;
}

// Which declarations a sheet carries: all of them for a theme's own host, or only those that follow the
// scale for a host that scales the theme from above. Qt applies every sheet from the top of the tree down,
// the nearest one winning, so a scaled host's sheet need only say what its scale changes; the widgets
// below it are then matched against that short sheet instead of a second copy of the whole one.
enum class SheetPart { whole, sizes };

MaterialTheme lookOf(const Palette& palette, const QString& fontId, qreal scale, SheetPart part);

void applyStandardStyle(QWidget* host) {
    const BoardTheme theme = BoardTheme::of(host);
    const ThemeScope* scope = scopeOn(host);
    const SheetPart part = scope != nullptr && !scope->theme ? SheetPart::sizes : SheetPart::whole;
    const MaterialTheme look = lookOf(theme.palette, theme.font, theme.scale, part);
    host->setPalette(look.palette);
    host->setFont(look.font);
    if (host->styleSheet() != look.styleSheet) {
        host->setStyleSheet(look.styleSheet);
    }
}

// Restyles every placement in the subtree, outer ones first, then tells every widget to re-read its theme.
void refreshSubtree(QWidget* host) {
    QList<QWidget*> subtree{host};
    subtree += host->findChildren<QWidget*>();
    for (QWidget* w : std::as_const(subtree)) {
        if (scopeOn(w)) {
            applyStandardStyle(w);
        }
    }
    for (QWidget* w : std::as_const(subtree)) {
        QEvent change(boardThemeChangeEvent());
        QCoreApplication::sendEvent(w, &change);
    }
}

void setScope(QWidget* host, const ThemeScope& scope) {
    const std::optional<BoardTheme> before = findTheme(host);
    storeScope(host, scope);
    const BoardTheme after = BoardTheme::of(host);
    const QWidget* above = host->parentWidget();
    if (above == nullptr || !findTheme(above)) {
        // Widgets under a style sheet start from the application's palette, not their parent's: the root
        // theme's palette becomes the application's, so autofilled pages and popups use its colours too.
        QApplication::setPalette(materialThemeOf(after.palette, after.font, after.scale).palette);
    }
    if (!before || !before->sameLook(after)) {
        refreshSubtree(host);
    }
}

QString css(const QColor& c) {
    return u"rgba(%1, %2, %3, %4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QPalette standardPalette(const Palette& p) {
    QPalette qp;
    const QColor white(Qt::white);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? withOpacity(p.mutedInk, 0.6) : p.ink;
        qp.setColor(group, QPalette::Window, p.background);
        qp.setColor(group, QPalette::WindowText, text);
        qp.setColor(group, QPalette::Base, p.surface);
        qp.setColor(group, QPalette::AlternateBase, p.softAccent);
        qp.setColor(group, QPalette::Text, text);
        qp.setColor(group, QPalette::PlaceholderText, withOpacity(p.mutedInk, 0.8));
        qp.setColor(group, QPalette::Button, p.softAccent);
        qp.setColor(group, QPalette::ButtonText, text);
        qp.setColor(group, QPalette::BrightText, white);
        qp.setColor(group, QPalette::Highlight, disabled ? p.softAccent : p.accent);
        qp.setColor(group, QPalette::HighlightedText, white);
        qp.setColor(group, QPalette::ToolTipBase, p.surface);
        qp.setColor(group, QPalette::ToolTipText, p.ink);
        qp.setColor(group, QPalette::Link, p.accent);
        qp.setColor(group, QPalette::LinkVisited, p.mutedInk);
        qp.setColor(group, QPalette::Light, p.surface);
        qp.setColor(group, QPalette::Midlight, p.softAccent);
        qp.setColor(group, QPalette::Mid, p.mutedInk);
        qp.setColor(group, QPalette::Dark, p.mutedInk);
        qp.setColor(group, QPalette::Shadow, p.ink);
    }
    return qp;
}

// Sizes of the standard controls at scale 1, in logical pixels.
constexpr qreal fieldRadius = 10;
constexpr qreal fieldBorder = 2;
constexpr qreal fieldPaddingV = 6;
constexpr qreal fieldPaddingH = 10;
constexpr qreal buttonPaddingV = 8;
constexpr qreal buttonPaddingH = 18;
constexpr qreal buttonRadius = 12;
constexpr qreal scrollBarWidth = 10;

QString standardStyleSheet(const Palette& p, const QFont& font, qreal scale, SheetPart part) {
    const auto px = [scale](qreal v) { return u"%1px"_s.arg(std::max(1, qRound(v * scale))); };
    const QString bg = css(p.background), surface = css(p.surface), ink = css(p.ink), muted = css(p.mutedInk),
                  accent = css(p.accent), soft = css(p.softAccent), pressed = css(mixed(p.softAccent, p.ink, 0.12)),
                  disabledInk = css(withOpacity(p.mutedInk, 0.6));
    const QString fields = u"QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox, QComboBox"_s;
    QString sheet;
    // One rule: its declarations that stay at every scale, then those that follow the scale.
    const auto rule = [&](const QString& selector, const QString& fixed, const QString& sized) {
        const QString declarations = part == SheetPart::whole ? fixed + sized : sized;
        if (!declarations.isEmpty())
            sheet += selector + u" {"_s + declarations + u" }\n"_s;
    };
    // Under a style sheet Qt no longer passes a parent's font and palette on to its children, so the sheet
    // carries the font and the text colour to every widget below the theme.
    rule(u"QWidget"_s, u" color: %1;"_s.arg(ink),
         u" font-family: \"%1\"; font-size: %2px;"_s.arg(QFontInfo(font).family()).arg(font.pixelSize()));
    rule(u"QWidget:disabled"_s, u" color: %1;"_s.arg(disabledInk), {});
    rule(u"QDialog, QMessageBox"_s, u" background: %1; color: %2;"_s.arg(bg, ink), {});
    // The border's colour stays apart from its width, so the focus colour below reaches scaled fields too.
    rule(fields,
         u" background: %1; color: %2; border-style: solid; border-color: %3; selection-background-color: %4;"
         " selection-color: white;"_s.arg(surface, ink, soft, accent),
         u" border-width: %1; border-radius: %2; padding: %3 %4;"_s.arg(px(fieldBorder), px(fieldRadius),
                                                                        px(fieldPaddingV), px(fieldPaddingH)));
    // The drop-down of a choice field: no box of its own, a soft chevron that suits every palette.
    rule(u"QComboBox::drop-down"_s, u" border: none; subcontrol-origin: padding; subcontrol-position: center right;"_s,
         u" width: %1;"_s.arg(px(fieldPaddingH * 2)));
    rule(u"QComboBox::down-arrow"_s, u" image: url(:/theme/chevron-down.svg);"_s,
         u" width: %1; height: %2;"_s.arg(px(12), px(8)));
    rule(u"QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QAbstractSpinBox:focus, QComboBox:focus"_s,
         u" border-color: %1;"_s.arg(accent), {});
    rule(u"QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QAbstractSpinBox:disabled,"
         " QComboBox:disabled"_s,
         u" color: %1;"_s.arg(disabledInk), {});
    rule(u"QPushButton"_s, u" background: %1; color: %2; border: none;"_s.arg(soft, ink),
         u" border-radius: %1; padding: %2 %3;"_s.arg(px(buttonRadius), px(buttonPaddingV), px(buttonPaddingH)));
    rule(u"QPushButton:hover, QPushButton:pressed"_s, u" background: %1;"_s.arg(pressed), {});
    rule(u"QPushButton:default"_s, u" background: %1; color: white;"_s.arg(accent), {});
    rule(u"QPushButton:disabled"_s, u" color: %1;"_s.arg(disabledInk), {});
    rule(u"QCheckBox, QRadioButton"_s, u" color: %1;"_s.arg(ink), {});
    rule(u"QMenu"_s, u" background: %1; color: %2; border: 1px solid %3;"_s.arg(surface, ink, soft),
         u" padding: %1;"_s.arg(px(4)));
    rule(u"QMenu::item"_s, {}, u" padding: %1 %2; border-radius: %3;"_s.arg(px(6), px(16), px(6)));
    rule(u"QMenu::item:selected"_s, u" background: %1;"_s.arg(soft), {});
    rule(u"QMenu::item:disabled"_s, u" color: %1;"_s.arg(disabledInk), {});
    rule(u"QToolTip"_s, u" background: %1; color: %2; border: 1px solid %3;"_s.arg(surface, ink, soft), {});
    rule(u"QAbstractItemView"_s,
         u" background: %1; color: %2; alternate-background-color: %3; selection-background-color: %4;"
         " selection-color: white;"_s.arg(surface, ink, bg, accent),
         {});
    rule(u"QScrollBar:vertical"_s, u" background: transparent; margin: 0;"_s, u" width: %1;"_s.arg(px(scrollBarWidth)));
    rule(u"QScrollBar:horizontal"_s, u" background: transparent; margin: 0;"_s,
         u" height: %1;"_s.arg(px(scrollBarWidth)));
    rule(u"QScrollBar::handle"_s, u" background: %1;"_s.arg(soft),
         u" border-radius: %1; min-height: %2; min-width: %2;"_s.arg(px(scrollBarWidth / 2), px(32)));
    rule(u"QScrollBar::handle:hover, QScrollBar::handle:pressed"_s, u" background: %1;"_s.arg(muted), {});
    rule(u"QScrollBar::add-line, QScrollBar::sub-line"_s, u" width: 0; height: 0;"_s, {});
    rule(u"QScrollBar::add-page, QScrollBar::sub-page"_s, u" background: none;"_s, {});
    return sheet;
}

} // namespace

QFont BoardTheme::textFont(qreal pixelSize) const {
    return boardFont(font, pixelSize);
}

BoardTheme BoardTheme::scaledBy(qreal factor) const {
    BoardTheme scaled = *this;
    scaled.scale = scale * factor;
    return scaled;
}

BoardTheme BoardTheme::of(const QWidget* widget) {
    if (const auto found = findTheme(widget)) {
        return *found;
    }
    // Widgets are often built before they join the tree (and asked for their size then); they read the
    // theme again when they join it. Shown outside every theme, a widget is a programming error.
    Q_ASSERT_X(!widget->isVisible(), "BoardTheme::of", "a shown widget is outside every board theme");
    return BoardTheme{};
}

void BoardTheme::place(QWidget* host, const BoardTheme& theme) {
    setScope(host, ThemeScope{theme, 1.0});
}

void BoardTheme::placeScaled(QWidget* host, qreal factor) {
    setScope(host, ThemeScope{std::nullopt, factor});
}

QEvent::Type boardThemeChangeEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool isBoardThemeChange(const QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange: // moved under another theme
    case QEvent::StyleChange:  // a built subtree joined a themed tree (the theme's style sheet reached it)
    case QEvent::FontChange:
        return true;
    default:
        return event->type() == boardThemeChangeEvent();
    }
}

namespace {

// Sees the widget's events before the widget does and leaves every one of them to it.
class ThemeRepaint final : public QObject {
public:
    explicit ThemeRepaint(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (isBoardThemeChange(event)) {
            auto* widget = static_cast<QWidget*>(watched);
            widget->updateGeometry();
            widget->update();
        }
        return false;
    }
};

} // namespace

void repaintOnThemeChange(QWidget* widget) {
    new ThemeRepaint(widget);
}

namespace {

MaterialTheme lookOf(const Palette& palette, const QString& fontId, qreal scale, SheetPart part) {
    // The style sheet names drawings of the theme's resources, which a static library must load itself.
    [[maybe_unused]] static const bool resourcesLoaded = (initThemeResources(), true);
    const QFont font = boardFont(fontId, BoardTheme::baseEm * scale);
    return {standardPalette(palette), font, standardStyleSheet(palette, font, scale, part)};
}

} // namespace

MaterialTheme materialThemeOf(const Palette& palette, const QString& fontId, qreal scale) {
    return lookOf(palette, fontId, scale, SheetPart::whole);
}

BoardCard::BoardCard(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    repaintOnThemeChange(this);
    setPadding(std::nullopt);
    m_layout->setSpacing(0);
}

void BoardCard::setContent(QWidget* content) {
    if (content == m_content) {
        return;
    }
    delete m_content;
    m_content = content;
    if (content != nullptr) {
        m_layout->addWidget(content);
    }
}

void BoardCard::setPadding(std::optional<QMargins> padding) {
    m_layout->setContentsMargins(
        padding.value_or(QMargins(defaultPadding, defaultPadding, defaultPadding, defaultPadding)));
}

void BoardCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BoardTheme::of(this).palette.surface);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

} // namespace veltro
