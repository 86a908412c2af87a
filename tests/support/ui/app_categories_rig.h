#pragma once

#include "model/app_category.h"
#include "model/device.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/app_categories/app_categories_services.h"

#include <QPair>
#include <memory>
#include <optional>

namespace zentavo {

class AppCategoryService;
class ApplicationService;

// The family of the app category screens' tests on the shared screen rig: the parent selected on
// this PC ("Win32"), and the services of the app-list family and the category screens. Devices,
// the applications they reported, catalogue facts and categories are put in by each test.
struct AppCategoriesRig {
    static inline const QString secondPc = QStringLiteral("pc2");
    static inline const QString mac = QStringLiteral("mac");
    static inline const QString phone = QStringLiteral("phone");
    static inline const QString iphone = QStringLiteral("iphone");
    // (display name, process name or none)
    using DesktopApp = QPair<QString, std::optional<QString>>;
    // (package id, app name)
    using MobileApp = QPair<QString, QString>;

    AppCategoriesRig();
    ~AppCategoriesRig();
    AppCategoriesRig(const AppCategoriesRig&) = delete;
    AppCategoriesRig& operator=(const AppCategoriesRig&) = delete;

    // A device of the account ("win32", "darwin", "android", "ios"), waited for in the hub.
    void putDevice(const QString& id, const QString& name, const QString& platform);
    void putDesktopApps(const QString& deviceId, const QList<DesktopApp>& apps, bool macOS = false);
    void putMobileApps(const QString& deviceId, const QList<MobileApp>& apps);
    void putAndroidFact(const QString& packageId, const QString& categoryName, const QString& status);
    // Stores the category under its id and waits until the hub lists it as stored.
    void putCategory(const AppCategory& category);
    // A category with the given lists.
    static AppCategory category(const QString& id, const QString& name, AppCategory::Fields fields = {});
    std::optional<AppCategory> stored(const QString& id) const;
    // The path of one of the account's collections ("accounts/<account>/<name>").
    static QString accountCollection(const QString& name);
    QList<AppCategory> storedCategories() const;
    bool settle(const std::function<bool()>& condition) { return screen.settle(condition); }
    void setSuperAdmin(bool staff);

    FeatureScreenRig screen;
    std::unique_ptr<ApplicationService> applications;
    // Saves its backups through the fake file chooser, which keeps the bytes and the name.
    std::unique_ptr<AppCategoryService> categories;
    std::unique_ptr<AppCategoriesServices> services;
};

} // namespace zentavo
