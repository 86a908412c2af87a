#pragma once

#include "foundation/currency_enum.h"
#include "foundation/transaction_action.h"

#include <QString>

class QWidget;

namespace zentavo {

// The toast after an instant exchange: one centred row of a prefix, the received currency's
// icon and the figure ending in "!" ("You got [gem] 3.3 Gems!").
class ExchangeToast {
public:
    ExchangeToast() = delete;

    static inline const QString bodyName = QStringLiteral("tid_exchange_toast");

    // The row; `figure` is the text after the icon.
    static QWidget* body(const QString& prefix, TransactionAction action, const QString& figure);
    // Shows it as a SUCCESS toast.
    static void show(const QString& prefix, TransactionAction action, const QString& figure);
    // The row's texts joined by spaces, the icon as "[gem]" or "[piggy]" (what tests read).
    static QString textOf(const QWidget* body);
};

} // namespace zentavo
