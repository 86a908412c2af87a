#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

struct PinServices;

// The unlock PIN of this PC, as the dialogs that check it need it: the salted verifier on the
// record of the device id the program holds. While that record has not arrived (or arrived as
// a placeholder), the answer waits for it, at most waitMs; a wait still running when the owner
// goes ends at once.
class UnlockPinRecord : public QObject {
public:
    static constexpr qint64 waitMs = 10'000;

    explicit UnlockPinRecord(const PinServices& services, QObject* parent = nullptr);
    ~UnlockPinRecord() override;

    // Nothing when the record did not arrive in time (nothing can be checked); a value holding
    // none when the program holds no device id (an unregistered PC, where any entry passes);
    // else the stored verifier, empty when the PC has no unlock PIN.
    QCoro::Task<std::optional<std::optional<QString>>> stored();

private:
    struct Wait;

    const PinServices& services_;
    std::shared_ptr<Wait> wait_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
