/*
 * Starts a hub with the parent selected and builds the app category services on the same store, so
 * that a write by a test reaches the screens through the hub's streams. Devices and categories are
 * waited for after writing, while applications and catalogue facts are written without a wait. A
 * wait that fails ends the test run at once, because later checks would only fail in more
 * confusing ways. The stored methods bypass the streams and read the documents themselves.
 */
#include "support/ui/app_categories_rig.h"

#include "foundation/exception.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/android_app_info.h"
#include "services/app_category_service.h"
#include "services/application_service.h"

#include <algorithm>

namespace zentavo {

namespace {
QString categoriesPath()
{
    return AppCategoriesRig::accountCollection(QStringLiteral("app_categories"));
}
} // namespace

QString AppCategoriesRig::accountCollection(const QString& name)
{
    return QStringLiteral("accounts/") + PinFamily::account + QLatin1Char('/') + name;
}

AppCategoriesRig::AppCategoriesRig()
{
    // The hub comes first because the services below are built from its provider and holder, and
    // the bundles keep using it.
    SelectedDependenciesService& hub = screen.startWithParent();
    applications = std::make_unique<ApplicationService>(screen.pins.hub.provider, LogService::instance());
    // The callback captures the chooser and not the whole rig, and it stays valid as long as the
    // screen rig does.
    FakeFileChooser* chooser = &screen.files;
    categories = std::make_unique<AppCategoryService>(screen.pins.hub.provider, *screen.pins.hub.holder,
        LogService::instance(), screen.files, [chooser](QByteArray bytes, QString name) -> QCoro::Task<bool> {
            const Outcome<bool> saved = co_await chooser->saveBytes(
                QString(), std::move(bytes), std::move(name), QStringLiteral("*.json"));
            // The callback can return only a bool, so a failed save has to leave it as an
            // exception. A save that worked but answered false is passed on as false.
            if (!saved.ok())
                throw Exception(saved.error().message());
            co_return saved.value();
        });
    LearningCardsServices cards = screen.learningCardsServices();
    services = std::make_unique<AppCategoriesServices>(AppCategoriesServices {
        .hub = hub,
        .holder = *screen.pins.hub.holder,
        .appCategories = *categories,
        .learningCards = cards.cards,
        .lists = AppListsServices {
            .hub = hub,
            .applications = *applications,
            .log = LogService::instance(),
            .time = screen.pins.time(),
        },
    });
    // An empty list is enough here: the wait is for the first delivery, not for any category.
    if (!settle([&hub] { return hub.streams().listOfAppCategories.currentValue().has_value(); }))
        qFatal("the hub did not deliver the app categories");
}

// Defined here, where the service classes held by the unique pointers are complete types; the
// header only declares them.
AppCategoriesRig::~AppCategoriesRig() = default;

void AppCategoriesRig::putDevice(const QString& id, const QString& name, const QString& platform)
{
    // Starts from the record of the family's PC and replaces the platform, so a phone made here
    // keeps the PC's other fields.
    Device::Fields fields = PinFamily::pcRecord().fields();
    fields.platform = platform;
    screen.pins.hub.put(QStringLiteral("devices/") + id, Device(id, name, fields).forRequest());
    // Only the id is compared. Writing a device again under an id already listed returns without
    // waiting for the changed fields.
    if (!settle([this, &id] {
            const auto& devices = screen.hub().streams().listOfDevices.currentValue();
            return devices && std::any_of(devices->begin(), devices->end(), [&id](const Device& d) {
                return d.id() == id;
            });
        }))
        qFatal("the hub did not list the device");
}

void AppCategoriesRig::putDesktopApps(const QString& deviceId, const QList<DesktopApp>& apps, bool macOS)
{
    // Numbering starts at 0 in each call, so a second call for the same device writes to a0, a1
    // and so on again. Pass all the applications of a device together.
    int n = 0;
    for (const DesktopApp& app : apps) {
        DocumentMap installed { { QStringLiteral("DisplayName"), app.first } };
        // Without a process name the key is left out altogether, which differs from storing an
        // empty one.
        if (app.second)
            installed.insert(QStringLiteral("ProcessName"), *app.second);
        screen.pins.hub.put(QStringLiteral("devices/%1/applications/a%2").arg(deviceId).arg(n++),
            DocumentMap {
                { macOS ? QStringLiteral("macInstalled") : QStringLiteral("windowsInstalled"), installed } });
    }
}

void AppCategoriesRig::putMobileApps(const QString& deviceId, const QList<MobileApp>& apps)
{
    for (const MobileApp& app : apps) {
        // The package id names the document, so putting the same package again addresses the same
        // entry, whatever its position in the list.
        screen.pins.hub.put(QStringLiteral("devices/%1/mobile_applications/%2").arg(deviceId, app.first),
            DocumentMap { { QStringLiteral("id"), app.first }, { QStringLiteral("appName"), app.second } });
    }
}

void AppCategoriesRig::putAndroidFact(
    const QString& packageId, const QString& categoryName, const QString& status)
{
    // The package id serves as the name too, as the tests give no separate one.
    AndroidAppInfo::Fields fields;
    fields.name = packageId;
    fields.categoryName = categoryName;
    fields.status = status;
    screen.pins.hub.put(
        QStringLiteral("android_apps/") + packageId, AndroidAppInfo(packageId, fields).forRequest());
}

AppCategory AppCategoriesRig::category(const QString& id, const QString& name, AppCategory::Fields fields)
{
    // The name argument replaces any name already set in the fields.
    fields.name = name;
    return AppCategory(id, std::move(fields));
}

void AppCategoriesRig::putCategory(const AppCategory& category)
{
    screen.putInAccount(QStringLiteral("app_categories/") + category.id(), category.forRequest());
    // The comparison uses the category as read back from the store, since the trip through a
    // document may change what the caller passed. Waiting for equality, and not just for the id,
    // makes this work for updates of a listed category too. If nothing can be read back, the
    // condition stays false and the wait fails.
    const std::optional<AppCategory> written = stored(category.id());
    if (!settle([this, &category, &written] {
            const auto& listed = screen.hub().streams().listOfAppCategories.currentValue();
            return listed && std::any_of(listed->begin(), listed->end(), [&](const AppCategory& c) {
                return c.id() == category.id() && written && c == *written;
            });
        }))
        qFatal("the hub did not list the category");
}

std::optional<AppCategory> AppCategoriesRig::stored(const QString& id) const
{
    // A missing document gives no value, so a test can check a deletion with this.
    const std::optional<DocumentMap> data = screen.pins.hub.store.read(categoriesPath(), id);
    return data ? std::optional<AppCategory>(AppCategory::fromDocumentSnapshot(id, *data)) : std::nullopt;
}

QList<AppCategory> AppCategoriesRig::storedCategories() const
{
    QList<AppCategory> categories;
    for (const DocumentSnapshot& snapshot : screen.pins.hub.store.readAll(categoriesPath()))
        categories.append(AppCategory::fromDocumentSnapshot(snapshot.id(), snapshot.data()));
    return categories;
}

void AppCategoriesRig::setSuperAdmin(bool staff)
{
    // Published through the holder, the same object the services were given, so they see the
    // change without being rebuilt.
    screen.pins.holder().publishIsSuperAdmin(staff);
}

} // namespace zentavo
