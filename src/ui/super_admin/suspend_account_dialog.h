#pragma once

#include "foundation/timestamp.h"
#include "model/account.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class DateTimeField;
struct SuperAdminServices;

// Asks staff from when a family is suspended: today's midnight at first, or a day and time up
// to a year ahead. It closes with the chosen moment (milliseconds since the epoch) and writes
// nothing; cancelled, it closes with nothing.
class SuspendAccountDialog : public QWidget {
    Q_OBJECT

public:
    static inline const QString page = QStringLiteral("page_accounts");
    static constexpr int daysAhead = 365;

    SuspendAccountDialog(const SuperAdminServices& services, Account account, QWidget* parent = nullptr);

    // None for the moment it is made, until its first turn of the event loop.
    const std::optional<Timestamp>& chosen() const { return chosen_; }
    // Empty ("—") until the first moment is chosen.
    DateTimeField* dateField() const { return dateField_; }

Q_SIGNALS:
    void suspensionChosen(const zentavo::Timestamp& from);

private:
    void startAtMidnight();
    void submit();

    const SuperAdminServices& s_;
    const Account account_;
    std::optional<Timestamp> chosen_;
    QVBoxLayout* content_ = nullptr;
    DateTimeField* dateField_ = nullptr;
};

} // namespace zentavo
