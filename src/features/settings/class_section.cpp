/*
 * Builds the class settings row (school box, grade list, class number field and roster count), the
 * number field it uses, and the dialog that searches for schools. Each control writes its value
 * straight into the config store. On the store's changed signal, sync() re-reads the store and
 * refreshes what is shown, blocking the grade list's signals so the refresh is not written back.
 * The school box opens one SchoolSearchDialog at a time. The dialog queries its own copy of the
 * school-data client and hands the chosen school to a callback that stores it. Each search is
 * tagged with a generation number, so only the latest answer of a dialog still open is shown.
 */
#include "features/settings/class_section.h"

#include "core/data/neis_client.h"
#include "core/store/config_store.h"
#include "core/store/secret_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/rounded_panel.h"
#include "features/common/tap_outside.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Grades 1 to 6 fill the grade list, and sync clamps a stored grade into this range for display.
constexpr int kGrades = 6;
constexpr qreal kBoxRadius = 10;
constexpr qreal kBoxBorder = 2;
constexpr int kBoxPadH = 14;
constexpr int kBoxPadV = 8;
// The dialog content has a fixed 560×420 size, so a long result list scrolls instead of growing
// the dialog.
constexpr int kDialogWidth = 560;
constexpr int kDialogHeight = 420;
// The only error text. It is stored in m_error, so an empty m_error means the last search did not
// fail.
const QString kFailed = u"찾지 못했어요"_s;

// A tappable box that looks like the text fields: a caption above a value.
class FieldBox final : public QAbstractButton {
public:
    // A caption over a value label, padded 14 by 8 to match the text fields.
    FieldBox(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kBoxPadH, kBoxPadV, kBoxPadH, kBoxPadV);
        column->setSpacing(2);
        column->addWidget(fieldLabel(caption, this));
        m_value = new BoardLabel(QString(), kValuePx, this);
        column->addWidget(m_value);
        repaintOnThemeChange(this);
    }

    [[nodiscard]] BoardLabel* value() const { return m_value; }
    [[nodiscard]] QSize sizeHint() const override { return layout()->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    // The border turns to accent only while the box is pressed. The rect is inset by half the pen
    // width so the whole stroke stays inside the widget.
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal border = scaledPx(kBoxBorder, theme);
        painter.setPen(QPen(isDown() ? theme.palette.accent : theme.palette.softAccent, border));
        painter.setBrush(theme.palette.surface);
        const qreal inset = border / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kBoxRadius, kBoxRadius);
    }

private:
    BoardLabel* m_value;
};

// One school found: its name and kind, and under it, muted, the office and the address.
class SchoolRow final : public QAbstractButton {
public:
    // The top line is the school name with its kind in parentheses. The muted second line joins
    // office and address with a middle dot.
    SchoolRow(const SchoolRef& school, QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(2);
        column->addWidget(new BoardLabel(school.schoolName + u" ("_s + school.kind + u')', 17.6, this));
        auto* where = new BoardLabel(school.officeName + u" · "_s + school.address, 14.4, this);
        where->setTone(BoardLabel::Tone::mutedInk);
        column->addWidget(where);
        repaintOnThemeChange(this);
    }

    [[nodiscard]] QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        // No background at all unless the mouse is over the row or it is pressed; the soft accent
        // fill is the only highlight.
        if (!underMouse() && !isDown())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(BoardTheme::of(this).palette.softAccent);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    // Entering and leaving both repaint, so the hover highlight appears and goes away at once.
    void enterEvent(QEnterEvent* event) override {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

} // namespace

// ---- the class number

ClassNumberField::ClassNumberField(std::function<void(const QString&)> onChange, QWidget* parent)
    : QWidget(parent), m_onChange(std::move(onChange)), m_field(new QLineEdit(this)) {
    setFixedWidth(kWidth);
    m_field->setObjectName(u"class-number"_s);
    m_field->setFixedWidth(kFieldWidth);
    m_field->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_field);
    row->addWidget(unitLabel(u"반"_s, this));
    row->addStretch(1);
    // textEdited fires only on the user's edits, not on setText, so a number set from the store is
    // never saved back.
    connect(m_field, &QLineEdit::textEdited, this, &ClassNumberField::save);
    connect(m_field, &QLineEdit::returnPressed, this, &ClassNumberField::save);
    // When focus leaves, the number is saved first and focus is cleared after.
    watchFieldFocus(m_field, [this] {
        save();
        m_field->clearFocus();
    });
}

void ClassNumberField::setNumber(const QString& number) {
    if (number == m_number)
        return;
    m_number = number;
    // m_number moves to the stored value even when the field keeps its typed text, so save()
    // compares against what is stored.
    if (m_field->text() != number && !m_field->hasFocus())
        m_field->setText(number);
}

void ClassNumberField::save() {
    // Blank and unchanged text is skipped. For example, stored "3" and typed " 3" calls nothing.
    // Typed "4" sets m_number before calling back, so a repeated Enter does nothing.
    const QString typed = m_field->text().trimmed();
    if (typed.isEmpty() || typed == m_number)
        return;
    m_number = typed;
    if (m_onChange)
        m_onChange(typed);
}

// ---- the school search

SchoolSearchDialog::SchoolSearchDialog(const NeisClient& client, std::function<void(const SchoolRef&)> onChosen,
                                       QWidget* parent)
    : QDialog(parent), m_client(std::make_unique<NeisClient>(client)), m_onChosen(std::move(onChosen)),
      m_query(new QLineEdit(this)), m_run(new SoftButton(u"찾기"_s, this)), m_errorLabel(new BoardLabel(this)),
      m_list(nullptr) {
    setObjectName(u"school-search"_s);
    setWindowTitle(u"학교 찾기"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(new BoardLabel(u"학교 찾기"_s, 24, this));

    auto* content = new QWidget(this);
    content->setFixedSize(kDialogWidth, kDialogHeight);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(12);
    auto* queryRow = new QHBoxLayout;
    queryRow->setSpacing(8);
    m_query->setObjectName(u"school-search-query"_s);
    m_query->setPlaceholderText(u"학교 이름 (두 글자 이상)"_s);
    m_run->setObjectName(u"school-search-run"_s);
    queryRow->addWidget(m_query, 1);
    queryRow->addWidget(m_run);
    inner->addLayout(queryRow);

    m_errorLabel->setObjectName(u"school-search-error"_s);
    // The error label only ever shows kFailed and stays hidden until a search fails.
    m_errorLabel->setText(kFailed);
    m_errorLabel->setPixelSize(17.6);
    m_errorLabel->setColor(QColor::fromRgb(kWarningRed));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->hide();
    inner->addWidget(m_errorLabel, 1);

    auto* rows = new QWidget;
    rows->setObjectName(u"school-search-results"_s);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    // The trailing stretch keeps rows at the top; showResults inserts row i at index i, ahead of
    // it.
    m_rows->addStretch(1);
    m_list = plainScrollArea(rows);
    inner->addWidget(m_list, 1);
    column->addWidget(content);

    auto* cancel = new SoftButton(u"그만두기"_s, this);
    cancel->setObjectName(u"school-search-cancel"_s);
    column->addWidget(cancel, 0, Qt::AlignRight);

    // The button and Enter in the query field both start a search.
    connect(m_run, &QAbstractButton::clicked, this, &SchoolSearchDialog::search);
    connect(m_query, &QLineEdit::returnPressed, this, &SchoolSearchDialog::search);
    // Cancel rejects the dialog, which also makes the result check in search drop any later
    // answer.
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    m_query->setFocus();
}

SchoolSearchDialog::~SchoolSearchDialog() = default;

void SchoolSearchDialog::search() {
    const QString query = m_query->text().trimmed();
    // A query shorter than 2 characters after trimming is ignored, and the error and results are
    // left as they are.
    if (query.size() < kShortestQuery)
        return;
    // Before asking, the button is disabled and any old error cleared. showResults then shows the
    // previous results with the list visible.
    m_busy = true;
    m_run->setEnabled(false);
    m_error.clear();
    showResults();
    // Each search takes a new generation. The callback compares its captured number with the
    // current one, so only the latest answer counts.
    const quint64 generation = ++m_generation;
    m_client->searchSchools(query, this, [this, generation](const NeisResult<QList<SchoolRef>>& answer) {
        // Only the newest search of a dialog still open may change what it shows.
        if (generation != m_generation || result() != 0 || !isVisible())
            return;
        if (answer.ok())
            m_results = answer.value;
        else
            m_error = kFailed;
        m_busy = false;
        m_run->setEnabled(true);
        showResults();
    });
}

void SchoolSearchDialog::showResults() {
    // The error label and the list are shown one at a time, never both.
    m_errorLabel->setVisible(!m_error.isEmpty());
    m_list->setVisible(m_error.isEmpty());
    // The old rows are discarded, and a row is built again for every result.
    discardItems(m_rows, 1);
    for (qsizetype i = 0; i < m_results.size(); ++i) {
        auto* row = new SchoolRow(m_results.at(i), m_list->widget());
        row->setObjectName(u"school-result-"_s + QString::number(i));
        // Each row captures its school by value, so a tap still chooses the right school even
        // after m_results is replaced.
        connect(row, &QAbstractButton::clicked, this, [this, school = m_results.at(i)] {
            if (m_onChosen)
                m_onChosen(school);
            // The callback runs first, then accept closes the dialog.
            accept();
        });
        m_rows->insertWidget(int(i), row);
    }
}

// ---- the section

ClassSection::ClassSection(QWidget* parent)
    : SettingsSection(u"class"_s, u"우리 반"_s, u"급식·시간표는 여기 고른 학교와 학년·반으로 받아 옵니다."_s, parent) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* box = new FieldBox(u"학교 (눌러서 바꾸기)"_s, this);
    box->setObjectName(u"school-box"_s);
    m_schoolBox = box;
    m_schoolName = box->value();
    m_schoolName->setObjectName(u"school-name"_s);
    connect(box, &QAbstractButton::clicked, this, &ClassSection::openSearch);
    row->addWidget(box, 1);

    m_grade = new QComboBox(this);
    m_grade->setObjectName(u"class-grade"_s);
    m_grade->setFixedWidth(kGradeWidth);
    // Each item carries its grade number as data, which the activation handler reads back.
    for (int grade = 1; grade <= kGrades; ++grade)
        m_grade->addItem(QString::number(grade) + u"학년"_s, grade);
    // activated fires only on the user's choice, so index changes made by sync never reach the
    // store.
    connect(m_grade, &QComboBox::activated, this, [this](int index) {
        ConfigStore* store = services().stores.config;
        const qint64 grade = m_grade->itemData(index).toLongLong();
        if (store)
            store->update([grade](const AppConfig& c) { return c.copyWith({.grade = grade}); });
    });
    row->addWidget(m_grade);

    // Each number the field accepts is written to the store as the class number.
    m_classNo = new ClassNumberField(
        [this](const QString& number) {
            if (ConfigStore* store = services().stores.config)
                store->update([number](const AppConfig& c) { return c.copyWith({.classNo = number}); });
        },
        this);
    row->addWidget(m_classNo);

    m_roster = unitLabel(QString(), this);
    m_roster->setObjectName(u"class-roster"_s);
    m_roster->setTone(BoardLabel::Tone::mutedInk);
    m_roster->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_roster);
    body()->addLayout(row);

    if (ConfigStore* store = services().stores.config)
        connect(store, &ConfigStore::changed, this, &ClassSection::sync);
    // sync sets the school box's text before matchHeights reads the box's size hint.
    sync();
    matchHeights();
}

void ClassSection::sync() {
    const ConfigStore* store = services().stores.config;
    if (!store)
        return;
    const AppConfig& config = store->config();
    // An empty stored school name shows a prompt to choose one instead.
    m_schoolName->setText(config.school.schoolName.isEmpty() ? u"학교를 골라 주세요"_s : config.school.schoolName);
    // A stored grade outside the six is shown as the nearest one; what is stored stays as it is.
    const int shown = int(std::clamp<qint64>(config.grade, 1, kGrades));
    // For example, a stored grade of 0 shows grade 1 (index 0), and 9 shows grade 6 (index 5).
    if (m_grade->currentIndex() != shown - 1) {
        // The blocker stops setCurrentIndex from emitting signals during the refresh.
        const QSignalBlocker quiet(m_grade);
        m_grade->setCurrentIndex(shown - 1);
    }
    m_classNo->setNumber(config.classNo);
    // The roster count is the number of stored students, for example 25 gives "명단 25명".
    m_roster->setText(u"명단 "_s + QString::number(config.students.size()) + u"명"_s);
}

void ClassSection::openSearch() {
    // One dialog at a time: m_search is a QPointer, and it becomes null once the dialog, deleted
    // on close, is gone.
    if (m_search)
        return;
    m_search = new SchoolSearchDialog(
        services().neisClient(),
        [this](const SchoolRef& school) {
            if (ConfigStore* store = services().stores.config)
                store->update([school](const AppConfig& c) { return c.copyWith({.school = school}); });
        },
        this);
    m_search->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the dialog window-modal and returns at once; the choice arrives later through
    // the callback.
    m_search->open();
}

bool ClassSection::event(QEvent* event) {
    // Base handling runs first. A board theme change then re-matches the heights, since scaled
    // sizes change the school box's height.
    const bool handled = SettingsSection::event(event);
    if (isBoardThemeChange(event))
        matchHeights();
    return handled;
}

// The parts of the row stand as high as the school box.
void ClassSection::matchHeights() {
    // The grade list and the number field take the school box's hinted height as their fixed
    // height.
    const int height = m_schoolBox->sizeHint().height();
    m_grade->setFixedHeight(height);
    m_classNo->field()->setFixedHeight(height);
}

} // namespace veltro
