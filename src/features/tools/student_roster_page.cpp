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
constexpr qreal kDiscOpacity = 0.18;
constexpr qreal kDisc = 28;
constexpr qreal kToggle = 26;
constexpr qreal kPad = 10;
constexpr qreal kStepIcon = 18;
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
    return std::max<qreal>(kLeastTouch, scaled);
}
qreal chipText(qreal scaled) {
    return std::max(kLeastChipText, scaled);
}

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
        m_give->setAction([this, m] {
            if (m->callbacks().grantPass)
                m->callbacks().grantPass(m_data.name, u"선생님이 줌"_s, m->giving().id);
        });
        m_onOpen = [m, index] { m->openStudent(index); };
        m_onTake = [this, m] {
            if (m->callbacks().revokePass)
                m->callbacks().revokePass(m_data.name, m->giving().id);
        };
    }

    void setData(const Data& data) {
        if (data == m_data)
            return;
        const bool rescaled = !qFuzzyCompare(data.scale, m_data.scale);
        m_data = data;
        m_boy->setOn(data.gender == kGenderBoy);
        m_girl->setOn(data.gender == kGenderGirl);
        m_take->setTip(data.kindName + u" 한 장 거두기"_s);
        m_give->setTip(data.kindName + u" 한 장 주기"_s);
        m_take->setAction(data.balance > 0 ? m_onTake : std::function<void()>());
        if (rescaled)
            place();
        update();
    }
    [[nodiscard]] const Data& data() const { return m_data; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

    void mouseReleaseEvent(QMouseEvent* event) override {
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
        const qreal rowSide = m_boy->height();
        const QRectF disc(pad, topRowY() + (rowSide - kDisc * s) / 2, kDisc * s, kDisc * s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(tone, kDiscOpacity));
        painter.drawEllipse(disc);
        painter.setPen(tone);
        painter.setFont(theme.textFont(chipText(kNumberPx * s)));
        painter.drawText(disc, Qt::AlignCenter, QString::number(m_data.number));

        const QFont nameFont = theme.textFont(kNamePx * s);
        const qreal nameX = disc.right() + 8 * s;
        const qreal nameWidth = std::max<qreal>(0, m_boy->x() - 6 * s - nameX);
        painter.setFont(nameFont);
        painter.setPen(theme.palette.ink);
        painter.drawText(QRectF(nameX, topRowY(), nameWidth, rowSide), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(nameFont).elidedText(m_data.name, Qt::ElideRight, nameWidth));

        // Bottom row: kind name and balance badge before the steps.
        const qreal rowY = bottomRowY();
        const qreal rowH = m_give->height();
        const QFont badgeFont = theme.textFont(chipText(kBadgePx * s));
        const QFontMetricsF badgeMetrics(badgeFont);
        const bool has = m_data.balance > 0;
        const QString badge = has ? QString::number(m_data.balance) + u"장"_s : u"—"_s;
        const qreal badgeTextWidth = digitCellsWidth(badge, badgeFont);
        const qreal badgeW = badgeTextWidth + 16 * s;
        const qreal badgeH = std::min(rowH, badgeMetrics.height() + 6 * s);
        const QRectF badgeBox(m_take->x() - 4 * s - badgeW, rowY + (rowH - badgeH) / 2, badgeW, badgeH);
        if (has) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(student_colors::passSoft);
            painter.drawRoundedRect(badgeBox, badgeH / 2, badgeH / 2);
            painter.setPen(student_colors::pass);
        } else {
            painter.setPen(withOpacity(theme.palette.mutedInk, kEmptyBadgeOpacity));
        }
        const qreal baseline = badgeBox.top() + (badgeBox.height() - badgeMetrics.height()) / 2 + badgeMetrics.ascent();
        drawDigitCells(painter, badgeBox.left() + (badgeW - badgeTextWidth) / 2, baseline, badge, badgeFont);
        if (has) {
            const QFont kindFont = theme.textFont(chipText(kKindPx * s));
            const qreal kindWidth = std::max<qreal>(0, badgeBox.left() - 6 * s - pad);
            painter.setFont(kindFont);
            painter.setPen(student_colors::pass);
            painter.drawText(QRectF(pad, rowY, kindWidth, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(kindFont).elidedText(m_data.kindName, Qt::ElideRight, kindWidth));
        }
    }

private:
    [[nodiscard]] qreal topRowY() const { return kPad * scale(); }
    [[nodiscard]] qreal bottomRowY() const { return height() - kPad * scale() - m_give->height(); }
    [[nodiscard]] qreal scale() const { return m_data.scale; }

    void place() {
        const qreal s = scale();
        const int toggle = qRound(touchSide(kToggle * s));
        m_remove->setIconSide(kStepIcon * s * 0.9);
        m_take->setIconSide(kStepIcon * s);
        m_give->setIconSide(kStepIcon * s);
        const QSize least(kLeastTouch, kLeastTouch);
        const QSize step = m_give->sizeHint().expandedTo(least);
        const QSize cross = m_remove->sizeHint().expandedTo(least);
        const int right = width() - qRound(kPad * s);
        const int top = qRound(topRowY());
        m_remove->setGeometry(right - cross.width(), top + (toggle - cross.height()) / 2, cross.width(),
                              cross.height());
        const int gap = qRound(4 * s);
        m_girl->pixelSize = chipText(kTogglePx * s);
        m_boy->pixelSize = chipText(kTogglePx * s);
        m_girl->setGeometry(m_remove->x() - gap - toggle, top, toggle, toggle);
        m_boy->setGeometry(m_girl->x() - gap - toggle, top, toggle, toggle);
        const int bottom = height() - qRound(kPad * s) - step.height();
        m_give->setGeometry(right - step.width(), bottom, step.width(), step.height());
        m_take->setGeometry(m_give->x() - gap / 2 - step.width(), bottom, step.width(), step.height());
    }

    StudentGenderToggle* m_boy;
    StudentGenderToggle* m_girl;
    manager::PassStep* m_remove;
    manager::PassStep* m_take;
    manager::PassStep* m_give;
    std::function<void()> m_onOpen;
    std::function<void()> m_onTake;
    Data m_data{.number = -1};
};

StudentKindPicker::StudentKindPicker(StudentManager& manager, QWidget* parent) : QWidget(parent), m_manager(manager) {
    setObjectName(u"student-kind-picker"_s);
    new FlowLayout(this, 6, 6);
    layout()->setContentsMargins(0, 0, 0, 0);
}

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
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    m_grid->setObjectName(u"student-card-grid"_s);
    m_scroll->setWidget(m_grid);
    m_scroll->viewport()->installEventFilter(this);
    m_empty->setObjectName(u"student-empty"_s);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setMaxLines(3);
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
    if (text.trimmed().isEmpty())
        return;
    m_add->clear();
    m_add->setFocus(Qt::OtherFocusReason);
    m_manager.addStudent(text);
}

void StudentRosterPage::setTextMode(bool on) {
    if (on == (m_editor != nullptr))
        return;
    if (!on) {
        m_body->removeWidget(m_editor);
        m_editor->hide();
        m_editor->deleteLater();
        m_editor = nullptr;
        m_addRow->show();
        return;
    }
    const BoardTheme theme = BoardTheme::of(this);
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
        if (m_editor != editor || editor->toPlainText() == m_editorApplied)
            return;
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
    if (!m_editor)
        return;
    m_editor->setPlainText(text);
    m_editorApplied = m_editor->toPlainText();
}

bool StudentRosterPage::scrolls() const {
    return m_scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void StudentRosterPage::refresh() {
    const QStringList& lines = m_manager.lines();
    m_count->setText(u"학급 명단 ("_s + QString::number(namesOf(lines).size()) + u"명)"_s);
    m_notice->setText(m_manager.notice().value_or(QString()));
    m_notice->setColor(BoardTheme::of(this).palette.accent);
    const bool text = m_manager.textMode();
    m_picker->setVisible(!text && m_manager.kinds().size() >= 2);
    if (!text)
        m_picker->refresh();
    if (text)
        return;
    m_body->setCurrentWidget(m_scroll);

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
        StudentCard::Data data = m_cards.at(i)->data();
        data.number = i + 1;
        data.name = studentName(lines.at(i));
        data.gender = genderOfLine(lines.at(i));
        const qint64* balance = balances.find(data.name);
        data.balance = balance ? *balance : 0;
        data.kindName = giving.name;
        data.scale = m_scale;
        m_cards.at(i)->setData(data);
    }
    m_empty->setVisible(lines.isEmpty());
    if (grew || m_cards.size() != m_grid->property("laidOut").toLongLong())
        layOutCards();
}

void StudentRosterPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_layoutPending) {
        m_layoutPending = true;
        QTimer::singleShot(0, this, [this] {
            m_layoutPending = false;
            layOutCards();
        });
    }
}

bool StudentRosterPage::eventFilter(QObject* watched, QEvent* event) {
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
    m_grid->setProperty("laidOut", static_cast<qint64>(m_cards.size()));
    const QSize area = m_scroll->size();
    m_empty->setGeometry(0, 0, area.width(), m_empty->heightForWidth(area.width()));
    if (m_cards.isEmpty()) {
        m_grid->resize(0, 0);
        return;
    }
    const qint64 n = m_cards.size();
    GridFit fit = fillGrid(n, area.width(), area.height());
    if (fit.scrolls) {
        // The scroll bar takes its width from the cards.
        fit = fillGrid(n, area.width() - m_scroll->verticalScrollBar()->sizeHint().width(), area.height());
        fit.scrolls = true;
    }
    m_scroll->setVerticalScrollBarPolicy(fit.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!fit.scrolls)
        m_scroll->verticalScrollBar()->setValue(0);
    m_scale =
        std::clamp(std::min(fit.cellHeight / kCardHeight, fit.cellWidth / kCardWidth), kMinCardScale, kMaxCardScale);
    const qint64 columns = std::max<qint64>(1, fit.columns);
    const qint64 rows = (n + columns - 1) / columns;
    const int cellW = qFloor(fit.cellWidth);
    const int cellH = qFloor(fit.cellHeight);
    m_grid->resize(static_cast<int>(columns * cellW + (columns - 1) * kGridGap),
                   static_cast<int>(rows * cellH + (rows - 1) * kGridGap));
    for (qint64 i = 0; i < n; ++i) {
        StudentCard* card = m_cards.at(i);
        const int x = static_cast<int>((i % columns) * (cellW + kGridGap));
        const int y = static_cast<int>((i / columns) * (cellH + kGridGap));
        StudentCard::Data data = card->data();
        data.scale = m_scale;
        card->setData(data);
        card->setGeometry(x, y, cellW, cellH);
    }
}

} // namespace veltro
