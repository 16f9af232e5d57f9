#pragma once

#include "core/model/notice.h"
#include "core/model/ordered_map.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace veltro {

// Which days of a month carry a notice: their own text, or only repeats that fall on them.
struct NoticeDayMarks {
    QSet<QString> own;
    QSet<QString> repeat;

    friend bool operator==(const NoticeDayMarks&, const NoticeDayMarks&) = default;
};
[[nodiscard]] NoticeDayMarks noticeDayMarks(const QString& month, const OrderedMap<QString, QString>& notices,
                                            const QList<NoticeRepeat>& repeats);

// A month of days, weeks starting on Sunday, with a dot under every day that has a notice. The notice page
// and the chalkboard's history both pick days with it.
class NoticeCalendar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeCalendar)

public:
    struct Inputs {
        QColor selectedInk;
        QColor sundayInk;
        QString month;       // yyyyMM
        QString selectedYmd; // empty: nothing selected
        QString todayYmd;
        NoticeDayMarks marks;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void(int)> onShift;
        std::function<void(const QString&)> onPick;
    };

    explicit NoticeCalendar(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    // Where a day of the shown month is drawn (empty for a day outside it).
    [[nodiscard]] QRectF dayRect(const QString& ymd) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] qreal cellWidth(int width) const;
    [[nodiscard]] qreal headerHeight() const;
    [[nodiscard]] qreal cellHeight() const;
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] QString dayAt(QPointF at) const;
    void placeArrows();

    Callbacks m_callbacks;
    Inputs m_inputs;
    QAbstractButton* m_previous;
    QAbstractButton* m_next;
};

} // namespace veltro
