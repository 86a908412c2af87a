#include "ui/app_categories/app_category_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "ui/app_categories/app_categories_services.h"
#include "widgets/app_lists/platform_app_lists.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/chips/modes_text_widget.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/editors/icon_selector_widget.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// The title bar's file actions, as the Material font's code points.
constexpr char32_t categoryDownloadGlyph = 0xe2c4;
constexpr char32_t categoryUploadGlyph = 0xe2c6;
constexpr char32_t categoryCheckGlyph = 0xe5ca;

QString categoryDialogText(const char* key)
{
    return LocKey(QStringLiteral("page_app_categories"), QString::fromLatin1(key)).text();
}

QString categoryText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QString categoryFieldId(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

bool viewerIsStaff(const AppCategoriesServices& s)
{
    return s.holder.isSuperAdmin().currentValue().value_or(false);
}

// The category as the dialog edits it: a stored name equal to its localised default reads "".
AppCategory categoryWorkingCopy(const std::optional<AppCategory>& category)
{
    if (!category) {
        AppCategory::Fields fields;
        return AppCategory(QString(), fields);
    }
    return category->copyWith(AppCategory::Changes { .name = category->name() });
}

QWidget* categoryModesRow(bool blocked, const QList<Profile>& modes)
{
    auto* row = new QWidget;
    row->setObjectName(blocked ? QStringLiteral("tid_blocked_in") : QStringLiteral("tid_allowed_in"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto* icon = new QLabel;
    icon->setPixmap(blocked
            ? KitIcons::icon(KitIcons::Kind::Close, KitPalette::color(KitPalette::errorRed)).pixmap(20, 20)
            : MaterialIconFont::pixmap(categoryCheckGlyph, KitPalette::color(KitPalette::accentBlue), 20));
    line->addWidget(icon);
    line->addWidget(new PlainLabel(categoryDialogText(blocked ? "blocked_in" : "allowed_in")));
    line->addWidget(new ModesTextWidget(modes), 1);
    return row;
}
} // namespace

AppCategoryDialog::AppCategoryDialog(
    const AppCategoriesServices& services, std::optional<AppCategory> category, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , given_(std::move(category))
    , appCategory_(categoryWorkingCopy(given_))
    , editing_(services.appCategories, services.lists.log, QStringLiteral("AppCategoryDialog"))
    , superAdmin_(viewerIsStaff(services))
{
    setObjectName(QStringLiteral("AppCategoryDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);

    QPointer<AppCategoryDialog> self(this);
    auto* icon = new IconSelectorWidget(IconSelectorWidget::Params {
        .icon = appCategory_.icon(),
        .iconColor = KitPalette::color(KitPalette::white),
        .bgColor = KitPalette::color(KitPalette::tagBlue),
        .showColors = false,
        .viewType = IconSelectorViewType::POPUP,
        .onChanged = [self](IconSelectorOverlay::Choice choice) -> QCoro::Task<Outcome<void>> {
            if (self)
                self->change(self->appCategory_.copyWith(AppCategory::Changes { .icon = choice.second() }));
            co_return Outcome<void>::success();
        },
    });
    icon->setObjectName(QStringLiteral("tid_app_category_icon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);

    if (superAdmin_)
        column->addWidget(localisationBox());

    auto* nameRow = new QHBoxLayout;
    autoFix_
        = MaterialIconFont::label(MaterialGlyph::autoFixHigh, KitPalette::color(KitPalette::staffAmber), 24);
    autoFix_->setObjectName(QStringLiteral("tid_name_from_localisation"));
    nameRow->addWidget(autoFix_);
    name_ = new InputField(InputField::Params {
        .id = categoryFieldId("page_app_categories", "app_category_name"),
        .label = categoryDialogText("app_category_name"),
        .hint = categoryDialogText("enter_app_category_name"),
        .value = appCategory_.displayName(),
        .onChanged =
            [this](const QString& typed) {
                if (settingName_)
                    return;
                appCategory_ = appCategory_.copyWith(AppCategory::Changes { .name = typed.trimmed() });
                if (typed.trimmed().isEmpty() && typed != appCategory_.displayName()) {
                    // A cleared name shows the localised default again, when there is one.
                    settingName_ = true;
                    name_->setText(appCategory_.displayName());
                    settingName_ = false;
                }
                if (lists_)
                    lists_->keepCategory(appCategory_);
                refreshSaveButton();
            },
        .validator = [](const std::optional<QString>& typed) -> std::optional<QString> {
            if (typed.value_or(QString()).trimmed().isEmpty())
                return categoryText("app_constants", "error_message_name");
            return std::nullopt;
        },
        .maxLength = nameMaxLength,
    });
    nameRow->addWidget(name_, 1);
    column->addLayout(nameRow);

    lists_ = new PlatformAppLists(s_.lists,
        PlatformAppLists::Binding {
            .accent = KitPalette::color(KitPalette::tagBlue),
            .rowIds = { QStringLiteral("tid_manage_ios_apps"), QStringLiteral("tid_manage_android_apps"),
                QStringLiteral("tid_manage_windows_apps"), QStringLiteral("tid_manage_macos_apps") },
            .showIcons = true,
            .iosLimitWarning = true,
        },
        appCategory_);
    // The lists' copy may predate what was typed since: only its lists are taken.
    connect(lists_, &PlatformAppLists::committed, this,
        [this](const AppCategory& changed) { change(PlatformAppLists::withListsOf(appCategory_, changed)); });
    column->addWidget(lists_);

    auto* modes = new QWidget;
    modesLayout_ = new QVBoxLayout(modes);
    modesLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(modes);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    scroll->setMinimumWidth(560);
    scroll->setMinimumHeight(480);

    QList<DialogRightAction> actions;
    if (!given_) {
        // A help mark whose tooltip opens on tap.
        actions.append(DialogRightAction {
            .icon = KitIcons::icon(KitIcons::Kind::Help, KitPalette::label()),
            .label = categoryDialogText("app_categories_header_text"),
        });
    } else {
        if (superAdmin_) {
            actions.append(DialogRightAction {
                .icon = MaterialIconFont::icon(categoryDownloadGlyph, KitPalette::label()),
                .role = DialogRightAction::IconRole::Download,
                .label = categoryText("page_settings", "export"),
                .onTap = [this] { editing_.exportCategory(this, appCategory_).then([] {}); },
            });
            actions.append(DialogRightAction {
                .icon = MaterialIconFont::icon(categoryUploadGlyph, KitPalette::label()),
                .role = DialogRightAction::IconRole::Upload,
                .label = categoryText("page_settings", "import"),
                .onTap = [this] { importAppCategory().then([] {}); },
            });
        }
        actions.append(DialogRightAction {
            .icon = KitIcons::icon(KitIcons::Kind::Delete, KitPalette::color(KitPalette::errorRed)),
            .role = DialogRightAction::IconRole::Delete,
            .label = categoryText("global", "delete"),
            .onTap = [this] { onDeleteAppCategory(*given_).then([] {}); },
        });
    }
    frame_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = categoryDialogText(given_ ? "edit_app_category" : "add_new_app_category"),
        .child = scroll,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            co_await onSave();
            co_return Outcome<void>::success();
        },
        .rightActions = actions,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    change(appCategory_);

    s_.hub.streams().listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        setListOfModes(modes.value_or(QList<Profile> {}));
    });
}

// The hub's listener was registered with this dialog as its context: it goes with it.
AppCategoryDialog::~AppCategoryDialog() = default;

std::unique_ptr<AppCategoryDialog> AppCategoryDialog::makeNamed(
    const AppCategoriesServices& services, const QVariantMap& arguments)
{
    const QVariant id = arguments.value(QStringLiteral("categoryId"));
    if (!id.isValid() || id.isNull())
        return std::make_unique<AppCategoryDialog>(services, std::nullopt);
    for (const AppCategory& category :
        services.hub.streams().listOfAppCategories.currentValue().value_or(QList<AppCategory> {})) {
        if (category.id() == id.toString())
            return std::make_unique<AppCategoryDialog>(services, category);
    }
    services.lists.log.warnN(QStringLiteral("Cannot open AppCategoryDialog: no category ") + id.toString());
    return nullptr;
}

QWidget* AppCategoryDialog::localisationBox()
{
    auto* box = new RoundedBox(KitPalette::withAlpha(KitPalette::staffAmber, 0.2), std::nullopt, 8);
    box->setObjectName(QStringLiteral("app_category_localisation"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(new InputField(InputField::Params {
        .id = categoryFieldId("super_admin", "localisation_name"),
        .label = categoryText("super_admin", "localisation_name"),
        .value = appCategory_.fields().localizedName,
        .onChanged =
            [this](const QString& typed) {
                appCategory_ = appCategory_.copyWith(AppCategory::Changes { .localizedName = typed });
                settingName_ = true;
                name_->setText(appCategory_.displayName());
                settingName_ = false;
                change(appCategory_);
            },
    }));
    localisedValue_ = new PlainLabel;
    localisedValue_->setObjectName(QStringLiteral("tid_localisation_value"));
    column->addWidget(localisedValue_);
    return box;
}

bool AppCategoryDialog::canSave() const
{
    return !PlatformAppLists::iosLimitPassed(appCategory_, lists_->isIosDevices());
}

void AppCategoryDialog::change(const AppCategory& category)
{
    appCategory_ = category;
    lists_->setCategory(appCategory_);
    const QString key = appCategory_.fields().localizedName.trimmed();
    if (localisedValue_) {
        localisedValue_->setText(QStringLiteral("Value: ") + LocKey::fromMapKey(key).text());
        localisedValue_->setVisible(!key.isEmpty());
    }
    autoFix_->setVisible(superAdmin_ && appCategory_.name().trimmed().isEmpty() && !key.isEmpty());
    refreshSaveButton();
}

void AppCategoryDialog::refreshSaveButton()
{
    if (frame_ && frame_->saveButton())
        frame_->saveButton()->setVisible(canSave());
}

QList<Profile> AppCategoryDialog::blockedModes(const QString& categoryId, const QList<Profile>& modes)
{
    QList<Profile> found;
    for (const Profile& mode : modes) {
        if (mode.fields().blockedCategories.contains(categoryId)
            && mode.appsManageMode() == AppsManageMode::RESTRICT_SOME_APP_CATEGORIES)
            found.append(mode);
    }
    return found;
}

QList<Profile> AppCategoryDialog::allowedModes(const QString& categoryId, const QList<Profile>& modes)
{
    QList<Profile> found;
    for (const Profile& mode : modes) {
        if (mode.fields().allowedCategories.contains(categoryId)
            && mode.appsManageMode() == AppsManageMode::ALLOW_SOME_APP_CATEGORIES)
            found.append(mode);
    }
    return found;
}

void AppCategoryDialog::setListOfModes(const QList<Profile>& modes)
{
    blockedIn_ = appCategory_.id().isEmpty() ? QList<Profile> {} : blockedModes(appCategory_.id(), modes);
    allowedIn_ = appCategory_.id().isEmpty() ? QList<Profile> {} : allowedModes(appCategory_.id(), modes);
    rebuildModes();
}

void AppCategoryDialog::rebuildModes()
{
    while (QLayoutItem* item = modesLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (!given_)
        return;
    if (!blockedIn_.isEmpty())
        modesLayout_->addWidget(categoryModesRow(true, blockedIn_));
    if (!allowedIn_.isEmpty())
        modesLayout_->addWidget(categoryModesRow(false, allowedIn_));
}

QCoro::Task<void> AppCategoryDialog::onSave()
{
    QPointer<AppCategoryDialog> self(this);
    if (!name_->validate())
        co_return;
    const AppCategory category = appCategory_;
    const bool stored = co_await editing_.save(category);
    if (!self || !stored)
        co_return;
    Q_EMIT saved(category);
    BlurredPopup::close(this, QVariant(true));
}

QCoro::Task<void> AppCategoryDialog::onDeleteAppCategory(AppCategory category)
{
    QPointer<AppCategoryDialog> self(this);
    const bool deleted = co_await editing_.confirmAndDelete(this, category);
    if (self && deleted)
        BlurredPopup::close(this);
}

QCoro::Task<void> AppCategoryDialog::importAppCategory()
{
    QPointer<AppCategoryDialog> self(this);
    const std::optional<AppCategory> imported = co_await editing_.importCategory(this, appCategory_);
    if (self && imported)
        change(*imported);
}

} // namespace zentavo

#include "moc_app_category_dialog.cpp"
