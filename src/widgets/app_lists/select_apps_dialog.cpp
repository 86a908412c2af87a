/*
 * Runs the app picker sheet from the reading of the devices' apps to the result handed back. The
 * constructor seeds the ticked and manual apps, builds the widgets and starts loadApps(), which
 * gathers what the devices report, works out which selected apps are missing and publishes the
 * cards. Cards reach the table through stream_, so a change becomes visible when publishApps()
 * sends a list. Code that alters the manual or loaded apps must set availableChanged_ before it
 * publishes, or the old cards are sent again. The ticks live twice, as an ordered list and as a
 * set of keys, and both must change together. The coroutines hold the dialog through a QPointer
 * and check it after a wait, because the popup can close in between.
 */
#include "widgets/app_lists/select_apps_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/table_label.h"
#include "hub/selected_dependencies_service.h"
#include "services/application_service.h"
#include "widgets/app_lists/app_lists_services.h"
#include "widgets/app_lists/manual_app_edit_dialog.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/images/android_app_icon.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <vector>

namespace zentavo {

namespace {
QString pickerText(const char* key)
{
    return LocKey(QStringLiteral("page_app_categories"), QString::fromLatin1(key)).text();
}

QString pickerGlobalText(const char* key)
{
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text();
}

// The identifier stands in when there is no name at all. A name that is present but empty is
// returned as it is.
QString pickerShownName(const AppIdentifier& entry)
{
    return entry.name().value_or(entry.identifier());
}

// Texts in the order of their UTF-16 code units: -1, 0 or 1.
int pickerCompareUnits(const QString& a, const QString& b)
{
    // QString::compare() promises just the sign of its result, so it is reduced to -1, 0 or 1. The
    // order ignores the locale: "Zoom" comes before "app", as Z is unit 90 and a is unit 97.
    const int order = QString::compare(a, b, Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
} // namespace

SelectAppsDialog::SelectAppsDialog(const AppListsServices& services, Params params, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("SelectAppsDialog"));
    // The sheet takes its content's width: the cards want most of the sheet's 620.
    setMinimumWidth(580);
    // Repeated selected apps collapse to the first one, and the order of the rest is kept. Filling
    // the list and the key set side by side sets up the match between them that toggleApp() and
    // isSelected() rely on.
    for (const AppIdentifier& entry : params_.selectedApps) {
        if (!selectedKeys_.contains(entryKey(entry))) {
            selectedKeys_.insert(entryKey(entry));
            selected_.append(entry);
        }
    }
    // Here a duplicate is judged by ManualApp's own equality, not by entryKey().
    for (const ManualApp& app : params_.manualApps) {
        if (!manual_.contains(app))
            manual_.append(app);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(12);

    auto* heading = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    auto* title = new PlainLabel(params_.title);
    title->setObjectName(QStringLiteral("select_apps_title"));
    title->setWordWrap(true);
    title->setStyleSheet(
        QStringLiteral("font-size:24px;font-weight:700;color:%1;")
            .arg(params_.titleColor.value_or(KitPalette::color(KitPalette::darkText)).name()));
    titles->addWidget(title);
    if (params_.subtitle) {
        auto* subtitle = new PlainLabel(*params_.subtitle);
        subtitle->setObjectName(QStringLiteral("select_apps_subtitle"));
        subtitle->setWordWrap(true);
        subtitle->setStyleSheet(QStringLiteral("font-size:16px;"));
        titles->addWidget(subtitle);
    }
    heading->addLayout(titles, 1);
    // Passing no app makes editAppDialog() add a new one. The button does not wait for the
    // coroutine; its outcome arrives through publishApps().
    heading->addWidget(
        new ZtIconButton(ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Add, KitPalette::color(KitPalette::darkText)),
            .onPressed = [this] { editAppDialog(std::nullopt).then([] {}); },
            .tooltip = pickerText("add_new_manual_app"),
            .iconSize = 20,
            .id = QStringLiteral("tid_add_manual_app"),
        }),
        0, Qt::AlignTop);
    column->addLayout(heading);

    // The warning box is built once and stays in the layout; rebuildMissingBox() later changes
    // just its names and visibility. The selector by object name keeps the background and the
    // rounding off the labels inside.
    missingBox_ = new QFrame;
    missingBox_->setObjectName(QStringLiteral("select_apps_missing"));
    missingBox_->setStyleSheet(
        QStringLiteral("#select_apps_missing{background:%1;border-radius:8px;}")
            .arg(KitPalette::withAlpha(KitPalette::errorRed, 0.1).name(QColor::HexArgb)));
    auto* missingRow = new QHBoxLayout(missingBox_);
    missingRow->setContentsMargins(12, 8, 12, 8);
    auto* missingTexts = new QVBoxLayout;
    const QString red = KitPalette::color(KitPalette::errorRed).name();
    auto* first = new PlainLabel(pickerText("app_not_found_warning_1"));
    first->setWordWrap(true);
    first->setStyleSheet(QStringLiteral("color:%1;font-weight:700;font-size:14px;").arg(red));
    missingNames_ = new PlainLabel;
    missingNames_->setObjectName(QStringLiteral("select_apps_missing_names"));
    missingNames_->setWordWrap(true);
    auto* second = new PlainLabel(pickerText("app_not_found_warning_2"));
    second->setWordWrap(true);
    second->setStyleSheet(QStringLiteral("color:%1;font-size:12px;").arg(red));
    missingTexts->addWidget(first);
    missingTexts->addWidget(missingNames_);
    missingTexts->addWidget(second);
    missingRow->addLayout(missingTexts, 1);
    missingRow->addWidget(new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("global::remove"),
        .onPressed = [this] { removeMissing(); },
        .styles = ButtonStyles::DANGER(),
        .text = pickerGlobalText("remove"),
        .width = 120,
    }));
    // Which apps are missing is unknown until loadApps() has heard from the devices, so the box
    // starts hidden.
    missingBox_->hide();
    column->addWidget(missingBox_);

    SelectAppsDialog* self = this;
    AdvancedTableParams<AppIdentifier> table;
    // Adapts stream_, whose values are optional lists, to the plain lists the table expects. The
    // table's filters are not used here, so the source sends the same full list whatever they are.
    table.dataStream = [self](const QList<TableFilter>&) -> std::optional<Stream<QList<AppIdentifier>>> {
        const Stream<std::optional<QList<AppIdentifier>>> source = self->stream_.asStream();
        return Stream<QList<AppIdentifier>>([source](Stream<QList<AppIdentifier>>::Listener listener) {
            return source.listen(Stream<std::optional<QList<AppIdentifier>>>::Listener {
                .onData =
                    [listener](const std::optional<QList<AppIdentifier>>& apps) {
                        // An empty optional is dropped, so the table gets a list or nothing; an
                        // empty list still passes and means there are no apps.
                        if (apps)
                            listener.data(*apps);
                    },
                .onError = listener.onError,
                .onDone = listener.onDone,
            });
        });
    };
    // A toggle republishes the same number of entries: it shows at once.
    table.updateThrottle = std::chrono::milliseconds(0);
    table.mobileStyle = true;
    table.columns.append(CellWidget<AppIdentifier> {
        .columnName = TableLabel::NAME(),
        .getValue =
            [](const AppIdentifier& entry) {
                // The cell carries both texts, name first. A missing name becomes an empty text
                // here, while the card shows the identifier in its place.
                return CellValue(CellValue::List {
                    CellValue(entry.name().value_or(QString())), CellValue(entry.identifier()) });
            },
        .sortable = true,
    });
    // The column exists for Android because androidInfo_, the source of the categories, is filled
    // for Android selections alone. The value is looked up at the time of the call, so facts that
    // arrive later count once the list is published again.
    if (isAndroidSelection()) {
        table.columns.append(CellWidget<AppIdentifier> {
            .columnName = pickerText("category"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue
            = [self](const AppIdentifier& entry) { return CellValue(self->appCategoryName(entry)); },
        });
    }
    table.columns.append(CellWidget<AppIdentifier> {
        .columnName = LocKey(QStringLiteral("page_devices"), QStringLiteral("devices")).text(),
        .filterType = FilterTypeEnum::ENUM,
        .getValue =
            [self](const AppIdentifier& entry) {
                // One value per device name, so an app reported by "PC 1" and "PC 2" holds two
                // values rather than one joined text. A manual app that no device reported gives
                // an empty list.
                CellValue::List names;
                for (const QString& name : self->getAppDeviceNames(entry))
                    names.push_back(CellValue(name));
                return CellValue(std::move(names));
            },
    });
    AdvancedTableViewParams<AppIdentifier> view;
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.tableId = QStringLiteral("select_apps_table");
    view.rowTestId = [](const AppIdentifier& entry) {
        return std::optional<QString>(QStringLiteral("app_") + entry.identifier());
    };
    // A tap on the row flips the current state, whereas the checkbox on the card passes the state
    // it has just taken. Both end in toggleApp().
    view.onRowTap = [self](const AppIdentifier& entry) { self->toggleApp(!self->isSelected(entry), entry); };
    view.mobile.cardBuilder
        = [self](const AppIdentifier& entry, QWidget* parent) { return self->buildAppCard(entry, parent); };
    table_ = new AdvancedTableWidget<AppIdentifier>(std::move(table), std::move(view), s_.time);
    table_->setMinimumHeight(360);
    column->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(new ProgressButton(ProgressButton::Params {
                           .id = QStringLiteral("global::cancel"),
                           .onPressed = [this] { BlurredPopup::close(this); },
                           .styles = ButtonStyles::SECONDARY(),
                           .text = pickerGlobalText("cancel"),
                       }),
        1);
    buttons->addWidget(new ProgressButton(ProgressButton::Params {
                           .id = QStringLiteral("global::apply"),
                           .onPressed = [this] { apply(); },
                           .styles = ButtonStyles::PRIMARY(),
                           .text = pickerGlobalText("apply"),
                       }),
        1);
    column->addLayout(buttons);

    // This must stay last. The coroutine runs inside this call up to its first real wait, and with
    // no devices it publishes at once, so the table and the labels of the warning box have to
    // exist by now.
    loadApps().then([] {});
}

SelectAppsDialog::~SelectAppsDialog() = default;

// The zero character separates the two parts, and the digit tells a missing name from an empty
// one: "a.exe" without a name ends in "0", with an empty name in "1", and with the name "Foo" in
// "1Foo". The device id is left out on purpose of the key, which is what lets one app from two PCs
// share a card and a tick.
QString SelectAppsDialog::entryKey(const AppIdentifier& entry)
{
    return entry.identifier() + QChar(0)
        + (entry.name() ? QStringLiteral("1") + *entry.name() : QStringLiteral("0"));
}

bool SelectAppsDialog::isSelected(const AppIdentifier& entry) const
{
    return selectedKeys_.contains(entryKey(entry));
}

// Without devices there is no first one to ask, and the selection counts as not Android.
bool SelectAppsDialog::isAndroidSelection() const
{
    return !params_.devices.isEmpty() && params_.devices.first().isAndroid();
}

// Only the identifier is compared, so a reported app that shares its identifier with a manual one
// counts as manual too, whatever its name. Sorting and the edit button both follow from this.
bool SelectAppsDialog::isManual(const QString& identifier) const
{
    return std::any_of(manual_.begin(), manual_.end(),
        [&identifier](const ManualApp& app) { return app.identifier() == identifier; });
}

// Collects into a local list and touches the dialog again only after the last wait. Then the order
// matters: loaded_ first, the reporting devices and the missing apps worked out from it, and the
// publication after that.
QCoro::Task<void> SelectAppsDialog::loadApps()
{
    QPointer<SelectAppsDialog> self(this);
    QList<AppIdentifier> loaded;
    // With nobody to ask, the manual apps are all there is to show. The search for missing apps is
    // skipped as well, so the warning box stays hidden.
    if (params_.devices.isEmpty()) {
        publishApps();
        co_return;
    }
    const Device& firstDevice = params_.devices.first();
    ApplicationService& applications = s_.applications;
    const QList<Device> devices = params_.devices;
    if (firstDevice.isDesktop()) {
        // Every device is asked at once; each answer is waited for in device order.
        std::vector<QCoro::Task<Outcome<QList<Application>>>> reads;
        for (const Device& device : devices)
            reads.push_back(applications.desktopApplicationsFuture(device.id()));
        // Read before the first wait, while firstDevice still refers into a living dialog. The
        // loop below then works on locals.
        const bool macOS = firstDevice.isMacOS();
        const QStringList exceptions = LocKey(QStringLiteral("global"),
            macOS ? QStringLiteral("macos_apps_exceptions") : QStringLiteral("windows_apps_exceptions"))
                                           .array();
        for (auto& read : reads) {
            const Outcome<QList<Application>> apps = co_await std::move(read);
            // A device whose read failed adds nothing, and the answers of the others are still
            // used.
            if (!apps.ok())
                continue;
            for (const Application& app : apps.value()) {
                // On desktops the exception list is matched against the display name; the Android
                // branch matches the application id instead.
                if (app.displayName().isEmpty() || exceptions.contains(app.displayName()))
                    continue;
                // Outside macOS the process name identifies the app when there is one: display
                // name "Notepad" with process "notepad.exe" gives identifier "notepad.exe" and
                // name "Notepad". On macOS, or without a process name, "Notepad" serves as both.
                const QString identifier = !macOS && app.processName() && !app.processName()->isEmpty()
                    ? *app.processName()
                    : app.displayName();
                loaded.append(AppIdentifier(identifier, app.displayName(), app.deviceId()));
            }
        }
    } else if (firstDevice.isAndroid()) {
        std::vector<QCoro::Task<Outcome<QList<MobileApplication>>>> reads;
        for (const Device& device : devices)
            reads.push_back(applications.mobileApplicationsFuture(device.id()));
        const QStringList exceptions
            = LocKey(QStringLiteral("global"), QStringLiteral("android_apps_exceptions")).array();
        for (auto& read : reads) {
            const Outcome<QList<MobileApplication>> apps = co_await std::move(read);
            if (!apps.ok())
                continue;
            for (const MobileApplication& app : apps.value()) {
                if (exceptions.contains(app.id()))
                    continue;
                loaded.append(AppIdentifier(app.id(), app.appName(), app.deviceId()));
            }
        }
    }
    // One check after the loops is enough, since they use no member of the dialog between their
    // waits.
    if (!self)
        co_return;
    loaded_ = loaded;
    availableChanged_ = true;
    // Built from loaded_, which still has one entry per device. availableApps() keeps one entry
    // per app, so the ids of the other devices could not be recovered from its result.
    reportedBy_.clear();
    for (const AppIdentifier& entry : loaded_) {
        if (entry.deviceId())
            reportedBy_[entry.identifier()].insert(*entry.deviceId());
    }
    // Known apps are matched by identifier without the name, so a selected app whose name has
    // changed on the device is not reported as missing.
    QSet<QString> known;
    for (const ManualApp& app : manual_)
        known.insert(app.identifier());
    for (const AppIdentifier& entry : loaded_)
        known.insert(entry.identifier());
    missing_.clear();
    for (const AppIdentifier& entry : params_.selectedApps) {
        if (!known.contains(entry.identifier()))
            missing_.append(entry);
    }
    rebuildMissingBox();
    publishApps();
    // The cards are already published at this point, so the parent can use the list while the
    // categories are still being read.
    if (isAndroidSelection())
        co_await loadAndroidAppsInfo();
}

// Asks once per identifier, though one identifier may stand under several names. The facts come
// back as a hash by identifier, which is how appKnownCategory() finds them.
QCoro::Task<void> SelectAppsDialog::loadAndroidAppsInfo()
{
    QPointer<SelectAppsDialog> self(this);
    QStringList ids;
    QSet<QString> seen;
    for (const AppIdentifier& entry : availableApps()) {
        if (!seen.contains(entry.identifier())) {
            seen.insert(entry.identifier());
            ids.append(entry.identifier());
        }
    }
    QCoro::Task<QHash<QString, AndroidAppInfo>> reading = s_.applications.androidAppsInfoFuture(ids);
    QHash<QString, AndroidAppInfo> facts = co_await std::move(reading);
    if (!self)
        co_return;
    androidInfo_ = std::move(facts);
    // If no app was added or removed meanwhile, this sends the same cards in the same order, now
    // with their categories.
    publishApps();
}

QList<AppIdentifier> SelectAppsDialog::availableApps() const
{
    QList<AppIdentifier> apps;
    QSet<QString> keys;
    const auto add = [&apps, &keys](const AppIdentifier& entry) {
        const QString key = entryKey(entry);
        if (!keys.contains(key)) {
            keys.insert(key);
            apps.append(entry);
        }
    };
    // Manual apps go in first, so when a manual and a loaded entry have the same key, the manual
    // one without a device id stays. With the same identifier but different names the keys differ,
    // and both remain.
    for (const ManualApp& app : manual_)
        add(AppIdentifier(app.identifier(), app.name(), std::nullopt));
    for (const AppIdentifier& entry : loaded_)
        add(entry);
    return apps;
}

// The result depends on the ticks of the moment. publishApps() therefore uses it to place new
// cards and does not sort the shown ones again after a toggle.
bool SelectAppsDialog::compareApps(const AppIdentifier& a, const AppIdentifier& b) const
{
    const bool manualA = isManual(a.identifier());
    const bool manualB = isManual(b.identifier());
    // Two entries with the same identifier compare as equal here, and the stable sort leaves them
    // in the order of availableApps().
    if (manualA && manualB)
        return pickerCompareUnits(a.identifier(), b.identifier()) < 0;
    if (manualA != manualB)
        return manualA;
    const bool tickedA = isSelected(a);
    const bool tickedB = isSelected(b);
    if (tickedA != tickedB)
        return tickedA;
    if (const int byName = pickerCompareUnits(pickerShownName(a), pickerShownName(b)))
        return byName < 0;
    return pickerCompareUnits(a.identifier(), b.identifier()) < 0;
}

void SelectAppsDialog::publishApps()
{
    if (published_ && !availableChanged_) {
        // The same cards in the same places, as a list of its own so the table draws the ticks
        // again.
        QList<AppIdentifier> again = shown_;
        again.detach();
        shown_ = again;
        stream_.add(shown_);
        return;
    }
    // Cleared before the list is built, so the next toggle takes the short path above unless the
    // apps change again.
    availableChanged_ = false;
    QList<AppIdentifier> available = availableApps();
    const auto before = [this](const AppIdentifier& a, const AppIdentifier& b) { return compareApps(a, b); };
    // The first publication sorts everything, ticked apps ahead of unticked ones. Later ones merge
    // by identifier: with A, B, C shown and M, A, C available, M is new and goes in front, B is
    // gone, and the result is M, A, C.
    if (!published_) {
        std::stable_sort(available.begin(), available.end(), before);
        shown_ = available;
        published_ = true;
    } else {
        QSet<QString> shownIds;
        for (const AppIdentifier& entry : shown_)
            shownIds.insert(entry.identifier());
        QSet<QString> availableIds;
        QList<AppIdentifier> fresh;
        for (const AppIdentifier& entry : available) {
            availableIds.insert(entry.identifier());
            if (!shownIds.contains(entry.identifier()))
                fresh.append(entry);
        }
        std::stable_sort(fresh.begin(), fresh.end(), before);
        // The cards already shown keep their places, so a toggle never moves one.
        for (const AppIdentifier& entry : shown_) {
            if (availableIds.contains(entry.identifier()))
                fresh.append(entry);
        }
        shown_ = fresh;
    }
    stream_.add(shown_);
}

// Asking for the state an entry already has changes nothing in the selection, but the list is
// still published. Ticks are kept in the order they were made, so an app unticked and ticked again
// moves to the end of selected_.
void SelectAppsDialog::toggleApp(bool value, const AppIdentifier& entry)
{
    const QString key = entryKey(entry);
    if (value && !selectedKeys_.contains(key)) {
        selectedKeys_.insert(key);
        selected_.append(entry);
    } else if (!value && selectedKeys_.contains(key)) {
        selectedKeys_.remove(key);
        selected_.erase(std::remove_if(selected_.begin(), selected_.end(),
                            [&key](const AppIdentifier& e) { return entryKey(e) == key; }),
            selected_.end());
    }
    publishApps();
}

// A category counts as known when the fact has the status "OK" and a category name that is not
// empty. Until the facts arrive, the answer is none.
std::optional<QString> SelectAppsDialog::appKnownCategory(const AppIdentifier& entry) const
{
    const auto fact = androidInfo_.constFind(entry.identifier());
    if (fact == androidInfo_.constEnd() || fact->fields().status != QStringLiteral("OK")
        || fact->fields().categoryName.value_or(QString()).isEmpty())
        return std::nullopt;
    return fact->fields().categoryName;
}

// Gives the table column a text to filter by even for unknown apps. The card asks
// appKnownCategory() instead and leaves the badge out.
QString SelectAppsDialog::appCategoryName(const AppIdentifier& entry) const
{
    return appKnownCategory(entry).value_or(
        LocKey(QStringLiteral("page_device_view"), QStringLiteral("label_unknown")).text());
}

// Walking the family's devices rather than the set of reporting ids gives a fixed order, as a QSet
// has none. Devices without a name are left out, and two devices both called "PC" give one "PC".
QStringList SelectAppsDialog::getAppDeviceNames(const AppIdentifier& entry) const
{
    const auto reported = reportedBy_.constFind(entry.identifier());
    if (reported == reportedBy_.constEnd())
        return {};
    QStringList names;
    for (const Device& device : params_.devices) {
        if (reported->contains(device.id()) && !device.name().isEmpty() && !names.contains(device.name()))
            names.append(device.name());
    }
    return names;
}

QWidget* SelectAppsDialog::buildAppCard(const AppIdentifier& entry, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("select_apps_card"));
    card->setStyleSheet(
        QStringLiteral("#select_apps_card{background:white;border:1px solid %1;border-radius:12px;}")
            .arg(KitPalette::color(KitPalette::border).name()));
    card->setMinimumHeight(66);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    // The callbacks of the card hold this guarded pointer, so a press that arrives after the
    // dialog is gone does nothing.
    QPointer<SelectAppsDialog> self(this);
    auto* tick = new CheckboxField(CheckboxField::Params {
        .value = isSelected(entry),
        .onChanged =
            [self, entry](bool on) {
                if (self)
                    self->toggleApp(on, entry);
            },
    });
    tick->setObjectName(QStringLiteral("tid_checkbox_") + entry.identifier());
    row->addWidget(tick);
    if (isAndroidSelection())
        row->addWidget(new AndroidAppIcon(entry.identifier(), 40));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new PlainLabel(pickerShownName(entry));
    name->setStyleSheet(QStringLiteral("font-size:16px;font-weight:700;color:%1;")
                            .arg(KitPalette::color(KitPalette::brandBlue).name()));
    auto* identifier = new PlainLabel(entry.identifier());
    identifier->setToolTip(entry.identifier());
    identifier->setStyleSheet(
        QStringLiteral("font-size:12px;color:%1;").arg(KitPalette::color(KitPalette::mutedGrey).name()));
    name->setMinimumWidth(0);
    identifier->setMinimumWidth(0);
    names->addWidget(name);
    names->addWidget(identifier);
    row->addLayout(names, 2);
    const std::optional<QString> category = appKnownCategory(entry);
    const QStringList devices = getAppDeviceNames(entry);
    // The side column is added only when it has something to show; otherwise the names take the
    // whole width left in the row.
    if (category || !devices.isEmpty()) {
        auto* side = new QVBoxLayout;
        side->setSpacing(2);
        if (category)
            side->addWidget(new StatusBadge(StatusBadge::Params {
                                .text = *category,
                                .color = KitPalette::color(KitPalette::brandBlue),
                                .id = QStringLiteral("tid_app_category_") + entry.identifier(),
                            }),
                0, Qt::AlignRight);
        for (const QString& device : devices) {
            auto* label = new PlainLabel(device);
            label->setAlignment(Qt::AlignRight);
            label->setStyleSheet(QStringLiteral("font-size:12px;color:%1;")
                                     .arg(KitPalette::color(KitPalette::mutedGrey).name()));
            side->addWidget(label);
        }
        row->addLayout(side, 1);
    }
    if (isManual(entry.identifier())) {
        const ManualApp app(entry.identifier(), entry.name(), QString());
        row->addWidget(new ZtIconButton(ZtIconButton::Params {
            .icon = MaterialIconFont::icon(MaterialGlyph::edit, KitPalette::label()),
            .onPressed =
                [self, app] {
                    if (self)
                        self->editAppDialog(app).then([] {});
                },
            .tooltip = pickerText("edit_manual_app"),
            .iconSize = 20,
            .id = QStringLiteral("tid_edit_") + entry.identifier(),
        }));
    }
    return card;
}

// Serves both adding and editing: without an app it adds, with one it replaces. The changes stay
// in this dialog's lists until apply() hands them over.
QCoro::Task<void> SelectAppsDialog::editAppDialog(std::optional<ManualApp> app)
{
    QPointer<SelectAppsDialog> self(this);
    // The old identifier is remembered because the parent may change it in the dialog, and the
    // entry to replace has to be found by the old one.
    const std::optional<QString> editedId = app ? std::optional<QString>(app->identifier()) : std::nullopt;
    ManualAppEditDialog::DeleteAction onDelete;
    if (app) {
        onDelete = [self, deleted = *app]() -> QCoro::Task<std::optional<bool>> {
            // True is reported only after the app has been confirmed and removed; a dialog that is
            // gone counts as not deleted.
            if (!self)
                co_return false;
            const bool done = co_await self->showConfirmDeleteAppDialog(deleted);
            co_return done;
        };
    } else {
        onDelete = []() -> QCoro::Task<std::optional<bool>> { co_return false; };
    }
    auto* dialog = new ManualAppEditDialog(ManualAppEditDialog::Params {
        .app = app,
        .platform = params_.devices.isEmpty() ? PlatformEnum::WINDOWS : params_.devices.first().getPlatform(),
        .onDelete = std::move(onDelete),
        .isDuplicate =
            [self, editedId](const ManualApp& candidate) {
                // An edited app may keep its own identifier: saving "a.exe" again as "a.exe" is no
                // duplicate, while changing it to a "b.exe" that is manual or loaded is one.
                if (!self || (editedId && candidate.identifier() == *editedId))
                    return false;
                return self->isManual(candidate.identifier())
                    || std::any_of(
                        self->loaded_.begin(), self->loaded_.end(), [&candidate](const AppIdentifier& e) {
                            return e.identifier() == candidate.identifier();
                        });
            },
    });
    // The slot and this coroutine share the holder, so the saved app can still be read after the
    // popup has closed. It stays empty when the dialog closes without saving, and then nothing
    // below runs.
    auto result = std::make_shared<std::optional<ManualApp>>();
    connect(
        dialog, &ManualAppEditDialog::saved, dialog, [result](const ManualApp& saved) { *result = saved; });
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(this, dialog);
    co_await std::move(showing);
    if (!self || !*result)
        co_return;
    const ManualApp returned = **result;
    // An edit removes the old entry and appends the new one, so the edited app moves to the end of
    // manual_.
    if (editedId) {
        manual_.erase(std::remove_if(manual_.begin(), manual_.end(),
                          [&editedId](const ManualApp& m) { return m.identifier() == *editedId; }),
            manual_.end());
    }
    if (!manual_.contains(returned))
        manual_.append(returned);
    // Set before the wait below, so that a toggle during it already publishes the new manual app.
    // The last publishApps() then shows its category too.
    availableChanged_ = true;
    if (isAndroidSelection() && !androidInfo_.contains(returned.identifier())) {
        QCoro::Task<QHash<QString, AndroidAppInfo>> reading
            = s_.applications.androidAppsInfoFuture({ returned.identifier() });
        const QHash<QString, AndroidAppInfo> facts = co_await std::move(reading);
        if (!self)
            co_return;
        androidInfo_.insert(facts);
    }
    publishApps();
}

// The app is taken by value, so the coroutine keeps its own copy across the wait whatever happens
// to the caller's.
QCoro::Task<bool> SelectAppsDialog::showConfirmDeleteAppDialog(ManualApp app)
{
    QPointer<SelectAppsDialog> self(this);
    auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = pickerText("delete_manual_app_confirm_title"),
        .submitType = ConfirmDialogSubmitType::DELETE,
        .seconds = 10,
    });
    QCoro::Task<std::optional<QVariant>> asking = WidgetExtension::showInPopup(this, confirm);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Only a clear yes deletes. A popup closed without an answer, or a dialog that is gone, leaves
    // the lists untouched.
    if (!self || !answer || !answer->toBool())
        co_return false;
    const QString id = app.identifier();
    // Removal goes by identifier, so ticks under any name of the app go. The keys are computed
    // from the entries and must be removed before the entries are erased.
    for (const AppIdentifier& entry : QList<AppIdentifier>(selected_)) {
        if (entry.identifier() == id)
            selectedKeys_.remove(entryKey(entry));
    }
    selected_.erase(std::remove_if(selected_.begin(), selected_.end(),
                        [&id](const AppIdentifier& e) { return e.identifier() == id; }),
        selected_.end());
    manual_.erase(std::remove_if(manual_.begin(), manual_.end(),
                      [&id](const ManualApp& m) { return m.identifier() == id; }),
        manual_.end());
    availableChanged_ = true;
    publishApps();
    co_return true;
}

void SelectAppsDialog::rebuildMissingBox()
{
    QStringList names;
    for (const AppIdentifier& entry : missing_)
        names.append(pickerShownName(entry));
    missingNames_->setText(names.join(QStringLiteral(", ")));
    missingBox_->setVisible(!missing_.isEmpty());
}

// Unticks the missing apps for good; until this runs they remain in selected_, and apply() would
// return them. No publication follows, since these apps were neither manual nor loaded when they
// were collected and so had no card.
void SelectAppsDialog::removeMissing()
{
    QSet<QString> gone;
    for (const AppIdentifier& entry : missing_)
        gone.insert(entry.identifier());
    for (const AppIdentifier& entry : QList<AppIdentifier>(selected_)) {
        if (gone.contains(entry.identifier()))
            selectedKeys_.remove(entryKey(entry));
    }
    selected_.erase(std::remove_if(selected_.begin(), selected_.end(),
                        [&gone](const AppIdentifier& e) { return gone.contains(e.identifier()); }),
        selected_.end());
    missing_.clear();
    rebuildMissingBox();
}

// The result leaves twice, first as the signal and then as the popup's answer, so an owner can use
// either one. Cancel closes the popup without a result, and the edits to ticks and manual apps are
// dropped with the dialog.
void SelectAppsDialog::apply()
{
    const SelectAppsResult result { selected_, manual_ };
    Q_EMIT applied(result);
    BlurredPopup::close(this, QVariant::fromValue(result));
}

} // namespace zentavo

#include "moc_select_apps_dialog.cpp"
