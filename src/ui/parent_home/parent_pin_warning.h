#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/user.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace zentavo {

class AttentionCard;
struct ParentHomeServices;

// The attention card that asks a parent without a PIN to set one: shown while the avatar
// selected on this PC is a parent and the selected user has no PIN. A click opens the PIN pad
// in its creating form; the PIN typed twice is stored (as its slow digest) in the user read
// when the card was built, and only once that write succeeded does the pad close and the
// "PIN set" toast show; a failed write shows an error and the card stays.
class ParentPinWarning : public QWidget {
    Q_OBJECT

public:
    explicit ParentPinWarning(const ParentHomeServices& services, QWidget* parent = nullptr);
    ~ParentPinWarning() override;

    // Whether the card asks for a PIN now.
    bool isShowingCard() const { return card_ != nullptr; }
    AttentionCard* card() const { return card_; }

    static bool shows(const std::optional<Avatar>& avatar, const std::optional<User>& user);
    // What the pad's callback does with the new PIN: store its digest in `user`.
    [[nodiscard]] QCoro::Task<Outcome<void>> savePin(User user, QString pin);

private:
    void rebuild();
    void openPad();

    const ParentHomeServices& s_;
    AttentionCard* card_ = nullptr;
    std::optional<User> builtUser_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ValueStreamController<User>::Handle userListener_;
    ValueStreamController<Avatar>::Handle avatarListener_;
};

} // namespace zentavo
