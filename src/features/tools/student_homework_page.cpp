/*
 * Shows the student manager's homework page. On the left is a painted list of homework, newest
 * first, with a submitted/total chip on each row. On the right is a panel for the open item, with
 * its students grouped by mark and buttons to grant or spend passes. refresh() reads the manager's
 * inputs and tells the list whether the attendance, lines or join days changed, since counts rest
 * on those. It then rebuilds the panel for the item whose id equals the manager's homeworkId. The
 * list caches counts per homework id, and the page caches the sort order by position. Grants and
 * spends go out through the manager's optional callbacks.
 */
#include "features/tools/student_homework_page.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/homework.h"
#include "core/logic/homework/passes.h"
#include "core/print/homework_sheets.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/student_colors.h"
#include "features/common/choice_dialog.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/common/screen_services.h"
#include "features/tools/student_manager.h"
#include "features/tools/student_manager_parts.h"
#include "features/tools/student_roster_page.h"
#include "features/tools/tool_shell.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace student_homework_detail {

constexpr int kColumnsGap = 24;
constexpr qreal kRowHeight = 64;
constexpr int kRowGap = 8;
constexpr qreal kRowTextPx = 17;
constexpr qreal kRowSubPx = 13.5;
constexpr qreal kTitleEm = 1.5;
constexpr qreal kBasePx = 16;
constexpr qreal kChipPx = 15.2;
constexpr int kTagGap = 6;
// Used both as the choice dialog's key and as the prefix of each choice key; spendPass strips it
// plus the dash to get back the kind id.
const QString kPassKindKey = u"hw-pass-kind"_s;

// "수학 익힘책 · 3/12(수)" or "날짜 없음": the day of an item as its list row and its sheet show it.
QString dayText(const Homework& homework) {
    const std::optional<QString> ymd = homeworkYmd(homework);
    // A due value that is missing or not a valid day text both fall back to "날짜 없음", so the list
    // row and the printed sheet never show a raw value.
    return ymd && isDayText(*ymd) ? dateLabel(*ymd) + u" 마감"_s : u"날짜 없음"_s;
}

// The three marks joined here are the same ones countOf treats as submitted, so the grant button's
// count matches the chip's numerator.
QStringList submittersOf(const MarkNames& marks) {
    return marks.value(HomeworkMark::done) + marks.value(HomeworkMark::madeUp) + marks.value(HomeworkMark::pass);
}

} // namespace student_homework_detail

using namespace student_homework_detail;

// The list of homework, painted row by row as it scrolls; a row's counts are worked out when it first
// shows and again only when its item changed.
class StudentHomeworkList final : public QWidget {
public:
    explicit StudentHomeworkList(StudentManager& manager) : m_manager(manager) {
        setObjectName(u"hw-list"_s);
        setCursor(Qt::PointingHandCursor);
        repaintOnThemeChange(this);
    }

    // Cached per homework id; the copy of the homework is kept so countOf can tell when the item
    // changed and its numbers are stale.
    struct Count {
        Homework homework;
        qint64 submitted = 0;
        qint64 total = 0;
        qint64 missing = 0;
    };

    void setItems(QList<Homework> items, const std::optional<QString>& open, bool rosterChanged) {
        // Marks depend on attendance, lines and join days, so a roster change drops every cached
        // count rather than checking item by item.
        if (rosterChanged)
            m_counts.clear();
        // Rows count as the same only when the ids match position by position; any insert, removal
        // or reorder takes the full repaint path.
        const bool sameRows = !rosterChanged && items.size() == m_items.size() &&
                              std::equal(items.cbegin(), items.cend(), m_items.cbegin(),
                                         [](const Homework& a, const Homework& b) { return a.id == b.id; });
        if (sameRows) {
            // Only the rows whose item or highlight changed are painted again.
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QString& id = items.at(i).id;
                // Example: the open item moves from A to B while nothing else changes, so only
                // rows A and B are repainted, one losing and one gaining the accent outline.
                if (items.at(i) != m_items.at(i) || (open != m_open && (open == id || m_open == id)))
                    update(rowRect(i));
            }
        } else {
            // Height is rows times step, e.g. 10 items at scale 1 give 10 × (64 + 8) = 720 px, so
            // the scroll area knows how far to scroll.
            setMinimumHeight(qCeil(items.size() * (rowHeight() + kRowGap)));
            updateGeometry();
            update();
        }
        // Stored only after the comparison above, which needs the old items and the old open id.
        m_items = std::move(items);
        m_open = open;
    }

    // Counts are worked out lazily on first paint or lookup; the const method fills the mutable
    // hash, and recomputes when the cached copy differs from the given item.
    [[nodiscard]] const Count& countOf(const Homework& homework) const {
        auto it = m_counts.find(homework.id);
        if (it == m_counts.end() || it->homework != homework) {
            const StudentManager::Inputs& in = m_manager.inputs();
            const MarkNames marks = markedStudents(homework, in.attendance, m_manager.lines(), in.studentJoined);
            Count count{.homework = homework};
            // Every mark adds to total, but only done, madeUp and pass add to submitted. Example:
            // 3 done, 1 pass, 2 missing and 4 waiting give a chip of 4/10.
            for (const auto& [mark, names] : marks.asKeyValueRange()) {
                count.total += names.size();
                if (mark == HomeworkMark::done || mark == HomeworkMark::madeUp || mark == HomeworkMark::pass)
                    count.submitted += names.size();
                if (mark == HomeworkMark::missing)
                    count.missing += names.size();
            }
            it = m_counts.insert(homework.id, count);
        }
        return *it;
    }

    [[nodiscard]] QColor chipColor(const Count& c) const {
        // Any missing student wins over everything else, so the 4/10 example above is red even
        // though others handed in.
        if (c.missing > 0)
            return QColor::fromRgb(kWarningRed);
        // The total > 0 test keeps a 0/0 item muted instead of green.
        if (c.total > 0 && c.submitted == c.total)
            return QColor::fromRgba(kGoodGreen);
        return BoardTheme::of(this).palette.mutedInk;
    }

    [[nodiscard]] const QList<Homework>& items() const { return m_items; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The row comes from dividing y by the step, so a click in the gap under a row opens that
        // row; the bounds test drops clicks below the last row.
        const auto row = static_cast<qsizetype>(event->position().y() / (rowHeight() + kRowGap));
        if (event->button() == Qt::LeftButton && row >= 0 && row < m_items.size())
            m_manager.openHomework(m_items.at(row).id);
    }

    void paintEvent(QPaintEvent* event) override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal s = theme.scale;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal step = rowHeight() + kRowGap;
        // Painting starts at the first row touching the dirty rect and stops once a row's top
        // passes its bottom. Only those rows are drawn, and only they compute counts.
        const auto first = static_cast<qsizetype>(std::max<qreal>(0, event->rect().top() / step));
        for (qsizetype i = first; i < m_items.size() && i * step <= event->rect().bottom(); ++i) {
            const Homework& h = m_items.at(i);
            // Inset by one pixel so the 2 px accent outline of the open row stays inside the
            // widget instead of being clipped at its edges.
            const QRectF box(1, i * step + 1, width() - 2, rowHeight() - 2);
            const bool open = m_open == h.id;
            painter.setBrush(open ? theme.palette.softAccent : theme.palette.surface);
            painter.setPen(open ? QPen(theme.palette.accent, 2) : QPen(Qt::NoPen));
            painter.drawRoundedRect(box, 14, 14);

            const Count& count = countOf(h);
            const QString chip = QString::number(count.submitted) + u'/' + QString::number(count.total);
            const QFont chipFont = theme.textFont(kChipPx * s);
            const QFontMetricsF chipMetrics(chipFont);
            const qreal chipW = chipMetrics.horizontalAdvance(chip) + 20 * s;
            const qreal chipH = chipMetrics.height() + 6 * s;
            // The chip sits 12 px in from the row's right edge, vertically centred; its width
            // follows the text so "12/30" and "3/4" get fitted pills.
            const QRectF chipBox(box.right() - 12 - chipW, box.center().y() - chipH / 2, chipW, chipH);
            const QColor chipInk = chipColor(count);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(chipInk, 0.15));
            painter.drawRoundedRect(chipBox, chipH / 2, chipH / 2);
            painter.setPen(chipInk);
            painter.setFont(chipFont);
            painter.drawText(chipBox, Qt::AlignCenter, chip);

            // Text gets the space between the 14 px left padding and 12 px before the chip,
            // clamped to zero so a very narrow widget never yields a negative width.
            const qreal textW = std::max<qreal>(0, chipBox.left() - 12 - (box.left() + 14));
            const QFont textFont = theme.textFont(kRowTextPx * s);
            const QFont subFont = theme.textFont(kRowSubPx * s);
            const qreal textH = QFontMetricsF(textFont).height();
            const qreal subH = QFontMetricsF(subFont).height();
            // Title and sub line are centred together as one block within the row.
            const qreal top = box.center().y() - (textH + subH) / 2;
            painter.setPen(theme.palette.ink);
            painter.setFont(textFont);
            painter.drawText(QRectF(box.left() + 14, top, textW, textH), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(textFont).elidedText(h.text, Qt::ElideRight, textW));
            painter.setPen(theme.palette.mutedInk);
            painter.setFont(subFont);
            const std::optional<QString> ymd = homeworkYmd(h);
            const QString sub =
                homeworkKindLabel(h.kind) + u" · "_s + (ymd && isDayText(*ymd) ? dateLabel(*ymd) : u"날짜 없음"_s);
            painter.drawText(QRectF(box.left() + 14, top + textH, textW, subH), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(subFont).elidedText(sub, Qt::ElideRight, textW));
        }
    }

private:
    [[nodiscard]] qreal rowHeight() const { return scaledPx(kRowHeight, BoardTheme::of(this)); }
    // The start is floored and the height is ceil(step) + 1, so a row at a fractional offset is
    // fully covered. Example: step 72.5, row 3 gives y 217 and height 74.
    [[nodiscard]] QRect rowRect(qsizetype row) const {
        const qreal step = rowHeight() + kRowGap;
        return QRect(0, qFloor(row * step), width(), qCeil(step) + 1);
    }

    StudentManager& m_manager;
    QList<Homework> m_items;
    std::optional<QString> m_open;
    // Mutable so the const countOf can fill it during painting.
    mutable QHash<QString, Count> m_counts;
};

StudentHomeworkPage::StudentHomeworkPage(StudentManager& manager, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_list(new StudentHomeworkList(manager)),
      m_noHomework(new BoardLabel(u"아직 숙제가 없어요."_s, kRowTextPx)), m_prompt(new QWidget), m_panel(new QWidget),
      m_title(new BoardLabel(QString(), kTitleEm * kBasePx)), m_sub(new BoardLabel(QString(), kRowSubPx)),
      m_groups(new QVBoxLayout), m_picker(new StudentKindPicker(manager)), m_grant(new ToolPill(QString())),
      m_notice(new BoardLabel(QString(), 0.9 * kBasePx)) {
    setObjectName(u"student-homework-page"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kColumnsGap);

    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    m_noHomework->setObjectName(u"hw-empty"_s);
    m_noHomework->setTone(BoardLabel::Tone::mutedInk);
    leftColumn->addWidget(m_noHomework);
    leftColumn->addWidget(plainScrollArea(m_list), 1);
    // Left and right columns share the width 2 : 3 through their stretch factors.
    row->addWidget(left, 2);

    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    auto* promptColumn = new QVBoxLayout(m_prompt);
    promptColumn->setContentsMargins(0, 0, 0, 0);
    auto* prompt = new BoardLabel(u"왼쪽에서 숙제를 누르면 누가 냈는지 펼쳐집니다."_s, kRowTextPx);
    prompt->setObjectName(u"hw-prompt"_s);
    prompt->setTone(BoardLabel::Tone::mutedInk);
    promptColumn->addWidget(prompt);
    promptColumn->addStretch(1);
    rightColumn->addWidget(m_prompt, 1);

    m_panel->setObjectName(u"hw-panel"_s);
    auto* panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(10);
    auto* head = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    m_title->setObjectName(u"hw-title"_s);
    m_title->setMaxLines(2);
    m_sub->setObjectName(u"hw-sub"_s);
    m_sub->setTone(BoardLabel::Tone::mutedInk);
    titles->addWidget(m_title);
    titles->addWidget(m_sub);
    head->addLayout(titles, 1);
    auto* fold = new manager::PassStep(u"close"_s);
    fold->setObjectName(u"hw-fold"_s);
    fold->setIconSide(20);
    fold->setTip(u"접기"_s);
    // Clearing the id folds the panel, because refresh shows it only while some item's id equals
    // homeworkId.
    fold->setAction([this] { m_manager.setHomeworkId(std::nullopt); });
    head->addWidget(fold, 0, Qt::AlignTop);
    panel->addLayout(head);
    auto* groups = new QWidget;
    m_groups->setParent(nullptr);
    groups->setLayout(m_groups);
    m_groups->setContentsMargins(0, 0, 0, 0);
    m_groups->setSpacing(8);
    // One group is made per mark in kHomeworkMarks order, so m_markGroups[i] belongs to
    // kHomeworkMarks[i]; refreshPanel relies on this index match.
    for (const HomeworkMark mark : kHomeworkMarks) {
        MarkGroup group;
        group.head = new QWidget;
        auto* title = new QHBoxLayout(group.head);
        title->setContentsMargins(0, 0, 0, 0);
        title->setSpacing(8);
        group.chip = new manager::Chip(homeworkMarkLabel(mark), QColor());
        group.chip->setObjectName(u"hw-mark-"_s + homeworkMarkKey(mark));
        title->addWidget(group.chip);
        group.count = new BoardLabel(QString(), kRowSubPx);
        group.count->setTone(BoardLabel::Tone::mutedInk);
        title->addWidget(group.count);
        title->addStretch(1);
        group.tags = new QWidget;
        group.flow = new FlowLayout(group.tags, kTagGap, kTagGap);
        group.flow->setContentsMargins(0, 0, 0, 0);
        for (QWidget* part : {group.head, group.tags}) {
            // Head and tags start hidden; refreshPanel shows them only for marks that have names.
            part->hide();
            m_groups->addWidget(part);
        }
        m_markGroups.append(group);
    }
    m_groups->addStretch(1);
    panel->addWidget(plainScrollArea(groups), 1);
    auto* print = new ToolPill(u"이 숙제 확인표 인쇄"_s);
    print->setObjectName(u"hw-print"_s);
    print->setIcon(QIcon(iconPath(u"print"_s)));
    connect(print, &QAbstractButton::clicked, this, [this] {
        const StudentManager::Inputs& in = m_manager.inputs();
        // The open item is looked up again at click time; when no item has the open id, nothing
        // prints.
        for (const Homework& h : in.homework) {
            if (m_manager.homeworkId() == h.id) {
                printSheet(h, markedStudents(h, in.attendance, m_manager.lines(), in.studentJoined));
                return;
            }
        }
    });
    panel->addWidget(print, 0, Qt::AlignLeft);
    panel->addWidget(m_picker);
    m_grant->setObjectName(u"hw-grant"_s);
    m_grant->setSelected(true);
    m_grant->setColor(student_colors::pass);
    panel->addWidget(m_grant, 0, Qt::AlignLeft);
    m_notice->setObjectName(u"hw-notice"_s);
    m_notice->setAlignment(Qt::AlignCenter);
    panel->addWidget(m_notice);
    rightColumn->addWidget(m_panel, 1);
    row->addWidget(right, 3);

    connect(m_grant, &QAbstractButton::clicked, this, [this] {
        const StudentManager::Inputs& in = m_manager.inputs();
        for (const Homework& h : in.homework) {
            if (m_manager.homeworkId() != h.id)
                continue;
            const QStringList submitters =
                submittersOf(markedStudents(h, in.attendance, m_manager.lines(), in.studentJoined));
            // With nobody submitted the click does nothing, and no notice is set.
            if (submitters.isEmpty())
                return;
            const PassKind kind = m_manager.giving();
            if (m_manager.callbacks().grantPassToAll)
                m_manager.callbacks().grantPassToAll(submitters, u"「"_s + h.text + u"」 낸 사람"_s, kind.id);
            // Example: five submitters and a kind named X give "5명에게 X을 한 장씩 줬어요".
            m_manager.setNotice(QString::number(submitters.size()) + u"명에게 "_s + kind.name + u"을 한 장씩 줬어요"_s);
            return;
        }
    });
}

void StudentHomeworkPage::refresh() {
    const StudentManager::Inputs& in = m_manager.inputs();
    // Who is targeted depends on these; when one changes, every row counts again.
    const bool rosterChanged = m_countedLines != m_manager.lines() || m_countedAttendance != in.attendance ||
                               m_countedJoined != in.studentJoined;
    // The values just compared are kept so the next refresh can tell whether the roster changed
    // since this one.
    m_countedLines = m_manager.lines();
    m_countedAttendance = in.attendance;
    m_countedJoined = in.studentJoined;
    m_noHomework->setVisible(in.homework.isEmpty());
    // The list's parent is the scroll viewport, whose parent is the scroll area, so this hides the
    // whole scroll area while the empty note shows.
    m_list->parentWidget()->parentWidget()->setVisible(!in.homework.isEmpty());
    m_list->setItems(newestFirst(in.homework), m_manager.homeworkId(), rosterChanged);

    // Points into in.homework, so it is only used within this call.
    const Homework* open = nullptr;
    for (const Homework& h : in.homework) {
        if (m_manager.homeworkId() == h.id) {
            open = &h;
            break;
        }
    }
    m_prompt->setVisible(!open);
    m_panel->setVisible(open);
    refreshPanel(open);
}

QList<Homework> StudentHomeworkPage::newestFirst(const QList<Homework>& homework) {
    // The order rests on the id, the due day and the creation time alone (and on the place, among equals).
    const auto sameKeys = [](const Homework& a, const Homework& b) {
        return a.id == b.id && a.due == b.due && a.createdAt == b.createdAt;
    };
    // The cached order is reused only when size, id, due and createdAt match position by position.
    // Example: [A, B, C] sorted to [C, A, B] is stored as [2, 0, 1]; if only B's text changes, the
    // result is rebuilt as homework[2], [0], [1] with the new B.
    const bool sameOrder = homework.size() == m_sortedFrom.size() && m_sortOrder.size() == homework.size() &&
                           std::equal(homework.cbegin(), homework.cend(), m_sortedFrom.cbegin(), sameKeys);
    m_sortedFrom = homework;
    if (sameOrder) {
        QList<Homework> out;
        out.reserve(homework.size());
        for (const qsizetype at : std::as_const(m_sortOrder))
            out.append(homework.at(at));
        return out;
    }
    // A full sort through recentHomework runs whenever keys changed or no order was kept.
    QList<Homework> sorted = recentHomework(homework);
    QHash<QString, qsizetype> placeOf;
    for (qsizetype i = 0; i < homework.size(); ++i)
        placeOf.insert(homework.at(i).id, i);
    m_sortOrder.clear();
    // Duplicate ids make the hash smaller than the list; the order then stays empty, so the size
    // test above fails and the next call sorts again.
    if (placeOf.size() == homework.size()) { // ids told apart: the order can be kept
        for (const Homework& h : sorted)
            m_sortOrder.append(placeOf.value(h.id));
    }
    return sorted;
}

void StudentHomeworkPage::refreshPanel(const Homework* open) {
    m_picker->refresh();
    // The kind picker shows only when there are at least two kinds to pick from.
    m_picker->setVisible(m_manager.kinds().size() >= 2);
    const Palette palette = BoardTheme::of(this).palette;
    // A notice from the manager shows in accent colour; otherwise a muted hint explains that each
    // press grants one more.
    if (m_manager.notice()) {
        m_notice->setText(*m_manager.notice());
        m_notice->setColor(palette.accent);
    } else {
        m_notice->setText(u"누를 때마다 한 장씩 더 갑니다 — 두 번 누르면 두 장이에요"_s);
        m_notice->setColor(palette.mutedInk);
    }
    // The notice and picker update even with nothing open; the rest needs an open item.
    if (!open)
        return;
    const StudentManager::Inputs& in = m_manager.inputs();
    const MarkNames marks = markedStudents(*open, in.attendance, m_manager.lines(), in.studentJoined);
    const QStringList submitters = submittersOf(marks);
    const PassKind kind = m_manager.giving();
    m_grant->setText(submitters.isEmpty() ? u"아직 낸 사람이 없어요"_s
                                          : u"낸 사람 "_s + QString::number(submitters.size()) + u"명에게 "_s +
                                                kind.name + u" 한 장씩"_s);
    m_grant->setEnabled(!submitters.isEmpty());
    m_grant->updateGeometry();

    m_title->setText(open->text);
    QStringList parts{homeworkKindLabel(open->kind), dayText(*open)};
    if (!open->excluded.isEmpty())
        parts.append(QString::number(open->excluded.size()) + u"명 빼고"_s);
    m_sub->setText(parts.join(u" · "_s));

    // The tags change in place, keyed by name: a pass spent moves one tag and changes its chip.
    const QList<PassKind> usable = passKindsForHomework(*open, m_manager.kinds());
    QList<std::pair<PassKind, OrderedMap<QString, qint64>>> balances;
    // Balances are computed once per usable kind here, not once per tag inside the loop.
    for (const PassKind& k : usable)
        balances.append({k, passBalances(in.passes, k.id)});
    // A group whose names changed lets go of its tags first, so that each tag moves in one step.
    for (qsizetype i = 0; i < m_markGroups.size(); ++i) {
        if (m_markGroups.at(i).names != marks.value(kHomeworkMarks.at(static_cast<std::size_t>(i)))) {
            // takeAt removes only layout items; the tag widgets stay alive in m_tags and are
            // re-added below.
            while (QLayoutItem* item = m_markGroups.at(i).flow->takeAt(0))
                delete item;
        }
    }
    QSet<QString> shown;
    for (qsizetype i = 0; i < m_markGroups.size(); ++i) {
        MarkGroup& group = m_markGroups[i];
        const HomeworkMark mark = kHomeworkMarks.at(static_cast<std::size_t>(i));
        const QStringList names = marks.value(mark);
        const QColor color = manager::markColor(mark, palette);
        group.chip->setColor(color);
        group.count->setText(QString::number(names.size()) + u"명"_s);
        group.head->setVisible(!names.isEmpty());
        group.tags->setVisible(!names.isEmpty());
        // Groups whose names did not change keep their tags where they are and skip addWidget;
        // only emptied groups re-add every tag in the new order.
        const bool relaid = group.names != names;
        for (const QString& name : names) {
            shown.insert(name);
            // The first lookup inserts a null pointer, which is then filled, so there is one tag
            // per student across all groups.
            manager::NameTag*& tag = m_tags[name];
            if (!tag)
                tag = new manager::NameTag(name, color);
            tag->setColor(color);
            const QString key = u"hw-pass-"_s + name;
            // A passed student gets an undo action only while some pass kind is usable for this
            // homework; the toggle is sent with no kind.
            if (!usable.isEmpty() && mark == HomeworkMark::pass) {
                tag->setAction(
                    u"되돌리기"_s,
                    [this, id = open->id, name] {
                        if (m_manager.callbacks().toggleHomeworkPass)
                            m_manager.callbacks().toggleHomeworkPass(id, name, std::nullopt);
                    },
                    key);
            } else if (mark == HomeworkMark::missing || mark == HomeworkMark::waiting) {
                QList<std::pair<PassKind, qint64>> options;
                qint64 total = 0;
                // Kinds with a zero balance for this student are left out. Example: 2 of one kind
                // and 1 of another give "면제권 3장" and two options, which leads to the dialog.
                for (const auto& [k, byName] : balances) {
                    if (const qint64 n = byName.value(name); n >= 1) {
                        options.append({k, n});
                        total += n;
                    }
                }
                if (total > 0)
                    tag->setAction(
                        u"면제권 "_s + QString::number(total) + u"장"_s,
                        [this, h = *open, name, options] { spendPass(h, name, options); }, key);
                else
                    tag->setAction({}, {}, {});
            } else {
                tag->setAction({}, {}, {});
            }
            if (relaid) {
                group.flow->addWidget(tag);
                tag->show();
            }
        }
        group.names = names;
    }
    // The tags of students no longer shown go.
    for (auto it = m_tags.begin(); it != m_tags.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        // Hidden at once and deleted later, so a tag whose own action caused this refresh is not
        // destroyed while still in use.
        it.value()->hide();
        it.value()->deleteLater();
        it = m_tags.erase(it);
    }
}

void StudentHomeworkPage::spendPass(const Homework& homework, const QString& name,
                                    const QList<std::pair<PassKind, qint64>>& options) {
    // The dialog callback captures the manager pointer, not the page, and checks stillOpen before
    // acting.
    StudentManager* m = &m_manager;
    // With a single usable kind the pass is spent directly, without asking.
    if (options.size() == 1) {
        if (m->callbacks().toggleHomeworkPass)
            m->callbacks().toggleHomeworkPass(homework.id, name, options.first().first.id);
        return;
    }
    QList<ChoiceOption> choices;
    for (const auto& [kind, n] : options)
        choices.append(
            {kPassKindKey + u'-' + kind.id, kind.name + u" 한 장 쓰기 ("_s + QString::number(n) + u"장 남음)"_s});
    // The answer counts only while the manager is still open.
    openChoiceDialog(m, kPassKindKey, name + u" — 「"_s + homework.text + u"」를 쿠폰으로 면제할까요?"_s, choices,
                     [m, id = homework.id, name](const QString& chosen) {
                         if (!m->stillOpen() || !m->callbacks().toggleHomeworkPass)
                             return;
                         // Strips the prefix and dash, e.g. "hw-pass-kind-gold" gives the kind id
                         // "gold".
                         m->callbacks().toggleHomeworkPass(id, name, chosen.mid(kPassKindKey.size() + 1));
                     });
}

void StudentHomeworkPage::printSheet(const Homework& homework, const MarkNames& marks) {
    QList<HomeworkPrintGroup> groups;
    for (const HomeworkMark mark : kHomeworkMarks) {
        groups.append({.label = homeworkMarkLabel(mark),
                       .names = marks.value(mark),
                       .cssClass = mark == HomeworkMark::missing ? u"care"_s : u"plain"_s});
    }
    const QString subtitle = homeworkKindLabel(homework.kind) + u" · "_s + dayText(homework);
    const StudentManager::Inputs& in = m_manager.inputs();
    const Result<QString> printed =
        printHomework(in.classLabel, in.todayLabel, groups, subtitle, homework.text, *ScreenServices::of(this).clock);
    // A failed print is reported through the manager's say() rather than ignored.
    if (!printed)
        m_manager.say(printed.error());
}

QString StudentHomeworkPage::chipOf(const QString& homeworkId) const {
    // Only items handed over in the last setItems are searched; an unknown id gives an empty
    // string. The count may be computed on demand here.
    for (const Homework& h : m_list->items()) {
        if (h.id == homeworkId) {
            const auto& c = m_list->countOf(h);
            return QString::number(c.submitted) + u'/' + QString::number(c.total);
        }
    }
    return {};
}

QColor StudentHomeworkPage::chipColorOf(const QString& homeworkId) const {
    for (const Homework& h : m_list->items()) {
        if (h.id == homeworkId)
            return m_list->chipColor(m_list->countOf(h));
    }
    // Returns an invalid QColor when the id is not among the list's current items.
    return {};
}

} // namespace veltro
