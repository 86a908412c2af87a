#pragma once

#include "cloud/collection_reference.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/release_note.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace zentavo {

class FirestoreProvider;
class LogService;

// The release notes of the staff console ("release_notes"). Only staff may write them; the
// store's access rules refuse anyone else and the refusal comes back as the write's outcome.
class ReleaseNoteService {
public:
    static const QString collectionName;

    ReleaseNoteService(FirestoreProvider& provider, LogService& log);

    // The first note (by document id) of that platform, version and build; none when there is
    // none or the read fails (logged).
    [[nodiscard]] QCoro::Task<std::optional<ReleaseNote>> get(
        int platformId, QString version, qint64 build) const;
    // All notes by platform, version (as text: "1.10.0" before "1.9.0") and build. An unreadable
    // note is left out and logged; a failed query reaches the listener as an error.
    Stream<QList<ReleaseNote>> releaseNotesStream() const;
    Stream<QList<ReleaseNote>> releaseNotesByPlatformIdStream(int platformId) const;

    // Each write's pending outcome; a failure is also logged.
    [[nodiscard]] QCoro::Task<Outcome<void>> add(const DocumentMap& fields) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const QString& id, const DocumentMap& fields) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(const QString& id) const;

private:
    Stream<QList<ReleaseNote>> live(const QString& methodName, const Query& query) const;

    LogService& log_;
    CollectionReference releaseNoteCollection_;
};

} // namespace zentavo
