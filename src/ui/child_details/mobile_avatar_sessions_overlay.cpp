#include "ui/child_details/mobile_avatar_sessions_overlay.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/enum_traits.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/session_service.h"
#include "ui/child_details/child_details_services.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/grouped_list_view.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zentavo {

namespace {

constexpr int sessionsSessionLimit = 1000;
constexpr int sessionsRowIconWidth = 20;
constexpr double sessionsModeTint = 0.1;
const QString sessionsTokenPicture = QStringLiteral("assets/svgs/child_style/token.svg");
const QString sessionsFreePicture = QStringLiteral("assets/svgs/child_style/blue_ellipse.svg");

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

QLabel* sessionsPicture(const QString& path, std::optional<int> width)
{
    auto* label = new PlainLabel;
    label->setPixmap(ImageU::pixmap(path, ImageOptions { .width = width.value_or(16) }));
    return label;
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
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileAvatarSessionsOverlay { background: white; border-radius: 16px; }"));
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
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* add
        = new QPushButton(QStringLiteral("+ ") + sessionsText("child_style_sessions", "add_manual_session"));
    add->setObjectName(QStringLiteral("tid_add_manual_session"));
    add->setFlat(true);
    add->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;sessionsText-align:left;")
                           .arg(KitPalette::color(KitPalette::pink).name()));
    connect(add, &QPushButton::clicked, this, [this] {
        sessionsOpenNamed(
            this, QStringLiteral("AddManualSessionDialog"), { { QStringLiteral("avatarId"), avatarId_ } });
    });
    column->addWidget(add, 0, Qt::AlignLeft);
    list_ = new GroupedListView<QString, Session>(
        std::nullopt,
        [this](
            const std::pair<QString, QList<Session>>& day, QWidget* parent) { return header(day, parent); },
        [this](const Session& session, QWidget* parent) { return row(session, parent); });
    list_->setObjectName(QStringLiteral("sessions_by_day"));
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
        modes_.clear();
        for (const Profile& mode : modes.value_or(QList<Profile> {})) {
            if (!mode.id().isEmpty())
                modes_.insert(mode.id(), mode);
        }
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
              devices_.clear();
              for (const Device& device : devices.value_or(QList<Device> {}))
                  devices_.insert(device.id(), device);
              updState();
          });
    const std::unique_ptr<CustomDateRange> range
        = CustomDateRange::fromSelectionType(DateSelectionType::last_7_days, s_.time.now());
    const std::optional<Stream<QList<Session>>> sessions
        = s_.sessions.sessionsTableStream(avatarId_, *range, sessionsSessionLimit);
    if (sessions) {
        subscription_ = sessions->listen([this](const QList<Session>& list) {
            days_ = groupByDay(list, s_.time.dateTimeNow());
            updState();
        });
    }
    co_return;
}

qint64 MobileAvatarSessionsOverlay::tokenSeconds(const Session& session)
{
    return qint64(std::trunc(session.fields().secondsOnPoints));
}

qint64 MobileAvatarSessionsOverlay::freeSeconds(const Session& session)
{
    const Session::Fields& f = session.fields();
    return qint64(std::trunc(f.secondsOffline + f.secondsOnline)) - tokenSeconds(session);
}

MobileAvatarSessionsOverlay::Days MobileAvatarSessionsOverlay::groupByDay(
    QList<Session> sessions, const QDateTime& now)
{
    std::stable_sort(sessions.begin(), sessions.end(),
        [](const Session& a, const Session& b) { return b.fields().createdAt < a.fields().createdAt; });
    Days days;
    for (const Session& session : sessions) {
        const QString label = TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(
            TimestampExtensions::toDateTime(session.fields().createdAt), now);
        if (days.isEmpty() || days.last().first != label)
            days.append({ label, {} });
        days.last().second.append(session);
    }
    return days;
}

std::pair<QString, QColor> MobileAvatarSessionsOverlay::statusLine(
    const Session& session, SessionStatusEnum status)
{
    const QString updated
        = TZDateTimeExtensions::toFriendlyTime(TimestampExtensions::toDateTime(session.fields().updatedAt));
    switch (status) {
    case SessionStatusEnum::FINISHED_NORMAL:
        return { updated, KitPalette::label() };
    case SessionStatusEnum::FINISHED_ILLEGAL:
        return { updated, KitPalette::color(KitPalette::red) };
    case SessionStatusEnum::LIVE:
        return { sessionsText("session_status", "live"), KitPalette::color(KitPalette::switchGreen) };
    case SessionStatusEnum::LIVE_ILLEGAL:
        return { sessionsText("session_status", "live"), KitPalette::color(KitPalette::red) };
    case SessionStatusEnum::LIVE_OFFLINE:
        return { sessionsText("session_status", "offline"), KitPalette::color(KitPalette::orange) };
    }
    return { updated, KitPalette::label() };
}

QString MobileAvatarSessionsOverlay::title() const
{
    const std::optional<QString>& signedIn = s_.holder.avatarId().currentValue();
    if (signedIn && *signedIn == avatarId_)
        return sessionsText("child_style_sessions", "my_sessions");
    return StringExtensions::inject(sessionsText("child_style_sessions", "someone_sessions"),
        child_ ? std::optional<QString>(child_->name()) : std::nullopt);
}

QString MobileAvatarSessionsOverlay::firstLine(const Session& session) const
{
    const auto mode = modes_.constFind(session.fields().profileId);
    const auto device = devices_.constFind(session.fields().deviceId);
    const QString devicePart = device != devices_.constEnd()
        ? StringExtensions::inject(sessionsText("global", "on_device"), device->name())
        : QString();
    const QString modeName = mode != modes_.constEnd() ? mode->displayName() : QString();
    return StringExtensions::inject(
        StringExtensions::inject(QStringLiteral("{} {}"),
            mode != modes_.constEnd() ? std::optional<QString>(modeName) : std::nullopt),
        devicePart)
        .trimmed();
}

void MobileAvatarSessionsOverlay::build()
{
    title_->setText(title());
    list_->setGroups(days_ ? std::optional<GroupedListView<QString, Session>::Groups>(*days_) : std::nullopt);
}

QWidget* MobileAvatarSessionsOverlay::header(const std::pair<QString, QList<Session>>& day, QWidget* parent)
{
    qint64 tokens = 0;
    qint64 free = 0;
    for (const Session& session : day.second) {
        tokens += tokenSeconds(session);
        free += freeSeconds(session);
    }
    auto* head = new QWidget(parent);
    head->setObjectName(QStringLiteral("day_") + day.first);
    head->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(head);
    auto* label = new PlainLabel(day.first);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    row->addWidget(label, 1);
    row->addWidget(sessionsPicture(sessionsTokenPicture, std::nullopt));
    auto* tokenTotal = new PlainLabel(IntExtensions::formatSecondsToHm(tokens));
    tokenTotal->setObjectName(QStringLiteral("day_tokens"));
    row->addWidget(tokenTotal);
    row->addWidget(sessionsPicture(sessionsFreePicture, std::nullopt));
    auto* freeTotal = new PlainLabel(IntExtensions::formatSecondsToHm(free));
    freeTotal->setObjectName(QStringLiteral("day_free"));
    row->addWidget(freeTotal);
    return head;
}

QWidget* MobileAvatarSessionsOverlay::row(const Session& session, QWidget* parent)
{
    const Session::Fields& f = session.fields();
    const auto mode = modes_.constFind(f.profileId);
    const QColor modeColour = mode != modes_.constEnd() ? QColor::fromRgba(QRgb(mode->fields().bgColor))
                                                        : KitPalette::color(KitPalette::brandBlue);
    const SessionStatusEnum status = session.getSessionStatus(s_.time.now());
    const bool illegal = f.illegally;

    auto* card = new RoundedBox(
        KitPalette::withAlpha(modeColour.rgba(), sessionsModeTint), std::nullopt, 12, parent);
    card->setObjectName(QStringLiteral("session_") + session.id());
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 8, 12, 8);
    auto* first = new QHBoxLayout;
    auto* name = new PlainLabel(firstLine(session));
    name->setObjectName(QStringLiteral("session_first_line"));
    KitTextStyle::boldFace(14, modeColour).applyTo(name);
    first->addWidget(name, 1);
    if (illegal) {
        auto* limited = new PlainLabel(sessionsText("global", "limited"));
        limited->setObjectName(QStringLiteral("session_limited"));
        limited->setStyleSheet(QStringLiteral("color:white;background:%1;border-radius:6px;padding:2px 6px;")
                                   .arg(KitPalette::color(KitPalette::red).name()));
        first->addWidget(limited);
    } else if (std::unique_ptr<QWidget> mark
        = ScreenOpeners::shared().makeView(QStringLiteral("DeviceStatusIcon"),
            QVariantMap { { QStringLiteral("status"), valueName(status) } })) {
        first->addWidget(mark.release());
    }
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    const auto [statusText, statusColour] = statusLine(session, status);
    auto* time
        = new PlainLabel(TZDateTimeExtensions::toFriendlyTime(TimestampExtensions::toDateTime(f.createdAt))
            + QStringLiteral(" - ") + statusText);
    time->setObjectName(QStringLiteral("session_status_line"));
    KitTextStyle::regular(13, statusColour).applyTo(time);
    second->addWidget(time, 1);
    if (!session.isFreeSession()) {
        second->addWidget(sessionsPicture(sessionsTokenPicture, sessionsRowIconWidth));
        auto* tokens = new PlainLabel(IntExtensions::formatSecondsToHm(tokenSeconds(session)));
        tokens->setObjectName(QStringLiteral("session_tokens"));
        second->addWidget(tokens);
        second->addWidget(sessionsPicture(sessionsFreePicture, sessionsRowIconWidth));
        auto* free = new PlainLabel(IntExtensions::formatSecondsToHm(freeSeconds(session)));
        free->setObjectName(QStringLiteral("session_free"));
        second->addWidget(free);
    } else {
        auto* free = new PlainLabel(
            illegal ? QStringLiteral("—") : sessionsText("child_style_sessions", "free_session_label"));
        free->setObjectName(QStringLiteral("session_free_label"));
        second->addWidget(free);
    }
    column->addLayout(second);
    const std::optional<QString>& note = f.info.note();
    if (note && !note->trimmed().isEmpty()) {
        column->addWidget(new PlainLabel(sessionsText("sessions_page", "session_note")));
        auto* noteLabel = new PlainLabel(*note);
        noteLabel->setObjectName(QStringLiteral("tid_note_") + *note);
        column->addWidget(noteLabel);
    }
    if (!isManager())
        return card;
    const QString id = session.id();
    return new InkWellT(
        card,
        [this, id] {
            sessionsOpenNamed(
                this, QStringLiteral("SessionDetailDialog"), { { QStringLiteral("sessionId"), id } });
        },
        QStringLiteral("tappable_session_") + id, parent);
}

} // namespace zentavo
