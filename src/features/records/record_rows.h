#pragma once

#include "core/model/behaviour_records.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace veltro {

class BoardLabel;

// Takes a part out of the tree at once, so nothing of it is seen or found any more, and deletes it when the
// event loop comes back: one of its own buttons may still be delivering the click that replaced it.
void retireWidget(QWidget* part);

// A small stadium of text: a kind, a side, a mark or a count. Filled, outlined or both.
class ChipLabel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChipLabel)

public:
    struct Look {
        QColor text;
        std::optional<QColor> fill;   // none: the palette's surface
        std::optional<QColor> border; // none: no border
        qreal pixelSize = 14.4;       // at scale 1
    };

    ChipLabel(const QString& text, const Look& look, QWidget* parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] const Look& look() const { return m_look; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Look m_look;
};

// The colour on a faint fill of itself: the badges of the report's lines.
[[nodiscard]] ChipLabel::Look tintedLook(const QColor& colour);
// White on the colour.
[[nodiscard]] ChipLabel::Look solidLook(const QColor& colour);

// A rounded panel of the report on the soft accent: a title with an optional element at its right end, an
// optional muted subtitle, then the content.
class RecordPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordPanel)

public:
    RecordPanel(const QString& title, const QString& subtitle, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    [[nodiscard]] QVBoxLayout* content() const { return m_content; }
    [[nodiscard]] QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoardLabel* m_title;
    QVBoxLayout* m_content;
};

// One line of a report list: a lead in a narrow column, a badge, then a muted text that may wrap.
class RecordLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordLine)

public:
    RecordLine(const QString& lead, const QString& badge, const QColor& colour, const QString& text,
               QWidget* parent = nullptr);
    // Lead, badge and text as shown.
    [[nodiscard]] QStringList texts() const { return m_texts; }

private:
    QStringList m_texts;
};

// "<label> <count><unit>" in the colour, on the surface with a faint border of the colour.
[[nodiscard]] ChipLabel* countChip(const QString& label, qint64 count, const QColor& colour, const QString& unit);

// A plain muted line for an empty list.
[[nodiscard]] BoardLabel* blankLine(const QString& text);

// One figure of the report's band: a large value, its label and an optional line under it.
class ReportStat final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportStat)

public:
    ReportStat(const QString& label, const QString& value, const QString& sub, std::optional<QColor> colour,
               QWidget* parent = nullptr);
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QString value() const { return m_value; }
    [[nodiscard]] QString sub() const { return m_sub; }
    [[nodiscard]] std::optional<QColor> colour() const { return m_colour; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QString m_value;
    QString m_sub;
    std::optional<QColor> m_colour;
};

// One note in the report: its kind, the student's side, its day, whose note it is, the text and the
// classmates; a tap opens it, the close button removes it.
class NoteRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteRow)

public:
    NoteRow(const StudentNote& note, const QString& student, std::function<void()> onTap,
            std::function<void()> onDelete, QWidget* parent = nullptr);
    [[nodiscard]] const StudentNote& note() const { return m_note; }
    // Everything the row shows, left to right.
    [[nodiscard]] QStringList texts() const { return m_texts; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    StudentNote m_note;
    QStringList m_texts;
    std::function<void()> m_onTap;
};

} // namespace veltro
