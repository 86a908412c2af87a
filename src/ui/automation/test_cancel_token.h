#pragma once

namespace zentavo {

// Whether a run was told to stop: the steps look at it between and during their waits.
class TestCancelToken {
public:
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

private:
    bool cancelled_ = false;
};

} // namespace zentavo
