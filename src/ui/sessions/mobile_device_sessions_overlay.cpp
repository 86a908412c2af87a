/*
 * Wraps one day-by-day session list in a titled sheet and feeds it from three sources: the hub's
 * profiles, the hub's devices and a session stream narrowed to a single device. The constructor
 * lays out the widgets and postInit() attaches the listeners. A hub delivery hands the list a
 * fresh lookup by id and then calls updState(), while build() writes the title and the tappability
 * from the current state. Sessions take a shorter way, straight from the stream into the model the
 * list reads. dispose() detaches whatever postInit() attached.
 */
#include "ui/sessions/mobile_device_sessions_overlay.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/session_service.h"
#include "ui/sessions/sessions_services.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/sessions/session_day_list_view.h"
#include "widgets/sessions/session_day_model.h"
#include "widgets/text/elided_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

// The services are kept by reference, so they have to outlive the sheet. Nothing is subscribed
// here; that waits for postInit().
MobileDeviceSessionsOverlay::MobileDeviceSessionsOverlay(
    const SessionsServices& services, QString deviceId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , deviceId_(std::move(deviceId))
{
    setObjectName(QStringLiteral("MobileDeviceSessionsOverlay"));
    PaintedGround::under(this, KitPalette::color(KitPalette::white), 16);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 16);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(24, 0, 16, 0);
    // The device's name is cut with an ellipsis rather than widening the sheet.
    title_ = new ElidedLabel(QString(), this);
    title_->setObjectName(QStringLiteral("sessions_title"));
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(title_);
    head->addWidget(title_, 1);
    head->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText), 24),
        .onPressed = [this] { BlurredPopup::close(this); },
        .tooltip = LocKey(QStringLiteral("global"), QStringLiteral("close")).text(),
        .id = QStringLiteral("child_style_sessions_close"),
    }));
    column->addLayout(head);
    model_ = new SessionDayModel(this);
    list_ = new SessionDayListView(*model_, services.time,
        SessionDayListView::Options { .markIllegalEnd = true, .insets = QMargins(24, 0, 24, 0) }, this);
    // The role is asked again at the moment of the tap, so the rule does not rest on the tappable
    // state last set by build().
    connect(list_, &SessionDayListView::sessionTapped, this, [this](const QString& id) {
        if (!isManager())
            return;
        // The lambda captures nothing and takes the widget and the id as parameters, because a
        // coroutine copies its parameters into its frame, while captures would die with this
        // temporary closure at the end of the statement.
        [](QWidget* on, QString session) -> QCoro::Task<void> {
            co_await ScreenOpeners::shared().openSessionDetailDialog(on, session);
        }(this, id);
    });
    column->addWidget(list_, 1);
    setMinimumSize(560, 480);
}

// Repeats dispose() for a sheet destroyed without it. After an earlier dispose() the flag and the
// empty subscription make the detaching steps fall through.
MobileDeviceSessionsOverlay::~MobileDeviceSessionsOverlay()
{
    dispose();
}

void MobileDeviceSessionsOverlay::dispose()
{
    // The handles get their values in postInit(), so a sheet disposed of before that has none to
    // remove.
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfProfiles.removeListener(modesListener_);
        streams.listOfDevices.removeListener(devicesListener_);
        listening_ = false;
    }
    if (subscription_) {
        subscription_->cancel();
        subscription_.reset();
    }
    BaseState::dispose();
}

QCoro::Task<void> MobileDeviceSessionsOverlay::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    modesListener_ = streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        QHash<QString, Profile> byId;
        for (const Profile& mode : modes.value_or(QList<Profile> {})) {
            // Modes without an id would all land on the same empty key, so they are left out.
            if (!mode.id().isEmpty())
                byId.insert(mode.id(), mode);
        }
        list_->setModes(std::move(byId));
        updState();
    });
    devicesListener_
        = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& devices) {
              QHash<QString, Device> byId;
              // Cleared on each delivery, so a device that has left the list no longer gives the
              // title its name. A missing list counts as an empty one and has the same effect.
              device_.reset();
              for (const Device& device : devices.value_or(QList<Device> {})) {
                  if (!device_ && device.id() == deviceId_)
                      device_ = device;
                  byId.insert(device.id(), device);
              }
              list_->setDevices(std::move(byId));
              updState();
          });
    // The store is asked for this device's sessions only, so that the limit counts them and
    // not the whole family's.
    const std::unique_ptr<CustomDateRange> range
        = CustomDateRange::fromSelectionType(DateSelectionType::last_7_days, s_.time.now());
    // If the service gives no stream, nothing is subscribed and the model gets no sessions from
    // here.
    if (std::optional<Stream<QList<Session>>> sessions
        = s_.sessions.sessionsTableStream(std::nullopt, *range, sessionLimit, deviceId_)) {
        // The clock is read at each delivery, whereas the range above was worked out once from the
        // time of opening.
        subscription_ = sessions->listen(
            [this](const QList<Session>& list) { model_->setSessions(list, s_.time.dateTimeNow()); });
    }
    co_return;
}

// Until the device turns up in the hub's list there is no name, and the text is filled with an
// empty optional instead.
QString MobileDeviceSessionsOverlay::title() const
{
    return StringExtensions::inject(
        LocKey(QStringLiteral("child_style_sessions"), QStringLiteral("someone_sessions")).text(),
        device_ ? std::optional<QString>(device_->name()) : std::nullopt);
}

void MobileDeviceSessionsOverlay::build()
{
    title_->setFullText(title());
    list_->setTappable(isManager());
}

} // namespace zentavo

#include "moc_mobile_device_sessions_overlay.cpp"
