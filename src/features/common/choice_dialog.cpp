/*
 * Builds a column of option buttons, hands it to the shared dialog frame, and reports which button
 * was pressed once the frame accepts. The choice travels through a shared string: each button
 * writes it before accepting, and the frame's callback reads it.
 */
#include "features/common/choice_dialog.h"

#include "core/theme/soft_button.h"
#include "features/common/dialog_frame.h"

#include <QDialog>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace veltro {

namespace choice_dialog_detail {

constexpr qreal optionTextSize = 20;
constexpr int optionGap = 8;

} // namespace choice_dialog_detail

QDialog* openChoiceDialog(QWidget* opener, const QString& key, const QString& title, const QList<ChoiceOption>& options,
                          std::function<void(const QString& chosenKey)> onChosen) {
    using namespace choice_dialog_detail;
    auto* field = new QWidget;
    auto* column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(optionGap);
    QList<SoftButton*> buttons;
    for (const ChoiceOption& option : options) {
        auto* button = new SoftButton(option.label);
        button->setObjectName(option.key);
        button->setPixelSize(optionTextSize);
        column->addWidget(button);
        buttons.append(button);
    }
    // Shared so the button lambdas and the frame's callback see the same string; it stays empty
    // unless an option was clicked, so any other way of closing reports nothing.
    auto chosen = std::make_shared<QString>();
    QDialog* dialog =
        openDialogFrame(opener, {.key = key, .helpText = title}, field, [chosen, onChosen = std::move(onChosen)] {
            if (onChosen && !chosen->isEmpty())
                onChosen(*chosen);
        });
    for (SoftButton* button : std::as_const(buttons)) {
        // The dialog is the context object, so these connections end with it; each key is copied
        // from the button's object name when connecting.
        QObject::connect(button, &QAbstractButton::clicked, dialog, [dialog, chosen, k = button->objectName()] {
            *chosen = k;
            dialog->accept();
        });
    }
    return dialog;
}

} // namespace veltro
