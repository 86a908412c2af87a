/*
 * Lists the hub's app categories in a searchable table and opens the category dialog for a tapped
 * row or for a new entry. Categories reach the table as a stream filtered by visible(), while
 * profiles and devices arrive through separate listeners. Those two affect only what the cells
 * show, so their events rebuild the rows and leave the stream alone. Profiles are kept in modes_
 * for the blocked and allowed columns; devices are read from the hub again whenever a row's
 * platform tags are built.
 */
#include "ui/app_categories/app_categories_screen_mobile_web.h"

#include "foundation/loc_key.h"
#include "foundation/table_label.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/device.h"
#include "model/os_image.h"
#include "ui/app_categories/app_categories_services.h"
#include "ui/app_categories/app_category_dialog.h"
#include "widgets/badges/app_category_tag.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/chips/modes_text_widget.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/pill_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {
constexpr char32_t categoriesCheckGlyph = 0xe5ca;

QString categoriesScreenText(const char* key)
{
    return LocKey(QStringLiteral("page_app_categories"), QString::fromLatin1(key)).text();
}

// A mode column's header: its mark and its label without the colon.
QWidget* categoriesModesHeader(bool blocked, QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(4);
    auto* mark = new QLabel(header);
    mark->setPixmap(blocked
            ? KitIcons::icon(KitIcons::Kind::Close, KitPalette::color(KitPalette::errorRed)).pixmap(18, 18)
            : MaterialIconFont::pixmap(categoriesCheckGlyph, KitPalette::color(KitPalette::accentBlue), 18));
    row->addWidget(mark);
    auto* label = new PlainLabel(
        categoriesScreenText(blocked ? "blocked_in" : "allowed_in").remove(QLatin1Char(':')), header);
    // Bold in the face and size the label takes from its column.
    QFont bold;
    // A default QFont marks only the weight as set, and Qt resolves the unset attributes from the
    // parent widget's font.
    bold.setWeight(QFont::Bold);
    label->setFont(bold);
    row->addWidget(label);
    row->addStretch(1);
    return header;
}
} // namespace

AppCategoriesScreenMobileWeb::AppCategoriesScreenMobileWeb(
    const AppCategoriesServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
{
    setObjectName(QStringLiteral("AppCategoriesScreenMobileWeb"));
    HubStreams& streams = s_.hub.streams();
    // Registered before the table exists, so setModes() has to cope with a null table_. An absent
    // list is ignored and the last known modes stay.
    streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        if (modes)
            setModes(*modes);
    });
    // The event's value is not used: hasDevice() and platformTags() read the list from the hub
    // themselves. The event only tells that the tags may have changed.
    streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>&) {
        if (table_)
            table_->refreshRows();
    });

    // The stream lambdas capture these pointers instead of the screen, so the hub and the data
    // holder have to outlive the table's subscription.
    SelectedDependenciesService* hub = &s_.hub;
    GlobalDataHolder* holder = &s_.holder;
    AdvancedTableParams<AppCategory> params;
    params.dataStream
        = [hub, holder](const QList<TableFilter>&) -> std::optional<Stream<QList<AppCategory>>> {
        const Stream<std::optional<QList<AppCategory>>> source
            = hub->streams().listOfAppCategories.asStream();
        // Wraps the hub's stream to change its element type from an optional list to a plain one.
        // Errors and the end of the stream are passed on as they come, and the inner subscription
        // is handed back as the wrapper's own.
        return Stream<QList<AppCategory>>([source, holder](Stream<QList<AppCategory>>::Listener listener) {
            return source.listen(Stream<std::optional<QList<AppCategory>>>::Listener {
                .onData =
                    [listener, holder](const std::optional<QList<AppCategory>>& categories) {
                        // An absent list means that nothing is loaded yet and is not passed on. An
                        // empty list is passed on, since it means that there are no categories.
                        if (categories)
                            listener.data(
                                visible(*categories, holder->isSuperAdmin().currentValue().value_or(false)));
                    },
                .onError = listener.onError,
                .onDone = listener.onDone,
            });
        });
    };
    params.updateThrottle = std::chrono::milliseconds(0);
    // The four columns follow the order of the widgets from desktopTableData(): name, blocked,
    // allowed, platform tags. Only the name has a getValue; the others exist only as widgets.
    params.columns = {
        CellWidget<AppCategory> { .columnName = TableLabel::NAME(),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const AppCategory& category) { return CellValue(category.displayName()); },
            .sortable = true },
        CellWidget<AppCategory> {
            .widget = [](QWidget* parent) { return categoriesModesHeader(true, parent); } },
        CellWidget<AppCategory> {
            .widget = [](QWidget* parent) { return categoriesModesHeader(false, parent); } },
        CellWidget<AppCategory> { .columnName
            = LocKey(QStringLiteral("page_mode_detail_view"), QStringLiteral("app_tab_title")).text(),
            .width = 1.3 },
    };
    AdvancedTableViewParams<AppCategory> view;
    view.desktopRowBuilder
        = [this](const AppCategory& category, QWidget* parent) { return desktopTableData(category, parent); };
    // The row's category is copied into the dialog's coroutine. Its completion is of no interest
    // here, hence the empty continuation.
    view.onRowTap = [this](const AppCategory& category) { showAppCategoryDialog(category).then([] {}); };
    view.rowTestId = [](const AppCategory& category) {
        return std::optional<QString>(QStringLiteral("tid_app_category_") + category.id());
    };
    view.tableId = QStringLiteral("app_categories_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    // Passing no category makes the dialog start a new one, where a row tap passes the category to
    // edit.
    view.headerActionsBuilder = [this](const QList<AppCategory>&, const QList<TableFilter>&,
                                    TableColumnFilterChange, QWidget* parent) {
        return new ProgressButton(
            ProgressButton::Params {
                .id = QStringLiteral("page_app_categories::add_new_app_category"),
                .onPressed = [this] { showAppCategoryDialog(std::nullopt).then([] {}); },
                .styles = ButtonStyles::PRIMARY_OUTLINED(),
                .text = categoriesScreenText("add_new_app_category"),
                .icon = KitIcons::icon(KitIcons::Kind::Add, KitPalette::color(KitPalette::brandBlue)),
                .width = 240,
            },
            parent);
    };
    table_ = new AdvancedTableWidget<AppCategory>(std::move(params), std::move(view), s_.lists.time);
    auto* card = new RoundedBox(KitPalette::color(KitPalette::white), std::nullopt, 16);
    card->setObjectName(QStringLiteral("app_categories_card"));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(16, 16, 16, 16);
    // The table was created without a parent. Adding it to this layout makes the card its parent,
    // and the card in turn gets the screen as parent through the outer layout.
    inner->addWidget(table_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(card);
}

// The hub's listeners were registered with this screen as their context: they go with it.
AppCategoriesScreenMobileWeb::~AppCategoriesScreenMobileWeb() = default;

QList<AppCategory> AppCategoriesScreenMobileWeb::visible(
    const QList<AppCategory>& categories, bool superAdmin)
{
    QList<AppCategory> rows;
    for (const AppCategory& category : categories) {
        // Left out for staff as well. Given the always-allowed category, a private one and an
        // ordinary one, staff get two rows and others get one.
        if (category.isAlwaysAllowedCategory())
            continue;
        if (superAdmin || !category.isPrivate())
            rows.append(category);
    }
    return rows;
}

bool AppCategoriesScreenMobileWeb::hasDevice(PlatformEnum platform) const
{
    // As long as the hub has no device list, it counts as empty: no platform has a device and the
    // rows show no tags.
    const QList<Device> devices = s_.hub.streams().listOfDevices.currentValue().value_or(QList<Device> {});
    return std::any_of(
        devices.begin(), devices.end(), [platform](const Device& d) { return d.getPlatform() == platform; });
}

void AppCategoriesScreenMobileWeb::setModes(const QList<Profile>& modes)
{
    modes_ = modes;
    // Null when modes arrive during construction. The rows built later read modes_ anyway, so
    // nothing is lost.
    if (table_)
        table_->refreshRows();
}

QList<QWidget*> AppCategoriesScreenMobileWeb::desktopTableData(
    const AppCategory& category, QWidget* parent) const
{
    // The same text as the row's own test id; the suffixes set the cells apart within the row.
    const QString prefix = QStringLiteral("tid_app_category_") + category.id();
    auto* name = new QFrame(parent);
    name->setObjectName(prefix + QStringLiteral("_name"));
    auto* nameRow = new QHBoxLayout(name);
    nameRow->setContentsMargins(4, 2, 4, 2);
    nameRow->setSpacing(8);
    nameRow->addWidget(MaterialIconFont::label(
        char32_t(category.icon()), KitPalette::color(KitPalette::mutedGrey), 24, name));
    // Only staff see private categories: marked as theirs.
    QLabel* title = category.isPrivate() ? new PillLabel(category.displayName(),
                        { .fill = KitPalette::withAlpha(KitPalette::staffAmber, 0.2),
                            .radius = 4,
                            .padding = { 4, 2, 4, 2 } },
                        name)
                                         : new PlainLabel(category.displayName(), name);
    title->setWordWrap(true);
    if (category.isPrivate())
        title->setProperty("privateHighlight", true);
    nameRow->addWidget(title, 1);
    // Both mode cells take their lists from the dialog's static functions, so the table and the
    // dialog follow the same rules. Before the profiles have arrived they work on an empty list,
    // and setModes() rebuilds the rows afterwards.
    auto* blocked = new ModesTextWidget(AppCategoryDialog::blockedModes(category.id(), modes_), parent);
    blocked->setObjectName(prefix + QStringLiteral("_blocked_in"));
    auto* allowed = new ModesTextWidget(AppCategoryDialog::allowedModes(category.id(), modes_), parent);
    allowed->setObjectName(prefix + QStringLiteral("_allowed_in"));
    return { name, blocked, allowed, platformTags(category, parent) };
}

QWidget* AppCategoriesScreenMobileWeb::platformTags(const AppCategory& category, QWidget* parent) const
{
    auto* tags = new QWidget(parent);
    tags->setObjectName(QStringLiteral("tid_app_category_") + category.id() + QStringLiteral("_apps"));
    auto* row = new QHBoxLayout(tags);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The order of this array is the order of the tags in the row.
    const std::pair<PlatformEnum, qsizetype> counts[] = {
        { PlatformEnum::IOS, category.fields().iosApps.size() },
        { PlatformEnum::ANDROID, category.fields().androidApps.size() },
        { PlatformEnum::WINDOWS, category.fields().windowsApps.size() },
        { PlatformEnum::MACOS, category.fields().macOSApps.size() },
    };
    for (const auto& [platform, count] : counts) {
        // Devices decide whether a tag appears, not apps. With only iOS devices, a category of 3
        // iOS and 5 Android apps shows a single tag with 3; a category without iOS apps still
        // shows one with 0.
        if (!hasDevice(platform))
            continue;
        // Linux desktops are handled under the WINDOWS platform. Only the tag's image changes for
        // them; the count is still that of windowsApps.
        const bool linuxPcs = platform == PlatformEnum::WINDOWS
            && Device::desktopsRunLinux(
                s_.hub.streams().listOfDevices.currentValue().value_or(QList<Device> {}));
        auto* tag = new AppCategoryTag(platform, int(count), KitPalette::color(KitPalette::tagBlue),
            std::nullopt, nullptr, linuxPcs ? std::optional<QString>(OsImage::linuxAsset) : std::nullopt);
        // Holds the platform but not the category, so this name repeats from row to row. Look a
        // tag up inside its row's "_apps" widget.
        tag->setObjectName(QStringLiteral("tid_app_category_tag_") + valueName(platform));
        row->addWidget(tag);
    }
    row->addStretch(1);
    return tags;
}

QCoro::Task<void> AppCategoriesScreenMobileWeb::showAppCategoryDialog(std::optional<AppCategory> category)
{
    // The table follows the hub's list: what the dialog returns is not needed here.
    QCoro::Task<std::optional<QVariant>> showing
        = WidgetExtension::showInPopup(this, new AppCategoryDialog(s_, std::move(category)));
    // The screen may be gone by the time the popup closes, and no member is used after this await.
    // Code added below it that uses one needs a QPointer check first.
    co_await std::move(showing);
}

} // namespace zentavo

#include "moc_app_categories_screen_mobile_web.cpp"
