/*
 * Builds one test fixture in which a staff member and a family's parent work on the same store
 * through separate handles. The constructor starts the shared screens, sets up storage on a
 * temporary folder, and then bundles these parts into the service structs that the pages take. The
 * remaining methods seed records, arrange a failing write, or read back what was stored, going to
 * the store or the storage directly and not through those pages.
 */
#include "support/ui/testing_rig.h"

#include "cloud/claim_names.h"
#include "cloud/fault_injector.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_list_result.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "services/quiz_service.h"
#include "support/foundation/finish_task.h"
#include "widgets/images/image_upload_utils.h"

#include <QFile>

namespace zentavo {

namespace {

// The role claim here and the super-admin flag published on the holder are set separately: this
// principal goes into the store handle and the storage context, the flag to whatever reads the
// holder.
Principal testingStaffPrincipal()
{
    return Principal::user(TestingRig::staffUser,
        DocumentMap { { ClaimNames::role, ClaimNames::superAdminRole },
            { ClaimNames::email, TestingRig::staffEmail }, { ClaimNames::accountId, PinFamily::account } });
}

// Goes depth first, a folder's own items before those of its inner folders. A listing that fails
// adds nothing and ends that branch only, so the caller sees fewer paths and no error.
void collectObjects(const StorageReference& folder, QStringList& paths)
{
    const Outcome<StorageListResult> listed = finish(folder.listAll());
    if (!listed.ok())
        return;
    for (const StorageReference& item : listed.value().items)
        paths.append(item.fullPath());
    for (const StorageReference& inner : listed.value().prefixes)
        collectObjects(inner, paths);
}

} // namespace

// Members are initialised in the order the header declares them, so `screens` and `staff` must
// stay declared above the two store handles that are made from them.
TestingRig::TestingRig()
    : staff(testingStaffPrincipal())
    , staffStore(screens.pins.hub.store.handle(staff))
    , familyStore(screens.pins.hub.store.handle(Principal::user(PinFamily::parentUser,
          DocumentMap { { ClaimNames::accountId, PinFamily::account },
              { ClaimNames::email, PinFamily::parentEmail } })))
{
    screens.startWithParent();
    screens.pins.holder().publishIsSuperAdmin(true);
    FirebaseStorage::Context context;
    // The objects live in a subfolder of the temporary directory, apart from files that `file()`
    // writes under a plain name. `dir` is declared before `storage`, so it is destroyed after it.
    context.folder = std::make_shared<StorageFolder>(dir.filePath(QStringLiteral("storage")));
    context.buckets = std::make_shared<StorageBuckets>(
        StorageBuckets { QStringLiteral("main"), QStringLiteral("logs"), QStringLiteral("share") });
    context.endpoint = QUrl(QStringLiteral("http://127.0.0.1:8780/storage"));
    // Captures a copy of the principal, so a later change to `staff` does not alter who the
    // storage sees.
    context.principal = [principal = staff] { return principal; };
    // The injector is shared with the rig's own pointer, which lets a test arrange storage faults
    // after construction.
    context.faults = storageFaults;
    storage = std::make_unique<FirebaseStorageProviderImpl>(context);
    // The order from here on matters: the uploads are made from `storage`, and the bundles below
    // dereference `quizzes` and `uploads`, which must exist by then.
    uploads = std::make_unique<ImageUploadUtils>(storage->storage(), screens.files);
    quizzes = std::make_unique<QuizService>(staffStore, LogService::instance());
    testing = std::make_unique<TestingServices>(TestingServices {
        .holder = screens.pins.holder(),
        .preferences = screens.pins.preferences(),
        .provider = staffStore,
        .log = LogService::instance(),
        .time = screens.pins.time(),
        .files = screens.files,
    });
    demo = std::make_unique<DemoWidgetsServices>(DemoWidgetsServices {
        .holder = screens.pins.holder(),
        .quizzes = *quizzes,
        .time = screens.pins.time(),
    });
    automation = std::make_unique<AutomationServices>(AutomationServices {
        .provider = staffStore,
        .log = LogService::instance(),
        .time = screens.pins.time(),
        .uploads = *uploads,
        .files = screens.files,
        .preferences = screens.pins.preferences(),
        .holder = screens.pins.holder(),
        .functions = screens.pins.hub.functions,
    });
}

TestingRig::~TestingRig() = default;

void TestingRig::show(QWidget* widget, int width)
{
    screens.show(widget, width);
}

DocumentMap TestingRig::testFields(const QString& suite, const QString& name, const QString& status,
    bool runOnCi, std::optional<qint64> timestampMs, qint64 version, const DocumentList& steps)
{
    DocumentMap fields { { QStringLiteral("suiteName"), suite }, { QStringLiteral("name"), name },
        { QStringLiteral("status"), status }, { QStringLiteral("runOnCI"), runOnCi },
        { QStringLiteral("active"), false }, { QStringLiteral("version"), version },
        { QStringLiteral("steps"), DocumentValue(steps) } };
    // Passing `std::nullopt` leaves the key out altogether instead of storing a null, which gives
    // a record that has no timestamp.
    if (timestampMs)
        fields.insert(QStringLiteral("timestamp"), *timestampMs);
    return fields;
}

void TestingRig::putTest(const QString& collection, const QString& id, const DocumentMap& fields)
{
    screens.pins.hub.put(collection + QLatin1Char('/') + id, fields);
}

std::optional<DocumentMap> TestingRig::test(const QString& collection, const QString& id) const
{
    return screens.pins.hub.store.read(collection, id);
}

QList<DocumentSnapshot> TestingRig::tests(const QString& collection) const
{
    return screens.pins.hub.store.readAll(collection);
}

void TestingRig::failNextWrite(const QString& collection)
{
    screens.pins.hub.store.store->faults().failNext(
        FaultInjector::Operation::Write, collection, QStringLiteral("unavailable"));
}

QString TestingRig::file(const QString& name, const QByteArray& bytes) const
{
    const QString path = dir.filePath(name);
    QFile out(path);
    // Opening for writing empties an earlier file of the same name. It creates no folders, so a
    // name inside a missing subfolder ends the run here.
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write the test file");
    out.write(bytes);
    // `out` is closed as it goes out of scope, so the bytes are flushed by the time the caller
    // opens the path.
    return path;
}

QStringList TestingRig::storedObjects(const QString& folder) const
{
    QStringList paths;
    collectObjects(storage->storage()->ref(folder), paths);
    // Sorting frees the tests from the order in which the folders happen to be listed.
    paths.sort();
    return paths;
}

TestingServices TestingRig::familyTestingServices()
{
    TestingServices services = *testing;
    return TestingServices {
        .holder = services.holder,
        .preferences = services.preferences,
        .provider = familyStore,
        .log = services.log,
        .time = services.time,
        .files = services.files,
    };
}

} // namespace zentavo
