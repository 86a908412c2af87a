/*
 * Checks the settings the cloud needs and clears the cache folder at start-up, each answering with
 * an Outcome that carries either success or the first error met.
 */
#include "app/startup_caches.h"

#include "cloud/sqlite_document_store.h"
#include "foundation/document_map.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace zentavo {

namespace {

const QStringList requiredCloudOptions { QStringLiteral("apiKey"), QStringLiteral("appId"),
    QStringLiteral("messagingSenderId"), QStringLiteral("projectId") };

} // namespace

Outcome<void> StartupCaches::checkCloudOptions(const DocumentMap& environment)
{
    const DocumentValue options = environment.value(QStringLiteral("firebase"));
    // Covers both a missing "firebase" entry and one of another kind, so toMap below works on a
    // real map.
    if (!options.isMap())
        return Outcome<void>(
            Error(QStringLiteral("invalid-argument"), QStringLiteral("Missing cloud options")));
    const DocumentMap firebase = options.toMap();
    for (const QString& key : requiredCloudOptions) {
        if (!firebase.contains(key))
            return Outcome<void>(
                Error(QStringLiteral("invalid-argument"), QStringLiteral("Missing cloud option: ") + key));
    }
    // The loop asks only whether a key is present; this adds the one check on a value, so an empty
    // projectId fails although its key is there.
    if (firebase.value(QStringLiteral("projectId")).toString().isEmpty())
        return Outcome<void>(
            Error(QStringLiteral("invalid-argument"), QStringLiteral("Empty cloud option: projectId")));
    return Outcome<void>::success();
}

// Nothing is awaited, so the work is finished when the call returns its task.
QCoro::Task<Outcome<void>> StartupCaches::clear(QString cacheFolder, QString storeFile)
{
    QDir caches(cacheFolder);
    // A folder that does not exist counts as cleared. When removal fails, the store is not
    // checked.
    if (caches.exists() && !caches.removeRecursively())
        co_return Outcome<void>(
            Error(QStringLiteral("internal"), QStringLiteral("The cache folder could not be emptied")));
    if (!QFileInfo::exists(storeFile))
        co_return Outcome<void>::success();
    // Opening runs the store's integrity check and leaves a damaged file untouched.
    Outcome<std::shared_ptr<SqliteDocumentStore>> checked = SqliteDocumentStore::open(storeFile);
    if (!checked.ok())
        co_return Outcome<void>(checked.error());
    co_return Outcome<void>::success();
}

} // namespace zentavo
