#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

namespace veltro {

class BoardLabel;
class FlowLayout;
class Pill;
class ToolPill;

// The attendance tool's form: who, what happened, the reason for the absence report, the period,
// and a note, for the span picked in the calendar. It shows the tool's draft and reports each tap;
// the tool keeps the draft and does the writing. Only the note's text lives here.
class AttendanceForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceForm)

public:
    struct Draft {
        QStringList roster; // the roster's names, in order
        QString today;
        qint64 periodCount = 0;
        QString from;
        QString to;
        QString kind = QStringLiteral("field");
        QString reason = QStringLiteral("sick");
        qint64 period = 1;
        QStringList picked;
        std::optional<QString> editingId;
        friend bool operator==(const Draft&, const Draft&) = default;
    };
    struct Callbacks {
        std::function<void(const QString& name)> onPick;
        std::function<void(const QString& kind)> onKind;
        std::function<void(const QString& reason)> onReason;
        std::function<void(qint64 period)> onPeriod;
        std::function<void()> onStop;
        std::function<void()> onPickRange;
        std::function<void()> onAdd;
    };

    // The notes offered for each reason, in the order shown.
    [[nodiscard]] static QStringList quickPhrases(const QString& reason);
    // The period pills offered for a schedule of `periodCount` periods.
    [[nodiscard]] static qint64 periodPillCount(qint64 periodCount);
    // "3월 5일", or "3월 5일~3월 9일 (5일)" with the span's weekdays.
    [[nodiscard]] static QString spanText(const QString& from, const QString& to);

    explicit AttendanceForm(Callbacks callbacks, QWidget* parent = nullptr);

    void setDraft(const Draft& draft);
    [[nodiscard]] QString note() const;
    void setNote(const QString& text);
    [[nodiscard]] QLineEdit* noteField() const { return m_note; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // One pill of a choice in its table's colour.
    void addChoice(FlowLayout* flow, QHash<QString, ToolPill*>& pills, const QString& keyPrefix, const QString& id,
                   const QString& label, quint32 color, const std::function<void(const QString&)>& onTap);
    void buildRoster();
    void buildPeriods();
    void showPhrases();
    void applyNoteLook();
    [[nodiscard]] BoardLabel* fieldLabel(const QString& text, QWidget* parent);

    Callbacks m_callbacks;
    Draft m_draft;
    bool m_shown = false;
    QString m_preedit; // what the input method is still composing in the note field

    BoardLabel* m_noRoster;
    QWidget* m_box;
    BoardLabel* m_title;
    ToolPill* m_stop;
    ToolPill* m_span;
    BoardLabel* m_todayMark;
    BoardLabel* m_whoLabel;
    QWidget* m_names;
    FlowLayout* m_namesFlow;
    QHash<QString, ToolPill*> m_namePills;
    QHash<QString, ToolPill*> m_kindPills;
    QWidget* m_reasonSection;
    QHash<QString, ToolPill*> m_reasonPills;
    BoardLabel* m_evidence;
    QWidget* m_phrases;
    FlowLayout* m_phrasesFlow;
    QWidget* m_periodSection;
    BoardLabel* m_periodLabel;
    QWidget* m_periods;
    FlowLayout* m_periodsFlow;
    QList<ToolPill*> m_periodPills;
    QLineEdit* m_note;
    Pill* m_addButton;
};

} // namespace veltro
