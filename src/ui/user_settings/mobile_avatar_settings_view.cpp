/*
 * Shows one member's settings and carries out that member's deletion. The hub's avatar list and
 * selection both feed setAvatars(), which picks the member into shown_; build() then condenses
 * that state into a Form and replaces the body only when the Form differs from the last one. The
 * forms and the header read shown_ directly, so they may be made only while it holds a member.
 * Deletion runs from the header button through deleteUser(), which asks, to removeMember(), which
 * unlinks the sign-in if needed and then commits one batch. Each of these coroutines holds a
 * QPointer to the view and checks it after waiting, as the view can go in the meantime.
 */
#include "ui/user_settings/mobile_avatar_settings_view.h"

#include "cloud/document_database.h"
#include "cloud/field_value.h"
#include "cloud/firestore_provider.h"
#include "cloud/write_batch.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/account.h"
#include "model/user.h"
#include "services/action_service.h"
#include "services/avatar_service.h"
#include "services/user_service.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/desktop_background_type.h"
#include "widgets/waiting/waiting_screen.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// Both arguments are read as Latin-1, so keys and pages have to stay plain ASCII-like names;
// visible text comes only from the looked-up LocKey.
QString settingsText(const char* key, const char* page = "global")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// The tabs' views, by the names the program registers them under.
const QStringList tabViews { QStringLiteral("MobileAvatarDetailsSettingsTab"),
    QStringLiteral("MobileAvatarBaseTimeSettingsTab"), QStringLiteral("MobileAvatarModesSettingsTab"),
    QStringLiteral("SettingsNotificationsMobileWeb") };

// The widget comes back without a parent, released from its unique_ptr, so the caller has to put
// it into a layout or another owner at once.
QWidget* namedView(const QString& name, const QString& avatarId)
{
    std::unique_ptr<QWidget> view
        = ScreenOpeners::shared().makeView(name, QVariantMap { { QStringLiteral("avatarId"), avatarId } });
    // Without a maker the place stays empty.
    return view ? view.release() : new QWidget;
}

// The name is shortened before the suffix is added, so a long name never cuts off the word after
// it: "Anna" gives "Anna’s " followed by the translated "settings".
QString titleOf(const Avatar& avatar)
{
    return StringExtensions::truncateWithEllipsis(avatar.name()) + QStringLiteral("\u2019s ")
        + settingsText("settings");
}

} // namespace

MobileAvatarSettingsView::MobileAvatarSettingsView(
    const UserSettingsServices& services, MobileAvatarSettingsArgs args, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , args_(std::move(args))
    , root_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("MobileAvatarSettingsView"));
    setMinimumSize(560, 480);
    root_->setContentsMargins(0, 0, 0, 0);
    // shown_ is still empty here, so this first pass puts up the waiting screen and fills form_;
    // later passes compare against it.
    build();
}

MobileAvatarSettingsView::~MobileAvatarSettingsView()
{
    dispose();
}

QSize MobileAvatarSettingsView::sizeHint() const
{
    // The dialog's body bounds the height to its share of the window.
    return QSize(DialogMetrics::maxDialogWidth, 760);
}

void MobileAvatarSettingsView::dispose()
{
    // Cleared before the base class is disposed, so a stream callback that still arrives returns
    // without touching the member or the body.
    listening_ = false;
    BaseState::dispose();
}

MobileAvatarSettingsArgs MobileAvatarSettingsView::argsFrom(const QVariant& argument)
{
    // Only a real map is accepted; a bare string or number gives the default arguments instead of
    // being converted.
    if (argument.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = argument.toMap();
    MobileAvatarSettingsArgs args;
    bool ok = false;
    // A missing or non-numeric index leaves ok false and opens tab 0, while the text "2" converts
    // and opens tab 2.
    const int index = map.value(QStringLiteral("index")).toInt(&ok);
    args.index = ok ? index : 0;
    const QVariant id = map.value(QStringLiteral("avatarId"));
    // An id of another type or an empty one is dropped, which makes wantedId() fall back to the
    // selected member.
    if (id.typeId() == QMetaType::QString && !id.toString().isEmpty())
        args.avatarId = id.toString();
    return args;
}

QString MobileAvatarSettingsView::wantedId() const
{
    // An id given on opening wins for the whole life of the view; without one the view moves along
    // with the selection.
    if (!args_.avatarId.isEmpty())
        return args_.avatarId;
    const std::optional<Avatar>& selected = s_.hub.streams().selectedAvatar.currentValue();
    return selected ? selected->id() : QString();
}

QCoro::Task<void> MobileAvatarSettingsView::postInit()
{
    // Set before the subscriptions, so that a value handed over during listen() would already be
    // accepted.
    listening_ = true;
    HubStreams& streams = s_.hub.streams();
    streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        // A list that is not known yet counts as an empty one: no member is found and the view
        // waits.
        if (listening_)
            setAvatars(avatars.value_or(QList<Avatar> {}));
    });
    // The selection decides which member an id-less view shows and whether the header offers
    // summary and delete.
    streams.selectedAvatar.listen(this, [this](const std::optional<Avatar>&) {
        // The list has not changed, but the wanted id may have, so the stored list is searched
        // again.
        if (listening_)
            setAvatars(avatars_);
    });
    co_return;
}

void MobileAvatarSettingsView::setAvatars(const QList<Avatar>& avatars)
{
    // The selection callback passes avatars_ itself; assigning a QList to itself leaves it intact,
    // so the search below still sees the full list.
    avatars_ = avatars;
    const QString wanted = wantedId();
    // An empty wanted id matches nobody, not even an entry whose own id is empty.
    const auto found = std::find_if(avatars.cbegin(), avatars.cend(),
        [&wanted](const Avatar& a) { return !wanted.isEmpty() && a.id() == wanted; });
    // A copy is kept, so shown_ stays valid when the next list replaces this one.
    shown_ = found == avatars.cend() ? std::nullopt : std::optional<Avatar>(*found);
    updState();
}

void MobileAvatarSettingsView::build()
{
    // The Form holds everything that decides how the frame looks. If a delivery changes some other
    // field of the member, the two Forms are equal and the open tab with its unsaved input
    // survives; a changed name, role or selection makes them differ.
    const std::optional<Avatar>& selected = s_.hub.streams().selectedAvatar.currentValue();
    Form form;
    if (shown_) {
        form.waiting = false;
        form.manager = isManager();
        form.selectedHere = selected && selected->id() == shown_->id();
        form.name = shown_->name();
    }
    // A new list that changes nothing the frame shows keeps the tabs and what they hold.
    if (form_ && *form_ == form)
        return;
    // The tab a person chose stays chosen when the frame is built again (a new nickname).
    if (tabs_)
        args_.index = tabs_->selectedIndex();
    // Stored before the new body is made, so the next call compares with what is on screen. While
    // waiting there are no tabs, and args_.index keeps the tab asked for or last chosen until the
    // member is listed.
    form_ = form;
    // removeWidget() neither hides nor deletes, so the old body is hidden at once to keep it from
    // showing beside the new one. Its deletion waits for the event loop, because the rebuild may
    // have been set off from a widget inside it.
    if (body_) {
        root_->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    // The tabs belonged to the old body. Only parentForm() sets this pointer again, so without the
    // reset it would dangle under the waiting screen or the child's form.
    tabs_ = nullptr;
    if (form.waiting) {
        body_ = new WaitingScreen(QStringLiteral("_MobileAvatarSettingsView"),
            { WaitingScreen::AwaitedValue::of(QStringLiteral("Avatar"), shown_) },
            DesktopBackgroundType::TRANSPARENT);
    } else {
        body_ = form.manager ? parentForm(form.selectedHere) : childForm();
    }
    root_->addWidget(body_);
}

// Needs shown_ to be set. Summary and delete appear only for a manager looking at a member who is
// not selected; the close button is there in every case.
QWidget* MobileAvatarSettingsView::header(bool manager, bool selectedHere)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 8, 8);
    auto* title = new PlainLabel(titleOf(*shown_), row);
    title->setObjectName(QStringLiteral("tid_settings_title"));
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(title);
    layout->addWidget(title, 1);
    QPointer<MobileAvatarSettingsView> self(this);
    if (manager && !selectedHere) {
        // Copied out, as the timer's callback runs after close(), when the view and shown_ may be
        // gone. The timer has no context object for the same reason: it has to fire without the
        // view.
        const QString avatarId = shown_->id();
        auto* summary = new ProgressButton(ProgressButton::Params {
            .id = QStringLiteral("tid_user_summary"),
            .onPressed =
                [self, avatarId] {
                    if (!self)
                        return;
                    self->close();
                    // After the current frame: the popup goes first, then the details page.
                    QTimer::singleShot(
                        0, [avatarId] { NavigationService::instance().navigateToAvatarDetails(avatarId); });
                },
            .styles = ButtonStyles::PRIMARY_OUTLINED(),
            .text = settingsText("summary"),
            .width = 120,
        });
        summary->setObjectName(QStringLiteral("tid_user_summary"));
        layout->addWidget(summary);
        auto* remove = new ZtIconButton(ZtIconButton::Params {
            .icon = MaterialIconFont::icon(MaterialGlyph::deleteBin, KitPalette::color(KitPalette::red)),
            .onPressed =
                [self] {
                    // A click handler cannot wait, so the task runs on by itself; deleteUser()
                    // reports its own result through toasts.
                    if (self)
                        self->deleteUser().then([] {});
                },
            .tooltip = settingsText("delete"),
            .id = QStringLiteral("tid_delete_user"),
        });
        remove->setObjectName(QStringLiteral("tid_delete_user"));
        layout->addWidget(remove);
    }
    auto* closeButton = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText)),
        .onPressed =
            [self] {
                if (self)
                    self->close();
            },
        .tooltip = settingsText("close"),
        .id = QStringLiteral("settings_close"),
    });
    closeButton->setObjectName(QStringLiteral("settings_close"));
    layout->addWidget(closeButton);
    return row;
}

QWidget* MobileAvatarSettingsView::parentForm(bool selectedHere)
{
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("settings_parent_form"));
    auto* column = new QVBoxLayout(form);
    // The tabs' grey ground ends above the sheet's rounded white corners.
    column->setContentsMargins(0, 0, 0, 16);
    column->addWidget(header(true, selectedHere));
    MaterialTabsNew::Params params;
    params.tabs = { MaterialTab { .title = settingsText("details") },
        MaterialTab { .title = settingsText("allowance") }, MaterialTab { .title = settingsText("modes") },
        MaterialTab { .title = settingsText("notifications") } };
    const QString avatarId = shown_->id();
    // The order of tabViews has to match the titles above, since titles and views are paired by
    // position. Each factory captures the name and id by value, so it can be called after this
    // function has returned.
    for (const QString& name : tabViews)
        params.views.append([name, avatarId]() -> QWidget* { return namedView(name, avatarId); });
    params.initialIndex = args_.index;
    params.queryKey = QStringLiteral("iiti");
    // The address callback is optional; when it is unset the tabs get an empty string.
    params.address = s_.address ? s_.address() : QString();
    tabs_ = new MaterialTabsNew(std::move(params), form);
    tabs_->setObjectName(QStringLiteral("tid_settings_tabs"));
    column->addWidget(tabs_, 1);
    return form;
}

QWidget* MobileAvatarSettingsView::childForm()
{
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("settings_child_form"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 8);
    // Either of these two values alone keeps summary and delete out of the header.
    column->addWidget(header(false, true));
    // The first entry of tabViews is the details view, so reordering that list would also change
    // what a child sees.
    column->addWidget(namedView(tabViews.first(), shown_->id()), 1);
    auto* version = new PlainLabel(
        settingsText("version", "update_available") + QLatin1Char(' ') + s_.preferences.appVersion(), form);
    version->setObjectName(QStringLiteral("tid_settings_version"));
    KitTextStyle::regular(11, KitPalette::color(KitPalette::mutedGrey)).applyTo(version);
    column->addWidget(version, 0, Qt::AlignHCenter);
    return form;
}

void MobileAvatarSettingsView::close()
{
    // A popup over a screen, or the page of its route.
    if (BlurredPopup::close(this))
        return;
    if (Navigator* navigator = NavigationService::instance().context())
        navigator->pop();
}

QCoro::Task<void> MobileAvatarSettingsView::deleteUser()
{
    if (!shown_)
        co_return;
    // Copied because the list can drop the member while the dialog is open or after the commit,
    // which empties shown_; the name is still needed for the final toast.
    const Avatar avatar = *shown_;
    const std::optional<User>& signedIn = s_.holder.loggedUser().currentValue();
    // The comparison is by user, not by member, so every member that belongs to the signed-in
    // person is refused, not just the selected one.
    if (signedIn && signedIn->id() == avatar.userId()) {
        ToastSink::show(settingsText("not_allow_delete_current_logged_user"), ToastType::ERROR);
        co_return;
    }
    QPointer<MobileAvatarSettingsView> self(this);
    // The message is rendered as Markdown, so the name is escaped there; the success toast takes
    // it unescaped.
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = settingsText("delete_user_confirm_title"),
        .message = StringExtensions::inject(
            settingsText("delete_user_confirm_message"), MarkdownText::escaped(avatar.name())),
        .submitType = ConfirmDialogSubmitType::DELETE_DELAY,
        .seconds = 3,
        // The writes run before the dialog closes: a failure keeps it and the view open.
        .onSubmit = [self, avatar]() -> QCoro::Task<Outcome<void>> {
            if (!self)
                co_return Outcome<void>::success();
            QCoro::Task<Outcome<void>> removing = self->removeMember(avatar);
            const Outcome<void> removed = co_await std::move(removing);
            if (!removed.ok())
                ToastSink::show(removed.error().message(), ToastType::ERROR);
            co_return removed;
        },
    });
    QCoro::Task<bool> asking = MobileConfirmDialog::showConfirmDialog(this, dialog, {});
    const bool deleted = co_await std::move(asking);
    // A cancelled dialog ends here without a message; failed writes were already reported from
    // onSubmit.
    if (!deleted || !self)
        co_return;
    ToastSink::show(StringExtensions::inject(settingsText("delete_user_confirm_success"), avatar.name()));
    self->close();
}

// The order is fixed: find the person, unlink the sign-in if this was their last member, then
// stage all document writes and commit. The avatar is taken by value so that it lives in the
// coroutine across its waits.
QCoro::Task<Outcome<void>> MobileAvatarSettingsView::removeMember(Avatar avatar)
{
    QPointer<MobileAvatarSettingsView> self(this);
    const SelectedDependenciesService& hub = s_.hub;
    // The person behind the member: other members of theirs, here or in other families, keep
    // the user document and the sign-in.
    std::optional<User> person;
    const QList<User> users = hub.streams().listOfUsers.currentValue().value_or(QList<User> {});
    for (const User& user : users) {
        if (user.id() == avatar.userId())
            person = user;
    }
    // The hub's list may not hold this user, so the document is read directly. If it is still not
    // found, the member is deleted without any write to a user document.
    if (!person && !avatar.userId().isEmpty()) {
        QCoro::Task<std::optional<User>> reading = s_.users.userFuture(avatar.userId());
        person = co_await std::move(reading);
        if (!self)
            co_return Outcome<void>::success();
    }
    // With avatarsMap {a1, a2}, removing a1 leaves {a2} and the person stays; with {a1} alone
    // nothing is left, so both the sign-in and the user document go.
    DocumentMap remaining = person ? person->avatarsMap() : DocumentMap {};
    remaining.remove(avatar.id());
    const bool personStays = !remaining.isEmpty();
    if (person && !personStays) {
        // The backend checks through the user document that the caller manages the person, so
        // the sign-in goes before the document does.
        QCoro::Task<bool> unlinking = s_.users.unlinkUser(person->id());
        const bool unlinked = co_await std::move(unlinking);
        if (!self)
            co_return Outcome<void>::success();
        // A refusal returns before anything is staged, so the member and the user document remain.
        if (!unlinked)
            co_return Error(QStringLiteral("unlink-refused"), settingsText("delete_user_unlink_failed"));
    }
    // From here on writes are only collected; every early return below drops the batch and none of
    // them takes effect.
    WriteBatch batch = s_.store.firestore()->batch();
    if (!s_.avatars.remove(batch, avatar.id()))
        co_return Error(QStringLiteral("no-account"), settingsText("delete_user_failed"));
    if (person) {
        if (!personStays) {
            s_.users.remove(batch, person->id());
        } else {
            // The dotted key addresses a single entry of the map, so the person's other members
            // stay in it; writing the whole map back could overwrite a change made elsewhere.
            DocumentMap change { { QStringLiteral("avatarsMap.") + avatar.id(), FieldValue::deleteField() } };
            const std::optional<Account>& account = hub.streams().selectedAccount.currentValue();
            const QList<Avatar> here = hub.streams().listOfAvatars.currentValue().value_or(QList<Avatar> {});
            // The link to this family goes only when no other listed member has the same user. If
            // a1 is deleted and a2 of the same person is listed here, accountsMap is kept; if
            // their only other member is in another family, the entry goes too.
            const bool otherHere = std::any_of(here.cbegin(), here.cend(), [&avatar](const Avatar& other) {
                return other.id() != avatar.id() && other.userId() == avatar.userId();
            });
            if (account && !otherHere)
                change.insert(QStringLiteral("accountsMap.") + account->id(), FieldValue::deleteField());
            s_.users.update(batch, person->id(), change);
        }
    }
    // The action is staged into the same batch, so it is written together with the deletion or not
    // at all. Without a current avatar there is no actor, and the deletion goes ahead without it.
    if (const std::optional<Avatar> actor = hub.getCurrentAvatar()) {
        if (const Outcome<void> staged = s_.actions.deleteUser(avatar, *actor, batch); !staged.ok())
            co_return staged;
    }
    QCoro::Task<Outcome<void>> committing = batch.commit();
    co_return co_await std::move(committing);
}

} // namespace zentavo

#include "moc_mobile_avatar_settings_view.cpp"
