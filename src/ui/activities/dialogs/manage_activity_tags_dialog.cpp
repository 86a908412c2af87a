/*
 * Lets the user change an activity's tags on a private copy and hands that copy back on "apply",
 * or nothing on cancel or close. After construction, postInit subscribes to the selected avatar
 * and reads the known tags; both results go through updState, and build then makes the tag field
 * to match. The field reports edits to onTagsChanged, which replaces the copy without a rebuild.
 * The buttons lead to finish, which answers once, through the signal and the popup result. The
 * avatar counts because it helps decide whether the activity is read-only.
 */
#include "ui/activities/dialogs/manage_activity_tags_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "hub/selected_dependencies_service.h"
#include "services/activity_service.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/dialogs/activity_dialog_head.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString tagsPage = QStringLiteral("manage_tags_view");
// Largest share of the available screen height the tag area may take; with the 800 pixel fallback
// that is about 456.
constexpr double tagsHeightShare = 0.57;

QString tagsText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

QString tagsId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}

} // namespace

ManageActivityTagsDialog::ManageActivityTagsDialog(
    const ActivityDialogsServices& services, Activity activity, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , activity_(std::move(activity))
{
    setObjectName(QStringLiteral("ManageActivityTagsDialog"));
    PaintedGround::under(this, KitPalette::color(KitPalette::white), 16);
    setMinimumWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 16);
    ActivityDialogHead::addTo(column, tagsText(tagsPage, "title"), QStringLiteral("manage_tags_close"),
        [this] { finish(std::nullopt); });
    auto* host = new QWidget;
    fieldHost_ = new QVBoxLayout(host);
    fieldHost_->setContentsMargins(24, 24, 24, 24);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A cap and not a fixed height: the area shrinks with few tags. primaryScreen can be null when
    // no screen is attached, hence the fallback height.
    host->setMaximumHeight(
        static_cast<int>((screen ? screen->availableGeometry().height() : 800) * tagsHeightShare));
    column->addWidget(host, 1);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new ProgressButton(ProgressButton::Params {
        .id = tagsId(QStringLiteral("global"), "cancel"),
        .onPressed = [this] { finish(std::nullopt); },
        .styles = ButtonStyles::SECONDARY(),
        .text = tagsText(QStringLiteral("global"), "cancel"),
    });
    cancel->setObjectName(tagsId(QStringLiteral("global"), "cancel"));
    buttons->addWidget(cancel, 1);
    // Kept as a member because build hides it for read-only activities. The handler reads
    // activity_ at the moment of the press, so it returns the latest edits.
    apply_ = new ProgressButton(ProgressButton::Params {
        .id = tagsId(QStringLiteral("global"), "apply"),
        .onPressed = [this] { finish(activity_); },
        .styles = ButtonStyles::PRIMARY(),
        .text = tagsText(QStringLiteral("global"), "apply"),
    });
    apply_->setObjectName(tagsId(QStringLiteral("global"), "apply"));
    buttons->addWidget(apply_, 1);
    column->addLayout(buttons);
}

ManageActivityTagsDialog::~ManageActivityTagsDialog()
{
    // Inside a destructor the call resolves to this class's own dispose, so the listener goes
    // while the members it writes to still exist.
    dispose();
}

void ManageActivityTagsDialog::dispose()
{
    // The handle means something only after postInit has subscribed. Clearing the flag lets
    // dispose run again, for instance from the destructor, without removing the listener twice.
    if (listening_) {
        s_.hub.streams().selectedAvatar.removeListener(avatarListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> ManageActivityTagsDialog::postInit()
{
    listening_ = true;
    avatarListener_
        = s_.hub.streams().selectedAvatar.listen(this, [this](const std::optional<Avatar>& avatar) {
              avatar_ = avatar;
              updState();
          });
    // The dialog can be destroyed while the tags are being read. The guarded pointer turns null
    // then, and no member may be touched after the wait before it is checked.
    QPointer<ManageActivityTagsDialog> self(this);
    ActivityService& activities = s_.activities;
    const Outcome<QStringList> known = co_await activities.getSuggestionTags();
    if (!self || !isMounted())
        co_return;
    if (!known.ok()) {
        // Tags can still be typed; not even the built-in ones are offered.
        LogService::instance().warnN(
            QStringLiteral("Reading the known tags failed: ") + known.error().toString());
        co_return;
    }
    updState([this, tags = known.value()] {
        for (const QString& tag : tags) {
            // Keeps the first of equal tags and the order read: "home", "pets", "home" is offered
            // as "home", "pets".
            if (!suggestions_.contains(tag))
                suggestions_.append(tag);
        }
    });
}

bool ManageActivityTagsDialog::isReadOnly() const
{
    // Without a selected avatar a null pointer is passed, so the answer can change once the avatar
    // arrives; that is why its listener triggers an update.
    return activity_.readOnlyProperty(isManager(), avatar_ ? &*avatar_ : nullptr);
}

void ManageActivityTagsDialog::onTagsChanged(const QStringList& tags)
{
    // No updState here: the field already shows the edit, and rebuilding it from inside its own
    // callback would delete the widget that is calling.
    activity_ = activity_.copyWith(Activity::Changes { .id = activity_.id(), .tags = tags });
}

void ManageActivityTagsDialog::build()
{
    const bool readOnly = isReadOnly();
    apply_->setVisible(!readOnly);
    // An update that changes neither the suggestions nor the read-only state keeps the field, so
    // half-typed text survives a mere change of avatar.
    if (field_ && shownSuggestions_ == suggestions_ && shownReadOnly_ == readOnly)
        return;
    shownSuggestions_ = suggestions_;
    shownReadOnly_ = readOnly;
    delete field_;
    // The tags come from the working copy, so edits made before the suggestions arrived carry over
    // into the new field.
    TagsSuggest<QString>::Params params {
        .tagLabel = [](const QString& tag) { return tag; },
        .suggestions = suggestions_,
        .tags = activity_.fields().tags,
        .placeholder = tagsText(tagsPage, "add_tag_hint"),
        .allowAddNewOne = true,
        .readOnly = readOnly,
        .onTagSubmitted = [](const QString& text) { return text; },
        .onTagAdded = [this](const QString&, const QList<QString>& tags) { onTagsChanged(tags); },
    };
    // Without a removal handler the chips have no delete icon.
    if (!readOnly)
        params.onTagRemoved = [this](const QString&, const QList<QString>& tags) { onTagsChanged(tags); };
    field_ = new TagsSuggest<QString>(params);
    fieldHost_->addWidget(field_);
}

void ManageActivityTagsDialog::finish(std::optional<Activity> result)
{
    // Cancel, close and apply all end here; the first call wins and later ones neither emit nor
    // close again.
    if (closed_)
        return;
    closed_ = true;
    Q_EMIT closedWith(result);
    BlurredPopup::close(this, result ? std::optional<QVariant>(QVariant::fromValue(*result)) : std::nullopt);
}

} // namespace zentavo

#include "moc_manage_activity_tags_dialog.cpp"
