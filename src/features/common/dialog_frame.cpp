/*
 * Assembles the shared small-dialog layout: the help line, the caller's field, then a
 * right-aligned cancel button and an optional confirm button. The dialog opens window-modal over
 * the opener's top-level window. Cancel rejects and confirm accepts, and only acceptance reaches
 * the callback, which is guarded by a QPointer and a check that the opener is visible.
 */
#include "features/common/dialog_frame.h"

#include "core/theme/board_label.h"
#include "core/theme/pill.h"
#include "core/theme/soft_button.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace dialog_frame_detail {

constexpr qreal helpTextSize = 18;
constexpr qreal buttonTextSize = 18;
constexpr int margin = 20;
constexpr int gap = 12;

} // namespace dialog_frame_detail

QDialog* openDialogFrame(QWidget* opener, const DialogFrameRequest& request, QWidget* field,
                         std::function<void()> onAccepted) {
    using namespace dialog_frame_detail;
    // Parented to the opener's whole window rather than to the opener itself; opener is
    // dereferenced here, so it must be non-null.
    auto* dialog = new QDialog(opener->window());
    dialog->setObjectName(request.key);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(request.helpText);

    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(gap);
    auto* help = new BoardLabel(request.helpText, helpTextSize);
    help->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(help);
    // The layout makes `field` a child of the dialog, so it is deleted when the dialog closes.
    column->addWidget(field);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new SoftButton(request.cancelText);
    cancel->setObjectName(request.key + u"-cancel"_s);
    cancel->setPixelSize(buttonTextSize);
    buttons->addWidget(cancel);
    QObject::connect(cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
    // With an empty confirm text only cancel is shown, and the field must accept the dialog by
    // itself, as the date picker's activated connection does.
    if (!request.confirmText.isEmpty()) {
        auto* confirm = new Pill(request.confirmText);
        confirm->setObjectName(request.key + u"-confirm"_s);
        confirm->setPixelSize(buttonTextSize);
        confirm->setSelected(true);
        buttons->addWidget(confirm);
        QObject::connect(confirm, &QAbstractButton::clicked, dialog, &QDialog::accept);
    }
    column->addLayout(buttons);

    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [opener = QPointer<QWidget>(opener), onAccepted = std::move(onAccepted)] {
                         if (opener && opener->isVisible() && onAccepted)
                             onAccepted();
                     });
    // open() returns at once, so callers get the dialog back while it is showing and can connect
    // more signals to it.
    dialog->open();
    return dialog;
}

} // namespace veltro
