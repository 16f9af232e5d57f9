/*
 * Shows a character drawing with its name beside a speech bubble that says one line at a time.
 * setInputs compares the new inputs with the old ones and reruns only the steps they affect. The
 * week-ahead lines are refreshed first, then mixed with the status and lunch lines into the line
 * list, and finally one line is picked from the seed and the tap count. Its row has no layout:
 * placeRow sizes the drawing from the row's height, and an event filter calls it again on every
 * resize or theme change.
 */
#include "features/companion/buddy_card.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/homework_progress.h"
#include "core/logic/school_day/companion_lines.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/scaled_px.h"
#include "features/common/character_art.h"
#include "features/common/characters.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal kArtShare = 0.72;
constexpr qreal kNameSize = 16.8;
constexpr qreal kLineSize = 22;
constexpr qreal kLineHeight = 1.3;
constexpr int kMaxLines = 4;
constexpr qreal kSpeakerSize = 22;
// The tail: 9 pixels wide, its point 7 pixels from the middle on either side.
constexpr qreal kTailWidth = 9;
constexpr qreal kTailHalf = 7;
// Spacing of this card's own choosing, in pixels.
constexpr int kColumnGap = 12;
constexpr int kNameGap = 4;
constexpr qreal kBodyPadX = 16;
constexpr qreal kBodyPadY = 12;
constexpr qreal kBodyRadius = 18;
constexpr qreal kMaxColumnShare = 0.45;

const QString kSpeakTip = u"읽어 주기"_s;
const QString kSpeakerIcon = u"speaker"_s;

} // namespace

// The speech bubble: a tail on its left pointing at the character, and a rounded body with the line and the
// speaker button. Taps anywhere but on the button move the card on to the next line.
class BuddyCard::Bubble final : public QWidget {
public:
    Bubble(std::function<void()> onTap, std::function<void()> onSpeak, QWidget* parent)
        : QWidget(parent), m_onTap(std::move(onTap)), m_speak(new RoundIconButton(kSpeakerIcon, kSpeakerSize, this)) {
        m_speak->setObjectName(u"buddy-speak"_s);
        m_speak->setToolTip(kSpeakTip.toHtmlEscaped());
        setObjectName(u"buddy-bubble"_s);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setCursor(Qt::PointingHandCursor);
        connect(m_speak, &QAbstractButton::clicked, this, std::move(onSpeak));
    }

    void setLine(const QString& line) {
        if (line != m_line) {
            m_line = line;
            update();
        }
    }

    // The minimum leaves room for the tail and both paddings plus 40 pixels of text, at a height
    // of 40.
    [[nodiscard]] QSize minimumSizeHint() const override { return {qCeil(kTailWidth + 2 * kBodyPadX) + 40, 40}; }

protected:
    void resizeEvent(QResizeEvent*) override { placeButton(); }

    // The body is centred vertically and starts where the tail ends, and the tail's point sits at
    // x = 0 on the widget's vertical middle. Each line gets a band of 1.3 times the pixel size,
    // with the font's height centred inside that band.
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Text text = layoutText();
        const QRectF body = bodyRect(text);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.palette.softAccent);
        p.drawRoundedRect(body, kBodyRadius, kBodyRadius);
        const qreal middle = height() / 2.0;
        QPainterPath tail;
        tail.moveTo(kTailWidth, middle - kTailHalf);
        tail.lineTo(0, middle);
        tail.lineTo(kTailWidth, middle + kTailHalf);
        tail.closeSubpath();
        p.drawPath(tail);

        p.setPen(theme.palette.ink);
        p.setFont(text.font);
        const QFontMetricsF metrics(text.font);
        const qreal lineHeight = text.font.pixelSize() * kLineHeight;
        qreal top = body.top() + kBodyPadY;
        for (const QString& line : text.lines) {
            const qreal baseline = top + (lineHeight - metrics.height()) / 2 + metrics.ascent();
            p.drawText(QPointF(body.left() + kBodyPadX, baseline), line);
            top += lineHeight;
        }
    }

    // Only a left press is accepted, so only a left press goes on to deliver its release here.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    // A release dragged off the bubble does not count as a tap.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

    bool event(QEvent* event) override {
        if (isBoardThemeChange(event)) {
            // A theme change can change the button's side, so the button is placed again.
            placeButton();
            update();
        }
        return QWidget::event(event);
    }

private:
    struct Text {
        QFont font;
        QStringList lines;
    };

    [[nodiscard]] qreal buttonSide() const { return m_speak->side(); }

    // The text width leaves out the tail, both paddings and the speaker button, and is never less
    // than 1. The number of lines is whatever fits in the height, clamped to between 1 and 4. For
    // example, a height of 150 with a 22-pixel font gives (150 − 24) / 28.6 ≈ 4.4, so 4 lines.
    [[nodiscard]] Text layoutText() const {
        const BoardTheme theme = BoardTheme::of(this);
        Text text{theme.textFont(scaledPx(kLineSize, theme)), {}};
        const qreal lineHeight = text.font.pixelSize() * kLineHeight;
        const qreal width = std::max(1.0, this->width() - kTailWidth - 2 * kBodyPadX - buttonSide());
        const int room = static_cast<int>((height() - 2 * kBodyPadY) / lineHeight);
        const int maxLines = std::clamp(room, 1, kMaxLines);
        if (m_line.isEmpty())
            return text;
        QTextLayout layout(m_line, text.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const QFontMetricsF metrics(text.font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // When this is the last line allowed, the whole rest of the text goes into it, with
            // whitespace collapsed and an ellipsis at the right. With a limit of 1, the entire
            // text is handled this way.
            if (text.lines.size() == maxLines - 1) {
                text.lines << metrics.elidedText(m_line.mid(line.textStart()).simplified(), Qt::ElideRight, width);
                break;
            }
            text.lines << m_line.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return text;
    }

    [[nodiscard]] QRectF bodyRect(const Text& text) const {
        const qreal lineHeight = text.font.pixelSize() * kLineHeight;
        // The body is at least one line tall and never shorter than the speaker button. Its height
        // is capped at the widget's height.
        const qreal content = std::max(lineHeight * std::max<qsizetype>(1, text.lines.size()), buttonSide());
        const qreal h = std::min<qreal>(height(), content + 2 * kBodyPadY);
        return {kTailWidth, (height() - h) / 2, width() - kTailWidth, h};
    }

    void placeButton() {
        const int side = qCeil(buttonSide());
        // The button sits half a padding (8 pixels) in from the right edge and is centred
        // vertically.
        m_speak->setGeometry(width() - qRound(kBodyPadX / 2) - side, (height() - side) / 2, side, side);
    }

    std::function<void()> m_onTap;
    RoundIconButton* m_speak;
    QString m_line;
};

BuddyCard::BuddyCard(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_frame(new BoardCard(this)), m_column(new QWidget),
      m_art(new CharacterArt), m_name(new BoardLabel) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    // The row is placed by hand (placeRow): the drawing follows the card's height, so no layout may hold the
    // card up at the drawing's previous size.
    m_row = new QWidget;
    m_row->installEventFilter(this);
    m_column->setParent(m_row);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kNameGap);
    // The stretches above and below keep the drawing and name together in the middle of the
    // column.
    column->addStretch();
    m_art->setObjectName(u"buddy-art"_s);
    column->addWidget(m_art, 0, Qt::AlignHCenter);
    m_name->setObjectName(u"buddy-name"_s);
    m_name->setPixelSize(kNameSize);
    m_name->setTone(BoardLabel::Tone::mutedInk);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(m_name);
    column->addStretch();

    m_bubble = new Bubble(
        [this] {
            // Each tap moves the seed on by one step, so a new line is picked without the inputs
            // changing.
            ++m_taps;
            refreshLine();
        },
        [this] {
            if (m_callbacks.onSpeak)
                m_callbacks.onSpeak(m_line);
        },
        m_row);
    m_frame->setContent(m_row);
    // The line list uses m_ahead, so the ahead lines must be worked out first.
    refreshAhead();
    refreshLines();
    refreshArt();
}

qreal BuddyCard::artSize(qreal innerHeight) {
    // For example, an inner height of 200 gives 144, which is then held between minArt and maxArt.
    return std::clamp(kArtShare * innerHeight, minArt, maxArt);
}

void BuddyCard::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs)
        return;
    const Inputs old = std::exchange(m_inputs, inputs);
    const bool artChanged = old.character != inputs.character || old.customImage != inputs.customImage ||
                            old.customName != inputs.customName;
    // The status moves on every second too (its countdown), but the week's lines follow the data and the
    // day alone: they are worked out again only when those change.
    const bool aheadChanged = old.today != inputs.today || old.events != inputs.events ||
                              old.homework != inputs.homework || old.students != inputs.students ||
                              old.studentJoined != inputs.studentJoined || old.attendance != inputs.attendance;
    // The line list is mixed from the ahead lines, so whenever those change the list is rebuilt as
    // well.
    if (aheadChanged)
        refreshAhead();
    if (aheadChanged || old.status != inputs.status || old.lunchDish != inputs.lunchDish)
        refreshLines();
    else
        refreshLine();
    if (artChanged)
        refreshArt();
}

void BuddyCard::refreshAhead() {
    AppConfig roster;
    roster.students = m_inputs.students;
    roster.studentJoined = m_inputs.studentJoined;
    roster.attendance = m_inputs.attendance;
    // Before the board has a day (a card just built), only the lines of the moment can be said.
    m_ahead = isDayText(m_inputs.today)
                  ? weekAheadLines(m_inputs.events, m_inputs.homework, homeworkProgressOf(roster), m_inputs.today)
                  : QStringList();
}

void BuddyCard::refreshLines() {
    m_lines = mixLines(baseLines(m_inputs.status, m_inputs.lunchDish), m_ahead);
    refreshLine();
}

void BuddyCard::refreshLine() {
    // The tap count shifts the seed by kLineSeconds per tap.
    m_line = pickLine(m_lines, m_inputs.seed + kLineSeconds * m_taps);
    m_bubble->setLine(m_line);
}

void BuddyCard::refreshArt() {
    const bool visible = CharacterArt::isVisible(m_inputs.character, m_inputs.customImage);
    // Without anything to show the whole card stays away, frame and all.
    m_frame->setVisible(visible);
    const QString name = characterName(m_inputs.character, m_inputs.customName);
    m_name->setText(name);
    m_name->setVisible(!name.isEmpty());
    // The name's width can change the column's width, so the row is placed again.
    placeRow();
}

void BuddyCard::placeRow() {
    const QSize room = m_row->size();
    const qreal side = artSize(room.height());
    m_art->setInputs({m_inputs.character, side, m_inputs.customImage});
    // The column is as wide as the drawing, or the name when that is wider, up to a share of the row.
    const int nameWidth = m_name->isVisible() ? m_name->sizeHint().width() : 0;
    const int widest = std::max(qCeil(side), nameWidth);
    // The column is capped at 45% of the row, but never narrower than the drawing. For example, a
    // 400-pixel row with a 144-pixel drawing and a 200-pixel name gives a cap of max(144, 180) =
    // 180. The bubble then gets 400 − 180 − 12 = 208 pixels.
    const int column = std::min(widest, std::max(qCeil(side), qRound(room.width() * kMaxColumnShare)));
    m_column->setGeometry(0, 0, column, room.height());
    m_bubble->setGeometry(column + kColumnGap, 0, std::max(0, room.width() - column - kColumnGap), room.height());
}

bool BuddyCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_row && (event->type() == QEvent::Resize || isBoardThemeChange(event)))
        placeRow();
    return QWidget::eventFilter(watched, event);
}

} // namespace veltro
