/*
 * Builds a message box with a confirm button and a cancel button and opens it without blocking.
 * The callback runs only when the confirm button was the one clicked and the parent still exists,
 * and WA_DeleteOnClose frees the box after either answer.
 */
#include "features/common/confirm_dialog.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace veltro {

void confirmAction(QWidget* parent, const QString& title, const QString& text, const QString& yesLabel,
                   std::function<void()> onYes) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(u"confirm-dialog"_s);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    QPushButton* yes = box->addButton(yesLabel, QMessageBox::AcceptRole);
    yes->setObjectName(u"confirm-yes"_s);
    box->addButton(u"취소"_s, QMessageBox::RejectRole)->setObjectName(u"confirm-no"_s);
    // The QPointer becomes null if the parent is deleted while the box is open, which is how the
    // click handler notices.
    const QPointer<QWidget> opener = parent;
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [yes, opener, onYes = std::move(onYes)](QAbstractButton* b) {
                         if (b == yes && opener && onYes)
                             onYes();
                     });
    box->open();
}

} // namespace veltro
