/*
 * Shows and edits one avatar together with the user behind it: a full form for a manager, a short
 * view with picture and PIN for others. The streams fill avatar_, users_ and account_; follow()
 * pairs the avatar with its user, and build() compares a Shape summary to decide between keeping
 * the form and making a new one. Fields save on change through writeAvatar() and writeUser(),
 * which report failures as toasts. Address, PIN and password actions open a dialog first.
 * Callbacks hold a QPointer or copied values, since the tab can vanish while a dialog or request
 * is pending.
 */
#include "ui/user_settings/mobile_avatar_details_settings_tab.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/text_input_formatter.h"
#include "foundation/toast_sink.h"
#include "foundation/user_type.h"
#include "foundation/validators.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/notification_settings.h"
#include "services/auth_service.h"
#include "services/avatar_service.h"
#include "services/email_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "ui/user_settings/change_email_dialog.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/editors/edit_avatar_image_widget.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/layout/styled_expandable_panel.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <cmath>

namespace zentavo {

namespace {

QString detailsText(const char* key, const char* page = "page_user")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QString detailsId(const char* key, const char* page)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).joinedKey();
}

QString messageSave()
{
    return detailsText("message_save", "global");
}

// The id is also set as the object name, so the button can be found by the same string in the
// widget tree.
ProgressButton* actionButton(const QString& id, const QString& text, std::function<void()> onPressed,
    const ButtonStylePair& styles = ButtonStyles::PRIMARY_WHITE())
{
    auto* button = new ProgressButton(ProgressButton::Params {
        .id = id,
        .onPressed = std::move(onPressed),
        .styles = styles,
        .text = text,
    });
    button->setObjectName(id);
    return button;
}

// A number field's checks: required, at most `max`, a whole number when asked.
Validator numberChecks(const QString& required, double max, const QString& tooBig, bool whole)
{
    // The checks are listed from general to specific: presence, then whole number when asked, then
    // the upper bound. No lower bound is set, so negative numbers are not refused by these checks.
    QList<Validator> checks { Validators::required(required) };
    if (whole)
        checks.append(Validators::integer(detailsText("error_message_integer", "app_constants")));
    checks.append(Validators::max(max, tooBig));
    return Validators::compose(checks);
}

} // namespace

// The first build() runs before the streams are followed, so it normally meets no avatar and shows
// the loading state. frame_ has to exist by then, because build() places everything in it. The
// services are kept by reference and must outlive the tab.
MobileAvatarDetailsSettingsTab::MobileAvatarDetailsSettingsTab(
    const UserSettingsServices& services, QString avatarId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
    , root_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("MobileAvatarDetailsSettingsTab"));
    root_->setContentsMargins(0, 0, 0, 0);
    frame_ = new ScreenFrame(this);
    root_->addWidget(frame_);
    build();
}

// Calls dispose() while this class's members still exist; from a base destructor this class's
// version could no longer be reached. It may be a second call, which the flag assignment here
// tolerates.
MobileAvatarDetailsSettingsTab::~MobileAvatarDetailsSettingsTab()
{
    dispose();
}

// An absent avatarId argument becomes an empty string, which leaves the tab loading unless a
// listed avatar has that id.
std::unique_ptr<QWidget> MobileAvatarDetailsSettingsTab::makeNamed(
    const UserSettingsServices& services, const QVariantMap& arguments)
{
    return std::make_unique<MobileAvatarDetailsSettingsTab>(
        services, arguments.value(QStringLiteral("avatarId")).toString());
}

// Clears the flag first, so a stream delivery arriving from here on is ignored by the handlers set
// up in postInit().
void MobileAvatarDetailsSettingsTab::dispose()
{
    listening_ = false;
    BaseState::dispose();
}

// Counts what a reader sees as characters, not UTF-16 units, so an emoji or a letter with
// combining marks is not cut in half. "Maximiliana" with a count of 10 gives "Maximilian".
QString MobileAvatarDetailsSettingsTab::firstCharacters(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype end = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        // The finder returns -1 past the last boundary, so a text shorter than count comes back
        // whole: "Ana" stops with end at 3. An empty text stays empty.
        if (next < 0)
            break;
        end = next;
        ++seen;
    }
    return text.left(end);
}

// Picks the wording by the sign of the limit and puts in the amount without its sign, since the
// text already tells the direction. For "money" and -50 the key is
// borrowing_limit_money_tooltip_down and "50" is injected three times; for 50 it is the _up key,
// injected twice. Zero has a text of its own with no amount.
QString MobileAvatarDetailsSettingsTab::borrowingExplanation(const QString& kind, qint64 value)
{
    const QString base = QStringLiteral("borrowing_limit_") + kind + QStringLiteral("_tooltip");
    const QString page = QStringLiteral("page_group_view");
    if (value == 0)
        return LocKey(page, base + QStringLiteral("_zero")).text();
    QString text = LocKey(page, base + (value > 0 ? QStringLiteral("_up") : QStringLiteral("_down"))).text();
    const QString shown = QString::number(std::llabs(value));
    for (int i = 0; i < (value > 0 ? 2 : 3); ++i)
        text = StringExtensions::inject(text, shown);
    return text;
}

// Subscribes to three streams whose deliveries may come in either order, so the handlers for
// avatars and users both end in follow(), which copes with one half still missing.
QCoro::Task<void> MobileAvatarDetailsSettingsTab::postInit()
{
    listening_ = true;
    HubStreams& streams = s_.hub.streams();
    streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        if (!listening_)
            return;
        // Reset before the search, so an avatar that has left the list does not linger and the
        // form goes back to loading.
        avatar_.reset();
        for (const Avatar& avatar : avatars.value_or(QList<Avatar> {})) {
            if (avatar.id() == avatarId_)
                avatar_ = avatar;
        }
        follow();
    });
    streams.listOfUsers.listen(this, [this](const std::optional<QList<User>>& users) {
        if (!listening_)
            return;
        users_ = users.value_or(QList<User> {});
        follow();
    });
    // The account is just stored, without follow(), because no part of the form shows it;
    // resendInvitation() reads it.
    streams.selectedAccount.listen(this, [this](const std::optional<Account>& account) {
        if (listening_)
            account_ = account;
    });
    co_return;
}

// Pairs the avatar with its user again after each delivery, starting from none so that a stale
// user is not kept. The address check is started from here because this is where a new address
// first becomes visible.
void MobileAvatarDetailsSettingsTab::follow()
{
    user_.reset();
    if (avatar_) {
        for (const User& user : users_) {
            if (user.id() == avatar_->userId())
                user_ = user;
        }
    }
    if (user_) {
        const QString email = user_->email().value_or(QString()).trimmed();
        if (!email.isEmpty() && !deliverable_.contains(email)) {
            // The provisional true does two jobs: its presence stops further deliveries from
            // asking again about the same address, and its value keeps the warning hidden until
            // the answer is in.
            deliverable_.insert(email, true);
            checkDeliverability(email).then([] {});
        }
    }
    updState();
}

// Replaces the provisional entry with the answer. Results are stored by address, so a late answer
// for an earlier address does not affect the one shown now.
QCoro::Task<void> MobileAvatarDetailsSettingsTab::checkDeliverability(QString email)
{
    QPointer<MobileAvatarDetailsSettingsTab> self(this);
    QCoro::Task<bool> asking = s_.emails.validateEmail(email);
    const bool deliverable = co_await std::move(asking);
    if (!self)
        co_return;
    self->deliverable_.insert(email, deliverable);
    self->updState();
}

// Answers from the shape last built, so it reflects what is on screen rather than the newest entry
// in deliverable_.
bool MobileAvatarDetailsSettingsTab::deliverabilityWarningShown() const
{
    return shown_ && shown_->undeliverable;
}

// Gathers just the facts that decide which widgets the form holds. Values edited in place, such as
// name, nickname, trust level or token rate, are left out on purpose of keeping the form:
// including them would rebuild it after each saved edit and lose focus and typed text. A new value
// that adds, hides or relabels a widget in parentView() or childView() has to be added here, or
// the form will not follow it.
MobileAvatarDetailsSettingsTab::Shape MobileAvatarDetailsSettingsTab::shape() const
{
    Shape shape;
    // Until both halves are known the default shape is returned, and build() shows loading. A
    // known shape therefore guarantees that avatar_ and user_ are set, which the view builders
    // rely on.
    if (!avatar_ || !user_)
        return shape;
    const std::optional<Avatar>& selected = s_.hub.streams().selectedAvatar.currentValue();
    shape.known = true;
    shape.manager = isManager();
    // True when the avatar being edited is the one selected in the app; it locks the type field,
    // hides the removal of the address and offers signing out.
    shape.own = selected && selected->id() == avatarId_;
    shape.type = avatar_->userType();
    shape.hasPin = user_->hasPin();
    shape.autoLock = avatar_->autoLockOnDevice();
    shape.email = user_->email().value_or(QString()).trimmed();
    shape.verified = user_->emailVerified();
    shape.googleId = user_->fields().googleId.has_value() && !user_->fields().googleId->isEmpty();
    // An address without an entry counts as deliverable. The lookup uses the trimmed address, the
    // same form follow() uses as the key.
    shape.undeliverable = !shape.email.isEmpty() && !deliverable_.value(shape.email, true);
    return shape;
}

// Makes the form anew only when its shape differs from the one on screen. Switching auto-lock on
// changes the shape and brings in the timeout field, while a changed nickname leaves all widgets
// in place.
void MobileAvatarDetailsSettingsTab::build()
{
    const Shape now = shape();
    // What a person typed stays while the stored values come back; only a change of what the
    // form holds builds it again. A new picture changes the picture alone.
    if (shown_ && *shown_ == now && body_) {
        followPicture();
        return;
    }
    // Set before the views are built, because parentView(), childView() and pinButton() read
    // shown_.
    shown_ = now;
    if (body_) {
        // Hidden at once but deleted later: the rebuild can be started by a signal from a widget
        // inside this body, which must survive until its handler returns.
        frame_->removeContent(body_);
        body_->hide();
        body_->deleteLater();
    }
    if (!now.known) {
        frame_->showLoading();
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(now.manager ? parentView() : childView());
    body_ = scroll;
    frame_->showContent(body_);
}

// Creates the picture editor and remembers in pictured_ which avatar it was given, so
// followPicture() can tell later whether a delivery changed the picture.
QWidget* MobileAvatarDetailsSettingsTab::picture()
{
    QPointer<MobileAvatarDetailsSettingsTab> self(this);
    auto* editor = new EditAvatarImageWidget(EditAvatarImageWidget::Params {
        .avatar = *avatar_,
        .viewType = AvatarImageEditViewType::POPUP,
        .onChanged = [self](Avatar chosen) -> QCoro::Task<Outcome<void>> {
            // With the tab or its avatar gone there is nothing to write to, and that is reported
            // as success.
            if (!self || !self->avatar_)
                co_return Outcome<void>::success();
            const Avatar& held = *self->avatar_;
            // The three fields make up the picture. If they all match the stored ones, no write is
            // sent and no toast appears.
            if (chosen.img() == held.img() && chosen.bgColor() == held.bgColor()
                && chosen.avatarInitial() == held.avatarInitial())
                co_return Outcome<void>::success();
            // An avatar without an image is written with an empty value for img, so an image
            // stored earlier is replaced instead of staying behind. All three fields go in one
            // update and change together.
            DocumentMap change { { QStringLiteral("img"),
                                     chosen.img() ? DocumentValue(*chosen.img()) : DocumentValue() },
                { QStringLiteral("bgColor"), static_cast<qint64>(chosen.bgColor()) },
                { QStringLiteral("avatarInitial"), chosen.avatarInitial() } };
            QCoro::Task<Outcome<void>> writing = self->writeAvatar(change, messageSave());
            co_return co_await std::move(writing);
        },
        .uploads = s_.uploads,
    });
    editor->setObjectName(QStringLiteral("tid_avatar_picture"));
    picture_ = editor;
    pictured_ = avatar_;
    return editor;
}

// Compares with the avatar last handed to the editor, not the last one delivered, so a change of
// name or settings does not reset the picture. pictured_ is updated afterwards to keep the next
// comparison right.
void MobileAvatarDetailsSettingsTab::followPicture()
{
    if (!picture_ || !avatar_ || !pictured_)
        return;
    const Avatar& held = *avatar_;
    if (held.img() == pictured_->img() && held.bgColor() == pictured_->bgColor()
        && held.avatarInitial() == pictured_->avatarInitial())
        return;
    picture_->setAvatar(held);
    pictured_ = held;
}

// Builds the manager's form from copies of the avatar, the user and the shape. The change handlers
// outlive this call, so they go back through the guarded pointer and mostly compare the input with
// the value stored by then, which avoids writing what is already there. The order of the
// addWidget() calls is the order on screen.
QWidget* MobileAvatarDetailsSettingsTab::parentView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("details_parent_form"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    const Avatar avatar = *avatar_;
    const User user = *user_;
    const Shape form = *shown_;
    QPointer<MobileAvatarDetailsSettingsTab> self(this);
    column->addWidget(picture(), 0, Qt::AlignHCenter);

    column->addWidget(new InputField(InputField::Params {
        .id = detailsId("name", "page_group_view"),
        .label = detailsText("name", "page_group_view"),
        .value = user.name(),
        .onChanged =
            [self](const QString& text) {
                // Compared with the user as held now, not with the copy the form was built from,
                // because the form stays in place while stored names change.
                if (self && self->user_ && text != self->user_->name())
                    self->writeUser(DocumentMap { { QStringLiteral("name"), text } })
                        .then([](const Outcome<void>&) {});
            },
        .validator = Validators::required(detailsText("error_message_name", "app_constants")),
        .notifyOnlyValid = true,
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
    }));

    // A choice goes through changeType() instead of a plain write, since the notification settings
    // follow the type. The field is read-only for the selected avatar, so a manager cannot change
    // their own type here.
    auto* type = new InputDropdownField<UserType>(InputDropdownField<UserType>::Params {
        .id = QStringLiteral("tid_dropdown_user_type"),
        .findValue = [](const UserType& t) { return title(t); },
        .label = detailsText("user_type", "page_group_view"),
        .items = UserTypeEnum::getAllowedTypes(avatar.userType()),
        .value = avatar.userType(),
        .onChanged =
            [self](const std::optional<UserType>& chosen) {
                if (self && chosen)
                    self->changeType(*chosen);
            },
        .itemLabel = [](const UserType& t) { return title(t); },
        .readOnly = form.own,
    });
    column->addWidget(type);

    // Only a trusted child has a trust level. The type is part of the shape, so choosing another
    // type brings this field in or takes it away once the change is stored.
    if (avatar.userType() == UserType::TRUSTED_CHILD) {
        column->addWidget(new InputField(InputField::Params {
            .id = detailsId("trust_level", "page_group_view"),
            .label = detailsText("trust_level", "page_group_view"),
            .tooltip = detailsText("trust_level", "app_constants"),
            .value = QString::number(avatar.trustLevel()),
            .onChanged =
                [self](const QString& text) {
                    // The formatter pattern names digits alone and the length is limited to 4,
                    // which fits the maximum of 9999. Text that cannot be read as a number would
                    // convert to 0.
                    if (self && self->avatar_ && text.toLongLong() != self->avatar_->trustLevel())
                        self->writeAvatar(DocumentMap { { QStringLiteral("trustLevel"), text.toLongLong() } })
                            .then([](const Outcome<void>&) {});
                },
            .keyboardType = InputField::KeyboardType::number,
            .validator = Validators::compose(
                { Validators::required(detailsText("error_message_trust_level", "app_constants")),
                    Validators::max(9999, detailsText("error_message_max_trust_level", "app_constants")) }),
            .notifyOnlyValid = true,
            .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
            .inputFormatters = { TextInputFormatter(QStringLiteral("[0-9]")) },
            .maxLength = 4,
        }));
    }
    // Account managers get no such switch; for the other types it writes a single flag.
    if (avatar.userType() != UserType::ACCOUNT_MANAGER) {
        auto* custom = new SwitchTextField(SwitchTextField::Params {
            .value = avatar.allowCreateCustomActivities(),
            .onChanged =
                [self](bool on) {
                    if (self && self->avatar_ && on != self->avatar_->allowCreateCustomActivities())
                        self->writeAvatar(
                                DocumentMap { { QStringLiteral("allowCreateCustomActivities"), on } })
                            .then([](const Outcome<void>&) {});
                },
            .title = detailsText("allow_create_custom_activities"),
            .tooltip = detailsText("allow_create_custom_activities_tooltip"),
        });
        custom->setObjectName(detailsId("allow_create_custom_activities", "page_user"));
        column->addWidget(custom);
    }

    column->addWidget(new InputField(InputField::Params {
        .id = detailsId("nickname", "page_group_view"),
        .label = detailsText("nickname", "page_group_view"),
        .tooltip = detailsText("avatar_name", "app_constants"),
        .value = avatar.name(),
        .onChanged =
            [self](const QString& text) {
                // The user is needed as well as the avatar, because an empty nickname falls back
                // on the user's name.
                if (!self || !self->avatar_ || !self->user_)
                    return;
                // An emptied nickname takes the person's name, cut to ten characters.
                const QString name
                    = text.trimmed().isEmpty() ? firstCharacters(self->user_->name(), 10) : text;
                // Compares the resulting name, not the typed text: emptying a nickname that
                // already equals the shortened name writes nothing.
                if (name != self->avatar_->name())
                    self->writeAvatar(DocumentMap { { QStringLiteral("name"), name } })
                        .then([](const Outcome<void>&) {});
            },
        .validator = [](const std::optional<QString>& text) -> std::optional<QString> {
            // A single character is refused but an empty text passes, since the change handler
            // replaces it with the person's name.
            if (text && !text->isEmpty() && text->size() < 2)
                return detailsText("error_message_nickname_min", "app_constants");
            return std::nullopt;
        },
        .notifyOnlyValid = true,
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        .maxLength = 10,
    }));

    // Auto-lock has a meaning only with a PIN, so both of its fields depend on one. Their stored
    // values are untouched while hidden and appear again when a new PIN is set.
    if (form.hasPin) {
        auto* lock = new SwitchTextField(SwitchTextField::Params {
            .value = avatar.autoLockOnDevice(),
            .onChanged =
                [self](bool on) {
                    if (self)
                        self->writeAvatar(DocumentMap { { QStringLiteral("autoLockOnDevice"), on } })
                            .then([](const Outcome<void>&) {});
                },
            .title = detailsText("autolock_setting"),
            .tooltip = detailsText("autolock_setting_tooltip"),
        });
        lock->setObjectName(detailsId("autolock_setting", "page_user"));
        column->addWidget(lock);
        // autoLockOnDevice is part of the shape, so turning the switch on or off rebuilds the form
        // and shows or removes this field once the write has come back.
        if (avatar.autoLockOnDevice()) {
            auto* timeout = new DurationField(DurationField::Params {
                .label = detailsText("autolock_timeout"),
                .tooltip = detailsText("autolock_timeout_tooltip"),
                .initValue = avatar.autoLockTimeoutSeconds(),
                .onChanged =
                    [self](qint64 seconds) {
                        if (self)
                            self->writeAvatar(
                                    DocumentMap { { QStringLiteral("autoLockTimeoutSeconds"), seconds } })
                                .then([](const Outcome<void>&) {});
                    },
            });
            timeout->setObjectName(detailsId("autolock_timeout", "page_user"));
            column->addWidget(timeout);
        }
    }

    // The sign-in address: read only here, changed through its dialog.
    const QString emailLabel = form.email.isEmpty()
        ? detailsText("email", "page_group_view")
        : detailsText("email_field_name", "page_group_view") + QStringLiteral(" (")
            + (form.verified ? QStringLiteral("Verified") : QStringLiteral("Non-verified"))
            + QLatin1Char(')');
    auto* emailRow = new QHBoxLayout;
    auto* email = new InputField(InputField::Params {
        .id = detailsId("email_field_name", "page_group_view"),
        .label = emailLabel,
        .value = form.email,
        .readOnly = true,
    });
    emailRow->addWidget(email, 1);
    if (!form.email.isEmpty()) {
        // The button copies this captured address, not the field's text; a changed address alters
        // the shape and so brings a new button.
        const QString address = form.email;
        auto* copy = new ZtIconButton(ZtIconButton::Params {
            .icon
            = MaterialIconFont::icon(MaterialGlyph::contentCopy, KitPalette::color(KitPalette::accentBlue)),
            .onPressed = [address] { QApplication::clipboard()->setText(address); },
            .iconSize = 20,
            .id = QStringLiteral("tid_copy_email"),
        });
        emailRow->addWidget(copy);
    }
    column->addLayout(emailRow);
    auto* links = new QHBoxLayout;
    // One action serves both adding and changing, because ChangeEmailDialog tells them apart by
    // the address it receives.
    const auto open = [self] {
        if (self)
            self->changeEmail().then([] {});
    };
    if (form.email.isEmpty()) {
        links->addWidget(actionButton(
            detailsId("add_email", "page_group_view"), detailsText("add_email", "page_group_view"), open));
    } else {
        // Removing the address unlinks the sign-in, so it is not offered for the selected avatar,
        // whose person would cut off their own access.
        if (!form.own)
            links->addWidget(
                actionButton(detailsId("remove_email", "page_user"), detailsText("remove_email"), [self] {
                    if (self)
                        self->removeEmail().then([] {});
                }));
        links->addWidget(actionButton(detailsId("change_email", "page_group_view"),
            detailsText("change_email", "page_group_view"), open));
    }
    links->addStretch(1);
    column->addLayout(links);
    // Appears when the check begun in follow() has answered no. That answer changes the shape, so
    // the form is built again with the badge.
    if (form.undeliverable) {
        column->addWidget(new StatusBadge(StatusBadge::Params {
            .text = detailsText("email_not_able_receive_emails_warning"),
            .color = KitPalette::color(KitPalette::white),
            .bgColor = KitPalette::color(KitPalette::red),
            .maxLines = 3,
            .id = QStringLiteral("tid_email_not_able_receive_emails_warning"),
        }));
    }

    column->addWidget(new InputField(InputField::Params {
        .id = detailsId("minutes_per_token", "page_group_view"),
        .label = detailsText("minutes_per_token", "page_group_view"),
        .hint = detailsText("minutes_per_token", "page_group_view"),
        .tooltip = detailsText("min_per_token", "app_constants"),
        .value = QString::number(avatar.tokenTimeRate()),
        .onChanged =
            [self](const QString& text) {
                bool ok = false;
                const double rate = text.toDouble(&ok);
                if (self && self->avatar_ && ok && rate != self->avatar_->tokenTimeRate())
                    self->writeAvatar(DocumentMap { { QStringLiteral("tokenTimeRate"), rate } })
                        .then([](const Outcome<void>&) {});
            },
        .keyboardType = InputField::KeyboardType::signedDecimal,
        .validator = numberChecks(detailsText("error_message_required", "app_constants"), 1000,
            detailsText("error_message_avatar_config", "app_constants"), false),
        .notifyOnlyValid = true,
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
    }));

    column->addWidget(pinButton());
    if (form.hasPin)
        column->addWidget(removePinLink());
    column->addWidget(new StyledExpandablePanel(
        QStringLiteral("tid_advanced_options"), false,
        [](bool) -> QWidget* {
            auto* title = new PlainLabel(detailsText("advance_option", "page_activity"));
            KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText)).applyTo(title);
            return title;
        },
        borrowing()));
    // An address that lacks the sign-in id or the verification gets the invitation again; when
    // both are present, the button below for resetting the password takes its place. An unverified
    // address with an id, for example, still gets the invitation.
    if (!form.email.isEmpty() && (!form.googleId || !form.verified))
        column->addWidget(actionButton(
            detailsId("resend_invitation_email", "page_group_view"),
            detailsText("resend_invitation_email", "page_group_view"),
            [self] {
                if (self)
                    self->resendInvitation().then([] {});
            },
            ButtonStyles::PRIMARY_OUTLINED()));
    if (form.googleId && form.verified)
        column->addWidget(actionButton(
            detailsId("reset_password", "page_group_view"), detailsText("reset_password", "page_group_view"),
            [self] {
                if (self)
                    self->resetPassword().then([] {});
            },
            ButtonStyles::PRIMARY_OUTLINED()));
    // Signing out ends the session of the selected avatar, so a manager looking at someone else's
    // details does not get the button.
    if (form.own)
        column->addWidget(logOutButton());
    column->addStretch(1);
    return view;
}

// Builds two limits from the same pattern, each a whole number with an explanation below it. A
// limit may be negative as well as positive, and the explanation changes its wording with the
// sign.
QWidget* MobileAvatarDetailsSettingsTab::borrowing()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 8, 0, 8);
    QPointer<MobileAvatarDetailsSettingsTab> self(this);
    // kind selects the texts and field names the stored value; they differ, as with "tokens" and
    // debitTokens. The lambda runs at once for each limit, so only the change handler inside needs
    // the guarded pointer.
    const auto limit = [this, self, block, column](const QString& kind, const QString& field, qint64 value,
                           const QString& tooltipKey) {
        const QString key = QStringLiteral("borrowing_limit_") + kind;
        // Created before the input so that its handler can capture it, yet added to the layout
        // after it, which puts the explanation underneath.
        auto* explanation = new PlainLabel(borrowingExplanation(kind, value), block);
        explanation->setObjectName(key + QStringLiteral("_tooltip"));
        explanation->setWordWrap(true);
        KitTextStyle::regular(12, KitPalette::color(KitPalette::descriptionGrey)).applyTo(explanation);
        // Guarded apart from the tab, because a rebuild can delete this label while the tab lives
        // on.
        QPointer<PlainLabel> shown(explanation);
        column->addWidget(new InputField(InputField::Params {
            .id = QStringLiteral("page_group_view::") + key,
            .label = LocKey(QStringLiteral("page_group_view"), key).text(),
            .hint = LocKey(QStringLiteral("page_group_view"), key).text(),
            .tooltip = LocKey(QStringLiteral("app_constants"), tooltipKey).text(),
            .value = QString::number(value),
            .onChanged =
                [self, kind, field, shown](const QString& text) {
                    const qint64 typed = text.toLongLong();
                    // The explanation follows the typed number directly, without waiting for the
                    // write; typing 20 over -20 switches it from the _down to the _up text. The
                    // write does not change the shape, so no rebuild would refresh it.
                    if (shown)
                        shown->setText(borrowingExplanation(kind, typed));
                    if (self)
                        self->writeAvatar(DocumentMap { { field, typed } }).then([](const Outcome<void>&) {});
                },
            .keyboardType = InputField::KeyboardType::signedDecimal,
            .validator = numberChecks(detailsText("error_message_required", "app_constants"), 1000,
                detailsText("error_message_avatar_config_debit", "app_constants"), true),
            .notifyOnlyValid = true,
            .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        }));
        column->addWidget(explanation);
        Q_UNUSED(this);
    };
    limit(QStringLiteral("money"), QStringLiteral("debitMoney"), avatar_->debitMoney(),
        QStringLiteral("max_money_debt"));
    limit(QStringLiteral("tokens"), QStringLiteral("debitTokens"), avatar_->debitTokens(),
        QStringLiteral("max_token_debt"));
    return block;
}

// The view for anyone who is not a manager: picture and PIN can be changed, while names, limits
// and the address do not appear. The stretch before the last button pushes signing out to the
// bottom.
QWidget* MobileAvatarDetailsSettingsTab::childView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("details_child_form"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(picture(), 0, Qt::AlignHCenter);
    column->addWidget(pinButton());
    if (shown_->hasPin)
        column->addWidget(removePinLink());
    column->addStretch(1);
    column->addWidget(logOutButton());
    return view;
}

// One key supplies both the id and the label. Storing or removing a PIN changes hasPin in the
// shape, so the form is rebuilt and the button turns from set_pin to change_pin or back.
QWidget* MobileAvatarDetailsSettingsTab::pinButton()
{
    QPointer<MobileAvatarDetailsSettingsTab> self(this);
    const char* key = shown_->hasPin ? "change_pin" : "set_pin";
    return actionButton(
        detailsId(key, "page_user"), detailsText(key),
        [self] {
            if (self)
                self->openPinPad().then([] {});
        },
        ButtonStyles::PRIMARY_OUTLINED());
}

QWidget* MobileAvatarDetailsSettingsTab::removePinLink()
{
    QPointer<MobileAvatarDetailsSettingsTab> self(this);
    ProgressButton* link = actionButton(QStringLiteral("tid_remove_pin"), detailsText("remove_pin"), [self] {
        if (self)
            self->removePin().then([] {});
    });
    return link;
}

// Captures the holder rather than the tab, so the sign-out call does not depend on the tab still
// being there. The holder therefore has to outlive the button.
QWidget* MobileAvatarDetailsSettingsTab::logOutButton()
{
    GlobalDataHolder* holder = &s_.holder;
    return actionButton(
        detailsId("menu_log_me_out", "drawer_mobile"), detailsText("menu_log_me_out", "drawer_mobile"),
        [holder] { holder->avatarSignOut().then([] {}); }, ButtonStyles::DANGER_OUTLINED());
}

// The common way to change the avatar. Callers pass just the fields they change, and failures are
// shown here, so most of them ignore the outcome. The optional toast appears on success alone. No
// member is read after the await, so the tab may disappear meanwhile.
QCoro::Task<Outcome<void>> MobileAvatarDetailsSettingsTab::writeAvatar(
    DocumentMap fields, std::optional<QString> toast)
{
    QCoro::Task<Outcome<void>> writing = s_.avatars.update(avatarId_, fields);
    const Outcome<void> written = co_await std::move(writing);
    if (!written.ok())
        ToastSink::show(written.error().message(), ToastType::ERROR);
    else if (toast)
        ToastSink::show(*toast);
    co_return written;
}

// The counterpart of writeAvatar() for the user document. The user can be missing when a delivery
// has dropped the avatar or the user since the form was built; that gives an error outcome without
// a toast.
QCoro::Task<Outcome<void>> MobileAvatarDetailsSettingsTab::writeUser(
    DocumentMap fields, std::optional<QString> toast)
{
    if (!user_)
        co_return Error(QStringLiteral("no-user"), QStringLiteral("The person is not known yet"));
    QCoro::Task<Outcome<void>> writing = s_.users.update(user_->id(), fields);
    const Outcome<void> written = co_await std::move(writing);
    if (!written.ok())
        ToastSink::show(written.error().message(), ToastType::ERROR);
    else if (toast)
        ToastSink::show(*toast);
    co_return written;
}

// Two writes in a fixed order: the type on the avatar, then the notification defaults for that
// type on the user. If the first fails, the settings stay as they were. Choosing the type already
// held returns early, as it would otherwise reset the person's own notification settings.
void MobileAvatarDetailsSettingsTab::changeType(UserType type)
{
    if (!avatar_ || type == avatar_->userType())
        return;
    QPointer<MobileAvatarDetailsSettingsTab> self(this);
    // The pointer and the type are passed as parameters, not captured, because the lambda object
    // is gone after this statement, while parameters are kept in the coroutine's own frame across
    // its awaits.
    [](QPointer<MobileAvatarDetailsSettingsTab> self, UserType type) -> QCoro::Task<void> {
        QCoro::Task<Outcome<void>> writing
            = self->writeAvatar(DocumentMap { { QStringLiteral("userType"), valueName(type) } });
        // The tab may have been closed during the first write, and writeUser() needs it to find
        // the user.
        if (!(co_await std::move(writing)).ok() || !self)
            co_return;
        // Both setting groups go in one update, so they cannot end up belonging to different
        // types. The saved message is attached here, so it appears after both writes have
        // succeeded.
        QCoro::Task<Outcome<void>> resetting = self->writeUser(
            DocumentMap {
                { QStringLiteral("notificationsToReceive"),
                    NotificationSettings::getDefaultSettings(type, NotificationSettingsType::RECEIVE)
                        .forRequest() },
                { QStringLiteral("notificationsToGenerate"),
                    NotificationSettings::getDefaultSettings(type, NotificationSettingsType::GENERATE)
                        .forRequest() } },
            messageSave());
        static_cast<void>(co_await std::move(resetting));
    }(self, type)
                                                                            .then([] {});
}

// Writes the result of User::encode(), not the typed digits. The outcome goes back to the PIN pad,
// which needs to know whether the PIN was stored.
QCoro::Task<Outcome<void>> MobileAvatarDetailsSettingsTab::storePin(QString pin)
{
    QCoro::Task<std::optional<QString>> encoding = User::encode(pin);
    const std::optional<QString> stored = co_await std::move(encoding);
    QCoro::Task<Outcome<void>> writing = writeUser(
        DocumentMap { { QStringLiteral("pin"), stored ? DocumentValue(*stored) : DocumentValue() } },
        detailsText("new_pin_set", "mobile_pin_verify"));
    co_return co_await std::move(writing);
}

// Serves setting a first PIN and changing an existing one. The pad collects the digits and calls
// back; the storing is done here through storePin().
QCoro::Task<void> MobileAvatarDetailsSettingsTab::openPinPad()
{
    QPointer<MobileAvatarDetailsSettingsTab> self(this);
    auto* pad = new MobilePinVerifyView(MobilePinVerifyView::Params {
        .avatar = avatar_,
        .viewType = PinViewType::POPUP,
        // The pad closes with true only once the digest is stored.
        .onPinCreated = [self](QString pin) -> QCoro::Task<Outcome<void>> {
            // An error, unlike the success returned in removePin(), because the pad must not
            // report a PIN as stored when no write took place.
            if (!self)
                co_return Error(QStringLiteral("closed"), QString());
            QCoro::Task<Outcome<void>> storing = self->storePin(pin);
            co_return co_await std::move(storing);
        },
        .key = QStringLiteral("pin_creation"),
    });
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(this, pad);
    co_await std::move(showing);
}

// Removal means writing an empty value to the pin field after a confirmation. When the stored user
// comes back, hasPin turns false and the form loses this link and the auto-lock fields.
QCoro::Task<void> MobileAvatarDetailsSettingsTab::removePin()
{
    QPointer<MobileAvatarDetailsSettingsTab> self(this);
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = detailsText("delete_pin_title"),
        .message = detailsText("delete_pin_message"),
        .submitType = ConfirmDialogSubmitType::DELETE_DELAY,
        .seconds = 3,
        // The auto-lock fields stay as stored; they are only hidden while there is no PIN.
        .onSubmit = [self]() -> QCoro::Task<Outcome<void>> {
            // Without the tab no write is made, and the dialog is told success so that it has no
            // failure to show.
            if (!self)
                co_return Outcome<void>::success();
            QCoro::Task<Outcome<void>> writing
                = self->writeUser(DocumentMap { { QStringLiteral("pin"), DocumentValue() } },
                    QStringLiteral("User's pin was removed"));
            co_return co_await std::move(writing);
        },
    });
    QCoro::Task<bool> asking = MobileConfirmDialog::showConfirmDialog(this, dialog, {});
    co_await std::move(asking);
}

// The dialog makes all the writes itself; this method passes in the present address and shows the
// confirmation it returns. Closing the dialog by its close or cancel button gives no text and so
// no toast. The new address reaches the form through the user stream.
QCoro::Task<void> MobileAvatarDetailsSettingsTab::changeEmail()
{
    if (!user_)
        co_return;
    QPointer<MobileAvatarDetailsSettingsTab> self(this);
    auto* dialog = new ChangeEmailDialog(s_, user_->email(), user_->id());
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInModalBottomSheet(this, dialog);
    const std::optional<QVariant> result = co_await std::move(showing);
    if (self && result && !result->toString().isEmpty())
        ToastSink::show(result->toString());
}

// Takes the user id and the service out before the dialog opens. The submit step uses just these
// copies, so it acts on the person who was asked about, even if a delivery replaces user_ or the
// tab closes in the meantime.
QCoro::Task<void> MobileAvatarDetailsSettingsTab::removeEmail()
{
    if (!user_)
        co_return;
    QPointer<MobileAvatarDetailsSettingsTab> self(this);
    const QString userId = user_->id();
    UserService* users = &s_.users;
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = detailsText("remove_email_title"),
        .message = detailsText("remove_email_message"),
        .submitType = ConfirmDialogSubmitType::DELETE_DELAY,
        .seconds = 5,
        .onSubmit = [users, userId]() -> QCoro::Task<Outcome<void>> {
            QCoro::Task<bool> unlinking = users->unlinkUser(userId);
            // A refusal is returned as an error as well as shown, so the dialog can tell it from a
            // completed removal. The form is not changed here; it follows when the user stream
            // delivers the person without an address.
            if (!co_await std::move(unlinking)) {
                const QString error = detailsText("email_not_removed");
                ToastSink::show(error, ToastType::ERROR);
                co_return Error(QStringLiteral("unlink-refused"), error);
            }
            ToastSink::show(QStringLiteral("User's email was removed"));
            co_return Outcome<void>::success();
        },
    });
    QCoro::Task<bool> asking = MobileConfirmDialog::showConfirmDialog(this, dialog, {});
    co_await std::move(asking);
}

// Needs the account as well as the user, because the link is made for both. All values are copied
// before the dialog opens, so the submit step does not read the tab.
QCoro::Task<void> MobileAvatarDetailsSettingsTab::resendInvitation()
{
    if (!user_ || !account_)
        co_return;
    const QString email = user_->email().value_or(QString()).trimmed();
    const QString userId = user_->id();
    const QString accountId = account_->id();
    AuthService* auth = &s_.auth;
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = detailsText("resend_email_title"),
        .message = detailsText("resend_email_message"),
        .submitType = ConfirmDialogSubmitType::SEND,
    });
    QCoro::Task<bool> asking = MobileConfirmDialog::showConfirmDialog(
        this, dialog, [auth, email, accountId, userId]() -> QCoro::Task<Outcome<void>> {
            // Runs after the confirmation, so a new UUID is made for each message sent. The call
            // returns an error text or nothing, and that decides both the wording and the kind of
            // toast.
            QCoro::Task<std::optional<QString>> sending = auth->tryToSendConfirmationEmailLink(
                email, accountId, UUIDService::instance().v1(), userId);
            const std::optional<QString> error = co_await std::move(sending);
            ToastSink::show(error.value_or(QStringLiteral("An email has been sent.")),
                error ? ToastType::ERROR : ToastType::SUCCESS);
            // Success even after an error text, since the toast has already told the person and
            // the dialog has nothing to add.
            co_return Outcome<void>::success();
        });
    co_await std::move(asking);
}

// Requires an address, as the recovery message is sent to it. Address and service are copied
// before the dialog opens, so the request does not depend on the tab.
QCoro::Task<void> MobileAvatarDetailsSettingsTab::resetPassword()
{
    if (!user_ || user_->email().value_or(QString()).isEmpty())
        co_return;
    const QString email = *user_->email();
    AuthService* auth = &s_.auth;
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = detailsText("reset_password", "page_group_view"),
        .message = detailsText("reset_password_confirm_message", "page_group_view"),
        .submitType = ConfirmDialogSubmitType::YES_DELAY,
        .seconds = 5,
    });
    QCoro::Task<bool> asking
        = MobileConfirmDialog::showConfirmDialog(this, dialog, [auth, email]() -> QCoro::Task<Outcome<void>> {
              // As with the invitation, the result is an error text or nothing; the toast shows
              // it, and the dialog is told success in both cases.
              QCoro::Task<std::optional<QString>> sending = auth->sendRecoveryEmail(email);
              const std::optional<QString> error = co_await std::move(sending);
              ToastSink::show(error.value_or(detailsText("reset_password_email_sent", "page_group_view")),
                  error ? ToastType::ERROR : ToastType::SUCCESS);
              co_return Outcome<void>::success();
          });
    co_await std::move(asking);
}

} // namespace zentavo

#include "moc_mobile_avatar_details_settings_tab.cpp"
