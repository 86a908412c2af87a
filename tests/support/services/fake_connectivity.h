#pragma once

#include "services/connectivity_facility.h"

#include <QList>

namespace zentavo {

// A connectivity facility the test answers and reports through by hand.
class FakeConnectivity final : public ConnectivityFacility {
    Q_OBJECT
public:
    using ConnectivityFacility::ConnectivityFacility;

    void checkConnectivity(Answer answer) override;

    // How many questions wait for an answer.
    int pendingChecks() const { return static_cast<int>(pending_.size()); }
    // Answers every waiting question with `types`.
    void answer(const ConnectionTypes& types);
    // Reports a change, as the platform would.
    void report(const ConnectionTypes& types);

private:
    QList<Answer> pending_;
};

} // namespace zentavo
