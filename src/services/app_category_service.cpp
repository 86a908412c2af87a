/*
 * Lists, stores and removes the app categories of the selected account, and carries their app
 * lists to and from JSON files. Live documents are turned into records and sorted again on each
 * delivery. Export writes only the five app lists. Import reads a chosen file, checks it and
 * returns a changed copy of the given category; nothing is stored until the caller passes that
 * copy to update.
 */
#include "services/app_category_service.h"

#include "cloud/firestore_provider.h"
#include "foundation/exception.h"
#include "foundation/file_chooser.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "services/account_collection.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace zentavo {

namespace {

const QString appCategoryServiceClassName = QStringLiteral("AppCategoryService");
// The same five names appear in the entry check and in the copying of applyBackup. A new list has
// to be added in all three places, or it would be exported without being checked or restored.
const QStringList listKeys { QStringLiteral("iosApps"), QStringLiteral("androidApps"),
    QStringLiteral("macOSApps"), QStringLiteral("windowsApps"), QStringLiteral("manualApps") };

// Stateless makes a sequence cut off at the end count as an error instead of being held back for a
// next call: a lone byte C3 is refused.
bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy result; the conversion to QString does the work and sets the error
    // flag, so the otherwise unread variable is needed.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

Outcome<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    // Failure to open carries fileErrorCode, which lets callers tell it from the formatErrorCode
    // of bad content.
    if (!file.open(QIODevice::ReadOnly))
        return Error(AppCategoryService::fileErrorCode, file.errorString());
    return file.readAll();
}

} // namespace

AppCategoryService::AppCategoryService(FirestoreProvider& firestoreProvider, SelectedIdsSource& ids,
    LogService& log, FileChooser& fileChooser, JsonSaver saveJson)
    : database_(firestoreProvider.firestore())
    , ids_(ids)
    , log_(log)
    , fileChooser_(fileChooser)
    , saveJson_(std::move(saveJson))
{
}

std::optional<CollectionReference> AppCategoryService::categories() const
{
    return AccountCollection::of(database_, ids_, QStringLiteral("app_categories"));
}

bool AppCategoryService::sortsBefore(const AppCategory& a, const AppCategory& b)
{
    const bool aDefault = a.fields().defaultAppCategory.has_value();
    const bool bDefault = b.fields().defaultAppCategory.has_value();
    // Default categories come first whatever their name: a default "Zoo" stands before an ordinary
    // "Art". Names are compared only within the same group.
    if (aDefault != bDefault)
        return aDefault;
    // QString's operator< compares UTF-16 code units: capitals before small letters.
    return a.displayName() < b.displayName();
}

std::optional<Stream<QList<AppCategory>>> AppCategoryService::stream() const
{
    const std::optional<CollectionReference> collection = categories();
    // Without an account the listener gets one empty list during the subscription and nothing
    // after it, so a view can show an empty state instead of waiting.
    if (!collection) {
        return Stream<QList<AppCategory>>([](Stream<QList<AppCategory>>::Listener listener) {
            listener.data({});
            return StreamSubscription();
        });
    }
    const QString methodName = QStringLiteral("stream");
    const RecordStream::Context context { &log_, appCategoryServiceClassName, methodName, false };
    const std::optional<Stream<QList<AppCategory>>> documents = RecordStream::live<AppCategory>(
        QStringLiteral("AppCategoryService.stream"), collection,
        [](const DocumentSnapshot& document) {
            return AppCategory::fromDocumentSnapshot(document.id(), document.data());
        },
        context);
    if (!documents)
        return std::nullopt;
    return RecordStream::map<QList<AppCategory>, QList<AppCategory>>(
        *documents,
        [](QList<AppCategory> list) {
            // The list is the function's own copy, so it can be sorted in place. The stable sort
            // keeps categories of equal rank and name in delivery order, so they do not swap
            // places between updates.
            std::stable_sort(list.begin(), list.end(), sortsBefore);
            return list;
        },
        context);
}

QCoro::Task<Outcome<void>> AppCategoryService::update(const AppCategory& category)
{
    return ServiceWrites::onCollection(categories(), log_, appCategoryServiceClassName,
        QStringLiteral("update"), [&](const CollectionReference& collection) {
            // An empty id marks a category not stored yet: doc() then picks a fresh document id,
            // while any other id addresses the existing document.
            const DocumentReference document
                = category.id().isEmpty() ? collection.doc() : collection.doc(category.id());
            return document.set(category.forRequest());
        });
}

QCoro::Task<Outcome<void>> AppCategoryService::remove(const QString& id)
{
    return ServiceWrites::onCollection(categories(), log_, appCategoryServiceClassName,
        QStringLiteral("delete"),
        [&](const CollectionReference& collection) { return collection.doc(id).remove(); });
}

QByteArray AppCategoryService::encodeBackup(const AppCategory& category)
{
    // The lists are taken in their stored form, the one fromDocumentSnapshot reads back on import.
    // The name, the id and the default mark stay out of the file.
    const DocumentMap stored = category.forRequest();
    DocumentMap backup;
    for (const QString& key : listKeys)
        backup.insert(key, stored.value(key));
    return JsonCodec::serialize(backup);
}

// The category is taken by value because the coroutine may still need it after the caller's own
// object is gone.
QCoro::Task<Outcome<bool>> AppCategoryService::exportBackup(AppCategory category)
{
    const QString name = category.displayName();
    // A category named "Games" is offered as "Games.json", one without a name as
    // "app_category.json".
    const QString fileName
        = (name.isEmpty() ? QStringLiteral("app_category") : name) + QStringLiteral(".json");
    // A copy in the coroutine's frame, so the saver stays alive while it is awaited, whatever
    // happens to the member.
    const JsonSaver save = saveJson_;
    try {
        co_return co_await save(encodeBackup(category), fileName);
    } catch (const Exception& e) {
        // Covers encoding as well as saving; an Exception from either becomes a file error.
        co_return Error(fileErrorCode, e.message());
    }
}

QCoro::Task<Outcome<std::optional<AppCategory>>> AppCategoryService::importBackup(AppCategory category)
{
    FileChooser& chooser = fileChooser_;
    const std::optional<QString> path
        = co_await chooser.openFile(QStringLiteral("Open JSON file"), QStringLiteral("JSON files (*.json)"));
    // A cancelled dialog is a success with an empty value, not an error, so callers must check for
    // both.
    if (!path)
        co_return std::optional<AppCategory>();
    const Outcome<QByteArray> bytes = readFile(*path);
    if (!bytes)
        co_return bytes.error();
    Outcome<AppCategory> applied = applyBackup(category, bytes.value());
    if (!applied)
        co_return applied.error();
    co_return std::optional<AppCategory>(applied.takeValue());
}

Outcome<AppCategory> AppCategoryService::applyBackup(const AppCategory& category, const QByteArray& bytes)
{
    // Tested before parsing, so damaged text gets its own message instead of depending on how the
    // parser treats it.
    if (!isValidUtf8(bytes))
        return Error(formatErrorCode, QStringLiteral("Invalid UTF-8"));
    try {
        const DocumentValue parsed = JsonCodec::parse(bytes);
        if (!parsed.isMap())
            return Error(formatErrorCode, QStringLiteral("Expected JSON object"));
        // An entry without an identifier would be stored as an application named "", which
        // blocks or allows nothing: such a file is refused whole.
        for (const char* key : { "iosApps", "androidApps", "macOSApps", "windowsApps", "manualApps" }) {
            const DocumentValue list = parsed.toMap().value(QString::fromLatin1(key));
            // A key that is absent or holds something other than a list is passed over here and
            // left to the record's own reader.
            if (!list.isList())
                continue;
            for (const DocumentValue& entry : list.toList()) {
                // An entry that is not an object becomes an empty value and fails the same test as
                // a missing identifier. For {"iosApps":[{"identifier":""}]} the message names
                // iosApps.
                const DocumentValue identifier
                    = entry.isMap() ? entry.toMap().value(QStringLiteral("identifier")) : DocumentValue();
                if (!identifier.isText() || identifier.toText().isEmpty())
                    return Error(formatErrorCode,
                        QStringLiteral("Entry of %1 without an identifier").arg(QString::fromLatin1(key)));
            }
        }
        // Serves only to read the lists, so it needs no id. Whatever else the file contains, such
        // as a name, is ignored.
        const AppCategory file = AppCategory::fromDocumentSnapshot(QString(), parsed.toMap());
        AppCategory::Changes lists;
        lists.iosApps = file.fields().iosApps;
        lists.androidApps = file.fields().androidApps;
        lists.macOSApps = file.fields().macOSApps;
        lists.windowsApps = file.fields().windowsApps;
        lists.manualApps = file.fields().manualApps;
        // Fields not set in lists keep the values of the given category, so its id survives and
        // update writes to the same document.
        return category.copyWith(lists);
    } catch (const Exception& e) {
        // Errors from parsing and from reading the record both end up here as a format error.
        return Error(formatErrorCode, e.message());
    }
}

} // namespace zentavo
