#pragma once

#include "cloud/collection_reference.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/app_category.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class FileChooser;
class FirestoreProvider;
class LogService;
class SelectedIdsSource;

// The account's app categories ("accounts"/{account}/"app_categories"): their sorted live
// list, single writes for the editors, and a category's five application lists moved to and
// from a JSON file the user picks. Each call addresses the account selected at that moment.
class AppCategoryService {
public:
    // Saves the bytes under a suggested file name after the user chose a place: true when
    // saved, false when cancelled; a failed write throws. The application binds the JSON
    // export saver of the widgets layer.
    using JsonSaver = std::function<QCoro::Task<bool>(QByteArray bytes, QString fileName)>;

    // Error codes of a failed import or export.
    static inline const QString formatErrorCode = QStringLiteral("format-error");
    static inline const QString fileErrorCode = QStringLiteral("file-error");

    // The selection, the log and the chooser must outlive the service.
    AppCategoryService(FirestoreProvider& firestoreProvider, SelectedIdsSource& ids, LogService& log,
        FileChooser& fileChooser, JsonSaver saveJson);

    // The always-allowed category first, then by display name in UTF-16 code-unit order. An
    // empty list without an account; none when the query cannot be made. Unreadable
    // documents are logged and left out.
    std::optional<Stream<QList<AppCategory>>> stream() const;
    // Replaces the category's document; a category without id is stored under a new one.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const AppCategory& category);
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(const QString& id);

    // The five lists as compact UTF-8 JSON: "iosApps", "androidApps", "macOSApps",
    // "windowsApps", "manualApps", absent values written as null.
    static QByteArray encodeBackup(const AppCategory& category);
    // Offers the backup under the display name ("app_category" when empty) plus ".json":
    // true when saved, false when the user cancelled.
    [[nodiscard]] QCoro::Task<Outcome<bool>> exportBackup(AppCategory category);
    // The category with its lists replaced from a JSON file the user picks; none when the
    // user picks nothing. Nothing is written to the store.
    [[nodiscard]] QCoro::Task<Outcome<std::optional<AppCategory>>> importBackup(AppCategory category);
    // The category with its five lists replaced by those of the file (a missing list reads
    // empty); every other field stays.
    static Outcome<AppCategory> applyBackup(const AppCategory& category, const QByteArray& bytes);

    static bool sortsBefore(const AppCategory& a, const AppCategory& b);

private:
    std::optional<CollectionReference> categories() const;

    std::shared_ptr<DocumentDatabase> database_;
    SelectedIdsSource& ids_;
    LogService& log_;
    FileChooser& fileChooser_;
    JsonSaver saveJson_;
};

} // namespace zentavo
