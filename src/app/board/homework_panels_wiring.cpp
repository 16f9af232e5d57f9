#include "app/board/homework_panels_wiring.h"

#include "core/actions/homework_actions.h"

namespace veltro {

HomeworkRepeatsPanel::Inputs repeatsPanelInputs(const AppConfig& config, const BoardView& view) {
    return {config.homeworkRepeats, view.passKinds, config.students, view.today};
}

HomeworkRepeatsPanel::Callbacks repeatsPanelCallbacks(const StoreEdits& edits, std::function<void()> onClose) {
    return {
        .onAdd = edits([](ConfigStore& store, const Clock& clock, const HomeworkRepeat& rule) {
            HomeworkActions::addHomeworkRepeat(store, rule, clock);
        }),
        .onUpdate = edits([](ConfigStore& store, const Clock&, const QString& id, const HomeworkRepeat& rule) {
            HomeworkActions::updateHomeworkRepeat(store, id, rule);
        }),
        .onRemove = edits([](ConfigStore& store, const Clock&, const QString& id) {
            HomeworkActions::removeHomeworkRepeat(store, id);
        }),
        .onClose = std::move(onClose),
    };
}

} // namespace veltro
