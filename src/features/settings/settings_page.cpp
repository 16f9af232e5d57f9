/*
 * Builds the settings page: a title row with a close button, a fixed-width list of four groups,
 * and a scroll column holding the chosen group's sections. Picking a group runs showGroup. It
 * first lets the shown sections store pending typing, then replaces the whole column with new
 * sections for the new group. Static helpers map groups to string keys and list each group's
 * section keys. Seven quick left-button presses on the title, timed with the screen services'
 * clock, open the usage statistics dialog.
 */
#include "features/settings/settings_page.h"

#include "core/model/product.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/screen_services.h"
#include "features/settings/allergy_section.h"
#include "features/settings/appearance_section.h"
#include "features/settings/bell_screens_section.h"
#include "features/settings/cards_section.h"
#include "features/settings/character_section.h"
#include "features/settings/class_section.h"
#include "features/settings/data_section.h"
#include "features/settings/favorites_section.h"
#include "features/settings/schedule_section.h"
#include "features/settings/settings_section.h"
#include "features/settings/sound_section.h"
#include "features/settings/startup_section.h"
#include "features/settings/usage_stats_dialog.h"


#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#ifndef VELTRO_CONTACT
#define VELTRO_CONTACT "help@example.org"
#endif

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

using Group = SettingsPage::Group;

constexpr int kPageMargin = 32;
constexpr int kTitleGap = 24;
// Width of the group list; Entry::sizeHint also returns it as each entry's width.
constexpr int kGroupListWidth = 260;
constexpr int kColumnGap = 24;
constexpr int kSectionGap = 20;
constexpr qreal kPageTitlePx = 36;

struct GroupInfo {
    Group group;
    QString key;
    QString label;
    QString summary;
};

// One static list gives both the order of the entries on screen and the keys that groupOfKey and
// groupKey translate.
const QList<GroupInfo>& settingsGroups() {
    static const QList<GroupInfo> groups{
        {Group::classRoom, u"classRoom"_s, u"우리 반"_s, u"학교 · 시정 · 알레르기"_s},
        {Group::board, u"board"_s, u"알림판"_s, u"카드 · 즐겨찾기 · 캐릭터"_s},
        {Group::classroomTv, u"classroomTv"_s, u"화면과 실행"_s, u"테마 · 보일 화면 · 소리"_s},
        {Group::data, u"data"_s, u"자료"_s, u"백업 · 새 학년 준비"_s},
    };
    return groups;
}

// The product and a way to ask about it, selectable so a teacher can copy them into a message.
class SettingsVersionLine final : public QWidget {
public:
    static constexpr qreal kPx = 14.4;

    // Two plain-text lines, the product title and a contact line, centred one under the other.
    explicit SettingsVersionLine(QWidget* parent) : QWidget(parent) {
        setObjectName(u"settings-version"_s);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        for (const QString& text : QStringList{productTitle(), u"문의 · "_s + QString::fromUtf8(VELTRO_CONTACT)}) {
            auto* line = new QLabel(text, this);
            line->setTextFormat(Qt::PlainText);
            // Mouse selection only, so the lines can be copied but not edited or focused as links.
            line->setTextInteractionFlags(Qt::TextSelectableByMouse);
            line->setAlignment(Qt::AlignCenter);
            column->addWidget(line);
            m_lines.append(line);
        }
        restyle();
    }

protected:
    // A theme change needs new fonts and colours on the labels, because their style sheets were
    // fixed at the last restyle.
    bool event(QEvent* event) override {
        if (isBoardThemeChange(event))
            restyle();
        return QWidget::event(event);
    }

private:
    // Every line gets the same scaled font and the palette's muted ink as its text colour.
    void restyle() {
        const BoardTheme theme = BoardTheme::of(this);
        const QString sheet = u"color: %1;"_s.arg(theme.palette.mutedInk.name());
        for (QLabel* line : std::as_const(m_lines)) {
            line->setFont(theme.textFont(scaledPx(kPx, theme)));
            line->setStyleSheet(sheet);
        }
    }

    QList<QLabel*> m_lines;
};

// The sections of each group, in the order sectionKeys reports their keys. The data group adds the
// version line, which is a plain widget and not a SettingsSection.
QList<QWidget*> sectionsOf(Group group, QWidget* parent) {
    switch (group) {
    case Group::classRoom:
        return {new ClassSection(parent), new ScheduleSection(parent), new AllergySection(parent),
                new NeisSection(parent)};
    case Group::board:
        return {new CardsSection(parent), new FocusButtonsSection(parent), new FavoritesSection(parent),
                new CharacterSection(parent)};
    case Group::classroomTv:
        return {new AppearanceSection(parent), new StartupSection(parent), new BellScreensSection(parent),
                new SoundSection(parent)};
    case Group::data:
        return {new DataSection(parent), new SettingsVersionLine(parent)};
    }
    // Reached only for a value outside the four enumerators; no sections are shown then.
    return {};
}

} // namespace

// The four groups, one under the other; the chosen one is filled with the soft accent.
class SettingsGroupList final : public QWidget {
public:
    // One Entry per group in settingsGroups order. Each click calls onPick with that entry's
    // group.
    SettingsGroupList(std::function<void(Group)> onPick, QWidget* parent) : QWidget(parent) {
        setFixedWidth(kGroupListWidth);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        for (const GroupInfo& info : settingsGroups()) {
            auto* entry = new Entry(info, this);
            connect(entry, &QAbstractButton::clicked, this, [onPick, group = info.group] { onPick(group); });
            column->addWidget(entry);
            m_entries.append(entry);
        }
        // The stretch keeps the entries packed at the top when the list is taller than they need.
        column->addStretch(1);
    }

    // Exactly the entry matching group is marked, and every other entry is cleared.
    void setSelected(Group group) {
        for (Entry* entry : std::as_const(m_entries))
            entry->setSelected(entry->group() == group);
    }

private:
    class Entry final : public QAbstractButton {
    public:
        static constexpr qreal kLabelPx = 21.6;
        static constexpr qreal kSummaryPx = 15.2;
        static constexpr int kPadH = 18;
        static constexpr int kPadV = 14;
        static constexpr qreal kRadius = 16;

        Entry(const GroupInfo& info, QWidget* parent) : QAbstractButton(parent), m_info(info) {
            setObjectName(u"settings-group-"_s + info.key);
            setText(info.label);
            setCursor(Qt::PointingHandCursor);
            setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            repaintOnThemeChange(this);
        }

        [[nodiscard]] Group group() const { return m_info.group; }
        // Repaints only when the selection actually changes.
        void setSelected(bool selected) {
            if (selected != m_selected) {
                m_selected = selected;
                update();
            }
        }
        [[nodiscard]] bool isSelected() const { return m_selected; }

        [[nodiscard]] QSize sizeHint() const override {
            const BoardTheme theme = BoardTheme::of(this);
            const QFontMetricsF label(theme.textFont(scaledPx(kLabelPx, theme)));
            const QFontMetricsF summary(theme.textFont(scaledPx(kSummaryPx, theme)));
            // Height is the label line, a 4 px gap and the summary line, plus kPadV above and
            // below. paintEvent uses the same gap to place the summary.
            return {kGroupListWidth, qCeil(label.height() + 4 + summary.height()) + 2 * kPadV};
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            const BoardTheme theme = BoardTheme::of(this);
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            if (m_selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(theme.palette.softAccent);
                painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
            }
            const QFont labelFont = theme.textFont(scaledPx(kLabelPx, theme));
            const QFont summaryFont = theme.textFont(scaledPx(kSummaryPx, theme));
            const QFontMetricsF label(labelFont);
            const QFontMetricsF summary(summaryFont);
            // Both lines are cut with an ellipsis to the width inside the horizontal padding.
            const qreal textWidth = width() - 2.0 * kPadH;
            painter.setFont(labelFont);
            painter.setPen(m_selected ? theme.palette.ink : theme.palette.mutedInk);
            painter.drawText(QPointF(kPadH, kPadV + label.ascent()),
                             label.elidedText(m_info.label, Qt::ElideRight, textWidth));
            painter.setFont(summaryFont);
            painter.setPen(theme.palette.mutedInk);
            // The summary baseline sits one label height and 4 px below the top padding, matching
            // the height sizeHint reserves.
            painter.drawText(QPointF(kPadH, kPadV + label.height() + 4 + summary.ascent()),
                             summary.elidedText(m_info.summary, Qt::ElideRight, textWidth));
        }

    private:
        GroupInfo m_info;
        bool m_selected = false;
    };

    QList<Entry*> m_entries;
};

SettingsPage::SettingsPage(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_onClose(std::move(onClose)) {
    setObjectName(u"settings-page"_s);
    // Declares that paintEvent covers every pixel, which it does by filling the whole rect with
    // the background colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    page->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_title = new BoardLabel(u"설정"_s, kPageTitlePx, this);
    m_title->setObjectName(u"settings-title"_s);
    m_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The page watches presses on the title through eventFilter to count quick taps.
    m_title->installEventFilter(this);
    auto* close = new SoftButton(u"닫기"_s, this);
    close->setObjectName(u"settings-close"_s);
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    titleRow->addWidget(close);
    page->addLayout(titleRow);
    page->addSpacing(kTitleGap);

    m_bodyRow = new QHBoxLayout;
    m_bodyRow->setContentsMargins(0, 0, 0, 0);
    m_bodyRow->setSpacing(kColumnGap);
    // A pick from the list goes straight to showGroup.
    m_groups = new SettingsGroupList([this](Group group) { showGroup(group); }, this);
    m_bodyRow->addWidget(m_groups);
    page->addLayout(m_bodyRow, 1);

    m_group = Group::board; // anything but the first, so the first showing builds it
    showGroup(Group::classRoom);
}

// Linear search over the four groups; an unknown key gives nullopt.
std::optional<Group> SettingsPage::groupOfKey(const QString& key) {
    for (const GroupInfo& info : settingsGroups()) {
        if (info.key == key)
            return info.group;
    }
    return std::nullopt;
}

// An empty string comes back only for a value outside the listed groups.
QString SettingsPage::groupKey(Group group) {
    for (const GroupInfo& info : settingsGroups()) {
        if (info.group == group)
            return info.key;
    }
    return {};
}

// The data group lists only "data", because its version line has no section key. Keep these lists
// in step with sectionsOf.
QStringList SettingsPage::sectionKeys(Group group) {
    switch (group) {
    case Group::classRoom:
        return {u"class"_s, u"schedule"_s, u"allergy"_s, u"neis"_s};
    case Group::board:
        return {u"cards"_s, u"focusButtons"_s, u"favorites"_s, u"character"_s};
    case Group::classroomTv:
        return {u"appearance"_s, u"startup"_s, u"bellScreens"_s, u"sound"_s};
    case Group::data:
        return {u"data"_s};
    }
    return {};
}

void SettingsPage::showGroup(Group group) {
    // Picking the group already shown does nothing, so its column keeps its scroll position and
    // its typing.
    if (group == m_group && m_column)
        return;
    // Runs before the old column is hidden, while its fields can still hand over text they are
    // holding.
    finishBeforeRemoval();
    if (m_column) {
        // Hiding removes the old column from view at once. deleteLater defers the deletion until
        // control returns to the event loop.
        m_column->hide();
        m_column->deleteLater();
    }
    m_group = group;
    m_groups->setSelected(group);

    // A new column for each group, so it always starts at the top.
    auto* content = new QWidget;
    content->setObjectName(u"settings-column-content"_s);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSectionGap);
    m_column = new QScrollArea(this);
    m_column->setObjectName(u"settings-column"_s);
    m_column->setFrameShape(QFrame::NoFrame);
    m_column->setWidgetResizable(true);
    // Only vertical scrolling; the resizable widget follows the column's width.
    m_column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tap in the column must not take the keyboard focus before the field being typed in has handed
    // its text over (the fields do that on a tap outside them, while they still hold the focus).
    m_column->setFocusPolicy(Qt::NoFocus);
    // Neither the viewport nor the content fills its background, so the page's background shows
    // through.
    m_column->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // The content is placed in the scroll area before the sections are built. Each SettingsSection
    // looks up its screen services through its parent, and that parent chain must reach the page.
    m_column->setWidget(content);
    for (QWidget* section : sectionsOf(group, content))
        column->addWidget(section);
    column->addStretch(1);
    // Stretch 1 gives the column all the width left beside the fixed group list.
    m_bodyRow->addWidget(m_column, 1);
}

bool SettingsPage::scrollToSection(const QString& key) {
    if (!m_column)
        return false;
    // Sections are found by the object name that SettingsSection builds from its key.
    auto* section = m_column->widget()->findChild<QWidget*>(u"settings-section-"_s + key);
    if (!section)
        return false;
    // The size and layout are brought up to date first, so section->y() is the section's final
    // position inside the content.
    m_column->widget()->adjustSize();
    layout()->activate();
    // Example: a section at y = 640 sets the scroll bar to 640. QScrollBar clamps a value beyond
    // its maximum, so sections near the end may not reach the top.
    m_column->verticalScrollBar()->setValue(section->y());
    return true;
}

void SettingsPage::finishBeforeRemoval() {
    if (!m_column)
        return;
    // findChildren searches all descendants but returns only SettingsSection objects, so the
    // version line is skipped.
    const QList<SettingsSection*> sections = m_column->widget()->findChildren<SettingsSection*>();
    for (SettingsSection* section : sections)
        section->finishBeforeRemoval();
}

bool SettingsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_title && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        tapTitle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsPage::tapTitle() {
    // Time comes from the screen services' clock rather than the system clock.
    const QDateTime now = ScreenServices::of(this).clock->now();
    // Example: presses at 0 s, 1.5 s and 3 s keep counting, each under 2000 ms after the last. A
    // press 2.5 s after the previous one resets the count to zero before incrementing, so it
    // counts as the first of a new run.
    if (!m_lastTap || m_lastTap->msecsTo(now) > kQuickTapMs)
        m_taps = 0;
    m_lastTap = now;
    // The seventh counted press opens the dialog and resets the count, so another seven are needed
    // to open it again.
    if (++m_taps >= kTapsToOpen) {
        m_taps = 0;
        openUsageStats();
    }
}

void SettingsPage::openUsageStats() {
    UsageStatsDialog::open(this);
}

void SettingsPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the whole page, as the opaque-paint attribute set in the constructor requires.
    painter.fillRect(rect(), BoardTheme::of(this).palette.background);
}

} // namespace veltro
