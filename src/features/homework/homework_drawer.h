#pragma once

#include "core/logic/classroom/roster.h"
#include "core/model/attendance_entry.h"
#include "core/model/homework.h"
#include "core/store/timers.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace veltro {

class HomeworkChip;
class SideDrawer;
class SideDrawerHeader;

// "3/4(화)" for a day text; any other text (a hand-edited file) as it stands.
[[nodiscard]] QString shortDue(const QString& day);

// The side drawer in which the teacher checks one homework or submission student by student: a tap moves
// a student between "아직" and "했어요", a long press opens the student's menu (done, not handed in, pass,
// absent), the deadline button marks everyone still missing as late, the target grid leaves students out,
// and passes are spent or given as rewards. It covers its host; its panel slides in from the right.
//
// It keeps only what it shows (the item, target picking, giving mode and the passes given from it); every
// change goes out through the callbacks and comes back in the next inputs.
class HomeworkDrawer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeworkDrawer)

public:
    // A to-do tile's colour change (late or back) is shown over this long.
    static constexpr int tileFadeMs = 200;

    struct Inputs {
        QList<Homework> items; // in tab order
        QString homeworkId;
        QStringList students; // roster lines
        QList<PassKind> passKinds;
        JoinDays studentJoined;
        QList<PassTxn> passes;
        QList<AttendanceEntry> attendance;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const QString& id, const QString& name)> toggleStudentDone;
        std::function<void(const QString& id, const QString& name, const std::optional<QString>& kind)>
            toggleHomeworkPass;
        std::function<void(const QString& id, const QString& name)> toggleExcluded;
        std::function<void(const QString& id)> markHomeworkLate;
        std::function<void(const QString& id)> clearHomeworkLate;
        std::function<void(const QString& id, const QString& name)> toggleStudentLate;
        std::function<void(const QString& id, const QString& name)> toggleHomeworkAbsent;
        std::function<void(const QStringList& names, const QString& reason)> grantPassToAll;
        std::function<void()> onClose; // after the closing slide
    };

    HomeworkDrawer(Callbacks callbacks, QWidget* host, Timers& timers);
    ~HomeworkDrawer() override;

    // Called on every board build; shows nothing new while the inputs are the same.
    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    // The id of the item shown now; "" without one.
    [[nodiscard]] QString shownId() const;
    [[nodiscard]] SideDrawer* frame() const { return m_frame; }
    // The name a student's tile writes now; "" for any other button.
    [[nodiscard]] static QString shownTileName(const QAbstractButton* tile);

private:
    struct Sets;
    class Tile;
    struct TodoLook;
    struct DoneLook;
    struct BodyShape;
    struct Body;

    [[nodiscard]] const Homework* shownItem() const;
    [[nodiscard]] Sets setsOf(const Homework& item) const;
    [[nodiscard]] QList<PassKind> passKindsOf(const Homework& item) const;
    [[nodiscard]] qint64 passesLeftOf(const Homework& item, const QString& name) const;
    [[nodiscard]] QStringList earned(const Homework& item, const Sets& sets) const;
    void refresh();
    void refreshHeader(const Homework* item);
    void refreshTabs(const Homework* shown);
    // Brings a made tab's text and look up to date; whether anything changed.
    bool refreshTab(HomeworkChip* tab, const Homework& item, const Homework& shown);
    void makeMoreTabs();
    [[nodiscard]] QString tabTextOf(const Homework& item);
    void dropBody();
    void buildBody(const Homework& item, const BodyShape& shape, const Sets* sets);
    void fillBody(const Homework& item, const Sets& sets);
    [[nodiscard]] QWidget* makeSummary();
    void fillSummary(const Homework& item, const Sets& sets);
    [[nodiscard]] QWidget* makeActions(const Homework& item);
    void fillActions(const Homework& item, const Sets& sets);
    [[nodiscard]] QWidget* makeTargetGrid(const Sets& sets);
    void addCheckLists(QVBoxLayout* column, bool allDone);
    [[nodiscard]] TodoLook todoLookOf(const Homework& item, const Sets& sets, const QString& name) const;
    [[nodiscard]] Tile* makeTodoTile(const QString& name, const TodoLook& look);
    [[nodiscard]] DoneLook doneLookOf(const Homework& item, const Sets& sets, const QString& name) const;
    [[nodiscard]] QWidget* makeDoneChip(const QString& name, const DoneLook& look);
    void placeTiles(const Homework& item, const Sets& sets);
    void placeChips(const Homework& item, const Sets& sets);
    void openMenu(const QString& name, QPoint globalAt);
    void usePass(const Homework& item, const QString& name);
    void grant(const Homework& item, const QStringList& names, bool all);
    // Runs `act` on the shown item only while the drawer is still on screen: menus and dialogs answer late.
    void whileShown(const std::function<void(const Homework&)>& act);

    Callbacks m_callbacks;
    Timers& m_timers;
    SideDrawer* m_frame;
    QWidget* m_content;
    SideDrawerHeader* m_header;
    QScrollArea* m_tabs;
    QWidget* m_tabsRow;
    QList<HomeworkChip*> m_tabChips; // the first listed items', in tab order: the rest are made on scrolling
    int m_tabsWidth = 0;             // how wide a row the made tabs are to fill
    bool m_moreTabsPending = false;
    QStringList m_tabIds;
    // A tab's text by item id, kept while neither the item nor what its count depends on changes.
    struct TabText {
        Homework item;
        QString text;
    };
    QHash<QString, TabText> m_tabTexts;
    QStringList m_tabStudents;
    JoinDays m_tabJoined;
    QList<AttendanceEntry> m_tabAttendance;
    QPointer<HomeworkChip> m_kindChip; // the header's, while it is there
    std::unique_ptr<Body> m_parts;     // the body on screen
    Inputs m_inputs;
    bool m_built = false;
    std::optional<QString> m_id;
    QString m_takenHomeworkId; // the homeworkId m_id was last taken from
    bool m_picking = false;
    bool m_giving = false;
    QHash<QString, QHash<QString, int>> m_given; // homework id → name → passes given from here
    int m_doneScroll = 0;
    QString m_bodyItemId;                                    // the item the body was last built for
    QHash<QString, std::pair<QColor, QColor>> m_todoColours; // name → fill and border its old tile showed
};

} // namespace veltro
