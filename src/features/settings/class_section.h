#pragma once

#include "core/model/school_settings.h"
#include "features/settings/settings_section.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class NeisClient;
class SoftButton;

// The class number: a short field with "반" behind it. What is typed is handed over after each change,
// on Enter and on a tap outside, unless it is blank or the number already stored.
class ClassNumberField final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassNumberField)

public:
    static constexpr int kWidth = 132;
    static constexpr int kFieldWidth = 40;

    ClassNumberField(std::function<void(const QString&)> onChange, QWidget* parent);

    // The number stored now. The field follows it only when it changed and differs from what is shown,
    // and never while the teacher is typing in it.
    void setNumber(const QString& number);
    [[nodiscard]] QLineEdit* field() const { return m_field; }

private:
    void save();

    std::function<void(const QString&)> m_onChange;
    QString m_number;
    QLineEdit* m_field;
};

// The school search: a name is sent to the school-data service, the schools found are listed, and a
// tap on one chooses it. A late answer (the dialog closed, or a newer search sent) is dropped.
class SchoolSearchDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SchoolSearchDialog)

public:
    static constexpr int kShortestQuery = 2;

    SchoolSearchDialog(const NeisClient& client, std::function<void(const SchoolRef&)> onChosen, QWidget* parent);
    ~SchoolSearchDialog() override;

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] QList<SchoolRef> results() const { return m_results; }

private:
    void search();
    void showResults();

    std::unique_ptr<NeisClient> m_client;
    std::function<void(const SchoolRef&)> m_onChosen;
    QLineEdit* m_query;
    SoftButton* m_run;
    BoardLabel* m_errorLabel;
    QScrollArea* m_list;
    QVBoxLayout* m_rows;
    QList<SchoolRef> m_results;
    QString m_error;
    bool m_busy = false;
    quint64 m_generation = 0;
};

// "우리 반": the school (through the school search), the grade, the class number and how many students
// the roster holds. Every change goes to the class's document at once.
class ClassSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassSection)

public:
    static constexpr int kGradeWidth = 132;

    explicit ClassSection(QWidget* parent);

    [[nodiscard]] SchoolSearchDialog* searchDialog() const { return m_search; }

protected:
    bool event(QEvent* event) override;

private:
    void sync();
    void openSearch();
    void matchHeights();

    QWidget* m_schoolBox;
    BoardLabel* m_schoolName;
    QComboBox* m_grade;
    ClassNumberField* m_classNo;
    BoardLabel* m_roster;
    QPointer<SchoolSearchDialog> m_search;
};

} // namespace veltro
