/*
 * Shows one homework whose make-up work some students still owe, drawn on a rounded band in the
 * make-up colour. Each call to setInputs that brings new inputs rebuilds every piece from scratch:
 * the date cell, a fixed "보강" kind chip, the title, and either one chip per owing student or a
 * single count chip. The pieces are handed to a HomeworkRowLayout by role. A theme change only
 * re-places the columns while the palette and font stay the same; otherwise it rebuilds the row.
 */
#include "features/homework/makeup_row.h"

#include "core/theme/app_theme.h"
#include "core/theme/touch.h"
#include "features/common/rounded_panel.h"
#include "features/homework/event_date.h"
#include "features/homework/homework_chip.h"
#include "features/homework/homework_row_layout.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal titleSize = 35.2;
constexpr qreal chipSize = 15.2;
constexpr qreal studentSize = 22.4;
constexpr qreal bandRadius = 16;
// These are given at the full size; placeColumns scales them to the theme's scale before handing
// them to the layout.
constexpr int kindBoxWidth = 104;
constexpr QMargins bandInset{12, 6, 12, 6};

} // namespace

MakeupRow::MakeupRow(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_layout(new HomeworkRowLayout(this)) {}

QString MakeupRow::shownDay(const Homework& homework, const QString& today) {
    // The make-up day wins over the due day. A homework with neither shows today, so its date is
    // never empty.
    return homework.makeupDue.value_or(homework.due.value_or(today));
}

void MakeupRow::setInputs(const Inputs& inputs) {
    // The first call always builds, since m_built starts false; later calls with equal inputs
    // leave the pieces alone.
    if (m_built && inputs == m_inputs)
        return;
    m_inputs = inputs;
    rebuild();
}

void MakeupRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(homework_colors::makeupSoft);
    painter.drawRoundedRect(QRectF(rect()), bandRadius, bandRadius);
}

bool MakeupRow::event(QEvent* event) {
    if (isBoardThemeChange(event) && m_built)
        BoardTheme::of(this).madeLook() == m_look ? placeColumns() : rebuild();
    return QWidget::event(event);
}

void MakeupRow::placeColumns() {
    m_layout->placeColumns(kindBoxWidth, bandInset, BoardTheme::of(this).scale);
}

void MakeupRow::rebuild() {
    m_built = true;
    discardItems(m_layout);
    const Homework& h = m_inputs.homework;
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    m_look = theme.madeLook();
    placeColumns();
    const auto open = [this] {
        if (m_callbacks.onOpen)
            m_callbacks.onOpen();
    };

    const QString day = shownDay(h, m_inputs.today);
    // Both are yyyyMMdd text, so comparing the strings orders the days. A day before today is
    // drawn in the missing colour with emphasis.
    const bool late = day < m_inputs.today;
    auto* date = new EventDate;
    date->setObjectName(u"makeup-date-"_s + h.id);
    date->setInputs({day, late ? homework_colors::missing : homework_colors::makeup, late, m_inputs.today});
    m_layout->addWidgetAs(date, HomeworkRowLayout::Role::date);

    auto* kindBox = new QWidget;
    auto* kindRow = new QHBoxLayout(kindBox);
    kindRow->setContentsMargins(0, 0, 0, 0);
    HomeworkChip::Look kindLook;
    kindLook.fill = homework_colors::makeup;
    kindLook.ink = Qt::white;
    kindLook.pixelSize = chipSize;
    auto* kind = new HomeworkChip(u"보강"_s, kindLook);
    kind->setTappable(false);
    kindRow->addWidget(kind);
    // The stretch keeps the chip at its own width on the left of the fixed lead column.
    kindRow->addStretch(1);
    m_layout->addWidgetAs(kindBox, HomeworkRowLayout::Role::lead);

    HomeworkChip::Look titleLook;
    titleLook.ink = homework_colors::makeup;
    titleLook.pixelSize = titleSize;
    titleLook.elide = true;
    titleLook.inset = {};
    auto* title = new HomeworkChip(h.text, titleLook);
    title->setObjectName(u"makeup-title-"_s + h.id);
    keepTouchable(title);
    connect(title, &QAbstractButton::clicked, this, open);
    m_layout->addWidgetAs(title, HomeworkRowLayout::Role::title);

    HomeworkChip::Look studentLook;
    studentLook.fill = palette.surface;
    studentLook.ink = homework_colors::makeup;
    studentLook.pixelSize = studentSize;
    studentLook.radius = 10;
    // With three owing students, for example, one chip reads "3명 체크" and opens the drawer. The
    // early return skips the chips for each name.
    if (m_inputs.owing.size() > maxNameChips) {
        studentLook.icon = u"chevron-right"_s;
        auto* all = new HomeworkChip(QString::number(m_inputs.owing.size()) + u"명 체크"_s, studentLook);
        all->setObjectName(u"makeup-open-"_s + h.id);
        keepTouchable(all);
        all->setToolTip(u"눌러서 보강 온 아이를 하나씩 체크합니다"_s);
        connect(all, &QAbstractButton::clicked, this, open);
        // addWidget reaches the layout's addItem, which gives the chip the trailing role.
        m_layout->addWidget(all);
        return;
    }
    for (const QString& name : m_inputs.owing) {
        auto* student = new HomeworkChip(name, studentLook);
        student->setObjectName(u"makeup-student-"_s + h.id + u'-' + name);
        keepTouchable(student);
        // The tooltip is escaped so that a name holding markup characters still shows as plain
        // text.
        student->setToolTip(QString(name + u" 보강을 마쳤으면 누르세요"_s).toHtmlEscaped());
        connect(student, &QAbstractButton::clicked, this, [this, name] {
            if (m_callbacks.onToggleStudent)
                m_callbacks.onToggleStudent(name);
        });
        m_layout->addWidget(student);
    }
}

} // namespace veltro
