/*
 * Lays out the notification's form over a store that holds the edited values. The pickers and the
 * checkbox write to the store at once, while the address and the groups reach it when the form is
 * saved. The store answers a change with a signal, and the dialog redraws its pickers from the
 * store's new state. Saving awaits the store, then emits the finished notification and closes.
 */
#include "ui/releases/release_notification_dialog.h"

#include "foundation/dialog_title.h"
#include "foundation/error_messages.h"
#include "foundation/field_placeholder.h"
#include "foundation/loc_key.h"
#include "foundation/platforms.h"
#include "foundation/validators.h"
#include "ui/releases/release_note_dialog.h"
#include "ui/releases/release_notification_dialog_store.h"
#include "ui/releases/releases_services.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/form_container.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Empties the layout but leaves the widgets alive until the event loop runs again. A redraw can
// start inside a picker's own onChanged handler, so deleting that picker at once would destroy it
// while its code is still running. Hiding it keeps the old picker from showing beside the new one
// in the meantime. takeAt hands over the layout item, which does not own its widget, so the item
// is deleted separately.
void releaseNotificationClear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// A disabled field shown where a picker would have nothing to offer. It has no save handler, so a
// form save takes no value from it.
InputField* releaseNotificationNoVersions(const QString& id)
{
    auto* field = new InputField(InputField::Params {
        .id = id,
        .hint = ErrorMessages::NO_VERSIONS(),
        .readOnly = true,
    });
    field->setEnabled(false);
    return field;
}

} // namespace

ReleaseNotificationDialog::ReleaseNotificationDialog(
    const ReleasesServices& services, ReleaseNotification notification, QWidget* parent)
    : QWidget(parent)
    , store_(std::make_unique<ReleaseNotificationDialogStore>(
          services.holder, services.notes, std::move(notification)))
{
    setObjectName(QStringLiteral("ReleaseNotificationDialog"));
    setMinimumWidth(520);
    const ReleaseNotification& shown = store_->releaseNotification();
    form_ = new FormContainer;
    // The store validates and saves this form itself at the start of its save, so it must know the
    // form before the button can be used.
    store_->setForm(form_);
    auto* column = new QVBoxLayout(form_);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(4);
    // The pickers have a layout of their own so that they can be rebuilt alone. The address and
    // groups fields are left in place, and text typed there but not yet saved survives a change of
    // platform or version.
    pickers_ = new QVBoxLayout;
    pickers_->setSpacing(4);
    column->addLayout(pickers_);
    // The handlers below keep this plain pointer; the store belongs to the dialog through store_.
    ReleaseNotificationDialogStore* store = store_.get();
    column->addWidget(new InputField(InputField::Params {
        .id = QStringLiteral("global::build_url"),
        .label = FieldPlaceholder::BUILD_URL(),
        .value = shown.buildUrl(),
        .keyboardType = InputField::KeyboardType::url,
        .validator = Validators::url(ErrorMessages::INVALID_URL()),
        .maxLength = 2000,
        .onSaved = [store](const QString& text) { store->onSavedBuildUrl(text); },
    }));
    auto* forced = new CheckboxTextField(CheckboxTextField::Params {
        .value = store_->isForced(),
        .onChanged = [store](bool on) { store->onChangedForceUpdate(on); },
        .text = QStringLiteral("Force update"),
        .activeColor = KitPalette::color(KitPalette::accentBlue),
    });
    forced->setObjectName(QStringLiteral("tid_force_update"));
    column->addWidget(forced);
    // Shown as one comma-separated line. The store splits and sorts it again on save, so
    // "beta,alpha" is stored as alpha, beta.
    column->addWidget(new InputField(InputField::Params {
        .id = QStringLiteral("page_settings::release_groups"),
        .label = LocKey(QStringLiteral("page_settings"), QStringLiteral("release_groups")).text(),
        .value = shown.releaseGroup().join(QLatin1Char(',')),
        .validator = Validators::listOfKeys(ErrorMessages::INVALID_KEYS()),
        .maxLength = 500,
        .onSaved = [store](const QString& text) { store->onSavedReleaseGroup(text); },
    }));
    // Drawn once by hand because the store starts its query in its constructor, before the
    // connection below exists, and a change signalled by then would be missed.
    drawPickers();
    // A form save also arrives here when the address or the groups differ from the stored ones, so
    // the pickers can be replaced in the middle of it.
    connect(store_.get(), &BaseStore::changed, this, [this](const QString& name) {
        if (name == ReleaseNotificationDialogStore::listName
            || name == ReleaseNotificationDialogStore::notificationName)
            drawPickers();
    });

    QPointer<ReleaseNotificationDialog> self(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params {
        .title
        = shown.id() ? DialogTitle::RELEASE_NOTIFICATION_EDIT() : DialogTitle::RELEASE_NOTIFICATION_ADD(),
        .child = form_,
        .onSave = [self, store]() -> QCoro::Task<Outcome<void>> {
            // The wait can outlast the dialog, so self is tested before the store or the dialog is
            // used again. That test also comes before the one on valid, because the store's save
            // answers false when the store is gone, which is not a refused form.
            const bool valid = co_await store->save();
            if (!self)
                co_return Outcome<void>::success();
            if (!valid)
                co_return ReleaseNoteDialog::formRefused();
            // Read from the store only now, since the save has just added the release note's id,
            // platform name and items.
            Q_EMIT self->saved(store->releaseNotification());
            BlurredPopup::close(self, QVariant(true));
            co_return Outcome<void>::success();
        },
        .showCancel = true,
    }));
}

// Stops the live query before the members go. The store's destructor calls dispose again, which
// then does nothing.
ReleaseNotificationDialog::~ReleaseNotificationDialog()
{
    store_->dispose();
}

// Rebuilds the pickers from the store. The builds offered depend on the chosen version, and both
// lists on the platform, so one choice can change the others.
void ReleaseNotificationDialog::drawPickers()
{
    releaseNotificationClear(pickers_);
    const ReleaseNotification& shown = store_->releaseNotification();
    ReleaseNotificationDialogStore* store = store_.get();
    pickers_->addWidget(new InputDropdownField<int>(InputDropdownField<int>::Params {
        .id = QStringLiteral("tid_platform"),
        .items = ReleaseNoteDialog::platformIds(),
        .value = shown.platformId(),
        .onChanged =
            [store](const std::optional<int>& id) {
                // An empty choice is ignored and the platform stays. The id travels as text
                // because the store's handler parses text: 3 is sent as "3".
                if (id)
                    store->onChangedPlatformId(QString::number(*id));
            },
        .itemLabel = [](const int& id) { return Platforms::getNameForId(id); },
    }));
    // True before the first list arrives as well as for a platform without release notes.
    if (store_->listOfReleaseNote().isEmpty()) {
        pickers_->addWidget(releaseNotificationNoVersions(QStringLiteral("page_super_admin::version")));
        pickers_->addWidget(releaseNotificationNoVersions(QStringLiteral("global::build_number")));
        return;
    }
    const QStringList versions = store_->versions();
    // The store signals a new list before it corrects the version, so a redraw can meet a version
    // the list lacks. With "1.2.0" stored and only "2.0.0" listed, nothing is selected until the
    // correction triggers the next redraw.
    pickers_->addWidget(new InputDropdownField<QString>(InputDropdownField<QString>::Params {
        .id = QStringLiteral("page_super_admin::version"),
        .label = FieldPlaceholder::VERSION(),
        .items = versions,
        .value = versions.contains(shown.buildVersion()) ? std::optional<QString>(shown.buildVersion())
                                                         : std::nullopt,
        .onChanged =
            [store](const std::optional<QString>& version) {
                if (version)
                    store->onChangedVersion(*version);
            },
        .itemLabel = [](const QString& version) { return version; },
    }));
    const QList<qint64> builds = store_->builds();
    pickers_->addWidget(new InputDropdownField<qint64>(InputDropdownField<qint64>::Params {
        .id = QStringLiteral("global::build_number"),
        .label = FieldPlaceholder::BUILD_NUMBER(),
        .items = builds,
        .value = builds.contains(shown.build()) ? std::optional<qint64>(shown.build()) : std::nullopt,
        .onChanged =
            [store](const std::optional<qint64>& build) {
                if (build)
                    store->onChangedBuild(QString::number(*build));
            },
        .itemLabel = [](const qint64& build) { return QString::number(build); },
    }));
}

} // namespace zentavo

#include "moc_release_notification_dialog.cpp"
