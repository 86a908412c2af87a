#pragma once

#include "foundation/outcome.h"
#include "widgets/dialogs/unlock_pin_record.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

namespace zentavo {

class BasicDialogHeadless;
class InputField;
struct PinServices;

// The PIN asked before the program may close on a child's PC (and before a shared PC signs
// the whole family out): the PC's unlock PIN, checked against the salted verifier on its
// device record. Wrong entries count towards the lock-out the PIN shares with the quit code.
// Its popup closes with true once the PIN is right; Cancel closes it without a value.
//
// The PIN needs the PC's record: while the record of the device id the program holds has
// not arrived, Save waits (busy) for it, at most recordWaitMs; without it nothing passes. Only
// a program that holds no device id (an unregistered PC) lets any entry through.
class UnlockPinDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 recordWaitMs = UnlockPinRecord::waitMs;
    static constexpr int maxPinLength = 6;

    explicit UnlockPinDialog(const PinServices* services = nullptr, QWidget* parent = nullptr);
    ~UnlockPinDialog() override;

    // Checks the typed PIN; true when the program may close. Shows the reason otherwise.
    QCoro::Task<bool> validatePinCode();

    // The minutes still to wait of a lock-out whose third wrong entry was at `thirdWrong`:
    // 3 - m for m whole minutes since then, but 1 when m is 3.
    static int minutesToWait(const QDateTime& thirdWrong, const QDateTime& now);

    InputField* field() const { return field_; }
    BasicDialogHeadless* frame() const { return frame_; }
    std::optional<QString> errorText() const { return errorText_; }

private:
    void setErrorText(std::optional<QString> text);
    void warn(const QString& message) const;

    const PinServices& services_;
    InputField* field_ = nullptr;
    BasicDialogHeadless* frame_ = nullptr;
    std::optional<QString> errorText_;
    UnlockPinRecord* record_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
