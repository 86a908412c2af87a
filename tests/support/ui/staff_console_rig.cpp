/*
 * Sets up the quiz, localisation and release editors for a signed-in member of staff, with a file
 * storage and a fake translation server. The family is started as usual and the holder's staff
 * flag is raised on top of it; the editors' services then work through a second provider that
 * opens the same store as staff. Tests seed and read documents through the hub's store, so they
 * see what the editors wrote. The constructor returns once the staff flag has come through the
 * holder, so a screen can be built right after it.
 */
#include "support/ui/staff_console_rig.h"

#include "cloud/claim_names.h"
#include "cloud/fault_injector.h"
#include "cloud/localisation_service_new.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_list_result.h"
#include "cloud/write_batch.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "services/quiz_service.h"
#include "services/release_note_service.h"
#include "services/release_notification_service.h"
#include "services/translate_service.h"
#include "services/uuid_service.h"
#include "support/foundation/finish_task.h"
#include "widgets/images/image_upload_utils.h"

#include <QFile>
#include <QImage>

namespace zentavo {

namespace {

// Both the file storage and staffStore use this identity, so the two agree on who is signed in.
// The role is carried as a claim and is separate from the holder's flag, which the constructor
// publishes itself; staff screens need the two to match.
Principal staffConsolePrincipal()
{
    return Principal::user(StaffConsoleRig::staffUser,
        DocumentMap { { ClaimNames::role, QString::fromLatin1(ClaimNames::superAdminRole) },
            { ClaimNames::email, StaffConsoleRig::staffEmail } });
}

} // namespace

StaffConsoleRig::StaffConsoleRig()
{
    screens.startWithParent();
    screens.pins.holder().publishIsSuperAdmin(true);
    FirebaseStorage::Context context;
    context.folder = std::make_shared<StorageFolder>(dir.filePath(QStringLiteral("storage")));
    context.buckets = std::make_shared<StorageBuckets>(
        StorageBuckets { QStringLiteral("main"), QStringLiteral("logs"), QStringLiteral("share") });
    context.endpoint = QUrl(QStringLiteral("http://127.0.0.1:8780/storage"));
    // The storage is staff from start to end, so storedObjects() needs no change of principal
    // before listing.
    context.principal = [] { return staffConsolePrincipal(); };
    context.faults = storageFaults;
    storage = std::make_unique<FirebaseStorageProviderImpl>(context);
    uploads = std::make_unique<ImageUploadUtils>(storage->storage(), screens.files);
    // This provider shares its documents with the hub's store and differs in the principal. The
    // quiz, release and localisation services are built on it, so their requests are made as staff
    // and not as the parent.
    staffStore
        = std::make_unique<FirestoreProviderImpl>(screens.pins.hub.store.handle(staffConsolePrincipal()));
    LogService& log = LogService::instance();
    quizService = std::make_unique<QuizService>(*staffStore, log);
    noteService = std::make_unique<ReleaseNoteService>(*staffStore, log);
    notificationService = std::make_unique<ReleaseNotificationService>(*staffStore, log);
    // The HTTP client belongs to the hub, so the shared_ptr gets a deleter that does nothing; an
    // ordinary one would delete an object it does not own. The hub therefore has to outlive the
    // service, which holds because screens is declared first and destroyed last.
    localisation = std::make_unique<LocalisationServiceNew>(staffStore->firestore(),
        screens.pins.preferences(), std::shared_ptr<HttpClient>(&screens.pins.hub.http, [](HttpClient*) {}),
        LocalisationServiceNew::Settings { DocumentMap {},
            screens.pins.hub.clocked.dir.filePath(QStringLiteral("texts")), QStringLiteral("1.0.0") });
    translate = std::make_unique<TranslateService>(
        screens.pins.hub.http, translateServer, QStringLiteral("test-key"));
    // The bundles are given the objects behind the rig's pointers, so the services are built first
    // and, by their place in the header, destroyed after them.
    quizzes = std::make_unique<QuizzesServices>(QuizzesServices {
        .holder = screens.pins.holder(),
        .time = screens.pins.time(),
        .quizzes = *quizService,
        .uploads = *uploads,
        .uuids = UUIDService::instance(),
    });
    texts = std::make_unique<LocalisationServices>(LocalisationServices {
        .holder = screens.pins.holder(),
        .time = screens.pins.time(),
        .localisation = *localisation,
        .translate = *translate,
        .files = screens.files,
    });
    releases = std::make_unique<ReleasesServices>(ReleasesServices {
        .holder = screens.pins.holder(),
        .time = screens.pins.time(),
        .notes = *noteService,
        .notifications = *notificationService,
    });
    // The server knows only the texts the tests gave it; without one it answers as a
    // translation server does for an unknown pair.
    screens.pins.hub.http.respond("POST", QUrl(translateServer.toString() + QStringLiteral("/translate")),
        [known = translations](const HttpRequest& request) -> Outcome<HttpReply> {
            // The handler holds a share of the translations table, so answers added after
            // construction are found. After translates("de", "Hallo"), a request with target de
            // gets status 200 and Hallo, while fr gets 400.
            const DocumentValue body = JsonCodec::parse(request.body);
            const DocumentValue asked
                = body.isMap() ? body.toMap().value(QStringLiteral("target")) : DocumentValue();
            // A body that is not a map, or whose target is missing or not text, leads to a lookup
            // with an empty target and not to a failure of the handler.
            const QString target = asked.isText() ? asked.toText() : QString();
            const auto found = known->constFind(target);
            if (found == known->constEnd())
                return HttpReply {
                    .status = 400, .headers = {}, .body = QByteArrayLiteral("{\"error\":\"unsupported\"}")
                };
            // The reply depends on the target language alone; the text sent for translation is not
            // looked at.
            return HttpReply { .status = 200,
                .headers = {},
                .body = JsonCodec::serialize(
                    DocumentValue(DocumentMap { { QStringLiteral("translatedText"), *found } })) };
        });
    // The comparison with a filled optional holds back both while the stream has no value yet and
    // while its value is false.
    if (!settle([this] {
            return screens.pins.holder().isSuperAdmin().currentValue() == std::optional<bool>(true);
        }))
        qFatal("the holder did not take the staff flag");
}

StaffConsoleRig::~StaffConsoleRig() = default;

void StaffConsoleRig::show(QWidget* widget, int width)
{
    screens.show(widget, width);
}

// Paths are used as given, with no account prefix added, so callers pass the full path from the
// root.
void StaffConsoleRig::putAll(const QList<std::pair<QString, DocumentMap>>& documents)
{
    // With 1001 documents the commits hold 500, 500 and 1. Each commit is awaited before the next
    // starts, and a failed one ends the test run.
    constexpr qsizetype batchSize = 500;
    const std::shared_ptr<DocumentDatabase>& admin = screens.pins.hub.store.admin;
    for (qsizetype from = 0; from < documents.size(); from += batchSize) {
        WriteBatch batch = admin->batch();
        for (const auto& [path, data] : documents.mid(from, batchSize))
            batch.set(admin->doc(path), data);
        if (!StoreFixture::await(batch.commit()).ok())
            qFatal("the documents could not be written");
    }
}

// Builds the fields without storing them, so that a test can prepare many questions and hand them
// to putAll() in one go. putQuestion() uses it too, which keeps single and bulk questions alike.
DocumentMap StaffConsoleRig::questionDocument(const QString& id, const QString& text,
    const QStringList& audiences, QuizQuestionType type, const QStringList& options,
    const QStringList& correct, qint64 createdMs)
{
    QuizQuestion::Fields f;
    f.id = id;
    f.publishedTo = audiences;
    f.questionText = text;
    f.questionType = type;
    f.answersOptions = options;
    f.correctAnswers = correct;
    f.kidAge = { 7, 8 };
    f.createdAt = Timestamp::fromMillisecondsSinceEpoch(createdMs);
    // Both sampling keys are the question's id and not random values, so sorting by either key
    // gives the order of the ids and a test can predict which questions are picked.
    f.random = QHash<QString, QString> { { QStringLiteral("0"), id }, { QStringLiteral("1"), id } };
    return QuizQuestion(f).forRequest();
}

QString StaffConsoleRig::putQuestion(const QString& id, const QString& text, const QStringList& audiences,
    QuizQuestionType type, const QStringList& options, const QStringList& correct, qint64 createdMs)
{
    // A createdMs of zero, the default, or below means the current time of the rig's clock.
    screens.pins.hub.put(QuizService::collectionName + QLatin1Char('/') + id,
        questionDocument(id, text, audiences, type, options, correct,
            createdMs > 0 ? createdMs : screens.clock().nowMs()));
    return id;
}

std::optional<QuizQuestion> StaffConsoleRig::storedQuestion(const QString& id) const
{
    // A missing document gives nullopt, which lets a test check that a question was deleted.
    const std::optional<DocumentMap> data = screens.pins.hub.store.read(QuizService::collectionName, id);
    if (!data)
        return std::nullopt;
    return QuizQuestion::fromDocumentSnapshot(id, *data);
}

QList<QuizQuestion> StaffConsoleRig::storedQuestions() const
{
    // The questions come in the order the store returns them; no sorting is done here.
    QList<QuizQuestion> questions;
    for (const DocumentSnapshot& snapshot : screens.pins.hub.store.readAll(QuizService::collectionName))
        questions.append(QuizQuestion::fromDocumentSnapshot(snapshot.id(), snapshot.data()));
    return questions;
}

void StaffConsoleRig::putEntry(const LocalisationNew& entry)
{
    // Each language has its own collection: for a language whose code is en, entry hello is stored
    // at localisations_en/hello. storedEntry() and storedEntries() build the same name, so change
    // all of them together.
    screens.pins.hub.put(
        QStringLiteral("localisations_") + code(entry.locale()) + QLatin1Char('/') + entry.id(),
        entry.toJson());
}

std::optional<DocumentMap> StaffConsoleRig::storedEntry(LangEnum language, const QString& id) const
{
    return screens.pins.hub.store.read(QStringLiteral("localisations_") + code(language), id);
}

QList<DocumentSnapshot> StaffConsoleRig::storedEntries(LangEnum language) const
{
    return screens.pins.hub.store.readAll(QStringLiteral("localisations_") + code(language));
}

QString StaffConsoleRig::putNote(
    const QString& id, int platformId, const QString& version, qint64 build, const QStringList& items)
{
    // The id is set in the note's fields and again in the path, so the two agree.
    const ReleaseNote note(ReleaseNote::Fields {
        .id = id, .platformId = platformId, .version = version, .build = build, .items = items });
    screens.pins.hub.put(ReleaseNoteService::collectionName + QLatin1Char('/') + id, note.forRequest());
    return id;
}

void StaffConsoleRig::putNotification(const QString& id, const ReleaseNotification& notification)
{
    // The document's id comes from the parameter, whatever the notification itself holds.
    screens.pins.hub.put(
        ReleaseNotificationService::collectionName + QLatin1Char('/') + id, notification.forRequest());
}

std::optional<DocumentMap> StaffConsoleRig::stored(const QString& collection, const QString& id) const
{
    // Returns raw fields from any collection, which serves for notes and notifications, as they
    // have no typed reader here.
    return screens.pins.hub.store.read(collection, id);
}

void StaffConsoleRig::translates(const QString& target, const QString& answer)
{
    // A second call for the same target replaces the earlier answer, and the next request already
    // gets the new one.
    translations->insert(target, answer);
}

void StaffConsoleRig::failNextWrite(const QString& path)
{
    // The next write under the path takes the failure, so call this after seeding and just before
    // the action under test. The editor sees a refusal by access rules.
    screens.pins.hub.store.store->faults().failNext(
        FaultInjector::Operation::Write, path, QStringLiteral("permission-denied"));
}

void StaffConsoleRig::failNextQuery(const QString& path)
{
    // Queries fail with unavailable, as with a lost connection, and not with the refusal that
    // failNextWrite() gives.
    screens.pins.hub.store.store->faults().failNext(
        FaultInjector::Operation::Query, path, QStringLiteral("unavailable"));
}

QString StaffConsoleRig::picture(const QString& name) const
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    // The content is PNG even if the name has another suffix, and an existing picture of that name
    // is overwritten.
    if (!image.save(path, "PNG"))
        qFatal("cannot write the test picture");
    return path;
}

QString StaffConsoleRig::file(const QString& name, const QByteArray& bytes) const
{
    const QString path = dir.filePath(name);
    // An existing file of this name is truncated; leaving the function closes it, so the caller
    // can open the path at once.
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write the test file");
    out.write(bytes);
    return path;
}

QStringList StaffConsoleRig::storedObjects(const QString& prefix) const
{
    // Only objects directly under the prefix are returned; the folders that the listing reports
    // are not followed. A failed listing gives an empty list, the same as an empty folder.
    const Outcome<StorageListResult> listed = finish(storage->storage()->ref(prefix).listAll());
    QStringList paths;
    if (listed.ok()) {
        for (const StorageReference& item : listed.value().items)
            paths.append(item.fullPath());
    }
    // Sorted so that an expected list can be written down in a fixed order.
    paths.sort();
    return paths;
}

} // namespace zentavo
