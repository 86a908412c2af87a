#pragma once

#include "foundation/outcome.h"
#include "widgets/state/base_state.h"

namespace zentavo {

struct AppRatingServices;

// The later prompt: a review in the app store now ("review"), or a week later ("not_now").
class FollowUpAppRatingPrompt : public BaseState {
    Q_OBJECT

public:
    explicit FollowUpAppRatingPrompt(const AppRatingServices& services, QWidget* parent = nullptr);

private:
    QCoro::Task<Outcome<void>> review();
    void notNow();

    const AppRatingServices& s_;
};

} // namespace zentavo
