/*
 * Builds the content of the coupon side drawer, where a segment switches between a personal part
 * and a class part. The personal part has kind pills, a grid of name tiles with minus and plus
 * steps, and a give-to-everyone chip. The class part has a gauge, +1 and −1 chips, and the newest
 * manual coupon changes. Every change goes through refresh, which shows one part and reapplies its
 * values and looks: new inputs, a segment pick, a kind pick or a theme change. Clicks only call
 * the Callbacks and write a note line, so counts and balances move only when the caller passes new
 * Inputs to setInputs.
 */
#include "features/homework/coupon_drawer.h"

#include "core/logic/classroom/roster.h"
#include "core/logic/homework/passes.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/digit_cells.h"
#include "core/theme/pill.h"
#include "core/theme/scaled_px.h"
#include "core/theme/student_colors.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/homework/coupon_battery.h"
#include "features/homework/homework_chip.h"
#include "features/tools/side_drawer.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Font sizes below are passed through scaledPx with the current theme; the int gaps, paddings and
// the step side are used as plain pixels.
constexpr int drawerPadding = 24;
constexpr qreal drawerNoteSize = 17.6;
constexpr qreal drawerCountSize = 44.8;
constexpr qreal drawerGoalSize = 20.8;
constexpr qreal drawerBarHeight = 34;
constexpr qreal drawerBarRadius = 10;
constexpr int drawerBarGap = 18;
constexpr qreal drawerCardRadius = 20;
constexpr int drawerCardPadding = 20;
constexpr qreal drawerButtonSize = 22.4;
constexpr qreal drawerTitleSize = 20.8;
constexpr qreal drawerHintSize = 15.2;
constexpr qreal drawerLineSize = 16;
constexpr qreal drawerPillSize = 16.8;
constexpr qreal drawerHeadingSize = 17.6;
constexpr qreal drawerNameSize = 19.2;
constexpr qreal drawerBalanceSize = 20.8;
constexpr qreal drawerStepGlyph = 24;
constexpr int drawerStepSide = 36;
constexpr int drawerTileColumns = 4;
constexpr int drawerTileGap = 8;
constexpr qreal drawerTileAspect = 1.15;
constexpr qreal drawerTileRadius = 12;
// The class part makes exactly this many recent lines once, and showClassPart indexes
// m_recentLines up to the same constant, so the two must stay in step.
constexpr int drawerRecentCount = 3;
// The real minus sign, used for the minus step, the revoke chip, the hint, the notes and the
// recent lines in place of an ASCII hyphen.
const QString kDrawerMinus = QString(QChar(0x2212));

} // namespace

// The class count card: the bar towards the goal and the count over the stored target.
class CouponDrawerGauge final : public QWidget {
public:
    CouponDrawerGauge() {
        repaintOnThemeChange(this);
        setObjectName(u"coupon-drawer-count"_s);
        // Fixed vertically, so the card is exactly as tall as sizeHint says and does not stretch
        // in the class column.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The target is kept as stored and shown as such in the accessible name and the paint, while
    // only the bar's fill goes through goalOf.
    void set(qint64 count, qint64 target) {
        m_count = count;
        m_target = target;
        setAccessibleName(QString::number(count) + u" / "_s + QString::number(target));
        updateGeometry();
        update();
    }
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal text = QFontMetricsF(theme.textFont(scaledPx(drawerCountSize, theme))).height();
        return {300, int(std::ceil(std::max(text, drawerBarHeight) + 2 * drawerCardPadding))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.background);
        painter.drawRoundedRect(QRectF(rect()), drawerCardRadius, drawerCardRadius);

        const QFont count = theme.textFont(scaledPx(drawerCountSize, theme));
        const QFont goal = theme.textFont(scaledPx(drawerGoalSize, theme));
        const QString countText = QString::number(m_count);
        const QString goalText = u" / "_s + QString::number(m_target);
        const qreal textWidth = digitCellsWidth(countText, count) + QFontMetricsF(goal).horizontalAdvance(goalText);
        // The bar takes whatever width the padding, the gap and the text leave, clamped at 0; at
        // width 300 with 90 px of text it gets 300 − 40 − 18 − 90 = 152.
        const qreal barWidth = std::max<qreal>(0, width() - 2 * drawerCardPadding - drawerBarGap - textWidth);
        const QRectF bar(drawerCardPadding, (height() - drawerBarHeight) / 2, barWidth, drawerBarHeight);
        // The fraction is not clamped here, so a count over the goal reaches paintBar above 1; for
        // example, 12 of a target of 10 gives 1.2.
        const qreal fraction = qreal(m_count) / qreal(coupon_look::goalOf(m_target));
        coupon_look::paintBar(painter, bar, fraction, coupon_look::green, drawerBarRadius, drawerBarRadius, 0);

        const QFontMetricsF metrics(count);
        // Centres the count font's line box vertically and takes its baseline; the smaller goal
        // text is drawn on the same baseline so both sit on one line.
        const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        painter.setPen(theme.palette.ink);
        // The x that drawDigitCells returns is where the " / target" text starts.
        const qreal x = drawDigitCells(painter, bar.right() + drawerBarGap, baseline, countText, count);
        painter.setFont(goal);
        painter.setPen(theme.palette.mutedInk);
        painter.drawText(QPointF(x, baseline), goalText);
    }

private:
    qint64 m_count = 0;
    qint64 m_target = 0;
};

// A round step of a name tile: "−" or "+", faint when it cannot be used.
class CouponStep final : public QAbstractButton {
public:
    CouponStep(const QString& glyph, QColor color) : m_color(color) {
        repaintOnThemeChange(this);
        setText(glyph);
        setCursor(Qt::PointingHandCursor);
        // No focus, so tapping a step leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(drawerStepSide, drawerStepSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A disabled step draws no disc and shows its glyph at 30% opacity.
        if (isEnabled()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(m_color, 0.12));
            painter.drawEllipse(QRectF(rect()));
        }
        QFont font = theme.textFont(scaledPx(drawerStepGlyph, theme));
        painter.setFont(font);
        painter.setPen(isEnabled() ? m_color : withOpacity(m_color, 0.3));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
    }

private:
    QColor m_color;
};

// One student's passes of the chosen kind: the name, and the balance between minus and plus.
class CouponNameTile final : public QWidget {
public:
    // Both steps are created without a parent and reparented to the tile, so they die with it.
    // Each lambda captures the tile and a copy of onStep, so a click reports this tile's m_name
    // with −1 or +1.
    CouponNameTile(const QString& name, const std::function<void(const QString&, int)>& onStep)
        : m_name(name), m_minus(new CouponStep(kDrawerMinus, QColor::fromRgba(kWarningRed))),
          m_plus(new CouponStep(u"+"_s, student_colors::pass)) {
        repaintOnThemeChange(this);
        setObjectName(u"coupon-name-"_s + name);
        m_minus->setParent(this);
        m_plus->setParent(this);
        m_minus->setObjectName(u"coupon-minus-"_s + name);
        m_plus->setObjectName(u"coupon-plus-"_s + name);
        connect(m_minus, &QAbstractButton::clicked, this, [this, onStep] { onStep(m_name, -1); });
        connect(m_plus, &QAbstractButton::clicked, this, [this, onStep] { onStep(m_name, 1); });
    }

    void setBalance(qint64 balance) {
        m_balance = balance;
        // The minus is offered only from a balance of 1 up, so no revoke is ever started at 0; the
        // plus stays enabled.
        m_minus->setEnabled(balance >= 1);
        setAccessibleName(m_name + u' ' + QString::number(balance));
        update();
    }

protected:
    // The steps are not in a layout, so they are placed by hand in the bottom corners, 6 px in
    // from the sides and 8 px above the bottom edge.
    void resizeEvent(QResizeEvent*) override {
        const int bottom = height() - 8 - drawerStepSide;
        m_minus->move(6, bottom);
        m_plus->move(width() - 6 - drawerStepSide, bottom);
    }

    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        // A tile with a balance of at least 1 is drawn in the pass colours; at 0 it uses the
        // surface colour with a soft accent border.
        const bool has = m_balance >= 1;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(has ? student_colors::pass : theme.palette.softAccent, 2));
        painter.setBrush(has ? student_colors::passSoft : theme.palette.surface);
        // The rect is inset by 1 px on each side so the 2 px pen is not cut off at the widget's
        // edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), drawerTileRadius, drawerTileRadius);

        const QFont nameFont = theme.textFont(scaledPx(drawerNameSize, theme));
        // The name gets one line, 10 px in from each side and 8 px from the top, and is elided at
        // the right when it does not fit.
        const QRectF nameBox(10, 8, width() - 20, QFontMetricsF(nameFont).height());
        painter.setFont(nameFont);
        painter.setPen(theme.palette.ink);
        painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignVCenter,
                         QFontMetricsF(nameFont).elidedText(m_name, Qt::ElideRight, nameBox.width()));

        const QFont balance = theme.textFont(scaledPx(drawerBalanceSize, theme));
        const QString text = QString::number(m_balance);
        const QFontMetricsF metrics(balance);
        const qreal width = digitCellsWidth(text, balance);
        const QRectF stepRow(0, m_minus->y(), this->width(), drawerStepSide);
        // The balance is centred vertically on the row of the steps, read from m_minus->y(), so it
        // sits between the minus and the plus; it depends on resizeEvent having placed them.
        const qreal baseline = stepRow.center().y() - metrics.height() / 2 + metrics.ascent();
        painter.setPen(has ? student_colors::pass : theme.palette.mutedInk);
        drawDigitCells(painter, (this->width() - width) / 2, baseline, text, balance);
    }

private:
    QString m_name;
    CouponStep* m_minus;
    CouponStep* m_plus;
    qint64 m_balance = 0;
};

// The name tiles, four a row, each a little wider than high.
class CouponNameGrid final : public QWidget {
public:
    CouponNameGrid() { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); }

    void setTiles(const QList<CouponNameTile*>& tiles) {
        // The old tiles are deleted before the new list is taken over; the grid then owns each new
        // tile through setParent.
        qDeleteAll(m_tiles);
        m_tiles = tiles;
        for (CouponNameTile* tile : tiles) {
            tile->setParent(this);
            // A child added to a widget that is already shown stays hidden until show() is called
            // on it.
            tile->show();
        }
        updateGeometry();
        place();
    }
    [[nodiscard]] const QList<CouponNameTile*>& tiles() const { return m_tiles; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override {
        // Rows are the tile count divided by four, rounded up. For 9 tiles at width 400: 3 rows,
        // tiles (400 − 24) / 4 = 94 wide and floor(94 / 1.15) = 81 high, so the height is 3 · 81 +
        // 2 · 8 = 259.
        const auto rows = (m_tiles.size() + drawerTileColumns - 1) / drawerTileColumns;
        return rows == 0 ? 0 : int(rows * tileHeight(width) + (rows - 1) * drawerTileGap);
    }
    // 400 is only a nominal width; layouts that honour height-for-width ask heightForWidth with
    // the real width.
    [[nodiscard]] QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    [[nodiscard]] static qreal tileWidth(int width) {
        return (width - (drawerTileColumns - 1) * drawerTileGap) / qreal(drawerTileColumns);
    }
    [[nodiscard]] static qreal tileHeight(int width) { return std::floor(tileWidth(width) / drawerTileAspect); }

    void place() {
        const qreal w = tileWidth(width());
        const qreal h = tileHeight(width());
        for (qsizetype i = 0; i < m_tiles.size(); ++i) {
            const auto column = i % drawerTileColumns;
            const auto row = i / drawerTileColumns;
            // Tile i goes to column i % 4 and row i / 4; with 94 × 81 tiles, i = 5 lands at (102,
            // 89).
            m_tiles.at(i)->setGeometry(QRectF(column * (w + drawerTileGap), row * (h + drawerTileGap), w, h).toRect());
        }
    }

    QList<CouponNameTile*> m_tiles;
};

namespace {

// Builds the shared look of the class chips; a disabled chip is drawn at 0.4 opacity.
HomeworkChip::Look drawerButtonLook(std::optional<QColor> fill, std::optional<QColor> border, QColor ink,
                                    bool enabled) {
    HomeworkChip::Look look;
    look.fill = fill;
    look.border = border;
    look.ink = ink;
    look.pixelSize = drawerButtonSize;
    look.inset = {22, 10, 22, 10};
    look.opacity = enabled ? 1 : 0.4;
    return look;
}

} // namespace

// m_personal starts true, so the drawer opens on the personal part.
CouponDrawer::CouponDrawer(Callbacks callbacks, const Inputs& inputs, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_inputs(inputs), m_segment(new PillChoice),
      m_noteLine(new BoardLabel(QString(), drawerNoteSize)) {
    setObjectName(u"coupon-drawer-content"_s);
    // The chosen kind starts as the first pass kind, or as kHomeworkPassId when the list is empty.
    m_kind = inputs.passKinds.isEmpty() ? kHomeworkPassId.toString() : inputs.passKinds.first().id;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(drawerPadding, drawerPadding, drawerPadding, drawerPadding);
    column->setSpacing(0);
    auto* header = new SideDrawerHeader(u"쿠폰 주기"_s);
    connect(header, &SideDrawerHeader::closeRequested, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });
    column->addWidget(header);
    column->addSpacing(14);
    m_segment->setObjectName(u"coupon-drawer-segment"_s);
    connect(m_segment, &PillChoice::picked, this, [this](const QString& key) {
        // Any key other than the personal one selects the class part; switching clears the last
        // note.
        m_personal = key == u"personal"_s;
        setNote({});
        refresh();
    });
    column->addWidget(m_segment, 0, Qt::AlignLeft);
    column->addSpacing(16);
    // Both parts take the same stretch. Both must exist before refresh runs, because refresh
    // dereferences them and hides one of them.
    column->addWidget(makeClassPart(), 1);
    column->addWidget(makePersonalPart(), 1);
    m_noteLine->setObjectName(u"coupon-drawer-note"_s);
    m_noteLine->setColor(coupon_look::green);
    m_noteLine->setMaxLines(2);
    column->addSpacing(10);
    column->addWidget(m_noteLine);
    // The note line stays hidden until setNote receives non-empty text.
    m_noteLine->hide();
    refresh();
}

QWidget* CouponDrawer::makeClassPart() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_gauge = new CouponDrawerGauge;
    column->addWidget(m_gauge);
    column->addSpacing(16);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_grant = new HomeworkChip(u"+1 주기"_s, {});
    m_grant->setObjectName(u"coupon-grant"_s);
    // The note is written whether or not a callback is set. It uses the stored term as it is,
    // which may be empty.
    connect(m_grant, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.grantCoupon)
            m_callbacks.grantCoupon();
        setNote(u"학급 "_s + m_inputs.couponTerm + u" +1"_s);
    });
    m_revoke = new HomeworkChip(kDrawerMinus + u"1 빼기"_s, {});
    m_revoke->setObjectName(u"coupon-revoke"_s);
    connect(m_revoke, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.revokeCoupon)
            m_callbacks.revokeCoupon();
        setNote(u"학급 "_s + m_inputs.couponTerm + u' ' + kDrawerMinus + u'1');
    });
    buttons->addWidget(m_grant);
    buttons->addWidget(m_revoke);
    buttons->addStretch(1);
    column->addLayout(buttons);

    m_recent = new QWidget;
    auto* recent = new QVBoxLayout(m_recent);
    recent->setContentsMargins(0, 18, 0, 0);
    recent->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->addWidget(new BoardLabel(u"최근 손으로 준 것"_s, drawerTitleSize));
    auto* hint = new BoardLabel(u"  지우기는 쿠폰 내역에서"_s, drawerHintSize);
    hint->setTone(BoardLabel::Tone::mutedInk);
    titleRow->addWidget(hint, 1, Qt::AlignBottom);
    recent->addLayout(titleRow);
    // The lines start empty; showClassPart fills them and hides any that have no transaction.
    for (int i = 0; i < drawerRecentCount; ++i) {
        auto* line = new BoardLabel(QString(), drawerLineSize);
        line->setObjectName(u"coupon-drawer-recent"_s);
        line->setTone(BoardLabel::Tone::mutedInk);
        recent->addWidget(line);
        m_recentLines << line;
    }
    column->addWidget(m_recent);
    column->addStretch(1);
    // The scroll area itself becomes m_classPart, and it is what refresh shows or hides.
    m_classPart = plainScrollArea(content);
    return m_classPart;
}

QWidget* CouponDrawer::makePersonalPart() {
    m_personalPart = new QWidget;
    auto* column = new QVBoxLayout(m_personalPart);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BoardLabel(u"어떤 쿠폰"_s, drawerHeadingSize));
    column->addSpacing(8);
    auto* pills = new QWidget;
    // The kind chips are added to this wrapping layout later, by showPersonalPart, once the kinds
    // are known.
    m_kindPills = new FlowLayout(pills, 8, 8);
    column->addWidget(pills);
    column->addSpacing(14);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new BoardLabel(u"아이마다"_s, drawerHeadingSize));
    auto* hint = new BoardLabel(u"이름 밑 + 로 주고 "_s + kDrawerMinus + u" 로 빼요"_s, drawerHintSize);
    hint->setTone(BoardLabel::Tone::mutedInk);
    row->addWidget(hint, 1);
    m_grantAll = new HomeworkChip(u"모두에게 +1"_s, {});
    m_grantAll->setObjectName(u"coupon-grant-all"_s);
    // Gives one pass of the chosen kind to every name the grid currently shows.
    connect(m_grantAll, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.grantPassToAll)
            m_callbacks.grantPassToAll(m_names, m_kind);
        setNote(u"모두에게 "_s + kindName() + u" 한 장씩 줬어요"_s);
    });
    row->addWidget(m_grantAll);
    column->addLayout(row);
    column->addSpacing(6);
    m_grid = new CouponNameGrid;
    m_gridScroll = plainScrollArea(m_grid);
    column->addWidget(m_gridScroll, 1);
    // This label is shown in place of the grid when the roster yields no names.
    m_noRoster = new BoardLabel(u"설정에서 학급 명단을 먼저 넣어 주세요."_s, drawerNameSize);
    m_noRoster->setTone(BoardLabel::Tone::mutedInk);
    m_noRoster->setMaxLines(2);
    column->addWidget(m_noRoster);
    column->addStretch(0);
    return m_personalPart;
}

void CouponDrawer::setInputs(const Inputs& inputs) {
    // Equal inputs return early, so pushing the same state again rebuilds nothing.
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    refresh();
}

bool CouponDrawer::event(QEvent* event) {
    // The buttons and pills take their colours from the palette when they are set.
    if (isBoardThemeChange(event) && m_grantAll)
        refresh();
    return QWidget::event(event);
}

// Looks up the display name of the chosen kind by id; when no kind matches, for example the
// built-in id with an empty list, it falls back to a generic word.
QString CouponDrawer::kindName() const {
    for (const PassKind& kind : m_inputs.passKinds) {
        if (kind.id == m_kind)
            return kind.name;
    }
    return u"쿠폰"_s;
}

void CouponDrawer::setNote(const QString& note) {
    m_note = note;
    m_noteLine->setText(note);
    // An empty note hides the line rather than leaving a blank gap.
    m_noteLine->setVisible(!note.isEmpty());
}

void CouponDrawer::refresh() {
    // The pills are made again only when the class coupon's name changes: a theme change refreshes the drawer
    // while it walks its widgets.
    const QString classLabel = u"학급 "_s + m_inputs.couponTerm;
    // The class pill's label is compared with the current term, so the options are rebuilt only
    // when the term changes, for example from one term to another; the selection is reapplied
    // either way.
    if (!m_segment->pill(u"class"_s) || m_segment->pill(u"class"_s)->text() != classLabel)
        m_segment->setOptions({{u"personal"_s, u"개인 쿠폰"_s}, {u"class"_s, classLabel}}, u"coupon-drawer-segment-"_s);
    m_segment->setSelected(m_personal ? u"personal"_s : u"class"_s);
    m_classPart->setVisible(!m_personal);
    m_personalPart->setVisible(m_personal);
    // Only the visible part is refreshed. A hidden part may hold old values, but switching
    // segments always goes through refresh, which updates it then.
    if (m_personal)
        showPersonalPart();
    else
        showClassPart();
}

void CouponDrawer::showClassPart() {
    const Palette& palette = BoardTheme::of(this).palette;
    // The gauge receives the target as stored; the fill handles targets below 1.
    m_gauge->set(m_inputs.count, m_inputs.couponGoal.target);
    m_grant->setLook(drawerButtonLook(palette.accent, std::nullopt, Qt::white, true));
    // Take-away is allowed only while the class count is above 0.
    const bool canTake = m_inputs.count > 0;
    m_revoke->setEnabled(canTake);
    HomeworkChip::Look revoke = drawerButtonLook(std::nullopt, QColor::fromRgba(kWarningRed),
                                                 QColor::fromRgba(kWarningRed), canTake);
    revoke.borderWidth = 2;
    m_revoke->setLook(revoke);

    QList<CouponTxn> newest = m_inputs.couponTxns;
    // Sorts a copy newest first by time; stable_sort keeps equal times in their input order, and
    // only the first three are shown.
    std::stable_sort(newest.begin(), newest.end(), [](const CouponTxn& a, const CouponTxn& b) { return a.at > b.at; });
    m_recent->setVisible(!newest.isEmpty());
    for (int i = 0; i < drawerRecentCount; ++i) {
        BoardLabel* line = m_recentLines.at(i);
        line->setVisible(i < newest.size());
        if (i >= newest.size())
            continue;
        const CouponTxn& t = newest.at(i);
        // The day is taken from local time. A delta of 1 or more shows a plus sign; anything else
        // shows the minus sign and the absolute value, so −2 on 3 March reads "−2  3/5" with " ·
        // reason" added when there is a reason.
        const QDate day = QDateTime::fromMSecsSinceEpoch(t.at).date();
        QString text = (t.delta >= 1 ? QString(u'+' + QString::number(t.delta))
                                     : QString(kDrawerMinus + QString::number(std::abs(t.delta)))) +
                       u"  "_s + QString::number(day.month()) + u'/' + QString::number(day.day());
        if (!t.reason.isEmpty())
            text += u" · "_s + t.reason;
        line->setText(text);
    }
}

void CouponDrawer::showPersonalPart() {
    const Palette& palette = BoardTheme::of(this).palette;
    // The kind pills, remade only when the kinds change.
    if (m_kindChips.size() != m_inputs.passKinds.size() ||
        !std::equal(m_kindChips.cbegin(), m_kindChips.cend(), m_inputs.passKinds.cbegin(),
                    [](const HomeworkChip* chip, const PassKind& kind) { return chip->text() == kind.name; })) {
        qDeleteAll(m_kindChips);
        m_kindChips.clear();
        for (const PassKind& kind : std::as_const(m_inputs.passKinds)) {
            auto* chip = new HomeworkChip(kind.name, {});
            chip->setObjectName(u"pill-"_s + kind.name);
            const QString id = kind.id;
            // The id is captured by value, so each chip selects its own kind even after the list
            // it came from has changed.
            connect(chip, &QAbstractButton::clicked, this, [this, id] {
                m_kind = id;
                setNote({});
                refresh();
            });
            m_kindPills->addWidget(chip);
            m_kindChips << chip;
        }
    }
    // Index i matches passKinds because the chips were checked against, or rebuilt from, that list
    // in the same order just above.
    for (qsizetype i = 0; i < m_kindChips.size(); ++i) {
        const bool chosen = m_inputs.passKinds.at(i).id == m_kind;
        HomeworkChip::Look look;
        look.fill = chosen ? std::optional<QColor>(student_colors::passSoft) : std::nullopt;
        look.border = chosen ? student_colors::pass : student_colors::passSoft;
        look.borderWidth = 2;
        look.ink = palette.ink;
        look.pixelSize = drawerPillSize;
        look.inset = {16, 6, 16, 6};
        m_kindChips.at(i)->setLook(look);
    }

    const QStringList names = namesOf(m_inputs.students);
    // The tiles are remade when the names change or the tile count has drifted from them;
    // otherwise the existing tiles are kept and only their balances are set.
    if (names != m_names || m_grid->tiles().size() != names.size()) {
        m_names = names;
        QList<CouponNameTile*> tiles;
        for (const QString& name : names) {
            // A tile's plus reuses the give-to-everyone callback with a one-name list; its minus
            // calls revokePass with that one name and the chosen kind.
            tiles << new CouponNameTile(name, [this](const QString& who, int step) {
                if (step < 0) {
                    if (m_callbacks.revokePass)
                        m_callbacks.revokePass({who}, m_kind);
                    setNote(who + u' ' + kindName() + u' ' + kDrawerMinus + u'1');
                } else {
                    if (m_callbacks.grantPassToAll)
                        m_callbacks.grantPassToAll({who}, m_kind);
                    setNote(who + u' ' + kindName() + u" +1"_s);
                }
            });
        }
        m_grid->setTiles(tiles);
    }
    for (qsizetype i = 0; i < names.size(); ++i)
        m_grid->tiles().at(i)->setBalance(balanceOf(m_inputs.passes, names.at(i), m_kind));
    m_gridScroll->setVisible(!names.isEmpty());
    m_noRoster->setVisible(names.isEmpty());
    m_grantAll->setEnabled(!names.isEmpty());
    HomeworkChip::Look all;
    all.ink = palette.accent;
    all.pixelSize = drawerPillSize;
    all.inset = {10, 6, 10, 6};
    // With no names the chip is both disabled and drawn at 0.4 opacity.
    all.opacity = names.isEmpty() ? 0.4 : 1;
    m_grantAll->setLook(all);
}

} // namespace veltro
