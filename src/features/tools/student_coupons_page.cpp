/*
 * Lets the teacher manage pass kinds and browse the ledger of pass transactions. The left column
 * holds one StudentKindEditor per kind, kept by id, followed by a StudentNewKindForm. The right
 * column holds the span and kind filter pills with a name search, then a StudentLedgerHead over a
 * StudentLedgerList in a scroll area. refresh() runs refreshKinds() and then refreshLedger(). Both
 * read the manager's kinds and inputs and write back only through the manager's callbacks or its
 * ledger span and kind setters, so every change shows up on a later refresh. Several parts keep a
 * key string of what they last built and rebuild only when that key differs. The head and the list
 * share ledgerColumns() so the titles line up with the painted cells.
 */
#include "features/tools/student_coupons_page.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/passes.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/digit_cells.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/student_colors.h"
#include "features/common/field_mark.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/common/tap_outside.h"
#include "features/tools/student_manager.h"
#include "features/tools/student_manager_parts.h"
#include "features/tools/tool_shell.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace student_coupons_detail {

constexpr int kEditorGap = 10;
constexpr int kColumnsGap = 24;
constexpr qreal kFieldPx = 17;
constexpr qreal kSummaryPx = 16;
constexpr qreal kNotePx = 14.5;
constexpr qreal kFormRadius = 16;
constexpr qreal kFormBorder = 1.5;
constexpr qreal kFormBorderOpacity = 0.4;
constexpr int kSearchWidth = 200;
constexpr int kNameMinWidth = 120;
// Editor width, in logical pixels before scaling, below which the pass count moves under the name
// field.
constexpr qreal kNarrowEditor = 430;
constexpr qreal kLedgerPx = 15;
// Band and row heights in logical pixels, multiplied by the theme scale. relayout() and
// paintEvent() must use the same values, or the cached tops will drift from what is painted.
constexpr qreal kBandHeight = 34;
constexpr qreal kRowHeight = 38;

// Ledger columns in logical pixels at scale 1; the reason takes what is left.
constexpr qreal kTimeCol = 64;
constexpr qreal kNameCol = 100;
constexpr qreal kKindCol = 130;
constexpr qreal kWhatCol = 70;
constexpr qreal kCountCol = 44;

// The ledger's column widths in pixels for a row `width` wide; the fixed columns give way together when
// the reason would have less than its minimum.
struct LedgerColumns {
    // All widths start at zero. kind stays 0 when the kind column is not shown.
    qreal time = 0;
    qreal name = 0;
    qreal kind = 0;
    qreal what = 0;
    qreal count = 0;
};

// Example at scale 1 with the kind column: giving is 100+130+70 = 300. For a 400 px row, room is
// 400-16-168 = 216, so f = 0.72 and name, kind and what become 72, 93.6 and 50.4. For a 300 px row
// the ratio is 0.387, which is clamped to 0.6. The reason then gets less than its minimum, and
// paintRow clamps its width to zero.
LedgerColumns ledgerColumns(qreal width, qreal scale, bool withKind) {
    constexpr qreal kReasonMin = 60;
    // The time and the count keep their width; name, kind and what give way.
    const qreal giving = (kNameCol + (withKind ? kKindCol : 0) + kWhatCol) * scale;
    // The 16 is the 8 px inset at each end of the row that both paintRow and the head use before
    // the first cell and after the count.
    const qreal room = width - 16 - (kTimeCol + kCountCol + kReasonMin) * scale;
    // f already includes the scale. The 0.6 floor stops name, kind and what from shrinking below
    // 60% of their widths, however narrow the row is.
    const qreal f = giving > room ? std::max<qreal>(0.6, room / giving) * scale : scale;
    return {kTimeCol * scale, kNameCol * f, withKind ? kKindCol * f : 0, kWhatCol * f, kCountCol * scale};
}

// Only students with a positive balance count. With balances A:2, B:0 and C:3 this gives 2 holders
// and 5 passes out. When nothing is out it returns the fixed "none out" text instead of the
// counts.
QString kindSummary(const QList<PassTxn>& passes, const QString& id) {
    qint64 out = 0;
    qint64 holders = 0;
    const OrderedMap<QString, qint64> balances = passBalances(passes, id);
    for (const auto& [student, balance] : balances) {
        if (balance > 0) {
            out += balance;
            ++holders;
        }
    }
    if (out == 0)
        return u"나가 있는 것 없음"_s;
    return QString::number(holders) + u"명 · "_s + QString::number(out) + u"장"_s;
}

} // namespace student_coupons_detail

using namespace student_coupons_detail;
using manager::txnKindLabel;
using manager::UseLabel;
using manager::useLabels;

// One pass kind: its name (committed on Enter or a tap outside), how many are out, where it may be spent and,
// for the teacher's own kinds, a bin that only works while nobody has ever had one.
class StudentKindEditor final : public manager::Box {
public:
    // The homework pass is the built-in kind. It is renamed through setPassTerm and never gets a
    // delete button. Every object name is derived from the kind id.
    StudentKindEditor(StudentManager& manager, const PassKind& kind)
        : manager::Box(std::nullopt), m_manager(manager), m_id(kind.id), m_builtIn(kind.id == kHomeworkPassId),
          m_name(new QLineEdit(kind.name)), m_summary(new BoardLabel(QString(), kSummaryPx)),
          m_summaryBelow(new BoardLabel(QString(), kSummaryPx)), m_uses(new QWidget) {
        setObjectName(u"kind-"_s + kind.id);
        m_shownName = kind.name;
        auto* top = new QHBoxLayout;
        top->setSpacing(10);
        auto* prefix = new BoardLabel(u"이름 "_s, kFieldPx);
        prefix->setTone(BoardLabel::Tone::mutedInk);
        m_name->setObjectName(u"kind-name-"_s + kind.id);
        // Enter commits at once, whether or not the text changed; commit() itself ignores an
        // unchanged name.
        connect(m_name, &QLineEdit::returnPressed, this, [this] { commit(); });
        // Any press elsewhere ends the edit, also one on a button that takes the focus first.
        auto* outside = new TapOutsideWatcher(m_name, [this] {
            // A tap outside without any edit does nothing. Focus is cleared before committing so
            // the field stops editing first.
            if (m_name->text() != m_shownName) {
                m_name->clearFocus();
                commit();
            }
        });
        // Presses on the name field itself do not count as outside.
        outside->setInside({m_name});
        outside->setActive(true);
        auto* field = new RoundedPanel(10, QMargins(10, 2, 6, 2), RoundedPanel::Fill::surface);
        auto* fieldRow = new QHBoxLayout;
        fieldRow->setSpacing(0);
        fieldRow->addWidget(prefix);
        fieldRow->addWidget(m_name, 1);
        field->column()->addLayout(fieldRow);
        m_field = field;
        m_name->setFrame(false);
        m_name->setMinimumWidth(kNameMinWidth);
        // Both summary labels share one object name and colour. resizeEvent shows only one of them
        // at a time.
        for (BoardLabel* summary : {m_summary, m_summaryBelow}) {
            summary->setObjectName(u"kind-summary-"_s + kind.id);
            summary->setColor(student_colors::pass);
        }
        // The lower summary starts hidden until a resize finds the editor narrow.
        m_summaryBelow->hide();
        top->addWidget(field, 1);
        top->addWidget(m_summary);
        if (!m_builtIn) {
            m_delete = new manager::PassStep(u"remove"_s);
            m_delete->setObjectName(u"kind-delete-"_s + kind.id);
            m_delete->setIconSide(20);
            top->addWidget(m_delete);
        }
        column()->addLayout(top);
        column()->addWidget(m_summaryBelow);
        // The FlowLayout installs itself on m_uses, and later code reaches it through
        // m_uses->layout().
        new FlowLayout(m_uses, 6, 6);
        m_uses->layout()->setContentsMargins(0, 0, 0, 0);
        column()->addWidget(m_uses);
    }

    // Runs on every refresh. The name field is overwritten only when the manager's name differs
    // from the last one shown and the trimmed field text differs too, so an unchanged name never
    // disturbs typing in progress. inUse means some transaction has this kind as its type. In that
    // case the delete action is emptied and the tip explains why.
    void showKind(const PassKind& kind, const QString& summary, bool inUse) {
        // A name changed elsewhere shows here, unless the field already says it.
        if (kind.name != m_shownName) {
            m_shownName = kind.name;
            if (m_name->text().trimmed() != kind.name)
                m_name->setText(kind.name);
        }
        m_summary->setText(summary);
        m_summaryBelow->setText(summary);
        if (m_delete) {
            if (inUse) {
                m_delete->setAction({});
                m_delete->setTip(u"주고받은 기록이 있어 지울 수 없어요"_s);
            } else {
                StudentManager* m = &m_manager;
                // The action captures a pointer to the manager and a copy of the id, not the
                // editor.
                m_delete->setAction([m, id = m_id] {
                    if (m->callbacks().removePassKind)
                        m->callbacks().removePassKind(id);
                });
                m_delete->setTip(u"이 쿠폰 종류를 지웁니다"_s);
            }
        }
        // The key joins the current uses with the theme's look, so the pills are rebuilt when
        // either changes. Otherwise the early return keeps the existing pills.
        const QString usesKey = kind.uses.join(u',') + u'|' + BoardTheme::of(this).madeLook();
        if (usesKey == m_usesShown)
            return;
        m_usesShown = usesKey;
        // Clears the previous label, chips and pills before building them again.
        discardItems(m_uses->layout());
        auto* label = new BoardLabel(u"쓰는 곳"_s, kNotePx);
        label->setTone(BoardLabel::Tone::mutedInk);
        m_uses->layout()->addWidget(label);
        for (const UseLabel& use : useLabels()) {
            // On the built-in kind the homework use is a fixed chip, not a toggle, so it cannot be
            // switched off.
            if (m_builtIn && use.id == kHomeworkPassId) {
                m_uses->layout()->addWidget(new manager::Chip(use.label, student_colors::pass));
                continue;
            }
            auto* pill = new ToolPill(use.label);
            pill->setObjectName(u"kind-use-"_s + m_id + u'-' + use.id);
            pill->setColor(student_colors::pass);
            pill->setSelected(kind.uses.contains(use.id));
            // The lambda captures the uses as they were when the pill was built. That works
            // because a change of uses changes the key and rebuilds the pills. The new list
            // toggles only the tapped id and follows useLabels() order. With uses [a,c], tapping b
            // sends [a,b,c] and tapping a sends [c].
            connect(pill, &QAbstractButton::clicked, this, [this, tapped = use.id, uses = kind.uses] {
                QStringList next;
                for (const UseLabel& u : useLabels()) {
                    if (uses.contains(u.id) != (u.id == tapped))
                        next.append(u.id);
                }
                if (m_manager.callbacks().updatePassKind)
                    m_manager.callbacks().updatePassKind(m_id, std::nullopt, next);
            });
            m_uses->layout()->addWidget(pill);
        }
        // The note appears only for a teacher-made kind with no use chosen.
        if (!m_builtIn && kind.uses.isEmpty()) {
            auto* note = new BoardLabel(u"— 쓸 때 학생 관리에서 한 장 거둡니다"_s, kNotePx);
            note->setTone(BoardLabel::Tone::mutedInk);
            m_uses->layout()->addWidget(note);
        }
    }

protected:
    // On a narrow page the count of passes out moves under the name, so the name keeps its room.
    void resizeEvent(QResizeEvent* event) override {
        manager::Box::resizeEvent(event);
        // The threshold scales with the theme, the same way the editor's width does.
        const bool narrow = width() < scaledPx(kNarrowEditor, BoardTheme::of(this));
        m_summary->setVisible(!narrow);
        m_summaryBelow->setVisible(narrow);
    }

private:
    // A blank name puts back the last name shown. An unchanged name does nothing. m_shownName is
    // not updated here; it follows when showKind() receives the renamed kind. If the matching
    // callback is unset, the edit stays in the field and nothing is sent.
    void commit() {
        const QString name = m_name->text().trimmed();
        if (name.isEmpty()) {
            m_name->setText(m_shownName);
            return;
        }
        if (name == m_shownName)
            return;
        if (m_builtIn) {
            if (m_manager.callbacks().setPassTerm)
                m_manager.callbacks().setPassTerm(name);
        } else if (m_manager.callbacks().updatePassKind) {
            m_manager.callbacks().updatePassKind(m_id, name, std::nullopt);
        }
    }

    StudentManager& m_manager;
    QString m_id;
    bool m_builtIn;
    // The last name received from the manager, compared with the field text to tell a real edit
    // from none.
    QString m_shownName;
    QLineEdit* m_name;
    QWidget* m_field = nullptr;
    BoardLabel* m_summary;
    BoardLabel* m_summaryBelow;
    manager::PassStep* m_delete = nullptr;
    QWidget* m_uses;
    // Key of the uses row last built. It is empty at first, so the first showKind() always builds
    // the row.
    QString m_usesShown;
};

// The form that makes a new kind: its name, where it may be spent, and why it cannot be made yet.
class StudentNewKindForm final : public QWidget {
public:
    // m_usePills is filled in useLabels() order, and redraw() relies on that index-for-index
    // match.
    explicit StudentNewKindForm(StudentManager& manager)
        : m_manager(manager), m_name(new QLineEdit), m_uses(new QWidget), m_explain(new BoardLabel(QString(), kNotePx)),
          m_taken(new BoardLabel(u"같은 이름의 쿠폰이 이미 있어요"_s, kNotePx)), m_make(new ToolPill(u"만들기"_s)) {
        setObjectName(u"new-kind-form"_s);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(8);
        column->addWidget(manager::makePanelTitle(u"새 쿠폰 만들기"_s));
        m_name->setObjectName(u"new-kind-name"_s);
        m_name->setPlaceholderText(u"쿠폰 이름 (예: 자리 선택권 · 역할 면제권)"_s);
        // Every keystroke redraws, so the taken warning and the make button follow the text live.
        connect(m_name, &QLineEdit::textChanged, this, [this] { redraw(); });
        connect(m_name, &QLineEdit::returnPressed, this, [this] { make(); });
        column->addWidget(m_name);
        auto* uses = new FlowLayout(m_uses, 6, 6);
        uses->setContentsMargins(0, 0, 0, 0);
        auto* where = new BoardLabel(u"어디에 쓸까요?"_s, kNotePx);
        uses->addWidget(where);
        for (const UseLabel& use : useLabels()) {
            auto* pill = new ToolPill(use.label);
            pill->setObjectName(u"new-kind-use-"_s + use.id);
            pill->setColor(student_colors::pass);
            // Each pill toggles its use id in m_chosen.
            connect(pill, &QAbstractButton::clicked, this, [this, id = use.id] {
                if (m_chosen.contains(id))
                    m_chosen.remove(id);
                else
                    m_chosen.insert(id);
                redraw();
            });
            m_usePills.append(pill);
            uses->addWidget(pill);
        }
        column->addWidget(m_uses);
        m_explain->setObjectName(u"new-kind-explain"_s);
        m_explain->setTone(BoardLabel::Tone::mutedInk);
        m_explain->setMaxLines(2);
        column->addWidget(m_explain);
        m_taken->setObjectName(u"new-kind-taken"_s);
        m_taken->setColor(QColor::fromRgb(kWarningRed));
        column->addWidget(m_taken);
        m_make->setObjectName(u"new-kind-add"_s);
        m_make->setIcon(QIcon(iconPath(u"plus"_s)));
        m_make->setSelected(true);
        m_make->setColor(student_colors::pass);
        connect(m_make, &QAbstractButton::clicked, this, [this] { make(); });
        column->addWidget(m_make, 0, Qt::AlignRight);
        // The first redraw fills the explanation, hides the taken warning and disables make while
        // the name is empty.
        redraw();
    }

    // Receives the names of the existing kinds. An identical list skips the redraw.
    void setTaken(const QStringList& names) {
        if (names == m_takenNames)
            return;
        m_takenNames = names;
        redraw();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(BoardTheme::of(this).palette.softAccent);
        painter.setPen(QPen(withOpacity(student_colors::pass, kFormBorderOpacity), kFormBorder));
        const QRectF box =
            QRectF(rect()).adjusted(kFormBorder / 2, kFormBorder / 2, -kFormBorder / 2, -kFormBorder / 2);
        painter.drawRoundedRect(box, kFormRadius, kFormRadius);
    }

private:
    [[nodiscard]] QString name() const { return m_name->text().trimmed(); }
    // Compares the trimmed name exactly against the existing names, letter case included.
    [[nodiscard]] bool taken() const { return m_takenNames.contains(name()); }
    [[nodiscard]] bool canMake() const { return !name().isEmpty() && !taken(); }
    // Output follows the useLabels() order, not the order the pills were tapped.
    [[nodiscard]] QStringList chosenInOrder() const {
        QStringList out;
        for (const UseLabel& use : useLabels()) {
            if (m_chosen.contains(use.id))
                out.append(use.id);
        }
        return out;
    }

    // Index i walks useLabels() and m_usePills together. The explanation lists the chosen uses, or
    // a note when none is chosen.
    void redraw() {
        QStringList labels;
        for (qsizetype i = 0; i < useLabels().size(); ++i) {
            const bool on = m_chosen.contains(useLabels().at(i).id);
            m_usePills.at(i)->setSelected(on);
            if (on)
                labels.append(useLabels().at(i).label);
        }
        m_explain->setText(labels.isEmpty() ? u"아무 곳도 안 고르면 모으기만 하고, 쓸 때 선생님이 한 장 거둡니다"_s
                                            : labels.join(u" · "_s) + u"에서 이 쿠폰을 쓸 수 있어요"_s);
        m_taken->setVisible(taken());
        m_make->setEnabled(canMake());
    }

    // The name and uses are read before the form is cleared. The form is reset before the callback
    // runs, so it empties even if no addPassKind callback is set.
    void make() {
        if (!canMake())
            return;
        const QString made = name();
        const QStringList uses = chosenInOrder();
        m_name->clear();
        m_chosen.clear();
        redraw();
        if (m_manager.callbacks().addPassKind)
            m_manager.callbacks().addPassKind(made, uses);
    }

    StudentManager& m_manager;
    QLineEdit* m_name;
    QWidget* m_uses;
    QList<ToolPill*> m_usePills;
    BoardLabel* m_explain;
    BoardLabel* m_taken;
    ToolPill* m_make;
    QSet<QString> m_chosen;
    QStringList m_takenNames;
};

// The ledger's rows, painted as they scroll into sight: a band per day and a row per entry.
class StudentLedgerList final : public QWidget {
public:
    // A band carries a day and its count. A row carries only an index into the ledger and the
    // times.
    struct Item {
        bool band = false;
        QString day;        // bands: the day text
        qint64 count = 0;   // bands: entries that day
        qsizetype txn = -1; // rows: index into the ledger
    };

    explicit StudentLedgerList(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(u"coupon-history-list"_s);
        repaintOnThemeChange(this);
    }

    // Everything is taken by value and moved in. Each row's txn indexes both passes and times, so
    // those two lists must line up index for index.
    void setItems(QList<Item> items, QList<PassTxn> passes, QList<QString> times, QList<PassKind> kinds,
                  bool withKind) {
        m_items = std::move(items);
        m_passes = std::move(passes);
        m_times = std::move(times);
        m_kinds = std::move(kinds);
        m_withKind = withKind;
        relayout();
        update();
    }

    // Bands and rows in display order, with the row fields joined by " | ".
    [[nodiscard]] QStringList texts() const {
        QStringList out;
        for (const Item& item : m_items)
            out.append(item.band ? bandText(item) : rowText(item));
        return out;
    }

    // The height follows the summed item heights, rounded up.
    [[nodiscard]] QSize sizeHint() const override { return {400, static_cast<int>(std::ceil(m_total))}; }

    // Set by the page so the head repaints whenever the list's width changes.
    std::function<void()> onResized;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (onResized)
            onResized();
    }

    bool event(QEvent* event) override {
        if (isBoardThemeChange(event))
            relayout();
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent* event) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF visible(event->rect());
        // m_tops is ascending, so upper_bound minus one gives the last item starting at or above
        // the visible top. With tops 0, 34, 72, 110 and a top of 50, this finds index 1. When the
        // visible top is above every item the result is -1, and the max below turns it into 0.
        const auto first = std::upper_bound(m_tops.cbegin(), m_tops.cend(), visible.top()) - m_tops.cbegin() - 1;
        for (qsizetype i = std::max<qsizetype>(0, first); i < m_items.size(); ++i) {
            const qreal top = m_tops.at(i);
            // Items below the exposed area are skipped, so only what has scrolled into sight is
            // painted.
            if (top > visible.bottom())
                break;
            const Item& item = m_items.at(i);
            const qreal h = scaledPx(item.band ? kBandHeight : kRowHeight, theme);
            const QRectF box(0, top, width(), h);
            if (item.band)
                paintBand(painter, theme, box, item);
            else
                paintRow(painter, theme, box, item);
        }
    }

private:
    // Builds the prefix sums of item heights. The minimum height lets the scroll area scroll the
    // full list.
    void relayout() {
        const qreal scale = BoardTheme::of(this).scale;
        m_tops.resize(m_items.size());
        qreal y = 0;
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            m_tops[i] = y;
            y += (m_items.at(i).band ? kBandHeight : kRowHeight) * scale;
        }
        m_total = y;
        setMinimumHeight(static_cast<int>(std::ceil(y)));
        updateGeometry();
    }

    // Reads as month, day, weekday letter, then the number of entries that day.
    [[nodiscard]] static QString bandText(const Item& item) {
        const QDate date = dateOfYmdDate(item.day);
        return QString::number(date.month()) + u"월 "_s + QString::number(date.day()) + u"일 ("_s +
               weekdayLetter(weekdayOfYmd(item.day)) + u") · "_s + QString::number(item.count) + u"건"_s;
    }

    // Fields come in column order, with the kind name only when that column shows. The reason is
    // trimmed as it is when painted.
    [[nodiscard]] QString rowText(const Item& item) const {
        const PassTxn& txn = m_passes.at(item.txn);
        QStringList parts{m_times.at(item.txn), txn.student};
        if (m_withKind)
            parts.append(passKindName(txn.type, m_kinds));
        parts << txnKindLabel(txn.kind) << txn.reason.trimmed() << manager::amountText(txn.delta);
        return parts.join(u" | "_s);
    }

    // A rounded rectangle starting 4 px down, joined with a plain rectangle over the lower half,
    // gives rounded top corners and a square bottom that meets the first row. Winding fill and
    // simplified() merge the two shapes into one outline.
    void paintBand(QPainter& painter, const BoardTheme& theme, const QRectF& box, const Item& item) const {
        const qreal r = 10;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addRoundedRect(box.adjusted(0, scaledPx(4, theme), 0, 0), r, r);
        path.addRect(box.adjusted(0, box.height() / 2, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.softAccent);
        painter.drawPath(path.simplified());
        painter.setPen(theme.palette.ink);
        painter.setFont(theme.textFont(scaledPx(kLedgerPx, theme)));
        painter.drawText(box.adjusted(12, scaledPx(4, theme), -12, 0), Qt::AlignLeft | Qt::AlignVCenter, bandText(item));
    }

    void paintRow(QPainter& painter, const BoardTheme& theme, const QRectF& box, const Item& item) const {
        const PassTxn& txn = m_passes.at(item.txn);
        const qreal s = theme.scale;
        painter.setPen(Qt::NoPen);
        // Each row is filled with the surface colour, and a 1.5 px strip of background at its
        // bottom separates it from the next row.
        painter.fillRect(box, theme.palette.surface);
        painter.fillRect(QRectF(box.left(), box.bottom() - 1.5, box.width(), 1.5), theme.palette.background);
        const QFont font = theme.textFont(kLedgerPx * s);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        const LedgerColumns cols = ledgerColumns(box.width(), s, m_withKind);
        qreal x = box.left() + 8;
        // Each call returns the next cell at x and then moves x past it, so the columns are laid
        // out in call order.
        const auto cell = [&](qreal w) {
            const QRectF c(x, box.top(), w, box.height());
            x += w;
            return c;
        };
        // Vertically centres the text line in the row and gives one baseline shared by the digit
        // cells.
        const qreal baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
        painter.setPen(theme.palette.mutedInk);
        const QRectF timeBox = cell(cols.time);
        drawDigitCells(painter, timeBox.left(), baseline, m_times.at(item.txn), font);
        // The row font is set again before the name, so the name is drawn in the row font whatever
        // state drawDigitCells() left behind.
        painter.setFont(font);
        painter.setPen(theme.palette.ink);
        const QRectF nameBox = cell(cols.name);
        painter.drawText(nameBox.adjusted(0, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(txn.student, Qt::ElideRight, nameBox.width() - 6));
        if (m_withKind) {
            const QRectF kindBox = cell(cols.kind);
            painter.drawText(kindBox.adjusted(0, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(passKindName(txn.type, m_kinds), Qt::ElideRight, kindBox.width() - 6));
        }
        const QRectF whatBox = cell(cols.what);
        // Entries with a positive delta use the pass colour. Zero or negative deltas are muted.
        const QColor chipColor = txn.delta > 0 ? student_colors::pass : theme.palette.mutedInk;
        const QString what = txnKindLabel(txn.kind);
        const QFont chipFont = theme.textFont(14 * s);
        const QFontMetricsF chipMetrics(chipFont);
        // The chip is the label width plus 16 px of padding, capped at 6 px less than the column.
        const qreal chipW = std::min(whatBox.width() - 6, chipMetrics.horizontalAdvance(what) + 16 * s);
        const qreal chipH = chipMetrics.height() + 4 * s;
        const QRectF chip(whatBox.left(), whatBox.center().y() - chipH / 2, chipW, chipH);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(chipColor, 0.15));
        painter.drawRoundedRect(chip, chipH / 2, chipH / 2);
        painter.setPen(chipColor);
        painter.setFont(chipFont);
        painter.drawText(chip, Qt::AlignCenter, what);
        painter.setFont(font);
        const qreal countW = cols.count;
        // The reason takes whatever lies between the current x and the count column, clamped at
        // zero.
        const QRectF reasonBox(x, box.top(), std::max<qreal>(0, box.right() - 8 - countW - x), box.height());
        painter.setPen(theme.palette.ink);
        painter.drawText(reasonBox.adjusted(0, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(txn.reason.trimmed(), Qt::ElideRight, reasonBox.width() - 6));
        const QString count = manager::amountText(txn.delta);
        painter.setPen(txn.delta > 0 ? student_colors::pass : theme.palette.mutedInk);
        const qreal countWidth = digitCellsWidth(count, font);
        // The count is measured so it ends 8 px from the right edge, inside the count column.
        drawDigitCells(painter, box.right() - 8 - countWidth, baseline, count, font);
    }

    QList<Item> m_items;
    QList<qreal> m_tops;
    qreal m_total = 0;
    QList<PassTxn> m_passes;
    QList<QString> m_times;
    QList<PassKind> m_kinds;
    bool m_withKind = false;
};

// The column titles over the ledger.
class StudentLedgerHead final : public QWidget {
public:
    // `rows`: the list under the titles, whose width the columns follow.
    explicit StudentLedgerHead(QWidget* rows, QWidget* parent = nullptr) : QWidget(parent), m_rows(rows) {
        // Repaints when the theme changes, since the title font and scale come from it.
        repaintOnThemeChange(this);
    }
    // Repaints only when the kind column appears or disappears.
    void setWithKind(bool withKind) {
        if (withKind != m_withKind) {
            m_withKind = withKind;
            update();
        }
    }
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        // The height is one title line plus 8 px.
        return {400, qCeil(QFontMetricsF(theme.textFont(scaledPx(14, theme))).height() + 8)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal s = theme.scale;
        QPainter painter(this);
        painter.setPen(theme.palette.mutedInk);
        painter.setFont(theme.textFont(14 * s));
        // The list below sits in a scroll area whose bar takes some of its width.
        const qreal rowWidth = m_rows->isVisible() && m_rows->width() > 0 ? m_rows->width() : width();
        const LedgerColumns cols = ledgerColumns(rowWidth, s, m_withKind);
        qreal x = 8;
        const auto title = [&](const QString& text, qreal w) {
            painter.drawText(QRectF(x, 0, w, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
            x += w;
        };
        title(u"시각"_s, cols.time);
        title(u"이름"_s, cols.name);
        if (m_withKind)
            title(u"쿠폰"_s, cols.kind);
        title(u"무엇"_s, cols.what);
        // The reason title spans up to the count column. The count title is right-aligned inside
        // that column, like the painted counts.
        painter.drawText(QRectF(x, 0, std::max<qreal>(0, rowWidth - 8 - cols.count - x), height()),
                         Qt::AlignLeft | Qt::AlignVCenter, u"까닭"_s);
        painter.drawText(QRectF(rowWidth - 8 - cols.count, 0, cols.count, height()), Qt::AlignRight | Qt::AlignVCenter,
                         u"장"_s);
    }

private:
    QWidget* m_rows;
    bool m_withKind = false;
};

// The left column of editors and the right column of ledger share the width 2 to 3. The head keeps
// the list so it can follow the list's width.
StudentCouponsPage::StudentCouponsPage(StudentManager& manager, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_editors(new QVBoxLayout), m_form(new StudentNewKindForm(manager)),
      m_ledgerCount(new BoardLabel(QString(), kSummaryPx)), m_filters(new QWidget), m_search(new QLineEdit),
      m_list(new StudentLedgerList), m_head(new StudentLedgerHead(m_list)),
      m_ledgerEmpty(new BoardLabel(QString(), kSummaryPx)) {
    setObjectName(u"student-coupons-page"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kColumnsGap);

    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(kEditorGap);
    leftColumn->addWidget(manager::makePanelTitle(u"쿠폰 종류"_s));
    m_editors->setSpacing(kEditorGap);
    leftColumn->addLayout(m_editors);
    leftColumn->addWidget(m_form);
    // The stretch keeps the editors and the form packed at the top of the left column.
    leftColumn->addStretch(1);
    row->addWidget(plainScrollArea(left), 2);

    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(8);
    auto* title = new QHBoxLayout;
    title->addWidget(manager::makePanelTitle(u"주고받은 내역"_s));
    m_ledgerCount->setObjectName(u"coupon-history-count"_s);
    m_ledgerCount->setTone(BoardLabel::Tone::mutedInk);
    title->addWidget(m_ledgerCount);
    title->addStretch(1);
    rightColumn->addLayout(title);
    new FlowLayout(m_filters, 6, 6);
    m_filters->layout()->setContentsMargins(0, 0, 0, 0);
    m_search->setObjectName(u"coupon-history-search"_s);
    m_search->setPlaceholderText(u"이름으로 찾기"_s);
    m_search->setFixedWidth(kSearchWidth);
    addFieldMark(m_search, u"search"_s);
    // Typing in the search rebuilds only the ledger, not the kind editors.
    connect(m_search, &QLineEdit::textChanged, this, [this] { refreshLedger(); });
    rightColumn->addWidget(m_filters);
    // The list's width can change when the scroll bar appears, so the head repaints to keep its
    // titles aligned.
    m_list->onResized = [this] { m_head->update(); };
    rightColumn->addWidget(m_head);
    m_ledgerEmpty->setObjectName(u"coupon-history-empty"_s);
    m_ledgerEmpty->setTone(BoardLabel::Tone::mutedInk);
    rightColumn->addWidget(m_ledgerEmpty);
    m_listScroll = plainScrollArea(m_list);
    rightColumn->addWidget(m_listScroll, 1);
    row->addWidget(right, 3);
}

StudentCouponsPage::~StudentCouponsPage() = default;

// Kinds come first, then the ledger, which reads the same kinds for its filter pills.
void StudentCouponsPage::refresh() {
    refreshKinds();
    refreshLedger();
}

// used collects every kind type that appears in any transaction, which is what locks a kind's
// delete button.
void StudentCouponsPage::refreshKinds() {
    const QList<PassKind>& kinds = m_manager.kinds();
    const QList<PassTxn>& passes = m_manager.inputs().passes;
    QSet<QString> used;
    for (const PassTxn& txn : passes)
        used.insert(txn.type);
    QStringList order;
    QStringList names;
    for (const PassKind& kind : kinds) {
        order.append(kind.id);
        names.append(kind.name);
    }
    // Each kind keeps its own editor (and what is typed in it) while the list changes around it.
    for (auto it = m_editorById.begin(); it != m_editorById.end();) {
        // Editors for vanished kinds are hidden at once and deleted later, since the running code
        // may have been reached from one of them.
        if (!order.contains(it.key())) {
            it.value()->hide();
            it.value()->deleteLater();
            it = m_editorById.erase(it);
        } else {
            ++it;
        }
    }
    // Only new ids get a new editor, so text typed into an existing one survives.
    for (const PassKind& kind : kinds) {
        if (!m_editorById.contains(kind.id))
            m_editorById.insert(kind.id, new StudentKindEditor(m_manager, kind));
    }
    // When the order changed, each editor is removed and added again in order, so they end up in
    // the layout in the new order.
    if (order != m_editorOrder) {
        m_editorOrder = order;
        for (const QString& id : std::as_const(order)) {
            m_editors->removeWidget(m_editorById.value(id));
            m_editors->addWidget(m_editorById.value(id));
        }
    }
    for (const PassKind& kind : kinds)
        m_editorById.value(kind.id)->showKind(kind, kindSummary(passes, kind.id), used.contains(kind.id));
    // The form receives every kind's name, the built-in one included, to flag duplicates.
    m_form->setTaken(names);
}

void StudentCouponsPage::refreshLedger() {
    const StudentManager::Inputs& in = m_manager.inputs();
    const QList<PassKind>& kinds = m_manager.kinds();
    // The kind column and the kind pills appear only when there are at least two kinds.
    const bool withKind = kinds.size() >= 2;
    std::optional<QString> kindFilter = m_manager.ledgerKind();
    // A filter naming a kind that no longer exists is dropped and treated as all kinds.
    if (kindFilter &&
        std::none_of(kinds.cbegin(), kinds.cend(), [&](const PassKind& k) { return k.id == *kindFilter; }))
        kindFilter.reset();

    // Filter pills: made again only when what they show changes.
    QString filtersKey = QString::number(static_cast<int>(m_manager.ledgerSpan())) + u'|' + kindFilter.value_or(u"*"_s);
    if (withKind) {
        for (const PassKind& kind : kinds)
            filtersKey += u'|' + kind.id + u'\x1f' + kind.name;
    }
    if (filtersKey != m_filtersShown) {
        m_filtersShown = filtersKey;
        auto* flow = m_filters->layout();
        // The search field is taken out before the flow is cleared so that it survives, and it is
        // added back last.
        flow->removeWidget(m_search);
        discardItems(flow);
        StudentManager* m = &m_manager;
        // spans and spanKeys line up by index, and that index builds each pill's object name.
        const QList<std::pair<StudentManager::HistorySpan, QString>> spans{
            {StudentManager::HistorySpan::week, u"이번 주"_s},
            {StudentManager::HistorySpan::month, u"이번 달"_s},
            {StudentManager::HistorySpan::all, u"전체"_s}};
        const QStringList spanKeys{u"week"_s, u"month"_s, u"all"_s};
        for (qsizetype i = 0; i < spans.size(); ++i) {
            auto* pill = new ToolPill(spans.at(i).second);
            pill->setObjectName(u"coupon-history-span-"_s + spanKeys.at(i));
            pill->setSelected(spans.at(i).first == m_manager.ledgerSpan());
            connect(pill, &QAbstractButton::clicked, this, [m, span = spans.at(i).first] { m->setLedgerSpan(span); });
            flow->addWidget(pill);
        }
        if (withKind) {
            auto* all = new ToolPill(u"모든 쿠폰"_s);
            all->setObjectName(u"coupon-history-kind-all"_s);
            all->setSelected(!kindFilter);
            connect(all, &QAbstractButton::clicked, this, [m] { m->setLedgerKind(std::nullopt); });
            flow->addWidget(all);
            for (const PassKind& kind : kinds) {
                auto* pill = new ToolPill(kind.name);
                pill->setObjectName(u"coupon-history-kind-"_s + kind.id);
                pill->setColor(student_colors::pass);
                pill->setSelected(kindFilter == kind.id);
                connect(pill, &QAbstractButton::clicked, this, [m, id = kind.id] { m->setLedgerKind(id); });
                flow->addWidget(pill);
            }
        }
        flow->addWidget(m_search);
    }
    static_cast<StudentLedgerHead*>(m_head)->setWithKind(withKind);

    // Day and clock of every entry, worked out once per ledger.
    if (in.passes.constData() != m_stampedFor.constData() || in.passes.size() != m_stampedFor.size()) {
        m_stampedFor = in.passes;
        m_stamps.clear();
        m_stamps.reserve(in.passes.size());
        for (const PassTxn& txn : in.passes) {
            const QDateTime at = QDateTime::fromMSecsSinceEpoch(txn.at);
            m_stamps.append({ymdOf(at), at.toString(u"HH:mm"_s)});
        }
    }

    QString from;
    QString to;
    // When today is not a valid day text, from stays empty and no date filter applies, the same as
    // the all span. A week runs from its start through six days later.
    if (isDayText(in.today)) {
        if (m_manager.ledgerSpan() == StudentManager::HistorySpan::week) {
            from = weekRangeOf(in.today).from;
            to = shiftYmd(from, 6);
        } else if (m_manager.ledgerSpan() == StudentManager::HistorySpan::month) {
            const DayRange month = monthRangeOf(in.today);
            from = month.from;
            to = month.to;
        }
    }
    const QString search = m_search->text().trimmed();
    // A transaction is kept when it matches the kind filter, contains the search as a
    // case-sensitive substring of the student name, and, when a range is set, has a day text
    // between from and to inclusive.
    QList<qsizetype> picked;
    for (qsizetype i = 0; i < in.passes.size(); ++i) {
        const PassTxn& txn = in.passes.at(i);
        if (kindFilter && txn.type != *kindFilter)
            continue;
        if (!search.isEmpty() && !txn.student.contains(search))
            continue;
        if (!from.isEmpty() && (m_stamps.at(i).ymd < from || m_stamps.at(i).ymd > to))
            continue;
        picked.append(i);
    }
    // Newest entries come first. The stable sort keeps ledger order among entries with the same
    // timestamp.
    std::stable_sort(picked.begin(), picked.end(),
                     [&](qsizetype a, qsizetype b) { return in.passes.at(a).at > in.passes.at(b).at; });

    // The key covers everything the rows depend on, including the same data pointer and size check
    // used for the stamps.
    const QString shownKey = from + to + search + kindFilter.value_or(u"*"_s) + (withKind ? u"k"_s : u"-"_s) +
                             QString::number(reinterpret_cast<quintptr>(in.passes.constData())) + u'|' +
                             QString::number(in.passes.size()) + filtersKey;
    // The count and the empty message are set before the early return, so they stay current even
    // when the rows are reused.
    m_ledgerCount->setText(picked.isEmpty() ? QString() : QString::number(picked.size()) + u"번"_s);
    m_ledgerEmpty->setText(in.passes.isEmpty() ? u"아직 주고받은 쿠폰이 없어요."_s
                                               : u"고른 기간·쿠폰·이름에 맞는 기록이 없어요."_s);
    m_ledgerEmpty->setVisible(picked.isEmpty());
    m_listScroll->setVisible(!picked.isEmpty());
    if (shownKey == m_ledgerShown)
        return;
    m_ledgerShown = shownKey;

    // The picked entries are sorted by time, so entries of the same day sit next to each other. A
    // band opens whenever the day changes. Days D2, D2, D1 give a D2 band with count 2, two rows,
    // a D1 band with count 1 and one row. Reserving twice the picked count covers one band per
    // row, the most that can occur.
    QList<StudentLedgerList::Item> items;
    items.reserve(picked.size() * 2);
    QList<QString> times;
    // The times cover the whole ledger, not just the picked entries, so each row's txn index
    // reaches its own time.
    times.reserve(in.passes.size());
    for (const Stamp& stamp : std::as_const(m_stamps))
        times.append(stamp.hm);
    qsizetype bandAt = -1;
    for (const qsizetype i : std::as_const(picked)) {
        const QString& day = m_stamps.at(i).ymd;
        if (bandAt < 0 || items.at(bandAt).day != day) {
            bandAt = items.size();
            items.append(StudentLedgerList::Item{.band = true, .day = day, .count = 0});
        }
        ++items[bandAt].count;
        items.append(StudentLedgerList::Item{.txn = i});
    }
    m_list->setItems(std::move(items), in.passes, std::move(times), kinds, withKind);
}

// isHidden() reflects the explicit setVisible(false) from refreshLedger(), so this works even when
// the page itself is not on screen.
QStringList StudentCouponsPage::ledgerTexts() const {
    return m_ledgerEmpty->isHidden() ? m_list->texts() : QStringList();
}

// Empty whenever rows are shown.
QString StudentCouponsPage::ledgerEmptyText() const {
    return m_ledgerEmpty->isHidden() ? QString() : m_ledgerEmpty->text();
}

} // namespace veltro
