/*
 * Builds the notifications tab from held copies of two documents. The hub's streams deliver
 * avatars and users, findUser() joins the two, and render() replaces the old cards with new ones.
 * A changed control calls updateUser() or setWarningSeconds(), which write to the store and report
 * through a toast; they leave the held copies alone, so those change only with a later delivery.
 * The row builders read avatar_ and user_ without a check and must run only once loading() is
 * false. Callbacks that can outlast the tab hold it through a QPointer.
 */
#include "ui/notification_settings/settings_notifications_mobile_web.h"

#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "foundation/validators.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/avatar_service.h"
#include "services/user_service.h"
#include "ui/notification_settings/notification_settings_services.h"
#include "widgets/fields/date_time_field.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/text/advanced_tooltip.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/spinner_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {
const QString page = QStringLiteral("notification_settings");
// The 64-bit type matters: pauseField() multiplies this by the milliseconds of a day, and 365 *
// 86,400,000 = 31,536,000,000 does not fit in 32 bits.
constexpr qint64 pauseDaysAhead = 365;

QString text(const QString& key, const QString& pageKey = page)
{
    return LocKey(pageKey, key).text();
}

QString userText(const char* key)
{
    return text(QString::fromLatin1(key), QStringLiteral("page_user"));
}

// These are parts of the stored paths, not texts to show: setWarningSeconds() builds
// "allowances.mon.warningSeconds" from "mon", so a changed spelling would write to another field.
const QStringList& weekDays()
{
    static const QStringList days { "mon", "tue", "wed", "thu", "fri", "sat", "sun" };
    return days;
}
} // namespace

SettingsNotificationsMobileWeb::SettingsNotificationsMobileWeb(
    const NotificationSettingsServices& services, QString avatarId, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("SettingsNotificationsMobileWeb"));
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("notification_settings_loading"));
    HubStreams& streams = s_.hub.streams();
    // The lists may arrive in either order. Both setters run findUser() again, so the user is
    // found whichever comes last.
    streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        if (listening_)
            setAvatars(avatars);
    });
    streams.listOfUsers.listen(this, [this](const std::optional<QList<User>>& users) {
        if (listening_)
            setUsers(users);
    });
    // Gives the tab its first state: the spinner, unless both documents are already held.
    render();
}

SettingsNotificationsMobileWeb::~SettingsNotificationsMobileWeb()
{
    // Both stream listeners test this flag before they act, so a delivery during teardown does not
    // build new controls.
    listening_ = false;
}

bool SettingsNotificationsMobileWeb::loading() const
{
    // render() relies on this test before anything dereferences the two optionals. An avatar whose
    // user is not in the delivered list counts as loading too.
    return !avatar_ || !user_;
}

void SettingsNotificationsMobileWeb::setAvatars(const std::optional<QList<Avatar>>& avatars)
{
    // Cleared before the search, so an avatar that is gone from the new list does not linger. A
    // delivery without a value is read as an empty list and brings the spinner back.
    avatar_.reset();
    for (const Avatar& avatar : avatars.value_or(QList<Avatar> {})) {
        if (avatar.id() == avatarId_)
            avatar_ = avatar;
    }
    // Must follow the search above, since the user is looked up by the new avatar's userId(), and
    // must precede render(), which shows the pair.
    findUser();
    render();
}

void SettingsNotificationsMobileWeb::setUsers(const std::optional<QList<User>>& users)
{
    // The whole list is kept, not just the matching user: when users arrive before the avatar, it
    // is not yet known which one is needed, and setAvatars() searches this copy later.
    users_ = users;
    findUser();
    render();
}

void SettingsNotificationsMobileWeb::findUser()
{
    // Reset first, so that an early return or a search without a match leaves no user of an
    // earlier avatar behind.
    user_.reset();
    if (!avatar_ || !users_)
        return;
    for (const User& user : *users_) {
        if (user.id() == avatar_->userId())
            user_ = user;
    }
}

// Runs after each delivery that is listened to, and rebuilds the cards from scratch instead of
// updating single controls. The row builders therefore need to handle only the first value of a
// control, never a later change to it.
void SettingsNotificationsMobileWeb::render()
{
    if (loading()) {
        frame_->showLoading();
        return;
    }
    // The controls are made anew from the held documents: each delivery shows what is stored.
    if (content_) {
        // Taken out of the frame first, then deleted from the event loop: a delivery may arrive
        // while a control of the old content is still inside its own callback, and deleting it at
        // once would pull it away underneath.
        frame_->removeContent(content_);
        content_->deleteLater();
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("notification_settings_scroll"));
    // Lets the column follow the width of the viewport, which the word-wrapped labels need to
    // break their lines.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget(scroll);
    auto* cards = new QVBoxLayout(column);
    // The panels lie on the tab's ground with the same gutter on every side.
    cards->setContentsMargins(16, 16, 16, 16);
    cards->setSpacing(16);
    cards->addWidget(card(userText("session_notifications"), QStringLiteral("session_card"), sessionRows()));
    // The role decides which builders run: an admin gets the incoming and e-mail rows, anyone else
    // the outgoing ones. The session card above is common to both.
    if (avatar_->isAdmin()) {
        cards->addWidget(card(text(QStringLiteral("title_incoming_settings")),
            QStringLiteral("incoming_card"), incomingRows()));
        cards->addWidget(
            card(text(QStringLiteral("title_email_settings")), QStringLiteral("email_card"), emailRows()));
    } else {
        cards->addWidget(card(text(QStringLiteral("title_outcoming_notifications")),
            QStringLiteral("outgoing_card"), outgoingRows()));
    }
    cards->addStretch(1);
    scroll->setWidget(column);
    // Remembered so that the next render() can remove it. While the spinner shows, the pointer
    // stays set and the old content is removed when documents are held again.
    content_ = scroll;
    frame_->showContent(content_);
}

// Takes over the rows, which arrive without a parent. The returned box has no parent either until
// the caller adds it to a layout.
QWidget* SettingsNotificationsMobileWeb::card(
    const QString& title, const QString& id, const QList<QWidget*>& rows)
{
    auto* box
        = new RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12);
    box->setObjectName(id);
    // The rows start inside the border.
    box->setContentsMargins(1, 1, 1, 1);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    // No spacing here, because the lines made by row() bring their own 8 pixels above and below.
    column->setSpacing(0);
    auto* heading = new PlainLabel(title, box);
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(heading);
    column->addWidget(heading);
    column->addSpacing(8);
    for (QWidget* each : rows) {
        // The divider goes above the row, so the first one parts the heading from the rows and
        // none follows the last: three rows give three dividers.
        column->addWidget(new Divider(box));
        each->setParent(box);
        column->addWidget(each);
    }
    return box;
}

// Lays out label, tooltip and control in one line and takes ownership of the control. The label
// has the only stretch, so it takes the spare width and wraps, while the control keeps its size at
// the right edge.
QWidget* SettingsNotificationsMobileWeb::row(const QString& label, const QString& help, QWidget* control)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(6);
    auto* name = new PlainLabel(label, line);
    name->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(name);
    layout->addWidget(name, 1);
    layout->addWidget(new AdvancedTooltip(help, std::nullopt, 3000, line));
    control->setParent(line);
    layout->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    return line;
}

// The switch starts at the stored value and writes the new one under the given dotted path, for
// example "emailNotificationSettings.dailySummary". Only that field is named in the write, so its
// neighbours in the same group are not sent along.
QWidget* SettingsNotificationsMobileWeb::userSwitch(const QString& path, bool value, const QString& id)
{
    QPointer<SettingsNotificationsMobileWeb> self(this);
    auto* control = new SwitchField(SwitchField::Params {
        .value = value,
        .onChanged =
            [self, path](bool on) {
                // updateUser() shows the toast itself, so the continuation has nothing left to do
                // with the outcome.
                if (self)
                    self->updateUser(DocumentMap { { path, on } }).then([](const Outcome<void>&) {});
            },
    });
    control->setObjectName(id);
    return control;
}

QList<QWidget*> SettingsNotificationsMobileWeb::sessionRows()
{
    const SessionNotificationsSettings& session = user_->fields().sessionNotificationsSettings;
    QPointer<SettingsNotificationsMobileWeb> self(this);
    // Fetched once and captured by value, so the validator does not depend on the tab.
    const QString maxText = text(QStringLiteral("max_one_hour"), QStringLiteral("global"));
    // Monday stands for the whole week here, because setWarningSeconds() writes the same number to
    // all seven days. Should the stored days differ, Monday's value is shown and the next change
    // levels them.
    auto* warning = new DurationField(DurationField::Params {
        .initValue = avatar_->allowances().mon().warningSeconds(),
        .onChanged =
            [self](qint64 seconds) {
                if (self)
                    self->setWarningSeconds(seconds).then([](const Outcome<void>&) {});
            },
        .validator =
            [maxText](qint64 seconds) {
                // Gives the field its error text above 3600 seconds. setWarningSeconds() checks
                // the same limit again before it writes, so the stored value does not depend on
                // how the field treats an invalid entry.
                return Validators::maxValidator(QString::number(seconds), maxText, double(maxWarningSeconds));
            },
    });
    warning->setObjectName(QStringLiteral("alert_minutes"));
    warning->setFixedWidth(160);
    // The note goes into the list without row(), so it has no tooltip or control and spans the
    // full width of the card.
    auto* note
        = new PlainLabel(text(QStringLiteral("alert_min_explainer"), QStringLiteral("page_modes_view")));
    note->setObjectName(QStringLiteral("tid_alert_min_explainer"));
    note->setWordWrap(true);
    note->setContentsMargins(12, 10, 12, 10);
    PaintedGround::under(note, KitPalette::color(KitPalette::lightBorder), 8);
    KitTextStyle::regular(13, KitPalette::label()).applyTo(note);
    return {
        row(userText("notify_on_session_start"), userText("tooltip_notify_on_session_start"),
            userSwitch(QStringLiteral("sessionNotificationsSettings.sessionStartNotify"),
                session.sessionStartNotify(), QStringLiteral("session_start_notification_incoming"))),
        row(userText("notify_when_tokens_used"), userText("tooltip_notify_when_tokens_used"),
            userSwitch(QStringLiteral("sessionNotificationsSettings.startUsingTokensNotify"),
                session.startUsingTokensNotify(),
                QStringLiteral("session_tokens_used_notification_incoming"))),
        row(userText("notify_before_time_runs_out"),
            text(QStringLiteral("alert_min_tooltip"), QStringLiteral("global")), warning),
        note,
    };
}

// Each switch pairs a path under "notificationsToReceive" with the getter of the same field. The
// two must stay in step, or a switch would show one setting and write another.
QList<QWidget*> SettingsNotificationsMobileWeb::incomingRows()
{
    const NotificationSettings& receive = user_->notificationsToReceive();
    QPointer<SettingsNotificationsMobileWeb> self(this);
    QList<QWidget*> rows;
    rows.append(row(text(QStringLiteral("disallowed_usage_occurs")),
        text(QStringLiteral("tooltip_disallowed_usage_occurs")),
        userSwitch(QStringLiteral("notificationsToReceive.illegalUsageNotify"), receive.illegalUsageNotify(),
            QStringLiteral("disallowed_usage_occurs_incoming"))));
    // The tampering row exists only while the hub reports a box. This is asked at each rebuild, so
    // a change shows with the next render().
    if (s_.hub.hasZentavoBox()) {
        rows.append(row(
            text(QStringLiteral("label_user_devices_tampering_detected"), QStringLiteral("page_device_view")),
            text(QStringLiteral("tooltip_device_tampering_detected")),
            userSwitch(QStringLiteral("notificationsToReceive.tamperingDetectNotify"),
                receive.tamperingDetectNotify(),
                QStringLiteral("label_user_devices_tampering_detected_incoming"))));
    }
    rows.append(
        row(text(QStringLiteral("used_devices_offline")), text(QStringLiteral("tooltip_devices_offline")),
            userSwitch(QStringLiteral("notificationsToReceive.deviceOfflineNotify"),
                receive.deviceOfflineNotify(), QStringLiteral("used_devices_offline_incoming"))));
    // The field works in whole seconds, hence the cast on the way in and the conversion to double
    // on the way out.
    auto* interval = new DurationField(DurationField::Params {
        .initValue = qint64(user_->fields().notificationsIntervalSeconds),
        .onChanged =
            [self](qint64 seconds) {
                // Stored as a floating-point number, as the backend reads it.
                if (self)
                    self->updateUser(DocumentMap { { QStringLiteral("notificationsIntervalSeconds"),
                                         double(seconds) } })
                        .then([](const Outcome<void>&) {});
            },
    });
    interval->setObjectName(QStringLiteral("warning_notification_interval"));
    interval->setFixedWidth(160);
    rows.append(row(text(QStringLiteral("device_notification_interval")),
        text(QStringLiteral("tooltip_notifications_interval")), interval));
    rows.append(row(text(QStringLiteral("txt_pause_incoming_notifications_until")),
        text(QStringLiteral("tooltip_pause_notifications_until")),
        pauseField(QStringLiteral("notificationsToReceive.suppressNotificationsUntil"),
            receive.suppressNotificationsUntil(), QStringLiteral("pause_devices_notification_incoming"))));
    return rows;
}

QList<QWidget*> SettingsNotificationsMobileWeb::emailRows()
{
    const EmailNotificationSettings& email = user_->fields().emailNotificationSettings;
    return {
        row(text(QStringLiteral("daily_summary")), text(QStringLiteral("tooltip_daily_summary")),
            userSwitch(QStringLiteral("emailNotificationSettings.dailySummary"), email.dailySummary(),
                QStringLiteral("daily_summary_switcher"))),
        row(text(QStringLiteral("unhealthy_devices")), text(QStringLiteral("tooltip_unhealthy_devices")),
            userSwitch(QStringLiteral("emailNotificationSettings.unhealthyDevices"), email.unhealthyDevices(),
                QStringLiteral("unhealthy_devices_switcher"))),
    };
}

// The counterpart of incomingRows() under "notificationsToGenerate". The object names end in
// "_out_coming" instead of "_incoming", which keeps the two sets apart.
QList<QWidget*> SettingsNotificationsMobileWeb::outgoingRows()
{
    const NotificationSettings& generate = user_->notificationsToGenerate();
    QPointer<SettingsNotificationsMobileWeb> self(this);
    QList<QWidget*> rows;
    rows.append(row(text(QStringLiteral("disallowed_usage_occurs")),
        text(QStringLiteral("tooltip_disallowed_usage_occurs_generate")),
        userSwitch(QStringLiteral("notificationsToGenerate.illegalUsageNotify"),
            generate.illegalUsageNotify(), QStringLiteral("disallowed_usage_occurs_out_coming"))));
    if (s_.hub.hasZentavoBox()) {
        rows.append(row(
            text(QStringLiteral("label_user_devices_tampering_detected"), QStringLiteral("page_device_view")),
            text(QStringLiteral("tooltip_device_tampering_detected_generate")),
            userSwitch(QStringLiteral("notificationsToGenerate.tamperingDetectNotify"),
                generate.tamperingDetectNotify(),
                QStringLiteral("label_user_devices_tampering_detected_out_coming"))));
    }
    rows.append(row(text(QStringLiteral("used_devices_offline")),
        text(QStringLiteral("tooltip_devices_offline_generate")),
        userSwitch(QStringLiteral("notificationsToGenerate.deviceOfflineNotify"),
            generate.deviceOfflineNotify(), QStringLiteral("used_devices_offline_out_coming"))));
    // The delay row follows the stored switch: it comes and goes when the user is delivered.
    if (generate.deviceOfflineNotify()) {
        // Unlike the notification interval, this delay is written as an integer. It has its own
        // path, so changing it leaves the switch above untouched.
        auto* delay = new DurationField(DurationField::Params {
            .initValue = generate.deviceOfflineNotificationDelay(),
            .onChanged =
                [self](qint64 seconds) {
                    if (self)
                        self
                            ->updateUser(DocumentMap {
                                { QStringLiteral("notificationsToGenerate.deviceOfflineNotificationDelay"),
                                    seconds } })
                            .then([](const Outcome<void>&) {});
                },
        });
        delay->setObjectName(QStringLiteral("device_offline_notification_delay"));
        delay->setFixedWidth(160);
        rows.append(row(text(QStringLiteral("device_offline_notification_delay")),
            text(QStringLiteral("tooltip_offline_notification_delay_generate")), delay));
    }
    rows.append(row(text(QStringLiteral("txt_pause_outcoming_notifications_until")),
        text(QStringLiteral("tooltip_pause_notifications_until_generate")),
        pauseField(QStringLiteral("notificationsToGenerate.suppressNotificationsUntil"),
            generate.suppressNotificationsUntil(), QStringLiteral("pause_devices_notification_out_coming"))));
    return rows;
}

// Offers a moment from now up to 365 days ahead and writes the picked one under the given path.
// The path tells incoming from outgoing pauses; the rest is the same for both.
QWidget* SettingsNotificationsMobileWeb::pauseField(
    const QString& path, const std::optional<Timestamp>& until, const QString& id)
{
    QPointer<SettingsNotificationsMobileWeb> self(this);
    // Read once, so the test for a passed pause and both ends of the range use the same instant.
    // They stay as they are until the next render() makes a new field.
    const Timestamp now = s_.time.now();
    // A pause that has passed shows as none.
    const std::optional<Timestamp> shown = until && *until > now ? until : std::nullopt;
    auto* field = new DateTimeField(
        DateTimeField::Params {
            .id = id,
            .value = shown,
            .onChanged =
                [self, path](const Timestamp& picked) {
                    if (self)
                        self->updateUser(DocumentMap { { path, picked } }).then([](const Outcome<void>&) {});
                },
            .firstDate = now,
            .lastDate = Timestamp::fromMillisecondsSinceEpoch(
                now.toMillisecondsSinceEpoch() + pauseDaysAhead * 86'400'000),
        },
        s_.time);
    field->setObjectName(id);
    field->setFixedWidth(200);
    return field;
}

// The fields are taken by value because the coroutine may still be suspended after the caller's
// map is gone. Without a held user there is no document to write to: the call then ends as a
// success, with no write and no toast.
QCoro::Task<Outcome<void>> SettingsNotificationsMobileWeb::updateUser(DocumentMap fields)
{
    if (!user_)
        co_return Outcome<void>::success();
    QPointer<SettingsNotificationsMobileWeb> self(this);
    QCoro::Task<Outcome<void>> updating = s_.users.update(user_->id(), std::move(fields));
    // The tab may be destroyed during this wait. After it, members are reached only through the
    // QPointer; the outcome is a local of the coroutine and is returned either way.
    const Outcome<void> outcome = co_await std::move(updating);
    if (self)
        self->reportOutcome(outcome);
    co_return outcome;
}

// Writes one number to all seven days in a single update, so there is one outcome and one toast.
// It uses avatarId_ rather than the held avatar and so works before any delivery.
QCoro::Task<Outcome<void>> SettingsNotificationsMobileWeb::setWarningSeconds(qint64 seconds)
{
    // The limit itself is allowed: 3600 is written, while 3601 ends here as a success with no
    // write and no toast.
    if (seconds > maxWarningSeconds)
        co_return Outcome<void>::success();
    // The seven days' warning alone: a whole allowances map from the held copy would undo a
    // limit changed meanwhile.
    DocumentMap fields;
    // For 600 seconds this gives seven entries, from "allowances.mon.warningSeconds" to
    // "allowances.sun.warningSeconds", each holding 600.
    for (const QString& day : weekDays())
        fields.insert(QStringLiteral("allowances.") + day + QStringLiteral(".warningSeconds"), seconds);
    QPointer<SettingsNotificationsMobileWeb> self(this);
    QCoro::Task<Outcome<void>> updating = s_.avatars.update(avatarId_, std::move(fields));
    const Outcome<void> outcome = co_await std::move(updating);
    if (self)
        self->reportOutcome(outcome);
    co_return outcome;
}

// The one place where both writes turn into a toast. The error is read only in the failing branch,
// where the outcome holds one.
void SettingsNotificationsMobileWeb::reportOutcome(const Outcome<void>& outcome)
{
    if (outcome.ok())
        ToastSink::show(text(QStringLiteral("message_save"), QStringLiteral("global")), ToastType::SUCCESS);
    else
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
}

} // namespace zentavo

#include "moc_settings_notifications_mobile_web.cpp"
