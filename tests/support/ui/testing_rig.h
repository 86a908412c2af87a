#pragma once

#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/firestore_provider_impl.h"
#include "cloud/principal.h"
#include "cloud/storage_fault_injector.h"
#include "foundation/document_map.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/automation/automation_services.h"
#include "ui/dev_tools/demo_widgets_services.h"
#include "ui/testing/testing_services.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace zentavo {

class ImageUploadUtils;
class QuizService;

// The staff console's testing tools on the shared screen rig: a staff member signed in (the
// store's handle and the holder's flag), the UI test records and the quiz bank on the family's
// store, a storage folder the staff member writes to (with its fault injector), the backend's
// functions on the rig's fake HTTP client, and the services of the testing page, the component
// demo and the test runner.
struct TestingRig {
    static inline const QString staffUser = QStringLiteral("uid-staff");
    static inline const QString staffEmail = QStringLiteral("staff@example.com");

    TestingRig();
    ~TestingRig();
    TestingRig(const TestingRig&) = delete;
    TestingRig& operator=(const TestingRig&) = delete;

    // Puts `widget` on the test window's page, also when an earlier one was shown there (and
    // deleted since), `width` wide.
    void show(QWidget* widget, int width);
    // A test record's fields as the console stores them.
    static DocumentMap testFields(const QString& suite, const QString& name,
        const QString& status = "PENDING", bool runOnCi = false,
        std::optional<qint64> timestampMs = 1'767'000'000'000, qint64 version = 1,
        const DocumentList& steps = {});
    // Stores a test record as the backend would.
    void putTest(const QString& collection, const QString& id, const DocumentMap& fields);
    std::optional<DocumentMap> test(const QString& collection, const QString& id) const;
    QList<DocumentSnapshot> tests(const QString& collection) const;
    // The next write to that collection fails as refused.
    void failNextWrite(const QString& collection);
    // A file of these bytes in the rig's folder; its path.
    QString file(const QString& name, const QByteArray& bytes) const;
    // The paths of the objects stored under the folder ("automation"), at every depth.
    QStringList storedObjects(const QString& folder) const;
    // The services with the store handle of the family's parent (not staff) in place of staff's.
    TestingServices familyTestingServices();

    FeatureScreenRig screens;
    QTemporaryDir dir;
    std::shared_ptr<StorageFaultInjector> storageFaults = std::make_shared<StorageFaultInjector>();
    Principal staff;
    FirestoreProviderImpl staffStore;
    FirestoreProviderImpl familyStore;
    std::unique_ptr<FirebaseStorageProviderImpl> storage;
    std::unique_ptr<ImageUploadUtils> uploads;
    std::unique_ptr<QuizService> quizzes;
    std::unique_ptr<TestingServices> testing;
    std::unique_ptr<DemoWidgetsServices> demo;
    std::unique_ptr<AutomationServices> automation;
    // The runner's console lines.
    QStringList console;
};

} // namespace zentavo
