/*
 * Runs the confirmed removal of one transaction. confirm gives the dialog an onSubmit that starts
 * removeEntry, which awaits the service, shows a toast for either result and hands the outcome
 * back to the dialog. The bool that confirm yields is the dialog's answer.
 */
#include "ui/economy/transaction_deletion.h"

#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "services/transaction_service.h"
#include "ui/economy/exchange_rule.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"

namespace zentavo {

namespace {

QString deletionText(const char* key)
{
    return LocKey(QStringLiteral("transaction_pages"), QString::fromLatin1(key)).text();
}

// The confirmation's own action: it stays open unless the removal succeeded.
QCoro::Task<Outcome<void>> removeEntry(TransactionService& transactions, QString id)
{
    // The coroutine owns its id by value, so the string stays valid while the removal is awaited.
    QCoro::Task<Outcome<void>> removing = transactions.remove(id);
    Outcome<void> removed = co_await std::move(removing);
    if (!removed.ok()) {
        ToastSink::show(removed.error().message(), ToastType::ERROR);
        co_return removed;
    }
    ToastSink::show(ExchangeRule::text("transaction_removed_sucessfully"), ToastType::SUCCESS);
    co_return removed;
}

// Does nothing and reports success; it fills the callback argument of showConfirmDialog, while the
// removal itself sits in the dialog's onSubmit.
QCoro::Task<Outcome<void>> confirmedNothing()
{
    co_return Outcome<void>::success();
}

} // namespace

QCoro::Task<bool> TransactionDeletion::confirm(QWidget* context, TransactionService& transactions, QString id)
{
    // onSubmit keeps a reference to the service and its own copy of id, so the service must live
    // until the dialog is done with it.
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = deletionText("title_transaction_delete"),
        .message = deletionText("desc_transaction_delete"),
        .submitType = ConfirmDialogSubmitType::DELETE,
        .seconds = 10,
        .showCancel = true,
        .showClose = true,
        .onSubmit = [&transactions, id] { return removeEntry(transactions, id); },
        .submitTestId = QStringLiteral("tid_confirm_delete"),
    });
    QCoro::Task<bool> asking
        = MobileConfirmDialog::showConfirmDialog(context, dialog, [] { return confirmedNothing(); });
    co_return co_await std::move(asking);
}

} // namespace zentavo
