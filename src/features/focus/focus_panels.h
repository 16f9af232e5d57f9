#pragma once

#include "core/logic/school_day/focus_deadlines.h"
#include "core/model/lesson_plan.h"
#include "core/theme/palette.h"

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace veltro {

class NoticeMarkdown;

// How much larger than the configured size the notice is set under the clock: big after school, and smaller
// the more non-blank lines it has.
[[nodiscard]] qreal noticeScale(const QString& notice, bool afterSchool);

// A deadline's when-text with "까지" where it reads naturally (not for class events, nor for what is overdue).
[[nodiscard]] QString deadlineWhenText(const FocusDeadline& deadline, const QString& today);
[[nodiscard]] QColor deadlineColor(FocusDeadlineKind kind, const Palette& palette);

// The panels under the focus clock. Each is built from plain values and rebuilt when they change.

// The goal and activities of the period in view; a tap on an activity moves the class along.
class FocusLessonBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusLessonBox)

public:
    FocusLessonBox(const std::optional<LessonPlan>& plan, std::optional<qint64> period, const QString& subject,
                   std::function<void(qint64)> onTapActivity, std::function<void()> onEdit, QWidget* parent = nullptr);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    // Below 1 when the content is drawn smaller to fit the box's height.
    [[nodiscard]] qreal contentScale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fit();

    QWidget* m_content;
    qreal m_scale = 1;
};

// Today's notice on a soft band; it scrolls when it is longer than the band.
class FocusNoticeBand final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusNoticeBand)

public:
    FocusNoticeBand(const QString& notice, qreal fontSize, std::function<void()> onTap, QWidget* parent = nullptr);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] int noticePixelSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applySize();

    std::function<void()> m_onTap;
    qreal m_fontSize;
    QWidget* m_title;
    NoticeMarkdown* m_notice;
};

// The deadlines near today: one column for one or two, two columns from three on.
class FocusDeadlineBand final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusDeadlineBand)

public:
    FocusDeadlineBand(const QList<FocusDeadline>& deadlines, const QString& today, std::function<void()> onTap,
                      QWidget* parent = nullptr);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] int columns() const { return m_columns; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    int m_columns = 1;
};

// Today's absent students as chips; the whole box opens the attendance.
class FocusAbsentBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusAbsentBox)

public:
    static constexpr qsizetype maxChips = 8;

    FocusAbsentBox(const QStringList& names, std::function<void()> onTap, QWidget* parent = nullptr);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
};

// The presenter last picked and the button that picks the next one.
class FocusPresenterBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusPresenterBox)

public:
    FocusPresenterBox(const std::optional<QString>& name, qint64 left, bool roundDone, std::function<void()> onPick,
                      QWidget* parent = nullptr);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace veltro
