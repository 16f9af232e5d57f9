#pragma once

#include "core/model/homework.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QWidget>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class StudentKindEditor;
class StudentLedgerList;
class StudentManager;
class StudentNewKindForm;

// The coupon page of the student manager: an editor per pass kind with how many are out, a form that makes
// a new kind, and beside them the ledger of every pass given, spent, taken back or refunded.
class StudentCouponsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StudentCouponsPage)

public:
    explicit StudentCouponsPage(StudentManager& manager, QWidget* parent = nullptr);
    ~StudentCouponsPage() override;

    void refresh();

    // What the ledger lists now: day bands ("3월 9일 (일) · 2건") and entries, newest first.
    [[nodiscard]] QStringList ledgerTexts() const;
    [[nodiscard]] QString ledgerEmptyText() const;

private:
    void refreshKinds();
    void refreshLedger();

    StudentManager& m_manager;
    QVBoxLayout* m_editors;
    QMap<QString, StudentKindEditor*> m_editorById;
    QStringList m_editorOrder;
    StudentNewKindForm* m_form;

    BoardLabel* m_ledgerCount;
    QWidget* m_filters;
    QString m_filtersShown;
    QLineEdit* m_search;
    StudentLedgerList* m_list;
    QWidget* m_head;
    QScrollArea* m_listScroll;
    BoardLabel* m_ledgerEmpty;
    QString m_ledgerShown;

    // Per entry of the ledger: its day and clock text, made once per ledger.
    struct Stamp {
        QString ymd;
        QString hm;
    };
    QList<PassTxn> m_stampedFor;
    QList<Stamp> m_stamps;
};

} // namespace veltro
