/*
 * Declares the notice page widget, the Inputs snapshot it renders and the Callbacks through which
 * it reports edits. The page keeps no notes of its own; changes go out through the callbacks and
 * come back as new Inputs.
 */
#pragma once

#include "core/model/notice.h"
#include "core/model/ordered_map.h"
#include "features/notices/notice_day_editor.h"
#include "features/notices/notice_repeats_panel.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class CardSizeButtons;
class NoticeCalendar;
class NoticeChip;
class RoundedPanel;
class SoftButton;

// The teacher's notice page: a calendar of written days, the list of them newest first, one day's editor,
// and the repeating notices.
class NoticeBoardPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeBoardPage)

public:
    // The defaulted equality compares every field, which lets setInputs skip snapshots that have
    // not changed.
    struct Inputs {
        // Notes keyed by yyyyMMdd day text. A missing day or blank text counts as not written.
        OrderedMap<QString, QString> notices;
        // Per-day stamps; the page passes each day's list to stampSummary for the editor.
        OrderedMap<QString, QList<NoticeStamp>> noticeLog;
        std::optional<QString> initialYmd; // read when the page is made; none: today
        QList<NoticeRepeat> noticeRepeats;
        QString todayYmd;
        // Passed to both the size buttons and the editor. onSetFontSize reports changes, and they
        // come back through new Inputs.
        int fontSize = 45;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    // onSetNotice, onSetFontSize and onClose are checked before they are called. The three repeat
    // callbacks are passed unchecked to the repeats panel.
    struct Callbacks {
        std::function<void(const QString& day, const QString& text)> onSetNotice;
        std::function<void(int size)> onSetFontSize;
        std::function<void(const NoticeRepeat&)> onAddRepeat;
        std::function<void(const QString& id, const NoticeRepeat&)> onUpdateRepeat;
        std::function<void(const QString& id)> onRemoveRepeat;
        std::function<void()> onClose;
    };

    NoticeBoardPage(Callbacks callbacks, const Inputs& inputs, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    // Stores what is being written; the board calls this before it takes the page away.
    void finishBeforeRemoval();

    [[nodiscard]] QString viewYmd() const { return m_viewYmd; }
    [[nodiscard]] QString shownMonth() const { return m_month; }
    [[nodiscard]] bool isRepeatsMode() const { return m_repeatsMode; }
    [[nodiscard]] QString title() const;
    // The written days, latest first.
    [[nodiscard]] QStringList writtenDays() const;
    [[nodiscard]] NoticeDayEditor* editor() const { return m_editor; }
    [[nodiscard]] NoticeRepeatsPanel* repeatsPanel() const { return m_repeatsPanel; }

    // All three are public so the page can be driven without clicks. Each one ends in a refresh.
    void pick(const QString& day);
    void shiftMonth(int delta);
    void setRepeatsMode(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void refreshDayList();
    void replaceMain();
    [[nodiscard]] QString hintFor(const QString& day) const;

    Callbacks m_callbacks;
    Inputs m_inputs;
    // The day the editor shows. It is kept in repeats mode and used for the panel's weekday.
    QString m_viewYmd;
    // yyyyMM. It matches the viewed day after pick, and may differ from it after shiftMonth.
    QString m_month;
    bool m_repeatsMode = false;

    BoardLabel* m_title;
    QWidget* m_aheadMark;
    CardSizeButtons* m_sizeButtons;
    SoftButton* m_todayButton;
    NoticeCalendar* m_calendar;
    NoticeChip* m_repeatsButton;
    RoundedPanel* m_dayBox;
    QVBoxLayout* m_dayRows;
    BoardLabel* m_noDays;
    QVBoxLayout* m_main;
    // QPointer nulls itself if the widget is destroyed. replaceMain also clears these pointers, or
    // replaces them, when it drops a widget.
    QPointer<NoticeDayEditor> m_editor;
    QPointer<NoticeRepeatsPanel> m_repeatsPanel;
    // The text that refreshDayList last built rows for. A matching key skips the rebuild.
    QString m_dayListKey;
};

} // namespace veltro
