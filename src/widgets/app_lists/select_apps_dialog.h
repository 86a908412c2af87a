#pragma once

#include "foundation/value_stream_controller.h"
#include "model/android_app_info.h"
#include "model/app_identifier.h"
#include "model/device.h"
#include "model/manual_app.h"
#include "widgets/app_lists/select_apps_result.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

struct AppListsServices;
template <class T> class AdvancedTableWidget;

// The picker of one desktop or Android platform's apps: what the given devices reported, less
// the exception list, plus the parent's manual apps, as cards that tick and untick in place.
// Entries are one per app (identifier and name), so an app two PCs reported is one card naming
// both. Selected apps no device reports any more stand in a warning box until removed. Nothing
// is written: "apply" emits applied() and closes the popup with the result.
class SelectAppsDialog : public QWidget {
    Q_OBJECT

public:
    struct Params {
        QString title {};
        std::optional<QString> subtitle {};
        // The family's devices of the platform; the first decides the platform.
        QList<Device> devices {};
        QList<AppIdentifier> selectedApps {};
        QList<ManualApp> manualApps {};
        std::optional<QColor> titleColor {};
    };

    SelectAppsDialog(const AppListsServices& services, Params params, QWidget* parent = nullptr);
    ~SelectAppsDialog() override;

    // The entries in the order the cards show them.
    const QList<AppIdentifier>& shownApps() const { return shown_; }
    const QList<AppIdentifier>& missingApps() const { return missing_; }
    const QList<AppIdentifier>& loadedApps() const { return loaded_; }
    QList<AppIdentifier> selectedApps() const { return selected_; }
    QList<ManualApp> manualApps() const { return manual_; }
    bool isSelected(const AppIdentifier& entry) const;
    bool isPublished() const { return published_; }
    AdvancedTableWidget<AppIdentifier>* table() const { return table_; }

    // Ticks (true) or unticks the entry, then publishes.
    void toggleApp(bool value, const AppIdentifier& entry);
    // Adds (none) or edits a manual app through the manual app dialog.
    QCoro::Task<void> editAppDialog(std::optional<ManualApp> app);
    // The known category of an Android entry, or none.
    std::optional<QString> appKnownCategory(const AppIdentifier& entry) const;
    QString appCategoryName(const AppIdentifier& entry) const;
    // The names of the devices that reported the entry's identifier, in device order.
    QStringList getAppDeviceNames(const AppIdentifier& entry) const;
    // Whether a comes before b: manual apps by identifier, then ticked, then by name, then by
    // identifier, comparing UTF-16 code units.
    bool compareApps(const AppIdentifier& a, const AppIdentifier& b) const;
    // The entries a picker offers: one per manual app, then the loaded ones, each app once.
    QList<AppIdentifier> availableApps() const;

    // One key per app: identifier and name.
    static QString entryKey(const AppIdentifier& entry);

Q_SIGNALS:
    void applied(const SelectAppsResult& result);

private:
    QCoro::Task<void> loadApps();
    QCoro::Task<void> loadAndroidAppsInfo();
    void publishApps();
    bool isManual(const QString& identifier) const;
    bool isAndroidSelection() const;
    QWidget* buildAppCard(const AppIdentifier& entry, QWidget* parent);
    QCoro::Task<bool> showConfirmDeleteAppDialog(ManualApp app);
    void removeMissing();
    void rebuildMissingBox();
    void apply();

    const AppListsServices& s_;
    Params params_;
    QList<AppIdentifier> selected_;
    QSet<QString> selectedKeys_;
    QList<ManualApp> manual_;
    QList<AppIdentifier> loaded_;
    // The reporting devices of each loaded identifier, for the device names of a card.
    QHash<QString, QSet<QString>> reportedBy_;
    QList<AppIdentifier> missing_;
    QList<AppIdentifier> shown_;
    QHash<QString, AndroidAppInfo> androidInfo_;
    bool published_ = false;
    // Whether the manual or loaded apps changed since the last publication; a toggle alone
    // leaves every card where it is.
    bool availableChanged_ = true;
    ValueStreamController<QList<AppIdentifier>> stream_;

    QWidget* missingBox_ = nullptr;
    QLabel* missingNames_ = nullptr;
    AdvancedTableWidget<AppIdentifier>* table_ = nullptr;
};

} // namespace zentavo
