/*
 * Builds the form for adding a finished session by hand and writes it through the session service.
 * Three hub streams feed the lists of modes, devices and children, and build() leaves the waiting
 * screen in place until they are there. Every choice lands in a member, which isValid(),
 * formSession() and the mode dropdown then read. formSession() turns those members into a session
 * for two uses: refreshWarning() shows its token cost while the form is filled in, and save() asks
 * for confirmation where needed, writes it, signals it and closes the popup.
 */
#include "ui/sessions/add_manual_session_dialog.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/toast_sink.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/session_service.h"
#include "services/uuid_service.h"
#include "ui/sessions/sessions_services.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/date_field.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/waiting_screen.h"

#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString manualText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QString sessionsPage(const char* key)
{
    return manualText("sessions_page", key);
}

// Gives a field its id under the page's prefix: fieldId("session_note") becomes
// "sessions_page::session_note".
QString fieldId(const char* key)
{
    return QStringLiteral("sessions_page::") + QString::fromLatin1(key);
}

// The form scrolls inside the dialog's height instead of squeezing its fields.
QWidget* scrolling(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // Short content keeps its full height and taller content is capped: a hint of 400 gives a
    // minimum of 400, one of 700 gives 520 and the rest scrolls.
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), 520));
    return scroll;
}

// The strings are taken by value because this is a coroutine: its frame then owns them, whereas
// references could outlive what the caller passed. The callback given to the dialog succeeds at
// once, since the writing is left to the caller once it gets true.
QCoro::Task<bool> confirmInPopup(QWidget* context, QString title, QString message)
{
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = std::move(title),
        .message = std::move(message),
        .submitType = ConfirmDialogSubmitType::YES_DELAY,
        .seconds = 3,
    });
    co_return co_await MobileConfirmDialog::showConfirmDialog(
        context, dialog, []() -> QCoro::Task<Outcome<void>> { co_return Outcome<void>::success(); });
}

} // namespace

AddManualSessionDialog::AddManualSessionDialog(
    const SessionsServices& services, std::optional<QString> avatarId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , givenAvatarId_(std::move(avatarId))
    , confirm_(confirmInPopup)
{
    setObjectName(QStringLiteral("AddManualSessionDialog"));
    stack_ = new QStackedLayout(this);
    // The first widget put in a QStackedLayout becomes the current one, so the waiting screen
    // shows until build() switches to the frame.
    waiting_ = new WaitingScreen(
        QStringLiteral("AddManualSessionDialog"), {}, DesktopBackgroundType::TRANSPARENT, nullptr, this);
    stack_->addWidget(waiting_);
    setMinimumWidth(480);
}

AddManualSessionDialog::~AddManualSessionDialog()
{
    dispose();
}

// May run more than once, as the destructor calls it too. The flag keeps the handles from being
// removed twice, or before postInit() has set them.
void AddManualSessionDialog::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfProfiles.removeListener(modesListener_);
        streams.listOfDevices.removeListener(devicesListener_);
        streams.listOfAvatars.removeListener(avatarsListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> AddManualSessionDialog::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    modesListener_ = streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& list) {
        // A missing list is stored as an empty one, so modes_ is set from the first delivery on.
        modes_ = list.value_or(QList<Profile> {});
        // A chosen mode that is no longer offered goes.
        if (modeId_) {
            // With no child chosen the offered list is empty, so a chosen mode is dropped in that
            // case as well.
            const QList<Profile> offered = offeredModes();
            const QString chosen = *modeId_;
            if (std::none_of(offered.cbegin(), offered.cend(),
                    [&chosen](const Profile& m) { return m.id() == chosen; }))
                modeId_.reset();
        }
        updState();
    });
    devicesListener_ = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& list) {
        // The list opens with an "other" entry whose id is the empty string. An empty id is
        // therefore a real choice, and only a deviceId_ without a value means that nothing is
        // chosen.
        QList<Device> choices { Device(QString(), manualText("page_splash", "other")) };
        choices.append(list.value_or(QList<Device> {}));
        devices_ = choices;
        // Preselects "other" on the first delivery; a later one leaves the user's choice alone.
        if (!deviceId_)
            deviceId_ = QString();
        updState();
    });
    avatarsListener_ = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& list) {
        avatars_ = list.value_or(QList<Avatar> {});
        // The child given to the constructor wins over the first in the list. Once one is set,
        // later deliveries do not change it; with an empty list and none given it stays unset.
        if (!avatarId_) {
            if (givenAvatarId_)
                avatarId_ = givenAvatarId_;
            else if (!avatars_->isEmpty())
                avatarId_ = avatars_->first().id();
        }
        updState();
    });
    co_return;
}

// The modes registered for the chosen child, in the hub's order. The result is empty while either
// the child or the list of modes is unset.
QList<Profile> AddManualSessionDialog::offeredModes() const
{
    QList<Profile> offered;
    if (!avatarId_ || !modes_)
        return offered;
    for (const Profile& mode : *modes_) {
        if (mode.isAvatarRegistered(avatarId_))
            offered.append(mode);
    }
    return offered;
}

// Gives no value when the chosen id is not in the current list, so callers must cope with an id
// that has no avatar.
std::optional<Avatar> AddManualSessionDialog::chosenAvatar() const
{
    if (!avatarId_ || !avatars_)
        return std::nullopt;
    for (const Avatar& avatar : *avatars_) {
        if (avatar.id() == *avatarId_)
            return avatar;
    }
    return std::nullopt;
}

// Tests that the ids have been set, not that they hold text, so the empty device id of "other"
// passes. A duration of zero does not.
bool AddManualSessionDialog::isValid() const
{
    return avatarId_ && deviceId_ && modeId_ && duration_ > 0;
}

void AddManualSessionDialog::chooseAvatar(const std::optional<QString>& avatarId)
{
    // Picking the same child again must stop here, or it would clear the chosen mode below.
    if (avatarId == avatarId_)
        return;
    avatarId_ = avatarId;
    // The mode was one this child may use; another child may not.
    modeId_.reset();
    updState();
}

void AddManualSessionDialog::chooseMode(const std::optional<QString>& modeId)
{
    modeId_ = modeId;
    updState();
}

void AddManualSessionDialog::chooseDevice(const std::optional<QString>& deviceId)
{
    deviceId_ = deviceId;
    updState();
}

void AddManualSessionDialog::chooseDay(const Timestamp& day)
{
    // Cut to midnight because formSession() uses this value directly as the start of the session.
    date_ = TimestampExtensions::toDayStart(day);
    updState();
}

void AddManualSessionDialog::setDuration(qint64 seconds)
{
    duration_ = seconds;
    updState();
}

// Unlike the other setters it does not call updState(): isValid() does not depend on the note, and
// formSession() reads it when it runs.
void AddManualSessionDialog::setNote(const QString& note)
{
    note_ = note;
}

// Both callers check isValid() first. The members are read before the co_await and only locals are
// used after it, so the dialog may go away during the wait.
QCoro::Task<Session> AddManualSessionDialog::formSession()
{
    // The session shows from its start to its end: one of a picked day starts at its midnight;
    // one of today ends now, but starts no earlier than this morning's midnight, so that it
    // stays on the day the dialog shows.
    const Timestamp now = s_.time.now();
    const qint64 durationMs = duration_ * 1000;
    // Example for today: at 15:00 with 3600 seconds the session runs from 14:00 to 15:00. At 00:20
    // the same hour would start at 23:20 yesterday, so the start is moved to 00:00 and the end
    // becomes 01:00. With a picked day, date_ is the start whatever the time is now.
    const qint64 startMs = date_ ? date_->toMillisecondsSinceEpoch()
                                 : std::max(TimestampExtensions::toDayStart(now).toMillisecondsSinceEpoch(),
                                     now.toMillisecondsSinceEpoch() - durationMs);
    const Timestamp at = Timestamp::fromMillisecondsSinceEpoch(startMs);
    const QString avatarId = avatarId_.value_or(QString());
    const std::optional<Avatar> avatar = chosenAvatar();
    Session::Fields fields;
    fields.avatarId = avatarId;
    fields.createdAt = at;
    fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(startMs + durationMs);
    fields.deviceId = deviceId_.value_or(QString());
    fields.profileId = modeId_.value_or(QString());
    fields.secondsOffline = double(duration_);
    fields.finished = true;
    fields.illegally = false;
    fields.info = SessionInfo(1.0, 1.0, 1.0, note_);
    // Each call makes a new id. The sessions made for the warning are dropped, and the id made in
    // save() is the one written and signalled.
    const Session session(s_.uuids.v4(), fields);
    QPointer<AddManualSessionDialog> self(this);
    const SessionService* sessions = &s_.sessions;
    const Outcome<QList<Session>> day = co_await sessions->getByAvatarAndDay(avatarId, at);
    // The token cost is worked out against the child's other sessions of that day. If they cannot
    // be read, an empty day is used and the session is still returned.
    co_return session.recalculateSpentTokens(avatar, day.ok() ? day.value() : QList<Session> {});
}

// Runs at the end of each build(). It therefore changes the label directly instead of calling
// updState(), which would start another round.
void AddManualSessionDialog::refreshWarning()
{
    if (!isValid())
        return;
    // The answer can arrive after the dialog is deleted; the QPointer is then null and the result
    // is dropped.
    QPointer<AddManualSessionDialog> self(this);
    formSession().then([self](const Session& session) {
        if (!self)
            return;
        const double tokens = session.fields().timeInTokens;
        const std::optional<QString> warning = tokens > 0
            ? std::optional<QString>(
                LocKey(QStringLiteral("sessions_page"), QStringLiteral("deduct_tokens_warning"))
                    .amountText(tokens, QString::number(tokens, 'f', 2)))
            : std::nullopt;
        // An unchanged text ends here, so warningChanged is emitted only when the warning really
        // differs.
        if (warning == self->warning_)
            return;
        self->warning_ = warning;
        if (self->warningLabel_) {
            self->warningLabel_->setText(warning.value_or(QString()));
            self->warningLabel_->setVisible(warning.has_value());
        }
        Q_EMIT self->warningChanged();
    });
}

// Success does not always mean that something was written: an invalid form, a declined
// confirmation and a dialog closed before the write also return it. The saved signal is what marks
// a write. The dialog can vanish during any co_await, hence the repeated checks of self.
QCoro::Task<Outcome<void>> AddManualSessionDialog::save()
{
    if (!isValid())
        co_return Outcome<void>::success();
    QPointer<AddManualSessionDialog> self(this);
    const Session session = co_await formSession();
    if (!self)
        co_return Outcome<void>::success();
    const Session::Fields& f = session.fields();
    // Either reason is enough to ask: a session of at least longSession seconds, or one that costs
    // tokens. A shorter one without a cost is written straight away.
    if (f.secondsOffline >= longSession || f.timeInTokens > 0) {
        const QString message
            = StringExtensions::inject(StringExtensions::inject(sessionsPage("confirm_session_message"),
                                           IntExtensions::formatSecondsToHm(qint64(f.secondsOffline))),
                QString::number(f.timeInTokens, 'f', 2));
        const bool confirmed = co_await confirm_(this, sessionsPage("confirm_session_title"), message);
        if (!self || !confirmed)
            co_return Outcome<void>::success();
    }
    SessionService* sessions = &s_.sessions;
    const Outcome<void> written = co_await sessions->set(session.id(), session);
    if (!written) {
        // The error goes back to the caller in any case; the toast is shown only while the dialog
        // still exists.
        if (self)
            ToastSink::show(written.error().message(), ToastType::ERROR);
        co_return written;
    }
    if (!self)
        co_return written;
    ToastSink::show(sessionsPage("session_created_toast"), ToastType::SUCCESS);
    // The signal goes out before the popup is closed, while the dialog is sure to exist. After the
    // close only the local result is used.
    Q_EMIT saved(session.id());
    BlurredPopup::close(this);
    co_return written;
}

void AddManualSessionDialog::build()
{
    // form() dereferences avatars_ and devices_ without checking them, so it must not be reached
    // before the lists have arrived.
    if (!hasAllLists())
        return;
    // The form is made once and kept, so later builds do not wipe what was typed. form() also
    // creates modeSlot_ and warningLabel_, which the code below relies on.
    if (!formShown_) {
        formShown_ = true;
        auto* content = form();
        frame_ = new BasicDialogHead(BasicDialogHead::Params {
                                         .title = manualText("child_style_sessions", "add_manual_session"),
                                         .child = scrolling(content),
                                         .onSave = [this] { return save(); },
                                         .validation = [this] { return isValid(); },
                                     },
            this);
        stack_->addWidget(frame_);
        stack_->setCurrentWidget(frame_);
    }
    // The modes offered follow the chosen child.
    if (modeSlot_) {
        QLayout* slot = modeSlot_->layout();
        // takeAt() only detaches an item from the layout, so both the widget and its item have to
        // be deleted here.
        while (QLayoutItem* item = slot->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (avatarId_) {
            QStringList ids;
            QHash<QString, QString> names;
            for (const Profile& mode : offeredModes()) {
                ids.append(mode.id());
                names.insert(mode.id(), mode.displayName());
            }
            slot->addWidget(new InputDropdownField<QString>(InputDropdownField<QString>::Params {
                .id = fieldId("session_profile"),
                .label = sessionsPage("session_profile"),
                .items = ids,
                .value = modeId_,
                .onChanged = [this](const std::optional<QString>& id) { chooseMode(id); },
                .itemLabel = [names](const QString& id) { return names.value(id); },
            }));
        }
    }
    frame_->rerender();
    refreshWarning();
}

// A manager can choose the child, the device and the day. Anyone else gets only mode, duration and
// note, and the rest comes from the defaults: the given or first child, the "other" device, and a
// session of today.
QWidget* AddManualSessionDialog::form()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    column->addWidget(new MarkdownText(MarkdownText::Params { .text = sessionsPage("help_add_Session") }));
    const bool manager = isManager();
    if (manager) {
        QStringList ids;
        QHash<QString, QString> names;
        for (const Avatar& avatar : *avatars_) {
            ids.append(avatar.id());
            names.insert(avatar.id(), avatar.name());
        }
        column->addWidget(new InputDropdownField<QString>(InputDropdownField<QString>::Params {
            .id = fieldId("session_avatar"),
            .label = sessionsPage("session_avatar"),
            .items = ids,
            .value = avatarId_,
            .onChanged = [this](const std::optional<QString>& id) { chooseAvatar(id); },
            .itemLabel = [names](const QString& id) { return names.value(id); },
        }));
    }
    // Left empty here and filled by build(), because its dropdown has to be replaced when the
    // child changes.
    modeSlot_ = new QWidget(page);
    auto* slot = new QVBoxLayout(modeSlot_);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(modeSlot_);
    if (manager) {
        QStringList ids;
        QHash<QString, QString> names;
        for (const Device& device : *devices_) {
            ids.append(device.id());
            names.insert(device.id(), device.name());
        }
        column->addWidget(new InputDropdownField<QString>(InputDropdownField<QString>::Params {
            .id = fieldId("session_device"),
            .label = sessionsPage("session_device"),
            .items = ids,
            .value = deviceId_,
            .onChanged = [this](const std::optional<QString>& id) { chooseDevice(id); },
            .itemLabel = [names](const QString& id) { return names.value(id); },
        }));
        const Timestamp now = s_.time.now();
        // Days can be picked from 24 hours back up to now. The field shows today from the start,
        // but date_ is set only through chooseDay(); until then formSession() lets the session end
        // now.
        column->addWidget(new DateField(
            DateField::Params {
                .id = fieldId("session_date"),
                .label = sessionsPage("session_date"),
                .value = TimestampExtensions::toDayStart(now),
                .onChanged = [this](const Timestamp& day) { chooseDay(day); },
                .firstDate = TimestampExtensions::subtract(now, std::chrono::seconds(86400)),
                .lastDate = now,
            },
            s_.time));
    }
    auto* duration = new DurationField(DurationField::Params {
        .label = sessionsPage("session_duration"),
        .initValue = duration_,
        .onChanged = [this](qint64 seconds) { setDuration(seconds); },
    });
    duration->setObjectName(QStringLiteral("tid_") + fieldId("session_duration"));
    column->addWidget(duration);
    warningLabel_ = new PlainLabel(page);
    warningLabel_->setObjectName(QStringLiteral("deduct_tokens_warning"));
    warningLabel_->setWordWrap(true);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::red)).applyTo(warningLabel_);
    // Hidden until refreshWarning() finds a cost above zero.
    warningLabel_->setVisible(false);
    column->addWidget(warningLabel_);
    column->addWidget(new InputField(InputField::Params {
        .id = fieldId("session_note"),
        .label = sessionsPage("session_note"),
        .onChanged = [this](const QString& text) { setNote(text); },
    }));
    column->addStretch(1);
    return page;
}

} // namespace zentavo

#include "moc_add_manual_session_dialog.cpp"
