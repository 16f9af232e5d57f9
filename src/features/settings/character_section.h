#pragma once

#include "core/model/result.h"
#include "features/settings/settings_section.h"

#include <QHash>
#include <optional>

class QLineEdit;

namespace veltro {

class BoardLabel;
class CharacterChoiceTile;
class SettingsTile;
class SoftButton;

// A picture file the teacher chose for the class character, as the PNG data URL the class document keeps:
// refused unread when it is no plain file or too large, refused undecoded when its header gives no size or
// one past the caps, else decoded straight at the stored size. Safe to run off the screen's thread.
[[nodiscard]] Result<QString> characterPictureFrom(const QString& path);

// "우리 반 캐릭터": which character stands on the board, its name, and the class's own picture.
class CharacterSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharacterSection)

public:
    static constexpr qint64 kMaxPictureFileBytes = 32 * 1024 * 1024;

    explicit CharacterSection(QWidget* parent);

    void finishBeforeRemoval() override;
    [[nodiscard]] bool busy() const { return m_busy; }
    // Loads the picture at `path` as the chooser does once a file was picked.
    void loadPicture(const QString& path);

private:
    void sync();
    void pick();
    void storeName();
    void setNote(const std::optional<QString>& note);

    QHash<QString, CharacterChoiceTile*> m_choices;
    QLineEdit* m_name;
    QString m_nameGiven;
    SettingsTile* m_picture;
    SoftButton* m_clear;
    BoardLabel* m_note;
    bool m_busy = false;
    std::optional<QString> m_noteText;
};

} // namespace veltro
