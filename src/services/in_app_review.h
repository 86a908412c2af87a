#pragma once

#include <QCoro/QCoroTask>

namespace zentavo {

// The platform's in-app store review facility. Phone builds bind one; the desktop has none.
class InAppReview {
public:
    virtual ~InAppReview() = default;

    [[nodiscard]] virtual QCoro::Task<bool> isAvailable() = 0;
    [[nodiscard]] virtual QCoro::Task<void> requestReview() = 0;
};

} // namespace zentavo
