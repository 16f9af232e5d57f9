#pragma once

#include "core/model/homework.h"
#include "features/homework/homework_draft.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QBoxLayout;
class QLineEdit;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class EntryKindPicker;
class FlowLayout;
class HomeworkChip;

// The inline form of the week events card that adds or edits one homework or submission. Every choice is
// written into the host's draft at once; the title waits for submit. It never stores anything itself.
class HomeworkForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeworkForm)

public:
    struct Inputs {
        QStringList students; // roster lines
        QString today;        // yyyyMMdd
        QString submitLabel;  // "넣기" when adding, "저장" when editing
        QList<PassKind> passKinds;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const HomeworkDraft&)> onSubmit; // the host stores the draft and closes the form
        std::function<void()> onCancel;
        std::function<void(const QString& title)> onPickEvent; // optional: offers the class-event kind
        std::function<void(const QString& text)> onMessage;    // a short message at the bottom of the board
    };

    // `draft` is the host's: the form edits it in place for as long as it lives.
    HomeworkForm(std::shared_ptr<HomeworkDraft> draft, Callbacks callbacks, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    [[nodiscard]] const HomeworkDraft& draft() const { return *m_draft; }

    // The title as typed so far (not yet in the draft until submit).
    [[nodiscard]] QString typedTitle() const;
    [[nodiscard]] QLineEdit* titleField() const { return m_title; }
    [[nodiscard]] bool rosterOpen() const { return m_rosterOpen; }
    [[nodiscard]] bool passesOpen() const { return m_passesOpen; }
    // The ids of the pass kinds the draft accepts: its own list, else the kind's defaults.
    [[nodiscard]] QStringList pickedPassTypes() const;
    // The names of the picked kinds: none, one name, or their count.
    [[nodiscard]] QString passLabel() const;

    // Checks and hands the draft to the host (the submit button and Enter).
    void submit();
    // Opens the due-day picker (the due-day pill).
    void pickDate();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void say(const QString& text) const;
    void toggleFromAll();
    void toggleName(const QString& name);
    void togglePass(const QString& id);
    void chooseKind(int entryKind);
    [[nodiscard]] QStringList names() const;
    [[nodiscard]] int targetCount() const;

    std::shared_ptr<HomeworkDraft> m_draft;
    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_fromAll;
    bool m_rosterOpen = false;
    bool m_passesOpen = false;
    bool m_built = false;
    bool m_focused = false;

    QVBoxLayout* m_column;
    QBoxLayout* m_firstRow = nullptr;
    EntryKindPicker* m_kindPicker = nullptr;
    QLineEdit* m_title = nullptr;
    HomeworkChip* m_due = nullptr;
    HomeworkChip* m_fromAllPill = nullptr;
    HomeworkChip* m_rosterPill = nullptr;
    HomeworkChip* m_couponPill = nullptr;
    HomeworkChip* m_passPill = nullptr;
    HomeworkChip* m_submit = nullptr;
    HomeworkChip* m_cancel = nullptr;
    QWidget* m_rosterSection = nullptr;
    BoardLabel* m_rosterNote = nullptr;
    FlowLayout* m_rosterChips = nullptr;
    QWidget* m_passSection = nullptr;
    FlowLayout* m_passChips = nullptr;
};

} // namespace veltro
