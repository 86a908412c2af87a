#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace zentavo {

class FormContainer;
class InputField;
class ProgressButton;
class ZtIconButton;
struct UserSettingsServices;

// A member's new (or first) sign-in address and password. The address is checked (form, not
// used by another person, able to receive mail), written, and then the backend moves the
// sign-in to it; when the backend refuses, the previous address is written back and the
// dialog stays open with the error. It closes with the confirmation text.
class ChangeEmailDialog : public QWidget {
    Q_OBJECT

public:
    ChangeEmailDialog(const UserSettingsServices& services, std::optional<QString> currentEmail,
        QString userId, QWidget* parent = nullptr);

    bool isSaving() const { return saving_; }
    std::optional<QString> emailError() const { return emailError_; }

    // The server-side check of an address for this person: an error text or none.
    [[nodiscard]] QCoro::Task<std::optional<QString>> emailValidation(QString email);
    [[nodiscard]] QCoro::Task<Outcome<void>> save();

Q_SIGNALS:
    // The confirmation text, once the sign-in moved.
    void done(const QString& confirmation);

private:
    void setSaving(bool saving);
    void setEmailError(const std::optional<QString>& error);

    const UserSettingsServices& s_;
    std::optional<QString> current_;
    QString userId_;
    bool saving_ = false;
    bool passwordsHidden_ = true;
    std::optional<QString> emailError_;
    FormContainer* form_ = nullptr;
    InputField* email_ = nullptr;
    InputField* password_ = nullptr;
    InputField* confirm_ = nullptr;
    ZtIconButton* close_ = nullptr;
    ProgressButton* cancel_ = nullptr;
    ProgressButton* save_ = nullptr;
};

} // namespace zentavo
