/*
 * Builds the bell-schedule settings card: a typed first-start time, five numbers stepped by
 * arrows, and a preview row of the day's blocks. Every edit goes through apply. It reads the
 * stored schedule back into a preset, changes one value, generates the whole schedule again and
 * hands it to the config store. The store's changed signal then runs sync, which refreshes the
 * numbers and rebuilds the preview. The section remembers the last non-zero lunch position and
 * length, so a day stored without lunch can still show and restore them.
 */
#include "features/settings/schedule_section.h"

#include "core/logic/calendar/time.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/digit_cells.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/touch.h"
#include "features/common/flow_layout.h"
#include "features/common/tap_outside.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr int kFieldGap = 12;
constexpr int kPreviewGap = 16;
constexpr int kBlockGap = 8;
// Opacity of an arrow that cannot step further, for example the up arrow at a field's highest
// value.
constexpr qreal kInactiveOpacity = 0.3;
// Text size of a preview block before scaledPx applies the theme's scale.
constexpr qreal kBlockPx = 15.2;

// An up or down arrow beside a number; without a step it is faded and does nothing.
class StepArrow final : public QAbstractButton {
public:
    StepArrow(bool up, QWidget* parent) : QAbstractButton(parent), m_up(up) {
        setCursor(Qt::PointingHandCursor);
        repaintOnThemeChange(this);
    }

    [[nodiscard]] QSize sizeHint() const override {
        // The arrow is never smaller than kLeastTouch on either side. When the scaled 22 px falls
        // below it, kLeastTouch wins, and the width stays 6 px more than the height.
        const int side = std::max(qRound(scaledPx(qreal(22), BoardTheme::of(this))), kLeastTouch);
        return {side + 6, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1.0 : kInactiveOpacity);
        // A pressed arrow gets a rounded soft-accent backdrop under the chevron.
        if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.palette.softAccent);
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        // The icon gets the largest centred square, so the extra 6 px of width becomes 3 px of
        // margin on each side.
        const qreal side = std::min(width(), height());
        const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
        paintIcon(painter, box, m_up ? u"chevron-up"_s : u"chevron-down"_s, theme.palette.ink);
    }

private:
    bool m_up;
};

// One block of the day: lessons stand out in the soft accent, everything else is quieter.
class TimelineBlock final : public QWidget {
public:
    static constexpr int kPadH = 12;
    static constexpr int kPadV = 6;

    TimelineBlock(const TimeBlock& block, QWidget* parent) : QWidget(parent), m_block(block) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }

    [[nodiscard]] QSize sizeHint() const override {
        const QFont font = currentFont();
        return {qCeil(digitCellsWidth(m_block.text(), font)) + 2 * kPadH,
                qCeil(QFontMetricsF(font).height()) + 2 * kPadV};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        // Only blocks whose kind equals kClassKind get the filled lesson look; every other kind is
        // outlined on the surface colour.
        const bool lesson = m_block.kind == kClassKind;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(lesson ? Qt::NoPen : QPen(theme.palette.softAccent, 1));
        painter.setBrush(lesson ? theme.palette.softAccent : theme.palette.surface);
        // The half-pixel inset keeps the 1 px outline of non-lesson blocks on whole pixels instead
        // of blurred across two.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A radius of half the height turns the box into a pill with fully round ends.
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setPen(lesson ? theme.palette.ink : theme.palette.mutedInk);
        const QFont font = currentFont();
        const QFontMetricsF metrics(font);
        // The baseline sits so that the line's full height is centred vertically, and the text
        // starts after the left padding.
        drawDigitCells(painter, kPadH, (height() - metrics.height()) / 2 + metrics.ascent(), m_block.text(), font);
    }

private:
    // Both sizeHint and paintEvent measure with this font, so the width asked for matches the
    // digits drawn.
    [[nodiscard]] QFont currentFont() const {
        const BoardTheme theme = BoardTheme::of(this);
        return theme.textFont(scaledPx(kBlockPx, theme));
    }

    TimeBlock m_block;
};

} // namespace

// A number changed only by its arrows: the caption, the value and an up arrow over a down arrow.
class ScheduleNumberField final : public QWidget {
public:
    // The caption and value stack on the left and take the spare width; the two arrows stack on
    // the right. lowest and highest only decide which arrow is enabled.
    ScheduleNumberField(const QString& key, const QString& label, int width, qint64 lowest, qint64 highest,
                        std::function<void(qint64)> onChange, QWidget* parent)
        : QWidget(parent), m_lowest(lowest), m_highest(highest), m_onChange(std::move(onChange)),
          m_value(new BoardLabel(QString(), kValuePx, this)), m_up(new StepArrow(true, this)),
          m_down(new StepArrow(false, this)) {
        setFixedWidth(width);
        m_value->setObjectName(u"schedule-"_s + key);
        m_up->setObjectName(u"schedule-"_s + key + u"-up"_s);
        m_down->setObjectName(u"schedule-"_s + key + u"-down"_s);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(fieldLabel(label, this));
        texts->addWidget(m_value);
        row->addLayout(texts, 1);
        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(0);
        arrows->addWidget(m_up);
        arrows->addWidget(m_down);
        row->addLayout(arrows);
        // A click does not change the shown value. It reports the current value plus or minus one,
        // and the new value appears only when sync calls setValue after the store changes.
        connect(m_up, &QAbstractButton::clicked, this, [this] { step(1); });
        connect(m_down, &QAbstractButton::clicked, this, [this] { step(-1); });
    }

    // Example: with lowest 20 and highest 60, a value of 60 disables the up arrow and 20 disables
    // the down arrow. Any value in between leaves both arrows active.
    void setValue(qint64 value) {
        m_current = value;
        m_value->setText(QString::number(value));
        m_up->setEnabled(value < m_highest);
        m_down->setEnabled(value > m_lowest);
    }

private:
    // No clamping happens here. The range is kept only because the arrow at a bound is disabled
    // and so cannot be clicked.
    void step(int by) {
        if (m_onChange)
            m_onChange(m_current + by);
    }

    qint64 m_lowest;
    qint64 m_highest;
    std::function<void(qint64)> m_onChange;
    qint64 m_current = 0;
    BoardLabel* m_value;
    StepArrow* m_up;
    StepArrow* m_down;
};

bool ScheduleSection::isFirstStart(const QString& text) {
    // Compiled once and shared by every call. One-digit hours such as "7:30" pass, and so do
    // zero-padded ones such as "07:05".
    static const QRegularExpression form(u"^(\\d{1,2}):(\\d{2})$"_s);
    const QRegularExpressionMatch match = form.match(text);
    // The form alone would let "24:10" or "8:75" through, a start the board's day never reaches.
    return match.hasMatch() && match.captured(1).toInt() <= 23 && match.captured(2).toInt() <= 59;
}

ScheduleSection::ScheduleSection(QWidget* parent)
    : SettingsSection(u"schedule"_s, u"학교 시정"_s,
                      u"몇 시에 시작해서 한 교시가 몇 분인지. 여기서 \"지금 몇 교시\"가 나옵니다."_s, parent) {
    auto* fields = new QWidget(this);
    // The fields wrap to further rows when the card is too narrow for all six in one line.
    auto* flow = new FlowLayout(fields, kFieldGap, kFieldGap);

    auto* first = new QWidget(fields);
    first->setFixedWidth(150);
    auto* firstColumn = new QVBoxLayout(first);
    firstColumn->setContentsMargins(0, 0, 0, 0);
    firstColumn->setSpacing(2);
    firstColumn->addWidget(fieldLabel(u"1교시 시작"_s, first));
    m_firstStart = new QLineEdit(first);
    m_firstStart->setObjectName(u"schedule-first-start"_s);
    firstColumn->addWidget(m_firstStart);
    flow->addWidget(first);
    // Return stores a valid time at once. Text that fails isFirstStart stays in the field and is
    // not stored.
    connect(m_firstStart, &QLineEdit::returnPressed, this, [this] {
        if (isFirstStart(m_firstStart->text()))
            apply([text = m_firstStart->text()](SchedulePreset& p) { p.firstStart = text; });
    });
    // When the focus watcher fires, the text is handed over and then the focus is dropped. A later
    // tap does not leave the field looking still edited.
    watchFieldFocus(m_firstStart, [this] {
        handOverFirstStart();
        m_firstStart->clearFocus();
    });

    struct NumberSpec {
        QString key;
        QString label;
        int width;
        qint64 lowest;
        qint64 highest;
        // A pointer to the preset member that this field edits, so a single lambda shape serves
        // all five numbers.
        qint64 SchedulePreset::*field;
    };
    const QList<NumberSpec> numbers{
        {u"classMin"_s, u"수업(분)"_s, 130, 20, 60, &SchedulePreset::classMin},
        {u"breakMin"_s, u"쉬는 시간(분)"_s, 130, 5, 30, &SchedulePreset::breakMin},
        {u"periodCount"_s, u"교시 수"_s, 130, 1, 8, &SchedulePreset::periodCount},
        {u"lunchAfter"_s, u"점심은 몇 교시 뒤"_s, 150, 0, 8, &SchedulePreset::lunchAfter},
        {u"lunchMin"_s, u"점심(분)"_s, 130, 0, 90, &SchedulePreset::lunchMin},
    };
    for (const NumberSpec& spec : numbers) {
        auto* field = new ScheduleNumberField(
            spec.key, spec.label, spec.width, spec.lowest, spec.highest,
            [this, member = spec.field](qint64 value) { apply([&](SchedulePreset& p) { p.*member = value; }); },
            fields);
        // sync looks the fields up by these keys, so each key here must match one read there.
        m_numbers.insert(spec.key, field);
        flow->addWidget(field);
    }
    body()->addWidget(fields);
    body()->addSpacing(kPreviewGap);
    m_preview = new QWidget(this);
    m_preview->setObjectName(u"schedule-preview"_s);
    m_blocks = new FlowLayout(m_preview, kBlockGap, kBlockGap);
    body()->addWidget(m_preview);

    // Without a config store nothing is connected, the first-start field stays empty, and sync
    // returns at once.
    if (ConfigStore* store = services().stores.config) {
        connect(store, &ConfigStore::changed, this, &ScheduleSection::sync);
        // The first start is taken once: the field keeps what is typed in it from then on.
        m_firstStartGiven = readPreset(store->config().schedule).firstStart;
        m_firstStart->setText(m_firstStartGiven);
    }
    // Fills the numbers and the preview from whatever is already stored, since no changed signal
    // has fired yet.
    sync();
}

void ScheduleSection::sync() {
    const ConfigStore* store = services().stores.config;
    if (!store)
        return;
    const ScheduleConfig& schedule = store->config().schedule;
    const SchedulePreset read = readPreset(schedule);
    // Lunch numbers are remembered only when both are non-zero, so a day stored without lunch
    // keeps the last real values for presetOf.
    if (read.lunchAfter > 0 && read.lunchMin > 0) {
        m_lunchAfter = read.lunchAfter;
        m_lunchMin = read.lunchMin;
    }
    // presetOf, not read, is shown. If the stored day has no lunch, the lunch fields still show
    // the remembered position and length instead of zeros.
    const SchedulePreset preset = presetOf(schedule);
    m_numbers.value(u"classMin"_s)->setValue(preset.classMin);
    m_numbers.value(u"breakMin"_s)->setValue(preset.breakMin);
    m_numbers.value(u"periodCount"_s)->setValue(preset.periodCount);
    m_numbers.value(u"lunchAfter"_s)->setValue(preset.lunchAfter);
    m_numbers.value(u"lunchMin"_s)->setValue(preset.lunchMin);

    const QList<TimeBlock> blocks = buildTimeline(schedule);
    // Most store changes leave the day's blocks as they were; then the preview widgets are kept
    // rather than recreated.
    if (blocks == m_shown)
        return;
    m_shown = blocks;
    // takeAt(0) returns null once the layout is empty. Each item's widget is deleted before the
    // item itself.
    while (QLayoutItem* item = m_blocks->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const TimeBlock& block : blocks)
        m_blocks->addWidget(new TimelineBlock(block, m_preview));
    // Asks the enclosing layouts to measure the preview again now that its blocks differ.
    m_preview->updateGeometry();
}

SchedulePreset ScheduleSection::presetOf(const ScheduleConfig& schedule) const {
    SchedulePreset preset = readPreset(schedule);
    // Example: the stored day reads lunchAfter 0 after lunch was removed, and m_lunchAfter is 4
    // with m_lunchMin 50. The preset then carries 4 and 50, so raising one number brings lunch
    // back at its old place.
    if (preset.lunchAfter == 0 || preset.lunchMin == 0) {
        preset.lunchAfter = m_lunchAfter;
        preset.lunchMin = m_lunchMin;
    }
    return preset;
}

void ScheduleSection::apply(const std::function<void(SchedulePreset&)>& change) {
    ConfigStore* store = services().stores.config;
    if (!store)
        return;
    // The change is applied to the preset read from the config passed to this callback, not to the
    // one sync last saw.
    store->update([this, &change](const AppConfig& c) -> std::optional<AppConfig> {
        SchedulePreset preset = presetOf(c.schedule);
        change(preset);
        // The lunch numbers are remembered from the changed preset before the schedule is made. A
        // lunch length stepped to 0 thus stays 0 in presetOf until it is raised again.
        m_lunchAfter = preset.lunchAfter;
        m_lunchMin = preset.lunchMin;
        ScheduleConfig made = generateSchedule(preset);
        // No new config is returned when the generated schedule equals the stored one.
        if (made == c.schedule)
            return std::nullopt;
        return c.copyWith({.schedule = std::move(made)});
    });
}

void ScheduleSection::handOverFirstStart() {
    const QString text = m_firstStart->text();
    // Text equal to the time filled in at construction is not stored again, and text that is not a
    // valid time is ignored.
    if (text == m_firstStartGiven || !isFirstStart(text))
        return;
    apply([&text](SchedulePreset& p) { p.firstStart = text; });
}

void ScheduleSection::finishBeforeRemoval() {
    // Only a field still holding the focus can have typing that its focus watcher has not handed
    // over yet.
    if (m_firstStart->hasFocus())
        handOverFirstStart();
}

} // namespace veltro
