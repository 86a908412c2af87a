#pragma once

#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/avatar.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class LogService;
class SelectedIdsSource;
class WriteBatch;

// The children's profiles of the selected account ("accounts"/{account}/"avatars"), taken
// anew at each call. Without a selected account nothing is written and no stream is given.
class AvatarService {
public:
    AvatarService(std::shared_ptr<DocumentDatabase> database, SelectedIdsSource& ids, LogService& log);

    std::optional<Stream<QList<Avatar>>> avatarsStream();

    [[nodiscard]] QCoro::Task<Outcome<void>> set(QString id, Avatar avatar);
    // Keys may be dotted paths and hold array-union or remove markers.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(QString id, DocumentMap fields);
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(QString id);
    // The same writes in a caller's batch; false (nothing added) without an account.
    bool set(WriteBatch& batch, const QString& id, const Avatar& avatar);
    bool update(WriteBatch& batch, const QString& id, const DocumentMap& fields);
    bool remove(WriteBatch& batch, const QString& id);

private:
    std::shared_ptr<DocumentDatabase> database_;
    SelectedIdsSource& ids_;
    LogService& log_;
};

} // namespace zentavo
