#pragma once

#include "model/app_category.h"
#include "model/device.h"
#include "model/profile.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

namespace zentavo {

struct AppCategoriesServices;
template <class T> class AdvancedTableWidget;

// The family's app categories in one table: name and icon, the modes that block and allow each,
// and its number of apps on every platform the family has a device of. The always-allowed
// category is never listed; private ones only for staff, on amber. The add button and a tap on
// a row open the category dialog; the table follows the hub's list.
class AppCategoriesScreenMobileWeb : public QWidget {
    Q_OBJECT

public:
    explicit AppCategoriesScreenMobileWeb(const AppCategoriesServices& services, QWidget* parent = nullptr);
    ~AppCategoriesScreenMobileWeb() override;

    AdvancedTableWidget<AppCategory>* table() const { return table_; }

    // The rows of a delivered list, in its order.
    static QList<AppCategory> visible(const QList<AppCategory>& categories, bool superAdmin);
    bool isIosDevices() const { return hasDevice(PlatformEnum::IOS); }
    bool isAndroidDevices() const { return hasDevice(PlatformEnum::ANDROID); }
    bool isWindowsDevices() const { return hasDevice(PlatformEnum::WINDOWS); }
    bool isMacosDevices() const { return hasDevice(PlatformEnum::MACOS); }
    bool hasDevice(PlatformEnum platform) const;
    void setModes(const QList<Profile>& modes);

private:
    QList<QWidget*> desktopTableData(const AppCategory& category, QWidget* parent) const;
    QWidget* platformTags(const AppCategory& category, QWidget* parent) const;
    QCoro::Task<void> showAppCategoryDialog(std::optional<AppCategory> category);

    const AppCategoriesServices& s_;
    QList<Profile> modes_;
    AdvancedTableWidget<AppCategory>* table_ = nullptr;
};

} // namespace zentavo
