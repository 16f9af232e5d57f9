#pragma once

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QWidget>

namespace veltro::test {

// Types `text` into the focused field the way a Korean keyboard does: the input method commits it. QTest's
// key clicks only know Latin-1.
inline void typeText(QWidget* field, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(field, &commit);
}

} // namespace veltro::test
