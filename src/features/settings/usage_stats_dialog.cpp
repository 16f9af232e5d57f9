/*
 * Builds the usage dialog: four tiles for today's counts, one projection card each for 10 and 100
 * teachers, and a scrolling list of recent days. The constructor lays the widgets out once and
 * keeps pointers to the tiles, cards and day rows. refresh() reads today and the recent days from
 * the store and pushes the figures into those widgets. It runs once at construction and again on
 * each changed signal of the store. Projection cards multiply today's estimated reads and writes
 * by the teacher count, divide by the free quota and pick text and colour from the shared
 * thresholds in shareColor.
 */
#include "features/settings/usage_stats_dialog.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/board_progress_bar.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/common/screen_services.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace usage_stats_dialog_detail {

// Orange marks shares from kWarnShare up to kOverShare, and green is the calm colour of the
// verdicts. The *Px values are text and icon sizes; kTitlePx also sizes the header icon, so it
// matches the title beside it.
constexpr QRgb kOrange = 0xFFE8912D;
constexpr QRgb kGreen = 0xFF3E9B5B;
constexpr int kMargin = 24;
constexpr int kGap = 14;
constexpr int kTileWidth = 210;
constexpr int kDayColumn = 130;
constexpr int kBarHeight = 8;
constexpr qreal kPanelRadius = 16;
constexpr qreal kTitlePx = 24;
constexpr qreal kNotePx = 14.4;
constexpr qreal kTileLabelPx = 14.4;
constexpr qreal kTileValuePx = 26;
constexpr qreal kCardHeadPx = 17.6;
constexpr qreal kBarTextPx = 14.4;
constexpr qreal kRowPx = 15.2;
constexpr qreal kFootPx = 12.8;
constexpr qreal kIconPx = 22;

// A line icon in the accent, as large as its text beside it.
class UsageIcon final : public QWidget {
public:
    // The fixed size policy keeps the icon at its square sizeHint. Repainting on theme change lets
    // it pick up a new accent.
    UsageIcon(const QString& icon, qreal px, QWidget* parent) : QWidget(parent), m_icon(icon), m_px(px) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }
    // The side is m_px scaled for the current theme and rounded, so the icon grows with its text.
    [[nodiscard]] QSize sizeHint() const override {
        const int side = qRound(scaledPx(m_px, BoardTheme::of(this)));
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintIcon(painter, QRectF(rect()), m_icon, BoardTheme::of(this).palette.accent);
    }

private:
    QString m_icon;
    qreal m_px;
};

// The bar under a quota line: filled to the share, clamped to the whole bar.
class QuotaFill final : public QWidget {
public:
    explicit QuotaFill(QWidget* parent) : QWidget(parent) {
        setFixedHeight(kBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }
    // m_share is kept unclamped because the colour depends on the raw share. Only the "fraction"
    // property is clamped: a share of 1.4 gives fraction 1.0 while fill turns red.
    void setShare(qreal share) {
        m_share = share;
        setProperty("fraction", std::clamp(share, 0.0, 1.0));
        setProperty("fill", fill());
        update();
    }
    // Computed on each call from the current theme accent, so a repaint after a theme change uses
    // the new colour.
    [[nodiscard]] QColor fill() const {
        return UsageStatsDialog::shareColor(m_share, BoardTheme::of(this).palette.accent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintProgressBar(painter, QRectF(rect()), m_share, BoardTheme::of(this).palette.background, fill());
    }

private:
    qreal m_share = 0;
};

// A label and the share of a quota it uses, in words and as a bar.
class QuotaBar final : public QWidget {
public:
    // The label stretches on the left and the percent sits right-aligned beside it, with the bar 4
    // px below.
    explicit QuotaBar(const QString& key, QWidget* parent) : QWidget(parent) {
        setObjectName(key);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        m_label = new BoardLabel(QString(), kBarTextPx, this);
        m_label->setObjectName(u"usage-quota-label"_s);
        m_label->setTone(BoardLabel::Tone::mutedInk);
        m_percent = new BoardLabel(QString(), kBarTextPx, this);
        m_percent->setObjectName(u"usage-quota-percent"_s);
        m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(m_label, 1);
        line->addWidget(m_percent);
        column->addLayout(line);
        m_fill = new QuotaFill(this);
        m_fill->setObjectName(u"usage-quota-bar"_s);
        column->addWidget(m_fill);
    }
    // The percent text and the bar both come from the same share, e.g. 0.005 gives "0.50%" and an
    // almost empty bar.
    void setShare(const QString& label, qreal share) {
        m_label->setText(label);
        m_percent->setText(UsageStatsDialog::percentText(share));
        m_fill->setShare(share);
    }

private:
    BoardLabel* m_label;
    BoardLabel* m_percent;
    QuotaFill* m_fill;
};

// The verdict's colour: green while well inside the quota.
QColor verdictColor(qreal share) {
    return UsageStatsDialog::shareColor(share, QColor(kGreen));
}

// Uses the same inclusive thresholds as shareColor, so text and colour change together: exactly
// 0.7 gives the caution text in orange, and exactly 1.0 gives the over-quota text in red.
QString verdictText(qreal share) {
    if (share >= UsageStatsDialog::kOverShare)
        return u"무료 한도 초과 예상"_s;
    if (share >= UsageStatsDialog::kWarnShare)
        return u"주의해서 살펴보기"_s;
    return u"무료 한도 안쪽 예상"_s;
}

// The soft panel that fills `owner`, for the tiles and cards to put their lines in.
QVBoxLayout* panelColumn(QWidget* owner, const QMargins& inset) {
    // The outer layout has zero margins so the panel fills the owner. `inset` pads inside the
    // panel, and callers add their lines to the returned inner column.
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new RoundedPanel(kPanelRadius, inset, RoundedPanel::Fill::softAccent, owner);
    outer->addWidget(panel);
    return panel->column();
}

// One of today's four counts: an icon, its label and "N회".
class UsageNumber final : public QWidget {
public:
    // A fixed width gives every tile the same size, so the flow layout wraps them into even rows.
    UsageNumber(const QString& key, const QString& icon, const QString& label, QWidget* parent) : QWidget(parent) {
        setObjectName(key);
        QVBoxLayout* column = panelColumn(this, QMargins(16, 12, 16, 12));
        setFixedWidth(kTileWidth);
        auto* top = new QHBoxLayout;
        top->setContentsMargins(0, 0, 0, 0);
        top->setSpacing(8);
        top->addWidget(new UsageIcon(icon, kIconPx, this));
        auto* caption = new BoardLabel(label, kTileLabelPx, this);
        caption->setTone(BoardLabel::Tone::mutedInk);
        top->addWidget(caption, 1);
        column->addLayout(top);
        column->addSpacing(6);
        m_value = new BoardLabel(QString(), kTileValuePx, this);
        m_value->setObjectName(u"usage-value"_s);
        column->addWidget(m_value);
    }
    // For example, 42 shows as "42회".
    void setValue(qint64 value) { m_value->setText(QString::number(value) + u"회"_s); }

private:
    BoardLabel* m_value;
};

// What N teachers would use a day, against the free quota.
class ProjectionCard final : public QWidget {
public:
    // The object name carries the teacher count, e.g. "usage-card-100".
    ProjectionCard(int teachers, QWidget* parent) : QWidget(parent), m_teachers(teachers) {
        setObjectName(u"usage-card-"_s + QString::number(teachers));
        QVBoxLayout* column = panelColumn(this, QMargins(18, 14, 18, 14));
        column->setSpacing(10);
        auto* head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 0, 0);
        head->addWidget(new BoardLabel(u"교사 "_s + QString::number(teachers) + u"명 사용 예상"_s, kCardHeadPx, this),
                        1);
        m_verdict = new BoardLabel(QString(), kCardHeadPx, this);
        m_verdict->setObjectName(u"usage-verdict"_s);
        m_verdict->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        head->addWidget(m_verdict);
        column->addLayout(head);
        m_reads = new QuotaBar(u"usage-quota-reads"_s, this);
        m_writes = new QuotaBar(u"usage-quota-writes"_s, this);
        column->addWidget(m_reads);
        column->addWidget(m_writes);
    }
    // Example: today estimates 600 reads and 150 writes, with 100 teachers. That gives 60000 reads
    // and 15000 writes, so readShare is 1.2 and writeShare 0.75. The verdict takes 1.2, giving the
    // over-quota text in red. The read bar shows "120.0%" in red and the write bar "75.0%" in
    // orange.
    void setToday(const DailyUsage& today) {
        const UsageStatsDialog::Projection p = UsageStatsDialog::projection(today, m_teachers);
        const qreal readShare = qreal(p.reads) / qreal(UsageStatsDialog::kFreeReads);
        const qreal writeShare = qreal(p.writes) / qreal(UsageStatsDialog::kFreeWrites);
        // The verdict follows the larger share, so a card warns as soon as either quota is near or
        // past its limit.
        const qreal worse = std::max(readShare, writeShare);
        m_verdict->setText(verdictText(worse));
        m_verdict->setColor(verdictColor(worse));
        m_reads->setShare(u"읽기 "_s + QString::number(p.reads) + u" / "_s +
                              QString::number(UsageStatsDialog::kFreeReads),
                          readShare);
        m_writes->setShare(u"쓰기 "_s + QString::number(p.writes) + u" / "_s +
                               QString::number(UsageStatsDialog::kFreeWrites),
                           writeShare);
    }

private:
    int m_teachers;
    BoardLabel* m_verdict;
    QuotaBar* m_reads;
    QuotaBar* m_writes;
};

// One kept day: its key, the local counts and the estimates, over a thin line.
class UsageDayRow final : public QWidget {
public:
    // The day column has a fixed width so the dates line up. The local and estimate texts share
    // the rest of the width equally.
    explicit UsageDayRow(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 8, 4, 8);
        row->setSpacing(kGap);
        m_day = new BoardLabel(QString(), kRowPx, this);
        m_day->setFixedWidth(kDayColumn);
        m_local = new BoardLabel(QString(), kRowPx, this);
        m_local->setTone(BoardLabel::Tone::mutedInk);
        m_estimate = new BoardLabel(QString(), kRowPx, this);
        row->addWidget(m_day);
        row->addWidget(m_local, 1);
        row->addWidget(m_estimate, 1);
        repaintOnThemeChange(this);
    }
    // Rows are reused for other days on refresh, so the object name is reset here to follow the
    // day shown.
    void setDay(const QString& day, const DailyUsage& usage) {
        setObjectName(u"usage-day-"_s + day);
        m_day->setText(day);
        m_local->setText(u"로컬  읽기 "_s + QString::number(usage.localReads) + u" · 저장 "_s +
                         QString::number(usage.localWrites));
        m_estimate->setText(u"Firebase 예상  읽기 "_s + QString::number(usage.estimatedFirestoreReads) + u" · 쓰기 "_s +
                            QString::number(usage.estimatedFirestoreWrites));
    }
    // Joins the local and estimate texts with '|'. The day key is not included.
    [[nodiscard]] QString text() const { return m_local->text() + u'|' + m_estimate->text(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(BoardTheme::of(this).palette.softAccent, 1));
        // The half-pixel offset centres the 1 px pen on the bottom pixel row, so the whole line
        // stays inside the widget.
        painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    }

private:
    BoardLabel* m_day;
    BoardLabel* m_local;
    BoardLabel* m_estimate;
};

} // namespace usage_stats_dialog_detail

UsageStatsDialog::Projection UsageStatsDialog::projection(const DailyUsage& day, int teachers) {
    // Scales linearly, e.g. 10 teachers with 320 estimated reads gives 3200 reads.
    return {teachers * day.estimatedFirestoreReads, teachers * day.estimatedFirestoreWrites};
}

QString UsageStatsDialog::percentText(qreal share) {
    // Two decimals below 1 % keep small shares visible: 0.005 gives "0.50%", 0.01 gives "1.0%" and
    // 0.123 gives "12.3%".
    return QString::number(100 * share, 'f', share >= 0.01 ? 1 : 2) + u'%';
}

QColor UsageStatsDialog::shareColor(qreal share, const QColor& calm) {
    // Both thresholds are inclusive, so exactly 1.0 is red and exactly 0.7 is orange.
    if (share >= kOverShare)
        return QColor(kWarningRed);
    if (share >= kWarnShare)
        return QColor(usage_stats_dialog_detail::kOrange);
    return calm;
}

UsageStatsDialog* UsageStatsDialog::open(QWidget* opener) {
    // The parent is the opener's top-level window, and the store comes from that window's screen
    // services. The call to open() must be qualified because this static open(QWidget*) hides
    // QDialog::open inside the class. The returned pointer is valid only until the dialog is
    // closed, since it deletes itself then.
    auto* dialog = new UsageStatsDialog(ScreenServices::of(opener).stores.usage, opener->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->QDialog::open();
    return dialog;
}

UsageStatsDialog::UsageStatsDialog(UsageStatsStore* store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName(u"usage-dialog"_s);
    setWindowTitle(u"관리자 사용량 통계"_s);
    QSize size(kWidth, kHeight);
    // The size keeps kScreenMargin free on every side of the parent window. For example, a 900×700
    // window bounds the dialog at 844×644, so both sides shrink from 980×680.
    if (parent)
        size = size.boundedTo(parent->window()->size() - QSize(2 * kScreenMargin, 2 * kScreenMargin));
    setFixedSize(size);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(usage_stats_dialog_detail::kMargin, usage_stats_dialog_detail::kMargin,
                               usage_stats_dialog_detail::kMargin, usage_stats_dialog_detail::kMargin);
    column->setSpacing(usage_stats_dialog_detail::kGap);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(
        new usage_stats_dialog_detail::UsageIcon(u"dashboard"_s, usage_stats_dialog_detail::kTitlePx, this));
    header->addWidget(new BoardLabel(u"관리자 사용량 통계"_s, usage_stats_dialog_detail::kTitlePx, this));
    header->addStretch(1);
    auto* close = new SoftButton(u"닫기"_s, this);
    close->setObjectName(u"usage-close"_s);
    // Accepting closes the dialog. When it was opened through open(), this also deletes it.
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
    header->addWidget(close);
    column->addLayout(header);

    auto* note =
        new BoardLabel(u"현재 앱은 Firebase에 연결되지 않았습니다. 아래 숫자는 실제 로컬 사용량과, 학급 기록을 "
                       u"문서별로 나눠 클라우드에 저장할 때의 예상치입니다."_s,
                       usage_stats_dialog_detail::kNotePx, this);
    note->setTone(BoardLabel::Tone::mutedInk);
    note->setMaxLines(3);
    column->addWidget(note);

    auto* tiles = new FlowLayout(nullptr, usage_stats_dialog_detail::kGap, usage_stats_dialog_detail::kGap);
    const struct {
        QString field;
        QString icon;
        QString label;
    } numbers[] = {{u"localReads"_s, u"folder"_s, u"오늘 로컬 불러오기"_s},
                   {u"localWrites"_s, u"save"_s, u"오늘 로컬 저장"_s},
                   {u"estimatedReads"_s, u"download"_s, u"Firebase 예상 읽기"_s},
                   {u"estimatedWrites"_s, u"upload"_s, u"Firebase 예상 쓰기"_s}};
    // This order must match the values array in refresh(), which fills the tiles by position.
    for (const auto& number : numbers) {
        auto* tile = new usage_stats_dialog_detail::UsageNumber(u"usage-tile-"_s + number.field, number.icon,
                                                                number.label, this);
        tiles->addWidget(tile);
        m_tiles.append(tile);
    }
    column->addLayout(tiles);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(usage_stats_dialog_detail::kGap);
    // Both cards get stretch 1, so they split the row's width equally.
    for (const int teachers : {10, 100}) {
        auto* card = new usage_stats_dialog_detail::ProjectionCard(teachers, this);
        cards->addWidget(card, 1);
        m_cards.append(card);
    }
    column->addLayout(cards);

    column->addWidget(new BoardLabel(u"최근 31일"_s, usage_stats_dialog_detail::kCardHeadPx, this));
    m_days = new QWidget;
    m_days->setObjectName(u"usage-days"_s);
    m_dayRows = new QVBoxLayout(m_days);
    m_dayRows->setContentsMargins(0, 0, 0, 0);
    m_dayRows->setSpacing(0);
    // The trailing stretch keeps the rows at the top. refresh() inserts new rows before it.
    m_dayRows->addStretch(1);
    m_noDays = new BoardLabel(u"아직 모인 통계가 없습니다."_s, usage_stats_dialog_detail::kRowPx, this);
    m_noDays->setObjectName(u"usage-days-empty"_s);
    m_noDays->setTone(BoardLabel::Tone::mutedInk);
    m_noDays->setAlignment(Qt::AlignCenter);
    // The list and the empty note both take stretch 1, and refresh() shows exactly one of them.
    m_list = plainScrollArea(m_days);
    column->addWidget(m_list, 1);
    column->addWidget(m_noDays, 1);

    auto* foot =
        new BoardLabel(u"예상 기준: 앱을 켤 때 설정 1개와 학생·숙제·출결·기록 등을 각각 한 문서로 읽고, 저장할 때 "
                       u"바뀐 문서만 쓴다고 가정합니다. 실제 Firebase 콘솔 수치와는 데이터 구조·실시간 동기화 "
                       u"방식에 따라 달라질 수 있습니다."_s,
                       usage_stats_dialog_detail::kFootPx, this);
    foot->setTone(BoardLabel::Tone::mutedInk);
    foot->setMaxLines(3);
    column->addWidget(foot);

    // Without a store there is nothing to follow, and refresh() shows zeros and the empty note.
    if (m_store)
        connect(m_store, &UsageStatsStore::changed, this, &UsageStatsDialog::refresh);
    refresh();
}

void UsageStatsDialog::refresh() {
    // With no store, a default DailyUsage is shown.
    const DailyUsage today = m_store ? m_store->today() : DailyUsage{};
    const qint64 values[] = {today.localReads, today.localWrites, today.estimatedFirestoreReads,
                             today.estimatedFirestoreWrites};
    // Bounded by m_tiles, which the constructor fills with four tiles, the same count as values.
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setValue(values[i]);
    for (usage_stats_dialog_detail::ProjectionCard* card : std::as_const(m_cards))
        card->setToday(today);

    // The rows are kept and refilled, so the list keeps its scroll position while the board saves.
    const QList<std::pair<QString, DailyUsage>> days =
        m_store ? m_store->recentDays() : QList<std::pair<QString, DailyUsage>>();
    // Inserting at index m_rows.size() places each new row after the existing ones and before the
    // stretch.
    while (m_rows.size() < days.size()) {
        auto* row = new usage_stats_dialog_detail::UsageDayRow(m_days);
        m_dayRows->insertWidget(int(m_rows.size()), row);
        m_rows.append(row);
    }
    // Surplus rows leave m_rows first, so they are never refilled. Hiding them removes them from
    // view at once, while deletion waits for the event loop.
    while (m_rows.size() > days.size()) {
        usage_stats_dialog_detail::UsageDayRow* gone = m_rows.takeLast();
        gone->hide();
        gone->deleteLater();
    }
    // Every kept row is refilled in the order recentDays returns.
    for (qsizetype i = 0; i < days.size(); ++i)
        m_rows[i]->setDay(days[i].first, days[i].second);
    m_noDays->setVisible(days.isEmpty());
    m_list->setVisible(!days.isEmpty());
}

} // namespace veltro
