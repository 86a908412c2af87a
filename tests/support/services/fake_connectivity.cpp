/*
 * Parks connectivity questions until the test answers them together; reported changes go out by
 * signal and leave the queue alone.
 */
#include "support/services/fake_connectivity.h"

namespace zentavo {

void FakeConnectivity::checkConnectivity(Answer answer)
{
    pending_.append(std::move(answer));
}

void FakeConnectivity::answer(const ConnectionTypes& types)
{
    // Emptied first, so a question asked from a callback waits for the next answer.
    const QList<Answer> waiting = std::exchange(pending_, {});
    for (const Answer& answer : waiting)
        answer(types);
}

void FakeConnectivity::report(const ConnectionTypes& types)
{
    Q_EMIT connectivityChanged(types);
}

} // namespace zentavo
