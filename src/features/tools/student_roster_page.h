#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QTextEdit;
class QScrollArea;
class QStackedWidget;

namespace veltro {

class BoardLabel;
class StudentCard;
class StudentKindPicker;
class StudentManager;
class ToolPill;

// The roster list of the student manager: one card per roster line filling the page, or the whole roster as
// text, and a field that adds students one at a time.
class StudentRosterPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StudentRosterPage)

public:
    explicit StudentRosterPage(StudentManager& manager, QWidget* parent = nullptr);

    // Shows the manager's present state; cheap when nothing it shows changed.
    void refresh();
    // Text mode on makes the editor with the present lines; off drops it.
    void setTextMode(bool on);
    [[nodiscard]] QTextEdit* textEditor() const { return m_editor; }
    // The editor's whole text replaced, counted as stored already.
    void replaceText(const QString& text);
    // The cards' layout in the present page size, for tests and pictures.
    [[nodiscard]] qreal cardScale() const { return m_scale; }
    [[nodiscard]] bool scrolls() const;
    // Every card's name as the card draws it.
    [[nodiscard]] QStringList shownNames() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutCards();
    void submitName();

    StudentManager& m_manager;
    BoardLabel* m_count;
    BoardLabel* m_notice;
    StudentKindPicker* m_picker;
    QStackedWidget* m_body;
    QScrollArea* m_scroll;
    QWidget* m_grid;
    BoardLabel* m_empty;
    QList<StudentCard*> m_cards;
    QTextEdit* m_editor = nullptr;
    QString m_editorApplied; // the editor's text when it was last stored
    QWidget* m_addRow;
    QLineEdit* m_add;
    qreal m_scale = 1;
    bool m_layoutPending = false;
};

// "줄 쿠폰" and one pill per pass kind, shared by the roster and homework pages; nothing with one kind.
class StudentKindPicker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StudentKindPicker)

public:
    explicit StudentKindPicker(StudentManager& manager, QWidget* parent = nullptr);
    void refresh();

private:
    StudentManager& m_manager;
    QString m_shown;
};

} // namespace veltro
