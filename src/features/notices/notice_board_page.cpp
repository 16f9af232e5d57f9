/*
 * Builds the notice page: a header with the title, an ahead mark, size buttons, a today button and
 * a close button; a fixed-width sidebar with the month calendar, a repeats toggle and a scrolling
 * list of written days; and a main area that holds either one day's editor or the repeats panel.
 * The page's own state is three fields: the viewed day, the shown month and repeats mode. pick,
 * shiftMonth and setRepeatsMode change them, and so does setInputs for new data; each then calls
 * refresh, which re-derives the header, feeds the calendar, rebuilds the day list when its key
 * changes and swaps the main widget. Notes reach the owner only through the callbacks, so the
 * editor is saved and the panel committed before either is dropped.
 */
#include "features/notices/notice_board_page.h"

#include "core/logic/calendar/time.h"
#include "core/logic/notices/notice_planning.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/notice_chip.h"
#include "features/common/rounded_panel.h"
#include "features/notices/notice_calendar.h"
#include "features/notices/notice_day_editor.h"
#include "features/notices/notice_repeats_panel.h"
#include "features/spotlight/card_spotlight.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr int pageInset = 28;
constexpr int headerGap = 20;
constexpr int sidebarWidth = 320;
constexpr int columnGap = 20;
constexpr int sidebarGap = 12;

// Repeats mode on gives the filled look and off gives the chip look, but both get the same text
// size, radius and inset, so only the styling changes when the toggle flips.
NoticeChip::Look repeatsButtonLook(bool on) {
    NoticeChip::Look look = on ? NoticeChip::Look::filled() : NoticeChip::Look::chip();
    look.pixelSize = 18;
    look.radius = 16;
    look.inset = QMarginsF(16, 12, 16, 12);
    return look;
}

// A written day in the list: its date and tag, then the notice's first line.
class DayRow final : public QWidget {
public:
    // A row keeps copies of everything it draws and has no setters. refreshDayList builds new rows
    // whenever any of these values changes.
    DayRow(const QString& day, const QString& tag, bool tagIsAccent, const QString& firstLine, bool selected,
           std::function<void()> onTap)
        : m_day(day), m_tag(tag), m_tagIsAccent(tagIsAccent), m_firstLine(firstLine), m_selected(selected),
          m_onTap(std::move(onTap)) {
        // The day is part of the object name, so each row can be found by its yyyyMMdd text.
        setObjectName(u"notice-day-"_s + day);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

    // The height is the date line plus the first-line line, plus 8 px above and below them, plus
    // the 4 px gap that paintEvent leaves at the bottom. The width of 200 is only a preference;
    // the sidebar's fixed width decides the real width.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal first = QFontMetricsF(theme.textFont(scaledPx(18, theme))).height();
        const qreal second = QFontMetricsF(theme.textFont(scaledPx(13.6, theme))).height();
        return QSizeF(200, first + second + 2 * 8 + 4).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The bottom 4 px stay unpainted and act as the gap between rows, because m_dayRows uses
        // zero spacing.
        const QRectF box(0, 0, width(), height() - 4);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.surface);
            painter.drawRoundedRect(box, 12, 12);
        }
        const QRectF inner = box.adjusted(12, 8, -12, -8);
        const QFont dateFont = theme.textFont(scaledPx(18, theme));
        const QFont smallFont = theme.textFont(scaledPx(13.6, theme));
        const qreal firstHeight = QFontMetricsF(dateFont).height();
        painter.setFont(dateFont);
        painter.setPen(palette.ink);
        QRectF used;
        // drawText reports in `used` the rectangle the date actually took, so the tag can start 8
        // px after the end of the date, whatever the date's length.
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), firstHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, dateLabel(m_day), &used);
        if (!m_tag.isEmpty()) {
            painter.setFont(smallFont);
            painter.setPen(m_tagIsAccent ? palette.accent : palette.mutedInk);
            painter.drawText(QRectF(used.right() + 8, inner.top(), inner.width(), firstHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, m_tag);
        }
        painter.setFont(smallFont);
        painter.setPen(palette.mutedInk);
        const QFontMetricsF metrics(smallFont);
        // The first line is elided on the right to the inner width, so a long notice never wraps
        // or spills into the next row.
        painter.drawText(QRectF(inner.left(), inner.top() + firstHeight, inner.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(m_firstLine, Qt::ElideRight, inner.width()));
    }
    // The press is accepted so that this row receives the matching release.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The tap fires only if the release lands inside the row, so dragging off the row before
        // letting go cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            m_onTap();
        }
    }

private:
    QString m_day;
    QString m_tag;
    bool m_tagIsAccent;
    QString m_firstLine;
    bool m_selected;
    std::function<void()> m_onTap;
};

} // namespace

// initialYmd is read only here; setInputs never moves the view. The shown month starts as the
// first six characters (yyyyMM) of the viewed day. The calendar's arrows are routed to shiftMonth
// and its cells to pick.
NoticeBoardPage::NoticeBoardPage(Callbacks callbacks, const Inputs& inputs, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_inputs(inputs),
      m_viewYmd(inputs.initialYmd.value_or(inputs.todayYmd)), m_month(m_viewYmd.left(6)),
      m_title(new BoardLabel(QString(), 36)), m_sizeButtons(new CardSizeButtons),
      m_todayButton(new SoftButton(u"오늘로"_s)),
      m_calendar(
          new NoticeCalendar({[this](int delta) { shiftMonth(delta); }, [this](const QString& day) { pick(day); }})),
      m_repeatsButton(new NoticeChip(QString(), repeatsButtonLook(false))),
      m_dayBox(new RoundedPanel(16, QMargins(8, 8, 8, 8))),
      m_noDays(new BoardLabel(u"적어 둔 알림장이 없어요."_s, 15.2)) {
    setObjectName(u"notice-board-page"_s);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(pageInset, pageInset, pageInset, pageInset);
    page->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    m_title->setObjectName(u"notice-page-title"_s);
    header->addWidget(m_title);
    header->addSpacing(16);
    NoticeChip::Look ahead = NoticeChip::Look::filled();
    ahead.radius = -1;
    ahead.inset = QMarginsF(12, 4, 12, 4);
    auto* aheadMark = new NoticeChip(u"미리 쓰기"_s, ahead);
    aheadMark->setObjectName(u"notice-page-ahead"_s);
    // The mark is disabled, so it takes no clicks. refresh only shows or hides it.
    aheadMark->setEnabled(false);
    m_aheadMark = aheadMark;
    header->addWidget(m_aheadMark, 0, Qt::AlignVCenter);
    header->addSpacing(16);
    m_sizeButtons->setObjectName(u"notice-page-size"_s);
    // A size change goes straight to the owner. The buttons show the new size only when it comes
    // back through setInputs and refresh calls setSize.
    connect(m_sizeButtons, &CardSizeButtons::changed, this, [this](int size) {
        if (m_callbacks.onSetFontSize) {
            m_callbacks.onSetFontSize(size);
        }
    });
    header->addWidget(m_sizeButtons, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_todayButton->setObjectName(u"notice-page-today"_s);
    m_todayButton->setPixelSize(16);
    // This goes through pick rather than only setting the day, so pressing it also leaves repeats
    // mode and moves the calendar back to today's month.
    connect(m_todayButton, &QAbstractButton::clicked, this, [this] { pick(m_inputs.todayYmd); });
    header->addWidget(m_todayButton, 0, Qt::AlignVCenter);
    header->addSpacing(12);
    auto* close = new SoftButton(u"닫기"_s);
    close->setObjectName(u"notice-page-close"_s);
    // Saving first means text still being typed reaches onSetNotice before onClose can remove the
    // page.
    connect(close, &QAbstractButton::clicked, this, [this] {
        finishBeforeRemoval();
        if (m_callbacks.onClose) {
            m_callbacks.onClose();
        }
    });
    header->addWidget(close, 0, Qt::AlignVCenter);
    page->addLayout(header);
    page->addSpacing(headerGap);

    auto* body = new QHBoxLayout;
    body->setSpacing(columnGap);
    auto* sidebar = new QWidget;
    sidebar->setFixedWidth(sidebarWidth);
    auto* side = new QVBoxLayout(sidebar);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(sidebarGap);
    side->addWidget(m_calendar);
    m_repeatsButton->setObjectName(u"notice-page-repeats"_s);
    connect(m_repeatsButton, &QAbstractButton::clicked, this, [this] { setRepeatsMode(!m_repeatsMode); });
    side->addWidget(m_repeatsButton, 0, Qt::AlignLeft);
    m_dayBox->setObjectName(u"notice-page-days"_s);
    QVBoxLayout* boxLayout = m_dayBox->column();
    m_noDays->setTone(BoardLabel::Tone::mutedInk);
    m_noDays->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    boxLayout->addWidget(m_noDays);
    auto* rows = new QWidget;
    m_dayRows = new QVBoxLayout(rows);
    m_dayRows->setContentsMargins(0, 0, 0, 0);
    m_dayRows->setSpacing(0);
    // This trailing stretch keeps the rows packed at the top. refreshDayList inserts rows in front
    // of it and its discardItems call keeps it in place.
    m_dayRows->addStretch(1);
    boxLayout->addWidget(plainScrollArea(rows), 1);
    side->addWidget(m_dayBox, 1);
    body->addWidget(sidebar);
    m_main = new QVBoxLayout;
    m_main->setContentsMargins(0, 0, 0, 0);
    body->addLayout(m_main, 1);
    page->addLayout(body, 1);

    // Fills the title, calendar, list and main area once, before the page is shown.
    refresh();
}

void NoticeBoardPage::setInputs(const Inputs& inputs) {
    // The comparison covers every field, initialYmd included, so an identical snapshot costs
    // nothing. Any difference leads to a full refresh.
    if (inputs == m_inputs) {
        return;
    }
    m_inputs = inputs;
    refresh();
}

QString NoticeBoardPage::title() const {
    // In repeats mode the title is fixed text. A viewed day that fails isDayText is shown raw
    // rather than parsed.
    if (m_repeatsMode || !isDayText(m_viewYmd)) {
        return m_repeatsMode ? u"되풀이 알림"_s : m_viewYmd;
    }
    // The month and day parts pass through toInt, which drops leading zeros: a day text ending in
    // 03 and 05 becomes month 3, day 5.
    return QString::number(m_viewYmd.mid(4, 2).toInt()) + u"월 "_s + QString::number(m_viewYmd.right(2).toInt()) +
           u"일 알림장"_s;
}

QStringList NoticeBoardPage::writtenDays() const {
    QStringList days;
    for (const auto& [day, text] : m_inputs.notices) {
        // A note that is empty after trimming does not count as written, so a cleared note drops
        // out of the list.
        if (!text.trimmed().isEmpty()) {
            days << day;
        }
    }
    // The day texts are fixed-width yyyyMMdd, so sorting the strings in descending order puts the
    // latest date first.
    std::sort(days.begin(), days.end(), std::greater<>());
    return days;
}

QString NoticeBoardPage::hintFor(const QString& day) const {
    if (day == m_inputs.todayYmd) {
        return u"오늘 알림장을 적어주세요."_s;
    }
    // The hint is chosen by string comparison against today. This works because both sides are
    // yyyyMMdd texts of equal length.
    return day > m_inputs.todayYmd ? u"미리 적어 두면 그 날 저절로 걸려요."_s : u"이 날 알림장을 적어주세요."_s;
}

void NoticeBoardPage::refresh() {
    m_title->setText(title());
    // The ahead mark appears only in day mode, and only for a viewed day after today.
    m_aheadMark->setVisible(!m_repeatsMode && m_viewYmd > m_inputs.todayYmd);
    m_sizeButtons->setVisible(!m_repeatsMode);
    m_sizeButtons->setSize(m_inputs.fontSize);
    // The today button hides only when today is already open in day mode. In repeats mode it stays
    // visible as a way back to a day.
    m_todayButton->setVisible(m_repeatsMode || m_viewYmd != m_inputs.todayYmd);
    // In repeats mode the selected day is passed as empty, so the calendar highlights no cell. The
    // dot marks are always computed for the shown month, which can differ from the viewed day's
    // month after shiftMonth.
    m_calendar->setInputs({Qt::white, QColor::fromRgba(kWarningRed), m_month, m_repeatsMode ? QString() : m_viewYmd,
                           m_inputs.todayYmd, noticeDayMarks(m_month, m_inputs.notices, m_inputs.noticeRepeats)});
    const int count = static_cast<int>(m_inputs.noticeRepeats.size());
    // The button's label adds the count of repeats only when there is at least one.
    m_repeatsButton->setText(count == 0 ? u"되풀이 알림"_s : u"되풀이 알림 "_s + QString::number(count) + u'개');
    m_repeatsButton->setLook(repeatsButtonLook(m_repeatsMode));
    refreshDayList();
    replaceMain();
}

void NoticeBoardPage::refreshDayList() {
    const QStringList days = writtenDays();
    // The key holds everything the rows display: the viewed day, the mode, today, and each written
    // day with its first line. Typing that changes only later lines of a note leaves the key
    // unchanged, so the rows are not rebuilt on every keystroke.
    QStringList keyParts{m_viewYmd, QString::number(int(m_repeatsMode)), m_inputs.todayYmd};
    for (const QString& day : days) {
        keyParts << day << plainFirstLine(m_inputs.notices.value(day));
    }
    const QString key = keyParts.join(u'\x1f');
    if (key == m_dayListKey) {
        return;
    }
    m_dayListKey = key;
    discardItems(m_dayRows, 1); // the stretch stays
    // The empty-list label shows only when no day has text.
    m_noDays->setVisible(days.isEmpty());
    int position = 0;
    for (const QString& day : days) {
        const bool isToday = day == m_inputs.todayYmd;
        const QString tag = isToday ? u"오늘"_s : (day > m_inputs.todayYmd ? u"미리"_s : QString());
        // Each row's tap captures its own day by value. A row is marked selected only in day mode.
        auto* row = new DayRow(day, tag, isToday, plainFirstLine(m_inputs.notices.value(day)),
                               !m_repeatsMode && day == m_viewYmd, [this, day] { pick(day); });
        // Inserting at a rising position keeps the newest-first order and keeps every row in front
        // of the stretch.
        m_dayRows->insertWidget(position++, row);
    }
}

void NoticeBoardPage::replaceMain() {
    // Entering repeats mode saves the editor before it is dropped. hide() removes it from view at
    // once, while deleteLater waits for the event loop; this matters because this call can start
    // inside the editor's own callback.
    if (m_repeatsMode) {
        if (m_editor) {
            m_editor->save();
            m_editor->hide();
            m_editor->deleteLater();
            m_editor = nullptr;
        }
        // The panel is given the weekday of the viewed day as well as the repeats. The panel is
        // created once and then only updated while repeats mode lasts.
        const NoticeRepeatsPanel::Inputs inputs{m_inputs.noticeRepeats, weekdayOfYmd(m_viewYmd)};
        if (!m_repeatsPanel) {
            m_repeatsPanel = new NoticeRepeatsPanel(
                {m_callbacks.onAddRepeat, m_callbacks.onUpdateRepeat, m_callbacks.onRemoveRepeat}, inputs);
            m_main->addWidget(m_repeatsPanel);
        } else {
            m_repeatsPanel->setInputs(inputs);
        }
        return;
    }
    // Leaving repeats mode commits the panel's pending changes before it is dropped, in the same
    // hide-then-deleteLater order as the editor.
    if (m_repeatsPanel) {
        m_repeatsPanel->commitAll();
        m_repeatsPanel->hide();
        m_repeatsPanel->deleteLater();
        m_repeatsPanel = nullptr;
    }
    const QString day = m_viewYmd;
    const NoticeDayEditor::Inputs inputs{m_inputs.notices.value(day), qreal(m_inputs.fontSize), hintFor(day),
                                         stampSummary(m_inputs.noticeLog.value(day)),
                                         repeatsOn(m_inputs.noticeRepeats, day)};
    // The "day" property records which day an editor was made for. When that day is still the
    // viewed day, the editor gets new inputs in place instead of being rebuilt.
    if (m_editor && m_editor->property("day").toString() == day) {
        m_editor->setInputs(inputs);
        return;
    }
    if (m_editor) {
        m_editor->save(); // goes to the editor's own day, not the one now shown
        m_editor->hide();
        m_editor->deleteLater();
    }
    // The first callback switches the page to repeats mode. The second captures `day` by value, so
    // this editor always writes to its own day, even after the page has moved on.
    m_editor = new NoticeDayEditor({[this] { setRepeatsMode(true); },
                                    [this, day](const QString& text) {
                                        if (m_callbacks.onSetNotice) {
                                            m_callbacks.onSetNotice(day, text);
                                        }
                                    }},
                                   inputs);
    m_editor->setProperty("day", day);
    m_main->addWidget(m_editor);
}

void NoticeBoardPage::pick(const QString& day) {
    // The day is not validated here. The month follows the day, and picking any day leaves repeats
    // mode.
    m_viewYmd = day;
    m_month = day.left(6);
    m_repeatsMode = false;
    refresh();
}

void NoticeBoardPage::shiftMonth(int delta) {
    // The month text plus 01 gives the first of the month; addMonths crosses years, so a month
    // ending in 12 shifted by +1 becomes month 01 of the next year. An unparsable month leaves
    // everything as it was.
    const QDate first = dateOfYmdDate(m_month + u"01"_s);
    if (!first.isValid()) {
        return;
    }
    // Only the shown month moves. The viewed day and its editor stay as they are.
    m_month = ymdOf(first.addMonths(delta)).left(6);
    refresh();
}

void NoticeBoardPage::setRepeatsMode(bool on) {
    // Setting the mode it already has does nothing, so the open editor or panel is not rebuilt.
    if (on == m_repeatsMode) {
        return;
    }
    m_repeatsMode = on;
    refresh();
}

void NoticeBoardPage::finishBeforeRemoval() {
    // Nothing is removed here. The editor and panel stay usable after their contents are stored.
    if (m_editor) {
        m_editor->save();
    }
    if (m_repeatsPanel) {
        m_repeatsPanel->commitAll();
    }
}

void NoticeBoardPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The page paints its own background, taken from the board theme's palette.
    painter.fillRect(rect(), BoardTheme::of(this).palette.background);
}

} // namespace veltro
