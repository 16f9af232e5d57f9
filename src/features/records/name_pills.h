#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <optional>

namespace veltro {

class FlowLayout;
class Pill;

// A wrapping row of one pill per name, for the records pages: the roster to pick a student from, the
// classmates who were there, one side of a quarrel. Any number of pills may be selected. Pills are kept
// by name and changed in place, so a tap can change the row it came from.
class NamePills final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NamePills)

public:
    // Each pill's object name is `keyPrefix` followed by its name.
    explicit NamePills(const QString& keyPrefix, QWidget* parent = nullptr);

    // The names in order; pills of names no longer given go.
    void setNames(const QStringList& names);
    [[nodiscard]] QStringList names() const { return m_names; }
    // Text after a name on its pill (a side mark, for example); empty for none.
    void setSuffixes(const QHash<QString, QString>& suffixes);
    void setSelected(const QSet<QString>& selected);
    // The fill of selected pills; none is the palette's accent.
    void setColor(std::optional<QColor> color);
    [[nodiscard]] Pill* pill(const QString& name) const { return m_pills.value(name); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

Q_SIGNALS:
    void tapped(const QString& name);

private:
    void applyLook(const QString& name);

    QString m_keyPrefix;
    FlowLayout* m_flow;
    QStringList m_names;
    QHash<QString, Pill*> m_pills;
    QHash<QString, QString> m_suffixes;
    QSet<QString> m_selected;
    std::optional<QColor> m_color;
};

} // namespace veltro
