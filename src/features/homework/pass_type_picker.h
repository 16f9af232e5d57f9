#pragma once

#include "core/model/homework.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMenu;

namespace veltro {

// A pill naming the pass kinds a repeat rule accepts; a press opens a checked list to change them. The host
// keeps the list and hands it back after each change.
class PassTypePicker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PassTypePicker)

public:
    struct Inputs {
        QList<PassKind> passKinds; // every kind, the built-in one first
        QStringList selected;      // accepted ids; may hold ids of kinds since removed
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const QStringList& ids)> onChanged;
    };

    explicit PassTypePicker(Callbacks callbacks, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // The names of the accepted kinds that still exist: none, one name, or their count.
    [[nodiscard]] static QString labelOf(const QList<PassKind>& passKinds, const QStringList& selected);
    // The accepted ids after choosing `id` in the list: every occurrence removed, or the id appended.
    [[nodiscard]] static QStringList toggled(const QStringList& selected, const QString& id);
    // Some accepted id names a kind that exists.
    [[nodiscard]] static bool isActive(const QList<PassKind>& passKinds, const QStringList& selected);

    // Opens the list at `globalPos`; the list is also the return value, for tests.
    QMenu* openAt(const QPoint& globalPos);

    [[nodiscard]] QString text() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;

    Callbacks m_callbacks;
    Inputs m_inputs;
};

} // namespace veltro
