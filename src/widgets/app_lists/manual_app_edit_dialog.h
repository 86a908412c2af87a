#pragma once

#include "foundation/platform_enum.h"
#include "model/manual_app.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class BasicDialogHeadless;
class InputField;

// The form of an app typed in by hand: its name (optional) and identifier for one platform.
// Checked on save only: the identifier must be free, present and not in the platform's
// exception list; a name must not be in it either. Save emits saved() with both texts trimmed
// and closes the popup; the delete button closes it only when the delete action answers true.
class ManualAppEditDialog : public QWidget {
    Q_OBJECT

public:
    // Answers whether the app was deleted (true), kept (false) or nothing.
    using DeleteAction = std::function<QCoro::Task<std::optional<bool>>()>;

    struct Params {
        std::optional<ManualApp> app {};
        PlatformEnum platform = PlatformEnum::WINDOWS;
        DeleteAction onDelete {};
        // True when the candidate's identifier is already taken.
        std::function<bool(const ManualApp&)> isDuplicate {};
    };

    explicit ManualAppEditDialog(Params params, QWidget* parent = nullptr);

    // The platform's exception check of a name or identifier: the message of a refused text.
    static std::optional<QString> validateAppNameExceptions(PlatformEnum platform, const QString& text);
    std::optional<QString> validateName(const QString& text) const;
    std::optional<QString> validateIdentifier(const QString& text) const;

    const ManualApp& app() const { return app_; }
    InputField* nameField() const { return name_; }
    InputField* identifierField() const { return identifier_; }

Q_SIGNALS:
    void saved(const ManualApp& app);

private:
    QCoro::Task<void> pressDelete();

    Params params_;
    ManualApp app_;
    InputField* name_ = nullptr;
    InputField* identifier_ = nullptr;
    BasicDialogHeadless* frame_ = nullptr;
};

} // namespace zentavo
