/*
 * Finds out who would be affected by the action and either asks for confirmation or lets it
 * through. The constructor does the check and builds the content, so the outcome is fixed before
 * the dialog is shown. showEvent then closes the popup by itself when the list is empty, and ask()
 * wraps the whole course into one awaitable yes or no.
 */
#include "ui/modes/last_available_mode_check_dialog.h"

#include "foundation/loc_key.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/mode_rule_service.h"
#include "ui/modes/last_mode_check_controller.h"
#include "ui/modes/modes_services.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

LastAvailableModeCheckDialog::LastAvailableModeCheckDialog(const ModesServices& services, Profile mode,
    std::optional<QString> avatarId, LastModeAction action, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LastAvailableModeCheckDialog"));
    const HubStreams& streams = services.hub.streams();
    const LastModeCheckController controller(services.profiles, services.modeRules);
    // A stream that holds no value yet counts as an empty list.
    affected_ = controller.getAffectedAvatars(mode, services.hub.selectedDevice(),
        streams.listOfAvatars.currentValue().value_or(QList<Avatar> {}),
        streams.listOfModeRules.currentValue().value_or(QList<ModeRule> {}),
        streams.listOfProfiles.currentValue().value_or(QList<Profile> {}), avatarId);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (affected_.isEmpty()) {
        // Shown only for the moment before the popup closes itself.
        auto* card = new ScreenFrame(this);
        card->setFixedSize(200, 100);
        layout->addWidget(card, 0, Qt::AlignCenter);
        // Leaves confirmation_ null, which is how callers can tell that no question is asked.
        return;
    }
    const bool deleting = action == LastModeAction::DELETE;
    confirmation_ = new MobileConfirmDialog(
        MobileConfirmDialog::Params {
            .title = LocKey(QStringLiteral("global"), QStringLiteral("are_you_sure")).text(),
            .message = LastModeCheckController::buildMessage(action, mode.displayName(), affected_),
            .submitType
            = deleting ? ConfirmDialogSubmitType::DELETE_DELAY : ConfirmDialogSubmitType::DANGER_YES_DELAY,
            .seconds = 3,
        },
        this);
    layout->addWidget(confirmation_);
}

void LastAvailableModeCheckDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can be shown more than once, so closing_ makes sure that the close is queued a
    // single time.
    if (!affected_.isEmpty() || closing_)
        return;
    closing_ = true;
    QPointer<LastAvailableModeCheckDialog> self(this);
    // Queued, so that the close runs from the event loop after this handler has returned, not
    // while the popup is still being shown.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                BlurredPopup::close(self, QVariant(true));
        },
        Qt::QueuedConnection);
}

// The services are read only while the dialog is constructed, before the first suspension, and no
// reference to them is kept for later.
QCoro::Task<bool> LastAvailableModeCheckDialog::ask(QWidget* context, const ModesServices& services,
    Profile mode, std::optional<QString> avatarId, LastModeAction action)
{
    auto* dialog = new LastAvailableModeCheckDialog(services, std::move(mode), std::move(avatarId), action);
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(context, dialog);
    const std::optional<QVariant> result = co_await std::move(showing);
    // A popup closed without a result counts as a refusal, just like an explicit false.
    co_return result && result->toBool();
}

} // namespace zentavo

#include "moc_last_available_mode_check_dialog.cpp"
