#include "widgets/app_lists/manual_app_edit_dialog.h"

#include "foundation/loc_key.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
QString manualAppText(const char* key)
{
    return LocKey(QStringLiteral("page_app_categories"), QString::fromLatin1(key)).text();
}

QString manualAppFieldId(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}
} // namespace

ManualAppEditDialog::ManualAppEditDialog(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , app_(params_.app.value_or(ManualApp(QString(), std::nullopt, QString())))
{
    setObjectName(QStringLiteral("ManualAppEditDialog"));
    setMinimumWidth(420);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    name_ = new InputField(InputField::Params {
        .id = manualAppFieldId("page_app_categories", "manual_app_name"),
        .label = manualAppText("manual_app_name"),
        .tooltip = manualAppText("manual_app_name_tooltip"),
        .value = app_.name().value_or(QString()),
        .onChanged =
            [this](const QString& text) {
                app_ = app_.copyWith(ManualApp::Changes { .name = std::optional(text) });
            },
        .validator
        = [this](const std::optional<QString>& text) { return validateName(text.value_or(QString())); },
        .maxLength = 100,
    });
    identifier_ = new InputField(InputField::Params {
        .id = manualAppFieldId("page_app_categories", "manual_app_identifier"),
        .label = manualAppText("manual_app_identifier"),
        .tooltip = manualAppText("manual_app_identifier_tooltip"),
        .value = app_.identifier(),
        .onChanged
        = [this](const QString& text) { app_ = app_.copyWith(ManualApp::Changes { .identifier = text }); },
        .validator
        = [this](const std::optional<QString>& text) { return validateIdentifier(text.value_or(QString())); },
        .maxLength = 100,
    });
    column->addWidget(name_);
    column->addWidget(identifier_);

    QWidget* deleteButton = nullptr;
    if (params_.app) {
        deleteButton = new ProgressButton(ProgressButton::Params {
            .id = manualAppFieldId("global", "delete"),
            .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> {
                co_await pressDelete();
                co_return Outcome<void>::success();
            },
            .styles = ButtonStyles::DANGER(),
            .text = LocKey(QStringLiteral("global"), QStringLiteral("delete")).text().toUpper(),
        });
    }
    frame_ = new BasicDialogHeadless(BasicDialogHeadless::Params {
        .title = manualAppText(params_.app ? "edit_manual_app" : "add_new_manual_app"),
        .child = body,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            // Blanks typed around a process name would never match the running program.
            const ManualApp result = app_.copyWith(ManualApp::Changes {
                .identifier = app_.identifier().trimmed(),
                .name
                = app_.name() ? std::optional<QString>(app_.name()->trimmed()) : std::optional<QString>(),
            });
            Q_EMIT saved(result);
            BlurredPopup::close(this, QVariant(true));
            co_return Outcome<void>::success();
        },
        // The fields are checked when save is pressed only, not while typing.
        .validation =
            [this] {
                const bool nameOk = name_->validate();
                const bool identifierOk = identifier_->validate();
                return nameOk && identifierOk;
            },
        .titleTrailing = deleteButton,
        .id = QStringLiteral("app_manual_edit_dialog"),
        .showCancel = true,
        .maxWidth = 480,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
}

QCoro::Task<void> ManualAppEditDialog::pressDelete()
{
    QPointer<ManualAppEditDialog> self(this);
    if (!params_.onDelete)
        co_return;
    QCoro::Task<std::optional<bool>> deleting = params_.onDelete();
    const std::optional<bool> deleted = co_await std::move(deleting);
    if (self && deleted.value_or(false))
        BlurredPopup::close(self);
}

std::optional<QString> ManualAppEditDialog::validateAppNameExceptions(
    PlatformEnum platform, const QString& text)
{
    const char* key = nullptr;
    const char* message = "manual_app_not_allowed";
    switch (platform) {
    case PlatformEnum::WINDOWS:
        key = "windows_apps_exceptions";
        break;
    case PlatformEnum::MACOS:
        key = "macos_apps_exceptions";
        break;
    case PlatformEnum::ANDROID:
        key = "android_apps_exceptions";
        message = "manual_app_identifier_not_allowed";
        break;
    default:
        return std::nullopt;
    }
    const QString typed = text.trimmed().toLower();
    for (const QString& entry : LocKey(QStringLiteral("global"), QString::fromLatin1(key)).array()) {
        if (entry.toLower() == typed)
            return manualAppText(message);
    }
    return std::nullopt;
}

std::optional<QString> ManualAppEditDialog::validateName(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return validateAppNameExceptions(params_.platform, text);
}

std::optional<QString> ManualAppEditDialog::validateIdentifier(const QString& text) const
{
    if (params_.isDuplicate
        && params_.isDuplicate(app_.copyWith(ManualApp::Changes { .identifier = text.trimmed() })))
        return manualAppText("manual_app_identifier_duplicate_error");
    if (text.trimmed().isEmpty())
        return manualAppText("manual_app_identifier_empty_error");
    return validateAppNameExceptions(params_.platform, text);
}

} // namespace zentavo

#include "moc_manual_app_edit_dialog.cpp"
