/*
 * Builds one student's report as three stacked parts: a band of summary figures, a row of span
 * pills, tab pills, a toggle and a print pill, and a body that shows one of four tabs. setInputs
 * rebuilds the band and the body and restyles the pills; setTab rebuilds only the body. Span pills
 * never change the span here: they call onSpan, and the new span comes back through setInputs. The
 * seats tab's meeting filter refills its partner chips in place, without rebuilding the body.
 */
#include "features/records/student_report_view.h"

#include "core/logic/homework/attendance.h"
#include "core/logic/homework/homework.h"
#include "core/logic/homework/passes.h"
#include "core/logic/records/behaviour.h"
#include "core/print/student_sheet.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/student_colors.h"
#include "features/common/bottom_message.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/records/record_charts.h"
#include "features/records/record_rows.h"
#include "features/records/records_class_table.h"
#include "features/tools/tool_shell.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace veltro {

namespace student_report_view_detail {

// ARGB colour for seat-plan lines in the seats tab's history; group lines use the palette accent
// instead.
constexpr QRgb kSeatGreen = 0xFF2F6B4F;
// Pixel sizes for the band's name, the band's span line and the small labels in tie rows.
constexpr qreal kNamePx = 32;
constexpr qreal kSpanPx = 15.2;
constexpr qreal kRowPx = 16;
// Band corner radius and inset; buildBand adds 6 more to the left inset.
constexpr int kBandRadius = 18;
constexpr int kBandInset = 16;
// Space between stacked panels in column() and between the two charts of the life tab.
constexpr int kPanelGap = 14;
// Width of the fixed spacer that separates the span pills from the tab pills in one flow.
constexpr int kTabGap = 18;
// Fixed width of the name in a tie row so the counts after it line up from row to row.
constexpr int kTieLead = 116;
// Opacity of the red border drawn around tie rows that have troubling notes.
constexpr qreal kTieBorderOpacity = 0.4;

// key becomes part of the tab pill's object name, as in "report-tab-life".
struct TabInfo {
    StudentReportView::Tab tab;
    QString key;
    QString label;
};

const QList<TabInfo>& tabInfos() {
    // Order matters: refreshPills matches m_tabPills to this list by position, so pills are built
    // and selected in this same order.
    static const QList<TabInfo> infos{{StudentReportView::Tab::life, u"life"_s, u"생활 기록"_s},
                                      {StudentReportView::Tab::work, u"work"_s, u"숙제·출결"_s},
                                      {StudentReportView::Tab::seats, u"seats"_s, u"자리·모둠"_s},
                                      {StudentReportView::Tab::ties, u"ties"_s, u"관계"_s}};
    return infos;
}

// The marks as this report colours them.
QColor markColour(HomeworkMark mark, const Palette& palette) {
    // Colours each homework mark for chips and lines; the return after the switch covers values
    // outside the enum.
    switch (mark) {
    case HomeworkMark::pass:
        return student_colors::pass;
    case HomeworkMark::madeUp:
        return QColor::fromRgba(0xFF7CB342);
    case HomeworkMark::done:
        return QColor::fromRgba(kGoodGreen);
    case HomeworkMark::absent:
        return QColor::fromRgba(0xFF6C7A89);
    case HomeworkMark::missing:
        return QColor::fromRgba(kWarningRed);
    case HomeworkMark::waiting:
        return palette.mutedInk;
    }
    return palette.mutedInk;
}

// Words for pass transactions; a kind not in the table is shown as its raw string.
QString txnWord(const QString& kind) {
    static const QHash<QString, QString> words{
        {u"grant"_s, u"지급"_s}, {u"use"_s, u"사용"_s}, {u"revoke"_s, u"회수"_s}, {u"refund"_s, u"반환"_s}};
    return words.value(kind, kind);
}

QColor apartColour(ApartHow how, const Palette& palette) {
    // Pairs to be kept far apart show in warning red; every other kind uses the accent.
    return how == ApartHow::far ? QColor::fromRgba(kWarningRed) : palette.accent;
}

QWidget* flowOf(const QList<QWidget*>& widgets) {
    // The holder has no parent; it is owned by whichever layout or panel it is added to.
    auto* holder = new QWidget;
    auto* flow = new FlowLayout(holder, 8, 8);
    for (QWidget* widget : widgets)
        flow->addWidget(widget);
    return holder;
}

QWidget* column(const QList<QWidget*>& widgets) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    // Zero margins so stacked panels line up with the band's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kPanelGap);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

// Applies the muted tone first, then the explicit colour when one is given.
BoardLabel* rowLabel(const QString& text, std::optional<QColor> colour = std::nullopt, bool muted = false) {
    auto* label = new BoardLabel(text, kRowPx);
    if (muted)
        label->setTone(BoardLabel::Tone::mutedInk);
    if (colour)
        label->setColor(colour);
    return label;
}

// A classmate who comes up in the student's notes: how often, how often in trouble, on which side, and
// whether the two are to be kept apart.
class TieRow final : public QWidget {
public:
    TieRow(const NotePartner& partner, qint64 nearCount, std::optional<ApartHow> apart)
        : m_bad(partner.badTogether > 0) {
        setObjectName(u"report-tie-"_s + partner.name);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 8, 14, 8);
        row->setSpacing(12);
        auto* name = rowLabel(partner.name);
        name->setFixedWidth(kTieLead);
        row->addWidget(name);
        // The shared-note count is always shown; the trouble, harmed and caused counts appear only
        // when above zero.
        row->addWidget(rowLabel(u"함께 "_s + QString::number(partner.together) + u'건', std::nullopt, true));
        if (partner.badTogether > 0)
            row->addWidget(
                rowLabel(u"살펴볼 일 "_s + QString::number(partner.badTogether), QColor::fromRgba(kWarningRed)));
        if (partner.harmed > 0)
            row->addWidget(rowLabel(u"피해 "_s + QString::number(partner.harmed), QColor::fromRgba(kCalmBlue)));
        if (partner.caused > 0)
            row->addWidget(rowLabel(u"가해 "_s + QString::number(partner.caused), QColor::fromRgba(kWarningRed)));
        row->addStretch(1);
        // The apart chip appears only when a rule keeps this pair apart.
        if (apart)
            row->addWidget(new ChipLabel(apartHowLabel(*apart), tintedLook(QColor::fromRgba(kWarningRed))));
        // A near count below 1 gives the "never sat nearby" text; for example 3 gives "곁에 3번".
        row->addWidget(
            rowLabel(nearCount < 1 ? u"곁에 앉은 적 없음"_s : u"곁에 "_s + QString::number(nearCount) + u'번',
                     std::nullopt, true));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Red 1.5 px border at reduced opacity for troubling ties, no border otherwise.
        p.setPen(m_bad ? QPen(withOpacity(QColor::fromRgba(kWarningRed), kTieBorderOpacity), 1.5) : QPen(Qt::NoPen));
        p.setBrush(BoardTheme::of(this).palette.surface);
        // Inset by one pixel so the 1.5 px pen is not clipped at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }

private:
    bool m_bad;
};

} // namespace student_report_view_detail

namespace srvd = student_report_view_detail;

// The layout stacks band row, pill row and body area in that order; the body area alone gets
// stretch.
StudentReportView::StudentReportView(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_layout(new QVBoxLayout(this)), m_bandRow(new QVBoxLayout),
      m_bodyArea(new QVBoxLayout) {
    setObjectName(u"student-report"_s);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_bandRow->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(m_bandRow);
    // buildPills appends its own row to m_layout, so it must run after the band row and before the
    // body area is added.
    buildPills();
    // The tab's body takes its full height: the student view around the report scrolls as one.
    m_bodyArea->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(m_bodyArea, 1);
}

QString StudentReportView::spanLabel() const {
    return recordSpanLabel(m_inputs.span);
}

void StudentReportView::setInputs(const Inputs& inputs) {
    // m_filled makes the first call build even when the inputs equal the default-constructed
    // m_inputs.
    if (m_filled && inputs == m_inputs)
        return;
    m_filled = true;
    m_inputs = inputs;
    buildBand();
    refreshPills();
    buildBody();
}

// No equality check: clicking the current tab again still rebuilds its body.
void StudentReportView::setTab(Tab tab) {
    m_tab = tab;
    refreshPills();
    buildBody();
}

void StudentReportView::buildBand() {
    // The old band is retired and a fresh one built from the current report.
    retireWidget(m_band);
    const StudentReport& r = m_inputs.report;
    auto* band = new RoundedPanel(srvd::kBandRadius,
                                  QMargins(srvd::kBandInset + 6, srvd::kBandInset, srvd::kBandInset, srvd::kBandInset));
    band->setObjectName(u"report-band"_s);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    auto* who = new QVBoxLayout;
    who->setSpacing(0);
    auto* name = new BoardLabel(r.student, srvd::kNamePx);
    auto* span = new BoardLabel(spanLabel(), srvd::kSpanPx);
    span->setTone(BoardLabel::Tone::mutedInk);
    who->addStretch(1);
    for (BoardLabel* label : {name, span}) {
        // Fixed policy keeps the name and span from being squeezed or elided.
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // whole, however narrow the band
        who->addWidget(label);
    }
    who->addStretch(1);
    row->addLayout(who);
    row->addStretch(1);
    // The figures take a second line on a narrow screen rather than push the band wider than the page.
    auto* figures = new QWidget;
    figures->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* flow = new FlowLayout(figures, 14, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    row->addWidget(figures, 0, Qt::AlignVCenter);

    // Missing homework and late days feed the subtitles and the red tint of their figures.
    const qint64 missing = r.markTally.value(HomeworkMark::missing);
    const qint64 late = r.attendance.byKind.value(u"late"_s);
    const auto stat = [&](const QString& label, const QString& value, const QString& sub,
                          std::optional<QColor> colour) {
        auto* figure = new ReportStat(label, value, sub, colour);
        // Figures are numbered 1, 2, … by their order in the flow: count() is read before the new
        // figure is added.
        figure->setObjectName(u"report-stat-"_s + QString::number(flow->count() + 1));
        flow->addWidget(figure);
    };
    const QColor red = QColor::fromRgba(kWarningRed);
    stat(u"좋은 일"_s, QString::number(r.goodCount), {}, QColor::fromRgba(kGoodGreen));
    // Red only when there is at least one troubling note.
    stat(u"살펴볼 일"_s, QString::number(r.badCount), {}, r.badCount >= 1 ? std::optional(red) : std::nullopt);
    // Shows handedIn/counted, e.g. "7/9" with the subtitle "안 냄 2" when two are missing; a dash
    // when nothing was counted.
    stat(u"숙제"_s,
         r.submitted.counted == 0 ? u"—"_s
                                  : QString::number(r.submitted.handedIn) + u'/' + QString::number(r.submitted.counted),
         missing >= 1 ? u"안 냄 "_s + QString::number(missing) : QString(),
         missing >= 1 ? std::optional(red) : std::nullopt);
    // Absent days as the value, late days as the subtitle when there are any.
    stat(u"결석"_s, QString::number(r.attendance.awayDays()) + u'일',
         late >= 1 ? u"지각 "_s + QString::number(late) : QString(), std::nullopt);
    stat(m_inputs.passTerm, QString::number(r.passBalance) + u'장', {}, std::nullopt);
    stat(u"곁에 있던 친구"_s, QString::number(r.partnersMet) + u'명', {}, std::nullopt);
    band->column()->addLayout(row);
    m_band = band;
    m_bandRow->addWidget(band);
}

void StudentReportView::buildPills() {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* left = new QWidget;
    auto* flow = new FlowLayout(left, 8, 8);
    // Span pills only report the click through onSpan; their selection changes when setInputs
    // brings the new span.
    for (const RecordSpan span : kRecordSpans) {
        auto* pill = new ToolPill(recordSpanLabel(span));
        pill->setObjectName(u"report-span-"_s + recordSpanKey(span));
        connect(pill, &QAbstractButton::clicked, this, [this, span] {
            if (m_callbacks.onSpan)
                m_callbacks.onSpan(span);
        });
        m_spanPills.append(pill);
        flow->addWidget(pill);
    }
    auto* gap = new QWidget;
    gap->setFixedSize(srvd::kTabGap, 1);
    flow->addWidget(gap);
    for (const srvd::TabInfo& info : srvd::tabInfos()) {
        auto* pill = new ToolPill(info.label);
        pill->setObjectName(u"report-tab-"_s + info.key);
        // Tab pills switch locally through setTab without asking the owner.
        connect(pill, &QAbstractButton::clicked, this, [this, tab = info.tab] { setTab(tab); });
        m_tabPills.append(pill);
        flow->addWidget(pill);
    }
    row->addWidget(left, 1);
    m_badPill = new ToolPill(QString());
    m_badPill->setObjectName(u"report-include-bad"_s);
    m_badPill->setColor(QColor::fromRgba(kWarningRed));
    // Toggling only restyles this pill and changes what print() passes on; the visible body is not
    // rebuilt.
    connect(m_badPill, &QAbstractButton::clicked, this, [this] {
        m_includeBad = !m_includeBad;
        refreshPills();
    });
    row->addWidget(m_badPill, 0, Qt::AlignTop);
    auto* print = new ToolPill(u"🖨 한 장으로"_s);
    print->setObjectName(u"report-print"_s);
    connect(print, &QAbstractButton::clicked, this, &StudentReportView::print);
    row->addWidget(print, 0, Qt::AlignTop);
    m_layout->addLayout(row);
    // Sets the first selection from the default span and tab before any inputs arrive.
    refreshPills();
}

void StudentReportView::refreshPills() {
    for (qsizetype i = 0; i < m_spanPills.size(); ++i)
        m_spanPills[i]->setSelected(kRecordSpans[size_t(i)] == m_inputs.span);
    for (qsizetype i = 0; i < m_tabPills.size(); ++i)
        m_tabPills[i]->setSelected(srvd::tabInfos()[i].tab == m_tab);
    m_badPill->setText(m_includeBad ? u"다툼·훈계까지"_s : u"다툼·훈계 빼고"_s);
    m_badPill->setSelected(m_includeBad);
    // The label's length changes with the toggle, so the layout is asked to recompute its size.
    m_badPill->updateGeometry();
}

void StudentReportView::print() {
    // Without a print callback the pill does nothing; on failure the error is shown at the bottom
    // and on success the returned text is not used.
    if (!m_callbacks.printSheet)
        return;
    const Result<QString> printed = m_callbacks.printSheet(m_inputs.classLabel, m_inputs.todayLabel, m_includeBad,
                                                           m_inputs.passTerm, m_inputs.report);
    if (!printed.ok())
        sayAtBottom(this, printed.error());
}

void StudentReportView::buildBody() {
    // Cleared first so refreshPartners does nothing unless the seats tab has just built new chips
    // and pills.
    m_partners = nullptr;
    m_meetPills.clear();
    QWidget* body = nullptr;
    switch (m_tab) {
    case Tab::life:
        body = lifeTab();
        break;
    case Tab::work:
        body = workTab();
        break;
    case Tab::seats:
        body = seatsTab();
        break;
    case Tab::ties:
        body = tiesTab();
        break;
    }
    // The new body is built before the old one is retired.
    retireWidget(m_body);
    m_body = body;
    m_bodyArea->addWidget(body);
}

QWidget* StudentReportView::lifeTab() {
    const StudentReport& r = m_inputs.report;
    auto* months = new RecordPanel(u"달마다 (최근 6개월)"_s, u"흐름을 보는 판이라 기간을 안 자릅니다"_s);
    auto* bars = new MonthlyBars;
    // The monthly chart counts all of m_inputs.notes over recentMonths from today, not the
    // report's span-filtered notes.
    bars->setMonths(monthlyByKind(m_inputs.notes, recentMonths(m_inputs.today)));
    months->content()->addWidget(bars);
    auto* kinds = new RecordPanel(u"무슨 일이 있었나"_s, u"줄을 누르면 그 종류로 기록 창이 열려요"_s);
    // Clicking a kind's row asks the owner to open the note form preset to that kind.
    auto* kindBars = new KindBars([this](const QString& kind) {
        if (m_callbacks.onComposeKind)
            m_callbacks.onComposeKind(kind);
    });
    // Kind bars are measured against the total number of notes in the span.
    kindBars->setCounts(r.countsByKind, r.notes.size());
    kinds->content()->addWidget(kindBars);
    kinds->content()->addStretch(1);
    auto* charts = new QWidget;
    auto* chartRow = new QHBoxLayout(charts);
    chartRow->setContentsMargins(0, 0, 0, 0);
    chartRow->setSpacing(srvd::kPanelGap);
    chartRow->addWidget(months, 2);
    chartRow->addWidget(kinds, 1);

    auto* list = new RecordPanel(spanLabel() + u" 기록 "_s + QString::number(r.notes.size()) + u'건', {});
    list->setObjectName(u"report-notes"_s);
    for (const StudentNote& note : r.notes) {
        // Each row keeps a copy of its note for editing and only the id for removal.
        list->content()->addWidget(new NoteRow(
            note, r.student,
            [this, note] {
                if (m_callbacks.onEditNote)
                    m_callbacks.onEditNote(note);
            },
            [this, id = note.id] {
                if (m_callbacks.onRemoveNote)
                    m_callbacks.onRemoveNote(id);
            }));
    }
    if (r.notes.isEmpty())
        list->content()->addWidget(blankLine(spanLabel() + u"에 남긴 기록이 없어요."_s));
    return srvd::column({charts, list});
}

QWidget* StudentReportView::workTab() {
    const StudentReport& r = m_inputs.report;
    const Palette palette = BoardTheme::of(this).palette;
    const QString span = spanLabel();

    // The title carries the handed-in ratio only when some homework was counted.
    auto* homework = new RecordPanel(r.submitted.counted == 0 ? u"숙제"_s
                                                              : u"숙제 "_s + QString::number(r.submitted.handedIn) +
                                                                    u'/' + QString::number(r.submitted.counted),
                                     u"아직 마감 전인 것과 결석한 날 것은 비율에서 빼고 셉니다"_s);
    QList<QWidget*> markChips;
    // One chip per mark with a count above zero, in kHomeworkMarks order; the flow is added only
    // when there is a chip.
    for (const HomeworkMark mark : kHomeworkMarks) {
        if (const qint64 count = r.markTally.value(mark); count > 0)
            markChips.append(countChip(homeworkMarkLabel(mark), count, srvd::markColour(mark, palette), {}));
    }
    if (!markChips.isEmpty())
        homework->content()->addWidget(srvd::flowOf(markChips));
    for (const HomeworkLog& log : r.homeworkLog) {
        const std::optional<QString> day = homeworkYmd(log.homework);
        QString text = (log.homework.kind == HomeworkKind::submit ? u"제출 "_s : u"숙제 "_s) + log.homework.text;
        if (!log.absenceLabel.isEmpty())
            text += u"  ·  "_s + log.absenceLabel;
        // A missing or empty date shows the "no date" text instead.
        homework->content()->addWidget(new RecordLine(day && !day->isEmpty() ? shortDate(*day) : u"날짜 없음"_s,
                                                      homeworkMarkLabel(log.mark), srvd::markColour(log.mark, palette),
                                                      text));
    }
    if (r.homeworkLog.isEmpty())
        homework->content()->addWidget(blankLine(span + u"에 이 아이가 낼 것이 없었어요."_s));

    auto* attendance = new RecordPanel(u"출결 "_s + QString::number(r.attendance.days()) + u'일',
                                       u"기간에 든 학교 오는 날만 셉니다 (토·일은 빼고)"_s);
    QList<QWidget*> dayChips;
    // Day chips follow attendanceKinds() order and skip kinds with no days.
    for (const AttendanceKindInfo& kind : attendanceKinds()) {
        if (const qint64 days = r.attendance.byKind.value(kind.id); days > 0)
            dayChips.append(countChip(kind.label, days, palette.accent, u"일"_s));
    }
    if (!dayChips.isEmpty())
        attendance->content()->addWidget(srvd::flowOf(dayChips));
    for (const AttendanceEntry& entry : r.attendance.entries) {
        const QString kind = attendanceKind(entry.kind).label;
        QString text = kind;
        // A non-empty reason is put in front of the kind's label.
        if (entry.reason && !entry.reason->isEmpty())
            text = attendanceReason(*entry.reason).label + u' ' + text;
        if (const QString period = periodLabel(entry); !period.isEmpty())
            text += u" · "_s + period;
        if (!entry.note.isEmpty())
            text += u" · "_s + entry.note;
        // veltro:: is needed to reach the free spanLabel for an entry rather than this class's
        // member.
        attendance->content()->addWidget(new RecordLine(veltro::spanLabel(entry), kind, palette.accent, text));
    }
    if (r.attendance.entries.isEmpty())
        attendance->content()->addWidget(blankLine(span + u"에 빠진 날이 없어요."_s));

    auto* passes = new RecordPanel(m_inputs.passTerm + u" · 역할"_s, {});
    passes->content()->addWidget(
        srvd::flowOf({countChip(u"남은 "_s + m_inputs.passTerm, r.passBalance, student_colors::pass, u"장"_s),
                      countChip(u"반이 다 해낸 숙제에 함께"_s, r.coupons, QColor::fromRgba(kGoodGreen), u"번"_s)}));
    if (!r.roles.isEmpty())
        passes->content()->addWidget(new RecordLine(u"지금"_s, u"1인 1역"_s, palette.accent, r.roles.join(u" · "_s)));
    for (const PastRole& role : r.pastRoles)
        passes->content()->addWidget(
            new RecordLine(shortDate(role.ymd), u"맡았던 역할"_s, palette.mutedInk, role.role));
    QList<PassTxn> txns = r.passes;
    // Stable sort by time, so transactions with equal times keep their input order.
    std::stable_sort(txns.begin(), txns.end(), [](const PassTxn& a, const PassTxn& b) { return a.at < b.at; });
    for (const PassTxn& txn : txns) {
        QStringList parts;
        // The pass kind's name is added only when the type is found in passKindNames.
        if (const QString* name = m_inputs.passKindNames.find(txn.type))
            parts.append(*name);
        if (!txn.reason.isEmpty())
            parts.append(txn.reason);
        passes->content()->addWidget(
            new RecordLine(txnTime(txn.at), srvd::txnWord(txn.kind), student_colors::pass, parts.join(u" · "_s)));
    }
    // The empty line shows only when roles, past roles and transactions are all empty; the two
    // count chips are always there.
    if (r.roles.isEmpty() && r.pastRoles.isEmpty() && txns.isEmpty())
        passes->content()->addWidget(blankLine(span + u"에 오간 것이 없어요."_s));
    return srvd::column({homework, attendance, passes});
}

QWidget* StudentReportView::seatsTab() {
    const StudentReport& r = m_inputs.report;
    const Palette palette = BoardTheme::of(this).palette;
    auto* filters = new QWidget;
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->setSpacing(6);
    // All, partner, near, group: refreshPartners repeats this list and matches it to m_meetPills
    // by position, so both must stay in step.
    const QList<std::optional<MetHow>> choices{std::nullopt, MetHow::partner, MetHow::near, MetHow::group};
    for (const std::optional<MetHow>& how : choices) {
        auto* pill = new ToolPill(how ? metHowLabel(*how) : metHowAllLabel());
        pill->setObjectName(u"report-meet-"_s + (how ? metHowKey(*how) : u"all"_s));
        // nullopt stands for "all", so the first pill is selected when no filter is set.
        pill->setSelected(how == m_meetFilter);
        // A filter click refills the chips in place; the rest of the tab stays as built.
        connect(pill, &QAbstractButton::clicked, this, [this, how] {
            m_meetFilter = how;
            refreshPartners();
        });
        m_meetPills.append(pill);
        filterRow->addWidget(pill);
    }
    // The filter pills go into the panel's header.
    auto* met = new RecordPanel(u"곁에 있던 횟수"_s,
                                u"자리 기록은 옆·앞뒤·대각선까지 셉니다. 흐린 쪽은 아직 한 번도 안 만난 친구예요 "
                                u"(여기만 누적으로 봅니다)"_s,
                                filters);
    m_partners = new PartnerChips;
    m_partners->setObjectName(u"report-partners"_s);
    met->content()->addWidget(m_partners);
    refreshPartners();

    auto* history = new RecordPanel(spanLabel() + u" 자리·모둠 자취"_s, u"확정한 날짜대로, 가장 가까운 것부터"_s);
    history->setObjectName(u"report-history"_s);
    // History covers the report's pairing logs for this student.
    const QList<SeatMemory> memories = seatHistoryOf(r.pairingLogs, r.student);
    for (const SeatMemory& memory : memories) {
        QStringList parts;
        if (memory.seat)
            parts.append(QString::number(*memory.seat + 1) + u"번 자리"_s);
        if (memory.partner)
            parts.append(u"짝 "_s + *memory.partner);
        if (!memory.neighbours.isEmpty())
            parts.append(u"곁 "_s + memory.neighbours.join(u" · "_s));
        if (!memory.mates.isEmpty())
            parts.append(u"모둠 "_s + memory.mates.join(u" · "_s));
        // Seat plans get the seat green; groups get the accent.
        const bool seat = memory.log.kind == PairingKind::seat;
        history->content()->addWidget(new RecordLine(shortDate(memory.log.ymd), pairingKindLabel(memory.log.kind),
                                                     seat ? QColor::fromRgba(srvd::kSeatGreen) : palette.accent,
                                                     parts.join(u"  ·  "_s)));
    }
    if (memories.isEmpty())
        history->content()->addWidget(blankLine(spanLabel() + u"에 확정한 자리나 모둠이 없어요."_s));
    return srvd::column({met, history});
}

void StudentReportView::refreshPartners() {
    // Returns early when the seats tab is not the one showing.
    if (!m_partners)
        return;
    const QList<std::optional<MetHow>> choices{std::nullopt, MetHow::partner, MetHow::near, MetHow::group};
    for (qsizetype i = 0; i < m_meetPills.size(); ++i)
        m_meetPills[i]->setSelected(choices[i] == m_meetFilter);
    // Unlike the tie counts, these chips honour the meeting filter.
    m_partners->setPartners(partnersOf(m_inputs.pairings, m_inputs.report.student, m_inputs.roster, m_meetFilter));
}

QWidget* StudentReportView::tiesTab() {
    const StudentReport& r = m_inputs.report;
    const Palette palette = BoardTheme::of(this).palette;
    // Near counts per classmate without any filter, used for both panels of this tab.
    QHash<QString, qint64> near;
    for (const PartnerEntry& entry : partnersOf(m_inputs.pairings, r.student, m_inputs.roster))
        near.insert(entry.name, entry.count);
    OrderedMap<QString, ApartHow> apart;
    // Each apart rule naming this student on either side maps the other student to how they are
    // kept apart.
    for (const SeatApart& rule : m_inputs.seatApart) {
        if (rule.a == r.student)
            apart.insert(rule.b, rule.how);
        else if (rule.b == r.student)
            apart.insert(rule.a, rule.how);
    }

    auto* ties = new RecordPanel(u"함께 적힌 아이들"_s,
                                 u"살펴볼 일이 잦은 쪽이 위로 옵니다. 쪽(피해·가해)은 적어 둔 것만 셉니다"_s);
    const QList<NotePartner> partners = notePartnersOf(r.notes, r.student);
    for (const NotePartner& partner : partners) {
        // Looks up whether this classmate is to be kept apart from the student.
        const ApartHow* how = apart.find(partner.name);
        ties->content()->addWidget(
            new srvd::TieRow(partner, near.value(partner.name), how ? std::optional(*how) : std::nullopt));
    }
    if (partners.isEmpty())
        ties->content()->addWidget(blankLine(spanLabel() + u"에 다른 아이와 함께 남긴 기록이 없어요."_s));

    auto* pairs = new RecordPanel(u"떨어뜨리기로 해 둔 짝"_s, u"자리와 모둠을 뽑을 때 이 짝을 피합니다"_s);
    pairs->setObjectName(u"report-apart"_s);
    // Lists every apart pair with its near count; below 1 it says they have not yet sat nearby,
    // otherwise how often they still did.
    for (const auto& [name, how] : apart) {
        const qint64 count = near.value(name);
        pairs->content()->addWidget(
            new RecordLine(name, apartHowLabel(how), srvd::apartColour(how, palette),
                           count < 1 ? u"아직 곁에 앉은 적이 없어요"_s
                                     : u"그래도 지금까지 "_s + QString::number(count) + u"번 곁에 있었어요"_s));
    }
    // The empty line shows when no apart rule names this student.
    if (apart.isEmpty())
        pairs->content()->addWidget(blankLine(u"이 아이에게는 없어요."_s));
    return srvd::column({ties, pairs});
}

} // namespace veltro
