#pragma once

#include "core/model/school_settings.h"
#include "core/store/timers.h"
#include "features/common/clipboard.h"

#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QMimeData;
class QScrollArea;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class QrClipboardBanner;
class QrLinkRow;
class BottomMessage;
class QrPicture;
class ToolPill;
class ToolShell;

// The page where the teacher turns a link or a short text into a QR code for pupils' phones, and finds
// the codes made before: starred ones first, then the recent ones.
class QrTool final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QrTool)

public:
    struct Inputs {
        QList<QrLink> qrLinks; // in stored order
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<QrLink(const QString& content)> useQr;
        std::function<void(const QString& id)> toggleQrStar;
        std::function<void(const QString& id, const QString& title)> renameQr;
        std::function<void(const QString& id)> removeQr;
        std::function<void(const QrLink& link)> restoreQr;
        std::function<void(const QrLink& link)> onShow;
        std::function<void()> onClose;
        // Answers with the clipboard's plain text, now or later.
        std::function<void(const ClipboardTextReply& reply)> readClipboard;
    };

    QrTool(Callbacks callbacks, QWidget* parent, Timers& timers);
    ~QrTool() override;

    void setInputs(const Inputs& inputs);

    // The id of the link picked in the list, whether or not that link still exists.
    [[nodiscard]] std::optional<QString> selectedId() const { return m_selectedId; }
    // The text of the message at the bottom, empty when none is shown.
    [[nodiscard]] QString message() const;
    // "QR_", the title with the characters file names cannot hold replaced by "_", and ".png".
    [[nodiscard]] static QString suggestedPngName(const QString& title);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    class DropZone;

    QWidget* buildLeftColumn();
    QWidget* buildPreview();
    void open();
    bool make(const QString& text);
    void paste();
    // What files or text let go over the page do: the first Internet shortcut's address, else the text.
    void dropped(const QMimeData& data);
    void showLink(const QrLink& link);
    void rename(const QrLink& link);
    void remove(const QrLink& link);
    void copyImage(const QrLink& link);
    void savePng(const QrLink& link);
    void writePng(const QrLink& link, const QString& chosenPath);
    void copyLink(const QrLink& link);
    void say(const QString& text);
    void select(const std::optional<QString>& id);
    void setDragging(bool dragging);
    void showSuggestion(const std::optional<QString>& link);

    void applyInputFont();
    void refreshList();
    void refreshPreview();
    [[nodiscard]] std::optional<QrLink> selected() const;
    [[nodiscard]] QString fontFamily() const;

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_opened = false;
    std::optional<QString> m_selectedId;
    std::optional<QString> m_suggestion;

    ToolShell* m_shell;
    DropZone* m_dropZone;
    QLineEdit* m_input;
    QrClipboardBanner* m_banner;
    BoardLabel* m_emptyList;
    QScrollArea* m_scroll;
    QVBoxLayout* m_listLayout;
    BoardLabel* m_starredHeading;
    BoardLabel* m_recentHeading;
    QMap<QString, QrLinkRow*> m_rows;

    QWidget* m_preview;
    BoardLabel* m_emptyPreview;
    QrPicture* m_picture;
    BoardLabel* m_previewTitle;
    BoardLabel* m_previewContent;
    BoardLabel* m_previewNotice;
    ToolPill* m_starPill;

    BottomMessage* m_message;
};

} // namespace veltro
