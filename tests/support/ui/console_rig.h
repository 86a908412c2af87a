#pragma once

#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/firestore_provider_impl.h"
#include "cloud/storage_fault_injector.h"
#include "foundation/document_map.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/account_tools/account_tools_services.h"
#include "ui/super_admin/super_admin_services.h"
#include "widgets/navigation/navigator.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class AccountReportService;
class AccountService;
class FirebaseFileService;
class ImageGalleryService;
class ImageUploadUtils;
class UserService;

// The staff console's screens on the shared screen rig: a member of staff signed in (the
// holder's flags, and the store and the file storage reached under a staff principal), families,
// people, reports and gallery pictures put in by each test, a file storage in a temporary folder
// with its fault injector, and a navigator in the test window that names every route it opens
// (its pages are empty) and writes them down. The console's services structs are filled as the
// program's registry fills them.
struct ConsoleRig {
    static inline const QString staffUser = QStringLiteral("uid-staff");
    static inline const QString staffAccount = QStringLiteral("acc-staff");
    static inline const QString staffEmail = QStringLiteral("staff@example.com");
    static inline const QString bucket = QStringLiteral("main");

    ConsoleRig();
    ~ConsoleRig();
    ConsoleRig(const ConsoleRig&) = delete;
    ConsoleRig& operator=(const ConsoleRig&) = delete;

    // Someone who is not staff, with or without a signed-in family.
    void asVisitor(bool signedInFamily);

    // A family's account document, as the backend writes it, with what `edit` changes.
    void putAccount(
        const QString& id, const QString& name, const std::function<void(DocumentMap&)>& edit = {});
    // A person of these families (account id to name).
    void putUser(const QString& id, const QString& name, const std::optional<QString>& email,
        const QStringList& accountIds, const std::function<void(DocumentMap&)>& edit = {});
    std::optional<DocumentMap> document(const QString& collection, const QString& id) const;
    QStringList ids(const QString& collection) const;
    // Documents written in batches of the store's largest size.
    void putMany(const QString& collection, const QList<std::pair<QString, DocumentMap>>& documents);

    // The file storage: an object written as staff, and what is stored.
    void seed(const QString& path, const QByteArray& bytes = QByteArrayLiteral("x"));
    std::optional<StorageObjectMetadata> stored(const QString& path) const;
    // Every object's path below the folder, depth first.
    QStringList objects(const QString& folder = {}) const;
    // A file beside the storage; a PNG picture for a name ending in ".png" or ".PNG".
    QString file(const QString& name, const QByteArray& bytes = QByteArrayLiteral("x")) const;

    // Puts the navigator in the test window with `widget` as the page of its one route (by
    // default the holder's web page), filling `size`.
    void show(
        QWidget* widget, QSize size = QSize(1280, 800), const std::optional<QString>& route = std::nullopt);
    // The routes the navigator opened since show(), in order.
    const QStringList& opened() const { return opened_; }
    QString topRoute() const;

    bool settle(const std::function<bool()>& condition) { return screens.settle(condition); }
    bool advanceUntil(const std::function<bool()>& condition, qint64 stepMs = 50, int steps = 2000)
    {
        return screens.advanceUntil(condition, stepMs, steps);
    }
    FakeClock& clock() { return screens.clock(); }
    FaultInjector& faults() { return screens.faults(); }
    StorageFaultInjector& storageFaults() { return *storageFaults_; }
    testing::WidgetTestWindow& window() { return *screens.pins.window; }
    QStringList& toasts() { return screens.toasts.shown; }

    FeatureScreenRig screens;
    QTemporaryDir dir;
    std::shared_ptr<DocumentDatabase> staff;
    std::unique_ptr<FirestoreProviderImpl> provider;
    std::unique_ptr<AccountService> accounts;
    std::unique_ptr<UserService> users;
    std::unique_ptr<AccountReportService> reports;
    std::unique_ptr<ImageGalleryService> gallery;
    std::unique_ptr<FirebaseStorageProviderImpl> storage;
    std::unique_ptr<ImageUploadUtils> uploads;
    std::unique_ptr<FirebaseFileService> files;
    std::unique_ptr<SuperAdminServices> console;
    std::unique_ptr<AccountToolsServices> tools;
    std::unique_ptr<Navigator> navigator;

private:
    std::shared_ptr<StorageFaultInjector> storageFaults_ = std::make_shared<StorageFaultInjector>();
    QWidget* shown_ = nullptr;
    QStringList opened_;
};

} // namespace zentavo
