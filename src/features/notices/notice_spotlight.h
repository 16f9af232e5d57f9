#pragma once

#include "core/model/notice.h"
#include "core/model/ordered_map.h"
#include "core/theme/app_theme.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QStackedLayout;

namespace veltro {

class BoardLabel;
class CardSpotlight;
class FitToCard;
class NoticeCalendar;
class NoticeMarkdown;
class NoticeTextEdit;
class RoundedPanel;
class SoftButton;

// The notice as a full-screen chalkboard: fitted as large as it goes for reading from the back, with
// its clock and history, and editable in place so the teacher never switches screens to correct it.
class NoticeSpotlight final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeSpotlight)

public:
    struct Inputs {
        QString text; // today's full notice, repeats included
        QDateTime now;
        QString ownText;     // today's own notice
        qreal fontSize = 45; // the editor's size until the board has found one
        QString todayYmd;
        OrderedMap<QString, QString> notices;
        QList<NoticeRepeat> noticeRepeats;
        OrderedMap<QString, QList<NoticeStamp>> noticeLog;
        bool startEditing = false;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void(const QString& day)> onOpenBoard;
        std::function<void()> onClose;
        std::function<void(const QString& day, const QString& text)> onSave;
        std::function<void(bool editing)> onEditing;
    };

    static constexpr int fitStart = 45;
    static constexpr int fitMin = 20;
    static constexpr int fitMax = 220;

    NoticeSpotlight(Callbacks callbacks, const Inputs& inputs, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);

    // "닫기": the text being written is stored first.
    void closeSpotlight();
    // The board calls this before it removes the spotlight for any other reason.
    void finishBeforeRemoval();

    [[nodiscard]] QString viewYmd() const { return m_viewYmd; }
    [[nodiscard]] QString shownMonth() const { return m_month; }
    [[nodiscard]] bool isEditing() const { return m_editDay.has_value(); }
    [[nodiscard]] bool isHistoryOpen() const { return m_historyOpen; }
    [[nodiscard]] std::optional<int> stampIndex() const { return m_stampIndex; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString footNote() const;

    // The board's palette turned into chalk on a green board.
    [[nodiscard]] static Palette chalkOn(const Palette& board);

    // The view's steps, public so the screen can be driven like the teacher would.
    void pick(const QString& day);
    void shiftMonth(int delta);
    void startEditing();
    void finishEditing();
    void toggleHistory();
    void chooseStamp(int index);

protected:
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QString textOf(const QString& day) const;
    [[nodiscard]] QString ownOf(const QString& day) const;
    [[nodiscard]] QList<NoticeStamp> stampsOf(const QString& day) const;
    [[nodiscard]] QString shownDay() const { return m_editDay.value_or(m_viewYmd); }
    [[nodiscard]] QString boardText() const;
    [[nodiscard]] qreal editPx() const;
    void placeChalkTheme();
    void refresh();
    void refreshBoard();
    void refreshHistory();
    void refreshActions();
    void boardSettled(int fontSize);

    Callbacks m_callbacks;
    Inputs m_inputs;

    QString m_viewYmd;
    QString m_month;
    std::optional<QString> m_editDay;
    bool m_historyOpen = false;
    std::optional<int> m_stampIndex;
    std::optional<int> m_fittedSize;
    bool m_editWhenFitted = false;
    QString m_boardToken;

    QWidget* m_host;
    CardSpotlight* m_frame;
    class DateButton;
    DateButton* m_dateButton;
    class ChalkClock;
    ChalkClock* m_clock;
    BoardLabel* m_footNote;
    QStackedLayout* m_body;
    QWidget* m_viewing;
    QWidget* m_history;
    NoticeCalendar* m_calendar;
    RoundedPanel* m_stampBox;
    QWidget* m_board;
    FitToCard* m_fit;
    NoticeMarkdown* m_markdown;
    BoardLabel* m_boardEmpty;
    QWidget* m_editing;
    NoticeTextEdit* m_editor;
    BoardLabel* m_repeatsNote;
    SoftButton* m_todayButton;
    SoftButton* m_editButton;
    SoftButton* m_pageButton;
    SoftButton* m_doneButton;
};

} // namespace veltro
