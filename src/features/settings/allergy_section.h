#pragma once

#include "features/settings/settings_section.h"

#include <QHash>

class QLineEdit;

namespace veltro {

class BoardLabel;
class Pill;
class SettingsTile;

// "우리 반 알레르기": the eighteen numbered allergens of the school meals as chips; a tap marks or
// unmarks one for the class, and the meal card then warns about dishes that hold it.
class AllergySection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AllergySection)

public:
    static constexpr int kAllergens = 18;

    explicit AllergySection(QWidget* parent);

    // "아직 고른 것이 없어요." or "2가지를 조심합니다 · 난류, 대두".
    [[nodiscard]] static QString summaryOf(const QList<qint64>& allergies);

private:
    void sync();

    QHash<qint64, Pill*> m_chips;
    BoardLabel* m_summary;
};

// "나이스 자료": when the school data last came, or why it did not; a button that fetches it all again
// with the weather; and which NEIS key is in use, with a field for the teacher's own key.
class NeisSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NeisSection)

public:
    explicit NeisSection(QWidget* parent);

    // The line about the key in use: the installation's, the teacher's or none.
    [[nodiscard]] QString keyState() const;

private:
    void sync();
    void storeKey();

    BoardLabel* m_status;
    SettingsTile* m_refresh;
    BoardLabel* m_keyState;
    QLineEdit* m_key;
    BoardLabel* m_keyNote;
};

} // namespace veltro
