#include "ui/child_details/mobile_avatar_sessions_overlay.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/session_service.h"
#include "ui/child_details/child_details_services.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/sessions/session_day_list_view.h"
#include "widgets/sessions/session_day_model.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int sessionsSessionLimit = 1000;

QString sessionsText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Opens a named view in a popup without waiting for it.
void sessionsOpenNamed(QWidget* context, QString view, QVariantMap arguments)
{
    [](QWidget* on, QString name, QVariantMap args) -> QCoro::Task<void> {
        co_await ScreenOpeners::shared().openView(on, name, args, ScreenOpeners::Presentation::popup);
    }(context, std::move(view), std::move(arguments));
}

} // namespace

MobileAvatarSessionsOverlay::MobileAvatarSessionsOverlay(
    const ChildDetailsServices& services, QString avatarId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("MobileAvatarSessionsOverlay"));
    // A sheet of its own: opened in a plain popup it still has its white ground.
    PaintedGround::under(this, KitPalette::color(KitPalette::white), 16);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    auto* head = new QHBoxLayout;
    title_ = new PlainLabel;
    title_->setObjectName(QStringLiteral("sessions_title"));
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(title_);
    head->addWidget(title_, 1);
    auto* close = new QPushButton(QStringLiteral("✕"));
    close->setObjectName(QStringLiteral("child_style_sessions_close"));
    close->setToolTip(sessionsText("global", "close"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, [this] { BlurredPopup::close(this); });
    head->addWidget(close);
    column->addLayout(head);
    column->addWidget(new Divider({ .margin = 1, .textColour = true }));
    auto* add
        = new QPushButton(QStringLiteral("+ ") + sessionsText("child_style_sessions", "add_manual_session"));
    add->setObjectName(QStringLiteral("tid_add_manual_session"));
    add->setFlat(true);
    QFont bold = add->font();
    bold.setBold(true);
    add->setFont(bold);
    KitInk::apply(add, KitPalette::color(KitPalette::pink));
    connect(add, &QPushButton::clicked, this, [this] {
        sessionsOpenNamed(
            this, QStringLiteral("AddManualSessionDialog"), { { QStringLiteral("avatarId"), avatarId_ } });
    });
    column->addWidget(add, 0, Qt::AlignLeft);
    model_ = new SessionDayModel(this);
    list_ = new SessionDayListView(
        *model_, services.time, SessionDayListView::Options { .showNotes = true }, this);
    connect(list_, &SessionDayListView::sessionTapped, this, [this](const QString& id) {
        if (isManager())
            sessionsOpenNamed(
                this, QStringLiteral("SessionDetailDialog"), { { QStringLiteral("sessionId"), id } });
    });
    column->addWidget(list_, 1);
    setMinimumSize(560, 420);
}

MobileAvatarSessionsOverlay::~MobileAvatarSessionsOverlay()
{
    dispose();
}

void MobileAvatarSessionsOverlay::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfProfiles.removeListener(modesListener_);
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.listOfDevices.removeListener(devicesListener_);
        listening_ = false;
    }
    if (subscription_) {
        subscription_->cancel();
        subscription_.reset();
    }
    BaseState::dispose();
}

QCoro::Task<void> MobileAvatarSessionsOverlay::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    modesListener_ = streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        QHash<QString, Profile> byId;
        for (const Profile& mode : modes.value_or(QList<Profile> {})) {
            if (!mode.id().isEmpty())
                byId.insert(mode.id(), mode);
        }
        list_->setModes(std::move(byId));
        updState();
    });
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              child_.reset();
              for (const Avatar& avatar : avatars.value_or(QList<Avatar> {})) {
                  if (avatar.id() == avatarId_) {
                      child_ = avatar;
                      break;
                  }
              }
              updState();
          });
    devicesListener_
        = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& devices) {
              QHash<QString, Device> byId;
              for (const Device& device : devices.value_or(QList<Device> {}))
                  byId.insert(device.id(), device);
              list_->setDevices(std::move(byId));
              updState();
          });
    const std::unique_ptr<CustomDateRange> range
        = CustomDateRange::fromSelectionType(DateSelectionType::last_7_days, s_.time.now());
    const std::optional<Stream<QList<Session>>> sessions
        = s_.sessions.sessionsTableStream(avatarId_, *range, sessionsSessionLimit);
    if (sessions) {
        subscription_ = sessions->listen(
            [this](const QList<Session>& list) { model_->setSessions(list, s_.time.dateTimeNow()); });
    }
    co_return;
}

QString MobileAvatarSessionsOverlay::title() const
{
    const std::optional<QString>& signedIn = s_.holder.avatarId().currentValue();
    if (signedIn && *signedIn == avatarId_)
        return sessionsText("child_style_sessions", "my_sessions");
    return StringExtensions::inject(sessionsText("child_style_sessions", "someone_sessions"),
        child_ ? std::optional<QString>(child_->name()) : std::nullopt);
}

void MobileAvatarSessionsOverlay::build()
{
    title_->setText(title());
    list_->setTappable(isManager());
}

} // namespace zentavo

#include "moc_mobile_avatar_sessions_overlay.cpp"
