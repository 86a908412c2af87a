#include "ui/parent_home/parent_pin_warning.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/toast_sink.h"
#include "hub/selected_dependencies_service.h"
#include "services/user_service.h"
#include "ui/parent_home/attention_card.h"
#include "ui/parent_home/parent_home_services.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int pinCardIconSize = 20;

QString pinCardText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}
} // namespace

ParentPinWarning::ParentPinWarning(const ParentHomeServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
{
    setObjectName(QStringLiteral("ParentPinWarning"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    hide();
    HubStreams& streams = s_.hub.streams();
    userListener_ = streams.selectedUser.listen(this, [this](const std::optional<User>&) { rebuild(); });
    avatarListener_
        = streams.selectedAvatar.listen(this, [this](const std::optional<Avatar>&) { rebuild(); });
    rebuild();
}

ParentPinWarning::~ParentPinWarning()
{
    *alive_ = false;
    s_.hub.streams().selectedUser.removeListener(userListener_);
    s_.hub.streams().selectedAvatar.removeListener(avatarListener_);
}

bool ParentPinWarning::shows(const std::optional<Avatar>& avatar, const std::optional<User>& user)
{
    return avatar && avatar->isAdmin() && user && (!user->pin() || user->pin()->isEmpty());
}

void ParentPinWarning::rebuild()
{
    const HubStreams& streams = s_.hub.streams();
    const std::optional<Avatar> avatar = streams.selectedAvatar.currentValue();
    const std::optional<User> user = streams.selectedUser.currentValue();
    const bool show = shows(avatar, user);
    if (show == (card_ != nullptr) && (!show || builtUser_ == user))
        return;
    delete card_;
    card_ = nullptr;
    builtUser_ = show ? user : std::nullopt;
    if (!show) {
        hide();
        return;
    }
    const QColor amber = KitPalette::color(KitPalette::amber);
    card_ = new AttentionCard(AttentionCard::Params {
        .colour = amber,
        .icon = KitIcons::icon(KitIcons::Kind::Lock, amber, pinCardIconSize),
        .title = pinCardText("user_profile_menu", "popup_title_secure_with_pin"),
        .titleId = QStringLiteral("tid_parent_pin_warning"),
        .action = pinCardText("page_user", "set_pin"),
        .onTap = [this] { openPad(); },
    });
    layout()->addWidget(card_);
    QWidget::show();
}

void ParentPinWarning::openPad()
{
    if (!builtUser_)
        return;
    const User user = *builtUser_;
    auto* pad = new MobilePinVerifyView(
        MobilePinVerifyView::Params {
            .pins = {},
            .viewType = PinViewType::POPUP,
            .onPinCreated = [this, alive = alive_, user](QString pin) -> QCoro::Task<Outcome<void>> {
                if (!*alive)
                    co_return Outcome<void>(
                        Error(QStringLiteral("closed"), QStringLiteral("The parent home is gone")));
                co_return co_await savePin(user, std::move(pin));
            },
        },
        s_.pins);
    pad->setObjectName(QStringLiteral("pin_creation"));
    [](QWidget* context, QWidget* content) -> QCoro::Task<void> {
        co_await WidgetExtension::showInPopup(context, content);
    }(this, pad);
}

QCoro::Task<Outcome<void>> ParentPinWarning::savePin(User user, QString pin)
{
    // The card may be gone when the digest is ready: only the service is used after the wait.
    UserService& users = s_.users;
    const std::optional<QString> stored = co_await User::encode(std::move(pin));
    Outcome<void> outcome = Error(QStringLiteral("encode"), QStringLiteral("The PIN could not be encoded"));
    if (stored) {
        const DocumentMap fields { { QStringLiteral("pin"), *stored } };
        outcome = co_await users.update(user.id(), fields);
    }
    if (outcome.ok()) {
        ToastSink::show(pinCardText("mobile_pin_verify", "new_pin_set"));
    } else {
        LogService::instance().error(
            QStringLiteral("The new PIN was not saved: ") + outcome.error().toString());
        ToastSink::show(pinCardText("parent_home", "error_pin_not_saved"), ToastType::ERROR);
    }
    co_return outcome;
}

} // namespace zentavo

#include "moc_parent_pin_warning.cpp"
