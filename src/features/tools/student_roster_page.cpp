/*
 * Shows the roster as a grid of scaled student cards, or as editable text in text mode, and
 * forwards each edit to StudentManager; refresh then rebuilds what shows from the manager's state.
 * refresh keeps one StudentCard per roster line, matched by position, and gives each card its
 * number, name, gender and balance of the kind being given. layOutCards asks fillGrid for a grid,
 * with a test that keeps every name readable, derives one card scale from the cell and places the
 * cards. Resizes of the page and of the scroll viewport are folded into one layout posted to the
 * event loop. StudentKindPicker chooses which kind the cards give and take, and it shows only when
 * there are at least two kinds.
 */
#include "features/tools/student_roster_page.h"

#include "core/logic/classroom/grid_fit.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/homework/passes.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/digit_cells.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/student_colors.h"
#include "core/theme/touch.h"
#include "features/common/flow_layout.h"
#include "features/common/roster_text_box.h"
#include "features/common/rounded_panel.h"
#include "features/common/tap_outside.h"
#include "features/tools/student_manager.h"
#include "features/tools/student_manager_parts.h"
#include "features/tools/tool_shell.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace student_roster_detail {

// A card at scale 1 is 250 × 88; its scale follows the cell but stays in these bounds.
constexpr qreal kCardWidth = 250;
constexpr qreal kCardHeight = 88;
constexpr qreal kMinCardScale = 0.82;
constexpr qreal kMaxCardScale = 2.2;
constexpr int kGridGap = 10;
constexpr qreal kCardRadius = 16;
constexpr qreal kCardBorder = 1.5;
constexpr qreal kBorderOpacity = 0.35;
// Opacity of the number disc's fill against the gender tone; the border uses kBorderOpacity of the
// same tone.
constexpr qreal kDiscOpacity = 0.18;
constexpr qreal kDisc = 28;
constexpr qreal kToggle = 26;
constexpr qreal kPad = 10;
constexpr qreal kStepIcon = 18;
constexpr qreal kCrossShare = 0.9; // the cross is a little smaller than the steps
constexpr qreal kNamePx = 19;
constexpr qreal kNumberPx = 14;
constexpr qreal kTogglePx = 13;
constexpr qreal kKindPx = 13;
constexpr qreal kBadgePx = 15;
constexpr qreal kEmptyBadgeOpacity = 0.5;
constexpr qreal kHeaderPx = 17;
constexpr qreal kEditorPx = 20;
constexpr int kEditorLineHeight = 150; // per cent

// Sizes on a card shrink with it, but what is tapped and the words on it stay above the board's floors.
qreal touchSide(qreal scaled) {
    // At scale 0.82 a 26-pixel toggle would be 21.32 wide; the result is never below kLeastTouch.
    return std::max<qreal>(kLeastTouch, scaled);
}
qreal chipText(qreal scaled) {
    return std::max(kLeastChipText, scaled);
}

// The card's scale in a cell of that size.
qreal cardScaleIn(double cellWidth, double cellHeight) {
    // The smaller ratio wins so the card fits both ways. A 500 × 100 cell gives min(1.14, 2) ≈
    // 1.14, while a 150 × 88 cell gives 0.6, which is raised to 0.82.
    return std::clamp(std::min(cellHeight / kCardHeight, cellWidth / kCardWidth), kMinCardScale, kMaxCardScale);
}

// The top row of a card `width` wide at scale `s`, from the right: the cross, the two gender toggles, and
// the room the name has between the number's disc and the toggles. Rows start at the top of the row.
struct TopRow {
    QRect remove;
    QRect girl;
    QRect boy;
    qreal nameLeft = 0;
    qreal nameWidth = 0;
};

// Positions are relative to the top row, and place adds topRowY to them. The cross is centred
// vertically on the toggle height, and the toggles sit 4 × s apart, leftwards from it. The name
// starts after the left pad, the 28-wide disc and an 8 gap, which is 46 at scale 1.
TopRow topRowOf(int width, qreal s) {
    TopRow row;
    const int toggle = qRound(touchSide(kToggle * s));
    // The cross is sized like a PassStep around a 0.9 × 18 × s icon and then raised to the touch
    // floor, matching what place gives m_remove.
    const QSize cross = manager::PassStep::sizeFor(kStepIcon * s * kCrossShare).expandedTo({kLeastTouch, kLeastTouch});
    const int right = width - qRound(kPad * s);
    const int gap = qRound(4 * s);
    row.remove = QRect(right - cross.width(), (toggle - cross.height()) / 2, cross.width(), cross.height());
    row.girl = QRect(row.remove.x() - gap - toggle, 0, toggle, toggle);
    row.boy = QRect(row.girl.x() - gap - toggle, 0, toggle, toggle);
    row.nameLeft = kPad * s + kDisc * s + 8 * s;
    // The name keeps a 6 × s gap before the boy toggle, and its width never goes negative when the
    // row is crowded.
    row.nameWidth = std::max<qreal>(0, row.boy.x() - 6 * s - row.nameLeft);
    return row;
}

// Whether a name cut to `room` keeps what a card must show of it: the whole name up to three letters, else at
// least its first three before the cut mark.
bool nameReadable(const QString& name, const QFontMetricsF& metrics, qreal room) {
    constexpr qsizetype kLeastLetters = 3;
    // The common prefix of the cut text and the name counts the letters kept, and the cut mark
    // ends it. With a two-letter name both letters must survive; with any longer name the first
    // three must.
    const QString shown = metrics.elidedText(name, Qt::ElideRight, room);
    qsizetype kept = 0;
    while (kept < shown.size() && kept < name.size() && shown.at(kept) == name.at(kept))
        ++kept;
    return kept >= std::min(kLeastLetters, name.size());
}

// Any gender other than the two codes, including none, draws in muted ink.
QColor genderColor(const QString& gender, const Palette& palette) {
    if (gender == kGenderBoy)
        return student_colors::boy;
    if (gender == kGenderGirl)
        return student_colors::girl;
    return palette.mutedInk;
}

} // namespace student_roster_detail

using namespace student_roster_detail;

// The round "남" or "여" of a card: filled with its colour when it is the student's gender.
class StudentGenderToggle final : public QAbstractButton {
public:
    // The label and colour are fixed; only the on state and pixelSize change after construction.
    StudentGenderToggle(const QString& label, const QColor& color, QWidget* parent)
        : QAbstractButton(parent), m_color(color) {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    void setOn(bool on) {
        if (on != m_on) {
            m_on = on;
            update();
        }
    }
    [[nodiscard]] bool isOn() const { return m_on; }
    // The label's font size, set by the card's place() so that it follows the card's scale.
    qreal pixelSize = kTogglePx;

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_on ? m_color : theme.palette.surface);
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(m_on ? QColor(Qt::white) : theme.palette.mutedInk);
        painter.setFont(theme.textFont(pixelSize));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
    }

private:
    QColor m_color;
    bool m_on = false;
};

// One roster line as a card: number, name, gender, the balance of the giving kind with give and take, and a
// cross that removes the student. A tap anywhere else opens the student's page.
class StudentCard final : public QWidget {
public:
    struct Data {
        qint64 number = 0;
        QString name;
        QString gender;
        qint64 balance = 0;
        QString kindName;
        qreal scale = 1;
        bool operator==(const Data&) const = default;
    };

    // Each button reaches the manager by index, the card's position. The index stays right because
    // refresh adds and removes cards only at the end and reuses card i for line i.
    StudentCard(StudentManager& manager, qsizetype index, QWidget* parent)
        : QWidget(parent), m_boy(new StudentGenderToggle(u"남"_s, student_colors::boy, this)),
          m_girl(new StudentGenderToggle(u"여"_s, student_colors::girl, this)),
          m_remove(new manager::PassStep(u"close"_s, this)), m_take(new manager::PassStep(u"minus"_s, this)),
          m_give(new manager::PassStep(u"plus"_s, this)) {
        setCursor(Qt::PointingHandCursor);
        setObjectName(u"student-card-"_s + QString::number(index + 1));
        const QString key = objectName();
        m_boy->setObjectName(key + u"-m"_s);
        m_girl->setObjectName(key + u"-f"_s);
        m_remove->setObjectName(key + u"-remove"_s);
        m_take->setObjectName(key + u"-take"_s);
        m_give->setObjectName(key + u"-give"_s);
        StudentManager* m = &manager;
        connect(m_boy, &QAbstractButton::clicked, this, [m, index] { m->setGender(index, kGenderBoy.toString()); });
        connect(m_girl, &QAbstractButton::clicked, this, [m, index] { m->setGender(index, kGenderGirl.toString()); });
        m_remove->setAction([m, index] { m->removeStudent(index); });
        // Give and take read m_data.name when tapped, so they use the name from the latest setData
        // rather than the one at construction; the kind is read from the manager at the same
        // moment.
        m_give->setAction([this, m] {
            if (m->callbacks().grantPass)
                m->callbacks().grantPass(m_data.name, u"선생님이 줌"_s, m->giving().id);
        });
        // Kept as members so that setData can hand m_onTake to the take step or withdraw it, and
        // so that a release on the card body opens the student.
        m_onOpen = [m, index] { m->openStudent(index); };
        m_onTake = [this, m] {
            if (m->callbacks().revokePass)
                m->callbacks().revokePass(m_data.name, m->giving().id);
        };
    }

    void setData(const Data& data) {
        // Equal data returns early, so refresh and layOutCards can call this freely without
        // repainting.
        if (data == m_data)
            return;
        // Compared before m_data is overwritten. Only a new scale moves the children, since their
        // geometry depends on nothing else in Data.
        const bool rescaled = !qFuzzyCompare(data.scale, m_data.scale);
        m_data = data;
        m_boy->setOn(data.gender == kGenderBoy);
        m_girl->setOn(data.gender == kGenderGirl);
        m_take->setTip(data.kindName + u" 한 장 거두기"_s);
        m_give->setTip(data.kindName + u" 한 장 주기"_s);
        // Taking is offered only with a positive balance; at 0 the step loses its action and
        // PassStep draws it faded and inert. Giving is always offered.
        m_take->setAction(data.balance > 0 ? m_onTake : std::function<void()>());
        if (rescaled)
            place();
        update();
    }
    [[nodiscard]] const Data& data() const { return m_data; }
    // The name as the card draws it, cut with a mark when it is wider than its room.
    [[nodiscard]] QString shownName() const {
        const QFontMetricsF metrics(BoardTheme::of(this).textFont(kNamePx * scale()));
        // Uses the same room that topRowOf gives the painter, so the text returned is the text
        // drawn.
        return metrics.elidedText(m_data.name, Qt::ElideRight, topRowOf(width(), scale()).nameWidth);
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // Opening needs the release inside the card, so pressing and then dragging off it cancels.
        // Taps on the child buttons are taken by those buttons and never reach this.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onOpen();
    }

    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal s = m_data.scale;
        const QColor tone = genderColor(m_data.gender, theme.palette);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box =
            QRectF(rect()).adjusted(kCardBorder / 2, kCardBorder / 2, -kCardBorder / 2, -kCardBorder / 2);
        painter.setBrush(theme.palette.softAccent);
        painter.setPen(QPen(withOpacity(tone, kBorderOpacity), kCardBorder));
        painter.drawRoundedRect(box, kCardRadius, kCardRadius);

        // Top row: number disc and name.
        const qreal pad = kPad * s;
        // The top row is as tall as the toggles, so the disc and the name are centred on them.
        const qreal rowSide = m_boy->height();
        const QRectF disc(pad, topRowY() + (rowSide - kDisc * s) / 2, kDisc * s, kDisc * s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(tone, kDiscOpacity));
        painter.drawEllipse(disc);
        painter.setPen(tone);
        painter.setFont(theme.textFont(chipText(kNumberPx * s)));
        painter.drawText(disc, Qt::AlignCenter, QString::number(m_data.number));

        const TopRow row = topRowOf(width(), s);
        painter.setFont(theme.textFont(kNamePx * s));
        painter.setPen(theme.palette.ink);
        painter.drawText(QRectF(row.nameLeft, topRowY(), row.nameWidth, rowSide), Qt::AlignLeft | Qt::AlignVCenter,
                         shownName());

        // Bottom row: kind name and balance badge before the steps.
        const qreal rowY = bottomRowY();
        const qreal rowH = m_give->height();
        const QFont badgeFont = theme.textFont(chipText(kBadgePx * s));
        const QFontMetricsF badgeMetrics(badgeFont);
        const bool has = m_data.balance > 0;
        // With no passes the badge shows a dash in faded ink with no background, and the kind name
        // is left out.
        const QString badge = has ? QString::number(m_data.balance) + u"장"_s : u"—"_s;
        // Measured with digitCellsWidth, the counterpart of the drawDigitCells call below, so the
        // text is centred in the badge by its drawn width.
        const qreal badgeTextWidth = digitCellsWidth(badge, badgeFont);
        const qreal badgeW = badgeTextWidth + 16 * s;
        // The badge is capped at the row height so it never outgrows the steps beside it.
        const qreal badgeH = std::min(rowH, badgeMetrics.height() + 6 * s);
        // Placed 4 × s left of the take step, so it follows wherever place() put the steps.
        const QRectF badgeBox(m_take->x() - 4 * s - badgeW, rowY + (rowH - badgeH) / 2, badgeW, badgeH);
        if (has) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(student_colors::passSoft);
            painter.drawRoundedRect(badgeBox, badgeH / 2, badgeH / 2);
            painter.setPen(student_colors::pass);
        } else {
            painter.setPen(withOpacity(theme.palette.mutedInk, kEmptyBadgeOpacity));
        }
        // The baseline centres the font's height in the badge, since drawDigitCells takes a
        // baseline rather than a box.
        const qreal baseline = badgeBox.top() + (badgeBox.height() - badgeMetrics.height()) / 2 + badgeMetrics.ascent();
        drawDigitCells(painter, badgeBox.left() + (badgeW - badgeTextWidth) / 2, baseline, badge, badgeFont);
        if (has) {
            const QFont kindFont = theme.textFont(chipText(kKindPx * s));
            // The kind name gets the room left between the left pad and a point 6 × s before the
            // badge, and is cut to fit.
            const qreal kindWidth = std::max<qreal>(0, badgeBox.left() - 6 * s - pad);
            painter.setFont(kindFont);
            painter.setPen(student_colors::pass);
            painter.drawText(QRectF(pad, rowY, kindWidth, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(kindFont).elidedText(m_data.kindName, Qt::ElideRight, kindWidth));
        }
    }

private:
    [[nodiscard]] qreal topRowY() const { return kPad * scale(); }
    // Reads the give step's height, so it is right only after place() has sized the steps.
    [[nodiscard]] qreal bottomRowY() const { return height() - kPad * scale() - m_give->height(); }
    [[nodiscard]] qreal scale() const { return m_data.scale; }

    void place() {
        const qreal s = scale();
        m_remove->setIconSide(kStepIcon * s * kCrossShare);
        m_take->setIconSide(kStepIcon * s);
        m_give->setIconSide(kStepIcon * s);
        // All three positions use the give step's size hint raised to the touch floor, so take and
        // give line up.
        const QSize step = m_give->sizeHint().expandedTo({kLeastTouch, kLeastTouch});
        const int right = width() - qRound(kPad * s);
        const int top = qRound(topRowY());
        const TopRow row = topRowOf(width(), s);
        m_remove->setGeometry(row.remove.translated(0, top));
        m_girl->pixelSize = chipText(kTogglePx * s);
        m_boy->pixelSize = chipText(kTogglePx * s);
        m_girl->setGeometry(row.girl.translated(0, top));
        m_boy->setGeometry(row.boy.translated(0, top));
        const int gap = qRound(4 * s);
        const int bottom = height() - qRound(kPad * s) - step.height();
        m_give->setGeometry(right - step.width(), bottom, step.width(), step.height());
        // Take sits left of give, with half the row gap between them.
        m_take->setGeometry(m_give->x() - gap / 2 - step.width(), bottom, step.width(), step.height());
    }

    StudentGenderToggle* m_boy;
    StudentGenderToggle* m_girl;
    manager::PassStep* m_remove;
    manager::PassStep* m_take;
    manager::PassStep* m_give;
    std::function<void()> m_onOpen;
    std::function<void()> m_onTake;
    // Number -1 differs from every number refresh assigns, so the first setData is never skipped
    // as equal.
    Data m_data{.number = -1};
};

StudentKindPicker::StudentKindPicker(StudentManager& manager, QWidget* parent) : QWidget(parent), m_manager(manager) {
    setObjectName(u"student-kind-picker"_s);
    new FlowLayout(this, 6, 6);
    layout()->setContentsMargins(0, 0, 0, 0);
}

// The kinds and the kind being given are folded into one string, with control characters as
// separators. The pills are rebuilt only when that string changes.
void StudentKindPicker::refresh() {
    const QList<PassKind>& kinds = m_manager.kinds();
    QString shown;
    for (const PassKind& kind : kinds)
        shown += kind.id + u'\x1f' + kind.name + u'\x1e';
    shown += m_manager.giving().id;
    if (shown == m_shown)
        return;
    m_shown = shown;
    discardItems(layout());
    // With fewer than two kinds nothing is offered: the picker hides and stays empty until the
    // string changes.
    setVisible(kinds.size() >= 2);
    if (kinds.size() < 2)
        return;
    auto* label = new BoardLabel(u"줄 쿠폰"_s, 15);
    label->setTone(BoardLabel::Tone::mutedInk);
    layout()->addWidget(label);
    for (const PassKind& kind : kinds) {
        auto* pill = new ToolPill(kind.name);
        pill->setObjectName(u"student-giving-"_s + kind.id);
        pill->setColor(student_colors::pass);
        pill->setSelected(kind.id == m_manager.giving().id);
        StudentManager* m = &m_manager;
        // Each pill captures its kind's id by value. Its selected look changes through a later
        // refresh, whose string then differs.
        connect(pill, &QAbstractButton::clicked, this, [m, id = kind.id] { m->setGivingId(id); });
        layout()->addWidget(pill);
    }
}

StudentRosterPage::StudentRosterPage(StudentManager& manager, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_count(new BoardLabel(QString(), kHeaderPx)),
      m_notice(new BoardLabel(QString(), kHeaderPx)), m_picker(new StudentKindPicker(manager)),
      m_body(new QStackedWidget), m_scroll(new QScrollArea), m_grid(new QWidget),
      m_empty(new BoardLabel(
          u"아직 아무도 없어요. 아래에 이름을 적거나, 「양식 받기」로 표를 받아 채운 뒤 넣어 보세요."_s, 18)),
      m_addRow(new QWidget), m_add(new QLineEdit) {
    setObjectName(u"student-roster-page"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    m_count->setObjectName(u"student-count"_s);
    m_count->setTone(BoardLabel::Tone::mutedInk);
    m_notice->setObjectName(u"student-notice"_s);
    header->addWidget(m_count);
    header->addWidget(m_notice, 1);
    header->addWidget(m_picker, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(header);

    m_scroll->setObjectName(u"student-card-scroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area does not resize the grid: layOutCards sets its size. The bars start off
    // until a layout needs to scroll.
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    m_grid->setObjectName(u"student-card-grid"_s);
    m_scroll->setWidget(m_grid);
    // Viewport resizes are watched as well as the page's own, since the layout fits the grid into
    // the scroll area's size.
    m_scroll->viewport()->installEventFilter(this);
    m_empty->setObjectName(u"student-empty"_s);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setMaxLines(3);
    // The empty message is a child of the viewport, not of the grid, so it lies over the card area
    // whatever size the grid has.
    m_empty->setParent(m_scroll->viewport());
    m_body->addWidget(m_scroll);
    column->addWidget(m_body, 1);

    auto* addRow = new QHBoxLayout(m_addRow);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(10);
    m_add->setObjectName(u"student-add-name"_s);
    m_add->setPlaceholderText(u"이름을 적고 엔터 (예: 파하가)"_s);
    connect(m_add, &QLineEdit::returnPressed, this, &StudentRosterPage::submitName);
    auto* addPill = new ToolPill(u"넣기"_s);
    addPill->setObjectName(u"student-add"_s);
    addPill->setIcon(QIcon(iconPath(u"person-add"_s)));
    addPill->setSelected(true);
    connect(addPill, &QAbstractButton::clicked, this, &StudentRosterPage::submitName);
    addRow->addWidget(m_add, 1);
    addRow->addWidget(addPill);
    column->addWidget(m_addRow);
}

void StudentRosterPage::submitName() {
    const QString text = m_add->text();
    // A blank name leaves the field as it was typed and reaches no one.
    if (text.trimmed().isEmpty())
        return;
    // The field is cleared and refocused before the manager is told, so the next name can be typed
    // straight away; addStudent receives the untrimmed text.
    m_add->clear();
    m_add->setFocus(Qt::OtherFocusReason);
    m_manager.addStudent(text);
}

void StudentRosterPage::setTextMode(bool on) {
    // The editor exists exactly while text mode is on, so a repeated call changes nothing.
    if (on == (m_editor != nullptr))
        return;
    if (!on) {
        m_body->removeWidget(m_editor);
        m_editor->hide();
        // deleteLater lets any event the editor is still handling finish first.
        m_editor->deleteLater();
        m_editor = nullptr;
        m_addRow->show();
        return;
    }
    const BoardTheme theme = BoardTheme::of(this);
    // Refusals from the box are shown through the manager's bottom message.
    m_editor = new RosterTextBox<QTextEdit>([this](const QString& refusal) { m_manager.say(refusal); });
    m_editor->setObjectName(u"student-text"_s);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setPlaceholderText(u"1 사아자 남\n2 차카타 여\n3 파하가"_s);
    m_editor->setAcceptRichText(false);
    const QFont font = theme.textFont(scaledPx(kEditorPx, theme));
    m_editor->setStyleSheet(u"QTextEdit { background: %1; color: %2; border: none; border-radius: 16px; "
                            "padding: 12px; font-family: \"%3\"; font-size: %4px; }"_s.arg(
                                theme.palette.softAccent.name(), theme.palette.ink.name(), font.family(),
                                QString::number(qRound(scaledPx(kEditorPx, theme)))));
    m_editor->setPlainText(m_manager.lines().join(u'\n'));
    // The text last stored; a tap outside applies only text that differs from it.
    m_editorApplied = m_editor->toPlainText();
    // One and a half lines apart; new lines take the format of the line they are typed from.
    QTextCursor all(m_editor->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    spaced.setLineHeight(kEditorLineHeight, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(spaced);
    // A press anywhere else stores what was typed, also one on a button that takes the focus first.
    QTextEdit* editor = m_editor;
    auto* outside = new TapOutsideWatcher(editor, [this, editor] {
        // A watcher left from an earlier editor does nothing, and unchanged text is not stored
        // again.
        if (m_editor != editor || editor->toPlainText() == m_editorApplied)
            return;
        // Recorded before applyText, so a refused text is not sent again on each further tap
        // outside, only after it is edited.
        m_editorApplied = editor->toPlainText();
        editor->clearFocus();
        m_manager.applyText();
    });
    outside->setInside({editor});
    outside->setActive(true);
    m_body->addWidget(m_editor);
    m_body->setCurrentWidget(m_editor);
    m_addRow->hide();
}

void StudentRosterPage::replaceText(const QString& text) {
    // Outside text mode there is no editor and nothing to replace.
    if (!m_editor)
        return;
    m_editor->setPlainText(text);
    // The replaced text becomes the applied baseline, so it is not taken for an edit on the next
    // tap outside.
    m_editorApplied = m_editor->toPlainText();
}

QStringList StudentRosterPage::shownNames() const {
    QStringList names;
    for (const StudentCard* card : m_cards)
        names << card->shownName();
    return names;
}

bool StudentRosterPage::scrolls() const {
    // True only while the last layout needed to scroll, because layOutCards sets this policy.
    return m_scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void StudentRosterPage::refresh() {
    const QStringList& lines = m_manager.lines();
    // The count comes from namesOf(lines), not from the number of lines.
    m_count->setText(u"학급 명단 ("_s + QString::number(namesOf(lines).size()) + u"명)"_s);
    m_notice->setText(m_manager.notice().value_or(QString()));
    m_notice->setColor(BoardTheme::of(this).palette.accent);
    const bool text = m_manager.textMode();
    // In text mode the picker hides and the cards are left as they were.
    m_picker->setVisible(!text && m_manager.kinds().size() >= 2);
    if (!text)
        m_picker->refresh();
    if (text)
        return;
    m_body->setCurrentWidget(m_scroll);

    // Extra cards go from the end and new ones join at the end, so card i always shows line i and
    // its captured index stays right.
    while (m_cards.size() > lines.size())
        delete m_cards.takeLast();
    const bool grew = m_cards.size() < lines.size();
    while (m_cards.size() < lines.size()) {
        auto* card = new StudentCard(m_manager, m_cards.size(), m_grid);
        m_cards.append(card);
        card->show();
    }
    const PassKind& giving = m_manager.giving();
    const OrderedMap<QString, qint64> balances = passBalances(m_manager.inputs().passes, giving.id);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Starting from the card's current data keeps setData's equality test useful: a card whose
        // line and balance did not change is not repainted.
        StudentCard::Data data = m_cards.at(i)->data();
        data.number = i + 1;
        data.name = studentName(lines.at(i));
        data.gender = genderOfLine(lines.at(i));
        const qint64* balance = balances.find(data.name);
        // A name with no entry in the balances has 0.
        data.balance = balance ? *balance : 0;
        data.kindName = giving.name;
        // The scale from the last layout; a new card takes it here before layOutCards runs.
        data.scale = m_scale;
        m_cards.at(i)->setData(data);
    }
    m_empty->setVisible(lines.isEmpty());
    // laidOut holds the card count of the last layout, so removing cards lays them out again too,
    // not only adding them.
    if (grew || m_cards.size() != m_grid->property("laidOut").toLongLong())
        layOutCards();
}

void StudentRosterPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Many resizes in one turn of the event loop share one layout, posted to run after all of
    // them.
    if (!m_layoutPending) {
        m_layoutPending = true;
        QTimer::singleShot(0, this, [this] {
            m_layoutPending = false;
            layOutCards();
        });
    }
}

bool StudentRosterPage::eventFilter(QObject* watched, QEvent* event) {
    // Shares m_layoutPending with resizeEvent, so a page resize and a viewport resize together
    // still lay out once.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && !m_layoutPending) {
        m_layoutPending = true;
        QTimer::singleShot(0, this, [this] {
            m_layoutPending = false;
            layOutCards();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void StudentRosterPage::layOutCards() {
    // Recorded first so that refresh can tell whether the count has changed since this layout.
    m_grid->setProperty("laidOut", static_cast<qint64>(m_cards.size()));
    const QSize area = m_scroll->size();
    // The empty message takes the full width and the height it needs at that width.
    m_empty->setGeometry(0, 0, area.width(), m_empty->heightForWidth(area.width()));
    if (m_cards.isEmpty()) {
        m_grid->resize(0, 0);
        return;
    }
    const qint64 n = m_cards.size();
    // A layout counts only when every card keeps its name readable.
    const BoardTheme theme = BoardTheme::of(this);
    // The test handed to fillGrid. For a candidate cell it derives the card scale and name room
    // exactly as the cards will, and passes only if every name keeps its first letters.
    const auto namesFit = [&](double cellWidth, double cellHeight) {
        const qreal s = cardScaleIn(cellWidth, cellHeight);
        const QFontMetricsF metrics(theme.textFont(kNamePx * s));
        const qreal room = topRowOf(qFloor(cellWidth), s).nameWidth;
        return std::all_of(m_cards.cbegin(), m_cards.cend(),
                           [&](const StudentCard* card) { return nameReadable(card->data().name, metrics, room); });
    };
    GridFit fit = fillGrid(n, area.width(), area.height(), namesFit);
    // When the fit needs scrolling, it is redone in the width left beside the scroll bar. scrolls
    // is then forced true so the bar shows even if the narrower fit reports otherwise.
    if (fit.scrolls) {
        // The scroll bar takes its width from the cards.
        fit = fillGrid(n, area.width() - m_scroll->verticalScrollBar()->sizeHint().width(), area.height(), namesFit);
        fit.scrolls = true;
    }
    m_scroll->setVerticalScrollBarPolicy(fit.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Without scrolling the view returns to the top, so no row is left hidden above it.
    if (!fit.scrolls)
        m_scroll->verticalScrollBar()->setValue(0);
    m_scale = cardScaleIn(fit.cellWidth, fit.cellHeight);
    // At least one column guards the division, and the rows round up: 7 cards in 3 columns make (7
    // + 2) / 3 = 3 rows.
    const qint64 columns = std::max<qint64>(1, fit.columns);
    const qint64 rows = (n + columns - 1) / columns;
    const int cellW = qFloor(fit.cellWidth);
    const int cellH = qFloor(fit.cellHeight);
    // Gaps come only between cells: 3 columns of 240 make 3 × 240 + 2 × 10 = 740 wide.
    m_grid->resize(static_cast<int>(columns * cellW + (columns - 1) * kGridGap),
                   static_cast<int>(rows * cellH + (rows - 1) * kGridGap));
    for (qint64 i = 0; i < n; ++i) {
        StudentCard* card = m_cards.at(i);
        // Cards go in row-major order: with 3 columns, card 4 sits in column 1, row 1, at (cellW +
        // 10, cellH + 10).
        const int x = static_cast<int>((i % columns) * (cellW + kGridGap));
        const int y = static_cast<int>((i / columns) * (cellH + kGridGap));
        StudentCard::Data data = card->data();
        // The scale is pushed before the geometry, so a card that both rescales and resizes places
        // its children for the new scale.
        data.scale = m_scale;
        card->setData(data);
        card->setGeometry(x, y, cellW, cellH);
    }
}

} // namespace veltro
