/*
 * Shows the class roles due today in a side drawer: the done count over the due count with a tag
 * for the rest, this week's percentage, a progress bar, and a two-column grid of RoleCard tiles.
 * setInputs feeds refresh, which counts today's roles, keeps cards by object name, and gives each
 * card its State. A tap asks onToggleCheck to flip today's check for the role. A long press goes
 * through offerCoupon to a pass picker when a member holds a usable pass. A RoleCard fades between
 * colour looks when its state changes, and Grid places the cards by hand from its own width. The
 * drawer changes no data itself; results come back as new inputs.
 */
#include "features/roles/role_drawer.h"

#include "core/logic/classroom/role_week.h"
#include "core/logic/homework/passes.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/student_colors.h"
#include "features/common/board_progress_bar.h"
#include "features/common/long_press.h"
#include "features/common/rounded_panel.h"
#include "features/roles/role_progress_panel.h"
#include "features/tools/side_drawer.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace veltro {

namespace role_drawer_detail {

// The drawer's own colours, the same in every palette.
constexpr QRgb doneFill = 0xFFD6EEDD;

// Spacing and sizes in logical pixels; checkSize and checkRing set the circle at each card's
// right.
constexpr int drawerPad = 20;
constexpr int sectionGap = 12;
constexpr int cardGap = 12;
constexpr qreal cardPad = 14;
constexpr qreal cardRadius = 16;
constexpr qreal cardBorder = 2;
constexpr qreal checkSize = 34;
constexpr qreal checkRing = 2;
constexpr int barHeight = 8;

// Text sizes at scale 1, in logical pixels.
constexpr qreal doneSize = 40;
constexpr qreal ofSize = 26;
constexpr qreal restSize = 16;
constexpr qreal weekSize = 18;
constexpr qreal hintSize = 17;
constexpr qreal nameSize = 22;
constexpr qreal lineSize = 16;

// Added to a card's line to show a pass was used, or that one could be.
const QString kCouponMark = u"🎟"_s;

} // namespace role_drawer_detail

using namespace role_drawer_detail;

// ---- RoleCard ----

RoleCard::RoleCard(const QString& roleId, std::function<void()> onTap, std::function<void()> onLongPress,
                   Timers& timers, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_fade(new QVariantAnimation(this)),
      m_longPress(new LongPressFilter(this, [onLongPress = std::move(onLongPress)](QPoint) { onLongPress(); }, timers)) {
    // The role id in the object name is the key refresh uses to find this card again.
    setObjectName(u"role-card-"_s + roleId);
    setCursor(Qt::PointingHandCursor);
    // The animation runs from 0 to 1 and gives the mixing factor from m_from to m_to.
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(fadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The long press stays off until setState reports that a coupon is possible.
    m_longPress->setEnabled(false);
    repaintOnThemeChange(this);
}

// A used coupon wins over done, and done wins over open. Only the open look reads the palette.
RoleCard::Look RoleCard::lookOf(const State& state) const {
    if (state.byCoupon)
        return {student_colors::passSoft, student_colors::pass};
    if (state.done)
        return {QColor::fromRgba(doneFill), QColor::fromRgba(kGoodGreen)};
    const Palette& palette = BoardTheme::of(this).palette;
    return {palette.surface, palette.softAccent};
}

RoleCard::Look RoleCard::look() const {
    return lookOf(m_state);
}

void RoleCard::setState(const State& state) {
    const Look next = lookOf(state);
    // next is compared too, because an open card's look comes from the palette and can change with
    // the theme while the state stays the same.
    if (m_started && state == m_state && next == m_to)
        return;
    m_state = state;
    m_longPress->setEnabled(state.couponPossible);
    // The first state is shown at once, with no fade.
    if (!m_started) {
        m_started = true;
        m_from = next;
        m_to = next;
    } else if (next != m_to) {
        // From wherever the colours stand now, so a quick second tap does not jump.
        const qreal t = m_fade->state() == QAbstractAnimation::Running ? m_fade->currentValue().toReal() : 1.0;
        m_from = {mixed(m_from.fill, m_to.fill, t), mixed(m_from.border, m_to.border, t)};
        m_to = next;
        // Stopping before starting makes the fade begin again from 0.
        m_fade->stop();
        m_fade->start();
    }
    update();
}

void RoleCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BoardTheme theme = BoardTheme::of(this);
    // At rest the card reads its colours afresh, so it follows a change of palette.
    const bool fading = m_fade->state() == QAbstractAnimation::Running;
    const qreal t = fading ? m_fade->currentValue().toReal() : 1.0;
    const Look rest = lookOf(m_state);
    const QColor fill = fading ? mixed(m_from.fill, m_to.fill, t) : rest.fill;
    const QColor border = fading ? mixed(m_from.border, m_to.border, t) : rest.border;
    const QRectF box = QRectF(rect()).adjusted(cardBorder / 2, cardBorder / 2, -cardBorder / 2, -cardBorder / 2);
    p.setPen(QPen(border, cardBorder));
    p.setBrush(fill);
    p.drawRoundedRect(box, cardRadius, cardRadius);

    // The check at the right.
    const QRectF check(width() - cardPad - checkSize, (height() - checkSize) / 2, checkSize, checkSize);
    if (m_state.done) {
        p.setPen(Qt::NoPen);
        // The filled circle takes the border colour, so it matches the look of a done card or a
        // card paid by coupon.
        p.setBrush(border);
        p.drawEllipse(check);
        paintIcon(p, check.adjusted(7, 7, -7, -7), u"check"_s, Qt::white);
    } else {
        p.setPen(QPen(QColor::fromRgba(kGoodGreen), checkRing));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(check.adjusted(checkRing / 2, checkRing / 2, -checkRing / 2, -checkRing / 2));
    }

    // The text runs from the left pad to one pad short of the check. On a 300-wide card the check
    // starts at 252, leaving 224. The width is clamped at zero for a card too narrow to hold text.
    const qreal textWidth = std::max(0.0, check.left() - 2 * cardPad);
    const QFont nameFont = theme.textFont(scaledPx(nameSize, theme));
    const QFont lineFont = theme.textFont(scaledPx(lineSize, theme));
    const QFontMetricsF name(nameFont);
    const QFontMetricsF line(lineFont);
    // The name and the line are centred together as one block.
    const qreal top = (height() - name.height() - line.height()) / 2;
    p.setFont(nameFont);
    p.setPen(theme.palette.ink);
    p.drawText(QRectF(cardPad, top, textWidth, name.height()), Qt::AlignLeft | Qt::AlignVCenter,
               name.elidedText(m_state.name, Qt::ElideRight, textWidth));
    p.setFont(lineFont);
    // A line about a used coupon is drawn in the pass colour.
    p.setPen(m_state.byCoupon ? student_colors::pass : theme.palette.mutedInk);
    p.drawText(QRectF(cardPad, top + name.height(), textWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
               line.elidedText(m_state.line, Qt::ElideRight, textWidth));
}

void RoleCard::mousePressEvent(QMouseEvent* event) {
    // Only left presses are accepted, so only they bring the release that counts as a tap.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void RoleCard::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the card counts as no tap, so dragging off cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---- the drawer's pieces ----

// Cards two to a row, each 2.6 times as wide as high.
class RoleDrawer::Grid final : public QWidget {
public:
    using QWidget::QWidget;

    // Placement follows the order of this list, which refresh sets to the order of today's roles.
    QList<RoleCard*> cards;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override {
        // Rows are rounded up: 5 cards need 3 rows.
        const qsizetype rows = (cards.size() + 1) / 2;
        // Rounded up: a card placed on whole pixels may end up to a pixel below its exact edge.
        return rows == 0 ? 0 : qCeil(rows * cardHeight(width) + (rows - 1) * cardGap);
    }
    [[nodiscard]] QSize sizeHint() const override { return {width(), heightForWidth(width())}; }
    void place() {
        const int w = width();
        // Each column gets half of the width left after the gap between them.
        const qreal cardWidth = (w - cardGap) / 2.0;
        const qreal h = cardHeight(w);
        for (qsizetype i = 0; i < cards.size(); ++i) {
            const qsizetype row = i / 2;
            const qsizetype column = i % 2;
            // Even indexes go left and odd ones right: card 3 goes to row 1, column 1.
            cards[i]->setGeometry(QRectF(column * (cardWidth + cardGap), row * (h + cardGap), cardWidth, h).toRect());
        }
        // Makes the layout ask heightForWidth again after the number of cards changes.
        updateGeometry();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    // The card height is the column width divided by RoleCard::aspect.
    [[nodiscard]] static qreal cardHeight(int width) { return (width - cardGap) / 2.0 / RoleCard::aspect; }
};

// The bar of today's share: green on the soft accent.
class RoleDrawer::Bar final : public QWidget {
public:
    // Reads the drawer's barValue on every paint, so refresh only needs to call update.
    explicit Bar(const RoleDrawer& drawer) : m_drawer(drawer) {
        setFixedHeight(barHeight);
        repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintProgressBar(p, QRectF(rect()), m_drawer.barValue(), BoardTheme::of(this).palette.softAccent,
                         QColor::fromRgba(kGoodGreen));
    }

private:
    const RoleDrawer& m_drawer;
};

// "아직 n개" in red on a pale red pill.
class RoleDrawer::RestTag final : public QWidget {
public:
    RestTag() { repaintOnThemeChange(this); }
    void setText(const QString& text) {
        m_text = text;
        updateGeometry();
        update();
    }
    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetricsF metrics(tagFont());
        // Pads the text by 20 in width and 6 in height.
        return QSizeF(metrics.horizontalAdvance(m_text) + 20, metrics.height() + 6).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kPaleWarningRed));
        // A radius of half the height gives round ends.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setFont(tagFont());
        p.setPen(QColor::fromRgba(kWarningRed));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    [[nodiscard]] QFont tagFont() const {
        const BoardTheme theme = BoardTheme::of(this);
        // The font is taken from the theme on every call, so the tag follows a change of scale.
        return theme.textFont(scaledPx(restSize, theme));
    }

    QString m_text;
};

// ---- RoleDrawer ----

RoleDrawer::RoleDrawer(Callbacks callbacks, Timers& timers, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_timers(timers), m_done(new BoardLabel(u"0"_s, doneSize)),
      m_of(new BoardLabel(u" / 0"_s, ofSize)), m_rest(new RestTag), m_week(new BoardLabel({}, weekSize)),
      m_barView(new Bar(*this)), m_empty(new BoardLabel({}, hintSize)), m_grid(new Grid) {
    setObjectName(u"role-drawer-content"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(drawerPad, drawerPad, drawerPad, 0);
    column->setSpacing(0);
    auto* header = new SideDrawerHeader(u"1인 1역 · 오늘"_s);
    connect(header, &SideDrawerHeader::closeRequested, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });
    column->addWidget(header);

    auto* body = new QWidget;
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, drawerPad / 2, 0, drawerPad);
    inner->setSpacing(sectionGap);
    auto* summary = new QHBoxLayout;
    summary->setSpacing(0);
    m_done->setObjectName(u"role-drawer-done"_s);
    m_done->setColor(QColor::fromRgba(kGoodGreen));
    m_of->setTone(BoardLabel::Tone::mutedInk);
    summary->addWidget(m_done, 0, Qt::AlignVCenter);
    summary->addWidget(m_of, 0, Qt::AlignVCenter);
    summary->addSpacing(10);
    m_rest->setObjectName(u"role-drawer-rest"_s);
    summary->addWidget(m_rest, 0, Qt::AlignVCenter);
    summary->addStretch(1);
    m_week->setObjectName(u"role-drawer-week"_s);
    m_week->setTone(BoardLabel::Tone::mutedInk);
    summary->addWidget(m_week, 0, Qt::AlignVCenter);
    inner->addLayout(summary);
    inner->addWidget(m_barView);
    auto* hint = new QHBoxLayout;
    hint->setSpacing(0);
    hint->addWidget(new BoardLabel(u"오늘 할 역할  "_s, hintSize));
    auto* how = new BoardLabel(u"누르면 한 것 · 오래 누르면 쿠폰 면제"_s, hintSize);
    how->setTone(BoardLabel::Tone::mutedInk);
    hint->addWidget(how, 1);
    inner->addLayout(hint);
    m_empty->setObjectName(u"role-drawer-empty"_s);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setMaxLines(2);
    inner->addWidget(m_empty);
    m_grid->setObjectName(u"role-drawer-cards"_s);
    // Height-for-width lets the layout ask the grid for its height at the width it gets.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_grid->setSizePolicy(policy);
    inner->addWidget(m_grid);
    inner->addStretch(1);
    // The body scrolls inside the space left below the header.
    column->addWidget(plainScrollArea(body), 1);
    // Refreshing with empty inputs fills the labels at once: 0 / 0, no rest tag, and the message
    // about adding roles first.
    refresh();
}

void RoleDrawer::setInputs(const Inputs& inputs) {
    // Identical inputs return at once and leave the cards alone.
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    refresh();
}

QString RoleDrawer::doneText() const {
    return m_done->text() + m_of->text();
}

std::optional<QString> RoleDrawer::restText() const {
    // nullopt while the tag is hidden, that is, when nothing due today is left undone.
    return m_rest->isVisibleTo(this) ? std::optional(m_rest->text()) : std::nullopt;
}

QString RoleDrawer::weekText() const {
    return m_week->text();
}

QList<RoleCard*> RoleDrawer::cards() const {
    return m_grid->cards;
}

void RoleDrawer::refresh() {
    const QString& today = m_inputs.today;
    // Only roles due today are counted. done counts those checked for today.
    const QList<Assignment> todays = rolesOn(m_inputs.roles, today);
    const qsizetype done = std::count_if(todays.cbegin(), todays.cend(), [&](const Assignment& role) {
        return roleDoneOn(m_inputs.roleChecks, today, role.id);
    });
    // The week's share covers all roles over roleWeekDays, not only today's.
    const RoleProgress week =
        classProgress(m_inputs.roles, m_inputs.roleChecks, roleWeekDays(m_inputs.events, today));
    m_done->setText(QString::number(done));
    m_of->setText(u" / "_s + QString::number(todays.size()));
    m_rest->setText(u"아직 "_s + QString::number(todays.size() - done) + u'개');
    // Hidden when everything is done, and also when nothing is due (0 < 0 is false).
    m_rest->setVisible(done < todays.size());
    m_week->setText(u"이번 주 "_s + QString::number(progressPercent(week)) + u'%');
    // Three of four done gives 0.75. With nothing due the bar stays at 0, which avoids a division
    // by zero.
    m_bar = todays.isEmpty() ? 0.0 : double(done) / double(todays.size());
    m_barView->update();
    // Asks for roles to be added when there are none at all, and says there is nothing to do today
    // when roles exist but none is due.
    m_empty->setText(m_inputs.roles.isEmpty() ? u"「1인 1역 정하기」에서 역할을 먼저 넣어 주세요."_s
                                              : u"오늘은 할 일로 잡아 둔 역할이 없어요."_s);
    m_empty->setVisible(todays.isEmpty());

    const RolePassLedger ledger = rolePassLedger(m_inputs.passes, m_inputs.roleCouponKinds);
    // Cards are kept by role id, so a card being tapped lives on through the change it asked for.
    QMap<QString, RoleCard*> kept;
    // Every current card goes into kept; the ones left there after the loop belong to roles not
    // due today.
    for (RoleCard* card : std::as_const(m_grid->cards))
        kept.insert(card->objectName(), card);
    QList<RoleCard*> cards;
    for (const Assignment& role : todays) {
        const QString key = u"role-card-"_s + role.id;
        // take() removes the card from kept, so the ones left over are the ones to remove.
        RoleCard* card = kept.take(key);
        if (card == nullptr) {
            const QString id = role.id;
            // A new card is made a child of the grid and shown, because the grid places it by
            // hand.
            card = new RoleCard(
                id,
                [this, id] {
                    // today is read when the tap happens, not when the card was made.
                    if (m_callbacks.onToggleCheck)
                        m_callbacks.onToggleCheck(m_inputs.today, id);
                },
                [this, id] { offerCoupon(id); }, m_timers, m_grid);
            card->show();
        }
        const bool isDone = roleDoneOn(m_inputs.roleChecks, today, role.id);
        // Looks up an open pass use for this role on today.
        const auto found = ledger.openUses.constFind(roleCouponRef(role.id, today));
        const std::optional<PassTxn> use = found == ledger.openUses.cend() ? std::nullopt : std::optional(*found);
        // A coupon is possible only for a role not done with at least one option. This enables the
        // long press and adds the mark to the line.
        const bool possible = !isDone && !roleCouponOptions(role, ledger).isEmpty();
        QString line;
        // A used coupon shows who used it and the pass kind. Next comes a role with no members,
        // then the member list, with the mark when a coupon is possible.
        if (use) {
            line = kCouponMark + u' ' + use->student + u" · "_s + passKindName(use->type, m_inputs.roleCouponKinds);
        } else if (role.members.isEmpty()) {
            line = u"아직 없음"_s;
        } else {
            line = role.members.join(u" · "_s);
            if (possible)
                line += u"  "_s + kCouponMark;
        }
        card->setState({role.name, line, isDone, use.has_value(), possible});
        cards.append(card);
    }
    // deleteLater lets a card whose own tap led to this refresh finish handling that event.
    for (RoleCard* gone : std::as_const(kept)) {
        gone->hide();
        gone->deleteLater();
    }
    // The new list sets grid order to today's roles order, and place() puts them on screen.
    m_grid->cards = cards;
    m_grid->place();
}

void RoleDrawer::offerCoupon(const QString& roleId) {
    // Only a role not yet done whose members hold a usable pass can be let off; otherwise a long press
    // does nothing.
    const auto role = std::find_if(m_inputs.roles.cbegin(), m_inputs.roles.cend(),
                                   [&](const Assignment& r) { return r.id == roleId; });
    // Checked again at press time because the card's state can be older than the inputs: an
    // unknown id or a role already done returns.
    if (role == m_inputs.roles.cend() || roleDoneOn(m_inputs.roleChecks, m_inputs.today, roleId))
        return;
    // Options are worked out from the passes and coupon kinds as they stand now.
    const QList<RoleCouponOption> options = roleCouponOptions(*role, m_inputs.passes, m_inputs.roleCouponKinds);
    if (options.isEmpty())
        return;
    // The day is copied at press time, so the choice applies to the day of the long press even if
    // today changes before the pick.
    pickRoleCoupon(this, *role, options, [this, roleId, day = m_inputs.today](const QString& student, const QString& kind) {
        if (m_callbacks.onUseRoleCoupon)
            m_callbacks.onUseRoleCoupon(day, roleId, student, kind);
    });
}

} // namespace veltro
