#pragma once

#include "core/logic/classroom/groups.h"

#include <QList>
#include <QWidget>

class QScrollArea;

namespace veltro {

// One name on a group card, in the student's gender colour on a light tint of it, scaled down to fit.
class NameChip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameChip)

public:
    NameChip(const Student& student, QWidget* parent = nullptr);
    void setFontSize(qreal pixels);
    [[nodiscard]] qreal fontSize() const { return m_fontSize; }
    [[nodiscard]] const Student& student() const { return m_student; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Student m_student;
    qreal m_fontSize = 0;
};

// One group: "<no>모둠" over its names, laid out by groupNameFit from the board's largest group and longest
// name, so every card of a board writes names at one size.
class GroupCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupCard)

public:
    GroupCard(qint64 no, const StudentGroup& members, qint64 largest, qint64 longest, QWidget* parent = nullptr);
    [[nodiscard]] const GroupNameFit& fit() const { return m_fit; }
    [[nodiscard]] QScrollArea* names() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void layOut();

    qint64 m_no;
    qint64 m_largest;
    qint64 m_longest;
    GroupNameFit m_fit;
    QScrollArea* m_scroll;
    QWidget* m_lines;
    QList<NameChip*> m_chips;
};

// The groups as cards, at most four a row, rows sharing the height; the slots after the last group stay empty.
class GroupBoard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupBoard)

public:
    explicit GroupBoard(const GroupSplit& groups, QWidget* parent = nullptr);
    [[nodiscard]] const QList<GroupCard*>& cards() const { return m_cards; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<GroupCard*> m_cards;
};

} // namespace veltro
