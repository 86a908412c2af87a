#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace zentavo {

class TransactionService;

// The deletion of a scheduled or pending entry from the balance dialogs: the DELETE
// confirmation ("tid_confirm_delete") whose confirm awaits the removal; a failed removal shows
// its error and keeps the confirmation open, a removal done shows
// "transaction_removed_sucessfully".
class TransactionDeletion {
public:
    TransactionDeletion() = delete;

    // Whether the entry was removed.
    static QCoro::Task<bool> confirm(QWidget* context, TransactionService& transactions, QString id);
};

} // namespace zentavo
