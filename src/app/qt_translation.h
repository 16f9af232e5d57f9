#pragma once

class QCoreApplication;

namespace veltro {

// Puts the toolkit's own texts in Korean: the menus of text fields (undo, cut, copy, paste …), the file
// dialogs and the standard buttons. The translation is read from the "translations" folder beside the
// program, as the Windows package carries it, else from the toolkit's installation. False when neither has
// it; the program then runs with those texts in English.
bool installQtKorean(QCoreApplication& app);

} // namespace veltro
