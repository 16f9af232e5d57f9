#pragma once

#include <QDialog>
#include <QHash>
#include <functional>

class QCheckBox;

namespace veltro {

class ConfigStore;

// "알림판 위젯": a switch for each grid card, following the document as it changes. Switching a card
// on where it does not fit leaves it off and says why.
class AddCardDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddCardDialog)

public:
    static inline const QString kNoRoom = QStringLiteral("빈 칸이 부족해요. 다른 카드를 줄이거나 숨겨 주세요.");

    AddCardDialog(ConfigStore& store, std::function<void(const QString&)> say, QWidget* parent);

private:
    void refresh();

    ConfigStore& m_store;
    std::function<void(const QString&)> m_say;
    QHash<QString, QCheckBox*> m_switches;
};

} // namespace veltro
