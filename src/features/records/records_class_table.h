#pragma once

#include "core/logic/records/behaviour.h"
#include "core/model/behaviour_records.h"
#include "core/model/homework.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace veltro {

class PillChoice;
class ToneBar;

// A row of the class overview, kept by name so that a new note only repaints its own row; the whole row
// is the tap target for opening that student's report.
class ClassTableLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassTableLine)

public:
    ClassTableLine(qsizetype classmates, QWidget* parent = nullptr);

    void setSummary(const StudentSummary& summary, qsizetype classmates);
    [[nodiscard]] const StudentSummary& summary() const { return m_summary; }
    // The texts as drawn, left to right: name, five counts, the met classmates ("12/24").
    [[nodiscard]] QStringList texts() const;

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeToneBar();

    StudentSummary m_summary;
    qsizetype m_classmates;
    ToneBar* m_tone;
};

// The class overview of the behaviour records: per student, the notes of each kind in the chosen span.
class RecordsClassTable final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordsClassTable)

public:
    struct Inputs {
        QStringList roster; // names in roster order
        QList<StudentNote> notes;
        QList<PairingLog> pairings;
        QString today;
        RecordSpan span = RecordSpan::month;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(RecordSpan span)> onSpan;
        std::function<void(const QString& name)> onChoose;
    };

    explicit RecordsClassTable(Callbacks callbacks, QWidget* parent = nullptr);

    // Lines are kept by name: a new document only changes the lines' figures.
    void setInputs(const Inputs& inputs);
    [[nodiscard]] ClassTableLine* line(const QString& name) const { return m_lines.value(name); }

private:
    Callbacks m_callbacks;
    Inputs m_inputs;
    PillChoice* m_spans;
    QVBoxLayout* m_linesLayout;
    QHash<QString, ClassTableLine*> m_lines;
};

// The span's key as the pills name it: "month", "term", "all".
[[nodiscard]] QString recordSpanKey(RecordSpan span);
[[nodiscard]] PillChoice* recordSpanPills(RecordSpan selected, const QString& keyPrefix);

} // namespace veltro
