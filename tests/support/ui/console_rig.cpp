/*
 * Signs in a member of staff and gives the console's screens their services over two stores:
 * documents in the shared rig's store and objects in a file storage under a temporary directory.
 * The services reach both as the staff principal, while test documents are put in through the hub
 * rig or the admin handle. A test seeds its data, then calls show(), which mounts a navigator with
 * the widget as first page and empty named pages for later routes. What the screens wrote is read
 * back from the stores, and the routes they opened are kept in `opened_`.
 */
#include "support/ui/console_rig.h"

#include "cloud/claim_names.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_list_result.h"
#include "cloud/storage_upload_task.h"
#include "cloud/write_batch.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "services/account_report_service.h"
#include "services/account_service.h"
#include "services/firebase_file_service.h"
#include "services/image_gallery_service.h"
#include "services/stemmer_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/finish_task.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/navigation/fade_route.h"
#include "widgets/navigation/navigation_service.h"

#include <QFile>
#include <QImage>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// The identity that the document store and the file storage see. The holder's flags are set
// separately in the constructor, and both must name the same account.
Principal consoleStaff()
{
    return Principal::user(ConsoleRig::staffUser,
        DocumentMap {
            { QString::fromLatin1(ClaimNames::role), QString::fromLatin1(ClaimNames::superAdminRole) },
            { QString::fromLatin1(ClaimNames::accountId), ConsoleRig::staffAccount },
            { QString::fromLatin1(ClaimNames::email), ConsoleRig::staffEmail } });
}

} // namespace

ConsoleRig::ConsoleRig()
{
    GlobalDataHolder& holder = screens.pins.holder();
    // Screens read the holder, not the principal, to learn who is signed in, so it has to say
    // staff as well.
    holder.loggedAccountId().add(staffAccount);
    holder.publishIsSuperAdmin(true);
    // Accounts and users work on this handle directly, reports and gallery through the provider
    // wrapped around it; either way the requests are made as staff.
    staff = screens.pins.hub.store.handle(consoleStaff());
    provider = std::make_unique<FirestoreProviderImpl>(staff);
    LogService& log = LogService::instance();
    accounts = std::make_unique<AccountService>(staff, log);
    users = std::make_unique<UserService>(staff, log, screens.pins.hub.functions);
    reports = std::make_unique<AccountReportService>(*provider, log);
    gallery = std::make_unique<ImageGalleryService>(*provider, log);

    FirebaseStorage::Context context;
    context.folder = std::make_shared<StorageFolder>(dir.filePath(QStringLiteral("storage")));
    context.buckets = std::make_shared<StorageBuckets>(
        StorageBuckets { bucket, QStringLiteral("logs"), QStringLiteral("share") });
    context.endpoint = QUrl(QStringLiteral("http://127.0.0.1:8780/storage"));
    // Answers staff whatever the holder says, so asVisitor() does not change who the file storage
    // sees.
    context.principal = [] { return consoleStaff(); };
    // Shared with the rig, so a failure armed through storageFaults() after construction still
    // reaches this storage.
    context.faults = storageFaults_;
    storage = std::make_unique<FirebaseStorageProviderImpl>(context);
    uploads = std::make_unique<ImageUploadUtils>(storage->storage(), screens.files);
    // Uses the content type rule of ImageUploadUtils, so both upload paths give a file name the
    // same type.
    files = std::make_unique<FirebaseFileService>(storage->storage(), screens.files,
        [](const QString& name) { return ImageUploadUtils::contentTypeFor(name); });

    // Filled from members declared earlier in the header. They are destroyed in reverse, so both
    // services structs go before what they draw on.
    console = std::make_unique<SuperAdminServices>(SuperAdminServices {
        .holder = holder,
        .time = screens.pins.time(),
        .accounts = *accounts,
        .users = *users,
        .preferences = screens.pins.preferences(),
        .files = &screens.files,
    });
    tools = std::make_unique<AccountToolsServices>(AccountToolsServices {
        .holder = holder,
        .time = screens.pins.time(),
        .accounts = *accounts,
        .users = *users,
        .reports = *reports,
        .gallery = *gallery,
        .stemmer = StemmerService::instance(),
        .uuids = UUIDService::instance(),
        .uploads = *uploads,
        .files = *files,
        .csvFiles = &screens.files,
    });
}

ConsoleRig::~ConsoleRig()
{
    // NavigationService is shared by the whole process and would otherwise keep pointing at this
    // rig's navigator and holder in the next test.
    NavigationService::instance().mount(nullptr, {});
    // The window does not own the navigator: take it out before either goes.
    if (navigator)
        navigator->setParent(nullptr);
    navigator.reset();
}

// Changes the holder alone. The services keep their staff handles, so this shows what screens do
// for a visitor, not what the store would refuse one.
void ConsoleRig::asVisitor(bool signedInFamily)
{
    GlobalDataHolder& holder = screens.pins.holder();
    holder.publishIsSuperAdmin(false);
    holder.loggedAccountId().add(signedInFamily ? std::optional<QString>(PinFamily::account) : std::nullopt);
}

void ConsoleRig::putAccount(
    const QString& id, const QString& name, const std::function<void(DocumentMap&)>& edit)
{
    // The surname is the first word of the name, so "Harbour Family" gives "Harbour". The creation
    // time is 86,400,000 ms, one day, before the rig's clock.
    DocumentMap data {
        { QStringLiteral("accountManagers"), DocumentValue(DocumentList {}) },
        { QStringLiteral("featuresEnabled"), DocumentValue(DocumentList {}) },
        { QStringLiteral("googleIds"), DocumentValue(DocumentList {}) },
        { QStringLiteral("activityTemplatesMap"), DocumentValue(DocumentMap {}) },
        { QStringLiteral("groupsMap"), DocumentValue(DocumentMap {}) },
        { QStringLiteral("rateOptions"),
            DocumentValue(DocumentMap { { QStringLiteral("tokensIntoOneGem"), DocumentValue(10) },
                { QStringLiteral("gemsIntoOneMoney"), DocumentValue(3) } }) },
        { QStringLiteral("releaseGroup"), DocumentValue(DocumentList {}) },
        { QStringLiteral("verified"), DocumentValue(true) },
        { QStringLiteral("name"), DocumentValue(name) },
        { QStringLiteral("surname"), DocumentValue(name.section(QLatin1Char(' '), 0, 0)) },
        { QStringLiteral("tags"), DocumentValue(DocumentList {}) },
        { QStringLiteral("createdAt"),
            DocumentValue(Timestamp::fromMillisecondsSinceEpoch(clock().nowMs() - 86'400'000)) },
        { QStringLiteral("lang"), DocumentValue(QStringLiteral("en")) },
        { QStringLiteral("country"), DocumentValue(QStringLiteral("Finland")) },
    };
    // Runs after the defaults are in, so it can replace or remove any of them. The check is needed
    // because calling an empty std::function throws.
    if (edit)
        edit(data);
    screens.pins.hub.put(QStringLiteral("accounts/") + id, data);
}

void ConsoleRig::putUser(const QString& id, const QString& name, const std::optional<QString>& email,
    const QStringList& accountIds, const std::function<void(DocumentMap&)>& edit)
{
    // The family names are labels made from the ids, "Family acc-1" for "acc-1", and are not
    // looked up in the account documents.
    DocumentMap families;
    for (const QString& account : accountIds)
        families.insert(account, DocumentValue(QStringLiteral("Family ") + account));
    // Without an email the key is still written, holding a default DocumentValue.
    DocumentMap data {
        { QStringLiteral("name"), DocumentValue(name) },
        { QStringLiteral("accountsMap"), DocumentValue(families) },
        { QStringLiteral("avatarsMap"), DocumentValue(DocumentMap {}) },
        { QStringLiteral("email"), email ? DocumentValue(*email) : DocumentValue() },
    };
    if (edit)
        edit(data);
    screens.pins.hub.put(QStringLiteral("users/") + id, data);
}

std::optional<DocumentMap> ConsoleRig::document(const QString& collection, const QString& id) const
{
    return screens.pins.hub.store.read(collection, id);
}

QStringList ConsoleRig::ids(const QString& collection) const
{
    QStringList found;
    for (const DocumentSnapshot& snapshot : screens.pins.hub.store.readAll(collection))
        found.append(snapshot.id());
    return found;
}

void ConsoleRig::putMany(const QString& collection, const QList<std::pair<QString, DocumentMap>>& documents)
{
    constexpr qsizetype batchSize = 500;
    const std::shared_ptr<DocumentDatabase>& admin = screens.pins.hub.store.admin;
    // 1,200 documents go out as 500, 500 and 200, since mid() stops at the end of the list. An
    // empty list commits nothing.
    for (qsizetype from = 0; from < documents.size(); from += batchSize) {
        WriteBatch batch = admin->batch();
        for (const auto& [id, data] : documents.mid(from, batchSize))
            batch.set(admin->doc(collection + QLatin1Char('/') + id), data);
        // Each batch is awaited before the next one is made, so everything is written when the
        // method returns.
        if (!StoreFixture::await(batch.commit()).ok())
            qFatal("the documents could not be written");
    }
}

void ConsoleRig::seed(const QString& path, const QByteArray& bytes)
{
    // Goes through the storage the screens use, with its fault injector, so seed objects before
    // arming a failure.
    if (!finish(storage->storage()->ref(path).putData(bytes)->result()).ok())
        qFatal("the object could not be stored");
}

std::optional<StorageObjectMetadata> ConsoleRig::stored(const QString& path) const
{
    const Outcome<StorageObjectMetadata> metadata = finish(storage->storage()->ref(path).getMetadata());
    // Any failed request gives nullopt, a missing object as well as a refused or injected one.
    return metadata.ok() ? std::optional(metadata.value()) : std::nullopt;
}

QStringList ConsoleRig::objects(const QString& folder) const
{
    QStringList found;
    const Outcome<StorageListResult> listed = finish(storage->storage()->ref(folder).listAll());
    // A failed listing looks the same to the caller as an empty folder.
    if (!listed.ok())
        return found;
    // Subfolders come before the folder's own objects: "a/x.txt" and "a/b/y.txt" are returned as
    // "a/b/y.txt", "a/x.txt".
    for (const StorageReference& prefix : listed.value().prefixes)
        found += objects(prefix.fullPath());
    for (const StorageReference& item : listed.value().items)
        found.append(item.fullPath());
    return found;
}

QString ConsoleRig::file(const QString& name, const QByteArray& bytes) const
{
    const QString path = dir.filePath(name);
    // `bytes` is ignored for a picture name; a real 64 by 48 image is written, so code that
    // decodes the file or reads its size has something to work on.
    if (name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        QImage image(64, 48, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        if (!image.save(path, "PNG"))
            qFatal("the picture could not be written");
        return path;
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("the file could not be written");
    out.write(bytes);
    // `out` is closed, and its buffer flushed, as the function returns, so the caller can read the
    // whole file.
    return path;
}

void ConsoleRig::show(QWidget* widget, QSize size, const std::optional<QString>& route)
{
    // Held only until the first route is generated. std::exchange then empties it, so the widget
    // is given away once and later routes get empty pages.
    shown_ = widget;
    navigator
        = std::make_unique<Navigator>([this](const RouteSettings& settings) -> std::unique_ptr<PageRoute> {
              opened_.append(settings.name);
              QWidget* first = std::exchange(shown_, nullptr);
              const QString name = settings.name;
              // The builder passes the widget on as a unique_ptr, so from then on the page owns it
              // and the test's pointer is only borrowed.
              return std::make_unique<FadeRoute>(settings.name, [first, name]() -> std::unique_ptr<QWidget> {
                  if (first)
                      return std::unique_ptr<QWidget>(first);
                  auto page = std::make_unique<QWidget>();
                  page->setObjectName(name);
                  return page;
              });
          });
    // The holder is captured as a pointer of its own, so the mounted callback does not depend on
    // the rig's `this`.
    GlobalDataHolder* const held = &screens.pins.holder();
    NavigationService::instance().mount(navigator.get(), [held] { return held; });
    QWidget* page = window().page();
    // A second show (a benchmark's next round) puts its navigator where the first one was.
    QLayout* layout = page->layout();
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(navigator.get());
    window().window()->resize(size);
    // The explicit route wins, then the holder's web page, then "/accounts".
    navigator->pushNamed(
        route.value_or(held->webPage().currentValue().value_or(QStringLiteral("/accounts"))));
    // The push above logged the first route itself; clearing here leaves opened() with what the
    // screens open.
    opened_.clear();
    window().window()->show();
    testing::WidgetTestWindow::settle();
}

QString ConsoleRig::topRoute() const
{
    // Empty before show() and when the navigator has no current route.
    const std::optional<RouteSettings> top = navigator ? navigator->currentRouteSettings() : std::nullopt;
    return top ? top->name : QString();
}

} // namespace zentavo
