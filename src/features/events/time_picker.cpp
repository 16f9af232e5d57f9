/*
 * Builds and opens a dialog with a caption, an hour-and-minute editor and cancel and confirm
 * buttons. Confirm accepts and cancel rejects, and only acceptance reaches the caller's callback.
 * The dialog belongs to the asking widget's window rather than to the widget, and open() returns
 * at once. The caller gets the dialog pointer back.
 */
#include "features/events/time_picker.h"

#include "core/theme/board_label.h"
#include "core/theme/soft_button.h"
#include "features/common/pill.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The look of the board's date picker, so the two dialogs of one form read alike.
constexpr qreal kHelpTextPx = 18;
constexpr qreal kButtonTextPx = 18;
constexpr qreal kTimeTextPx = 32;
constexpr int kMargin = 20;
constexpr int kGap = 12;

} // namespace

QDialog* openTimePicker(QWidget* parent, const TimePickerOptions& options, std::function<void(QTime)> onChosen) {
    // `parent` must not be null. Because the dialog hangs off the window, deleting the asking form
    // does not delete the dialog, and the QPointer check below covers that case.
    auto* dialog = new QDialog(parent->window());
    dialog->setObjectName(u"time-picker"_s);
    // Closing frees the dialog together with its children, including the editor that the accepted
    // handler reads.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(options.title);

    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kGap);
    auto* help = new BoardLabel(options.title, kHelpTextPx);
    help->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(help);

    // An invalid initial time falls back to nine o'clock.
    auto* edit = new QTimeEdit(options.initial.isValid() ? options.initial : QTime(9, 0));
    edit->setObjectName(u"time-picker-edit"_s);
    edit->setDisplayFormat(u"HH:mm"_s);
    // Stepping past the end of a section rolls it over; for example, minutes stepped up from 59 go
    // to 00.
    edit->setWrapping(true);
    QFont font = edit->font();
    font.setPixelSize(int(kTimeTextPx));
    edit->setFont(font);
    column->addWidget(edit);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new SoftButton(options.cancelText);
    cancel->setObjectName(u"time-picker-cancel"_s);
    cancel->setPixelSize(kButtonTextPx);
    auto* confirm = new Pill(options.confirmText);
    confirm->setObjectName(u"time-picker-confirm"_s);
    confirm->setPixelSize(kButtonTextPx);
    confirm->setSelected(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);

    QObject::connect(cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QAbstractButton::clicked, dialog, &QDialog::accept);
    // The answer can come long after the tap: the form that asked may have gone by then.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [opener = QPointer<QWidget>(parent), edit, onChosen = std::move(onChosen)] {
                         // An empty callback is skipped. The editor is read inside the accepted
                         // handler, while the dialog that owns it still exists.
                         if (opener && onChosen)
                             onChosen(edit->time());
                     });
    dialog->open();
    // Focus is set after open() so that typing goes straight into the time field.
    edit->setFocus();
    return dialog;
}

} // namespace veltro
