#pragma once

#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/firestore_provider_impl.h"
#include "cloud/storage_fault_injector.h"
#include "foundation/document_map.h"
#include "foundation/lang_enum.h"
#include "foundation/localisation_new.h"
#include "model/quiz_question.h"
#include "model/release_note.h"
#include "model/release_notification.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/localisation/localisation_services.h"
#include "ui/quizzes/quizzes_services.h"
#include "ui/releases/releases_services.h"

#include <QHash>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>

namespace zentavo {

class ImageUploadUtils;
class LocalisationServiceNew;
class QuizService;
class ReleaseNoteService;
class ReleaseNotificationService;
class TranslateService;

// The staff console's content editors (the quiz bank with its editor and player, the
// localisation editor, the releases) on the feature screen rig: a member of staff signed in
// (the holder's flag, and the store and the file storage reached as staff), a file storage in
// a temporary folder with its fault injector, and the translation server on the hub's fake
// HTTP client, which answers nothing until a test gives it a reply.
struct StaffConsoleRig {
    static inline const QString staffUser = QStringLiteral("uid-staff");
    static inline const QString staffEmail = QStringLiteral("staff@example.com");
    static inline const QUrl translateServer = QUrl(QStringLiteral("https://translate.test"));

    StaffConsoleRig();
    ~StaffConsoleRig();
    StaffConsoleRig(const StaffConsoleRig&) = delete;
    StaffConsoleRig& operator=(const StaffConsoleRig&) = delete;

    // Puts `widget` on the test window's page, also when an earlier one was shown there.
    void show(QWidget* widget, int width = 1200);
    bool settle(const std::function<bool()>& condition) { return screens.settle(condition); }
    // Moves the fake clock in steps until the condition holds.
    bool advanceUntil(const std::function<bool()>& condition) { return screens.advanceUntil(condition); }

    // Documents (path, fields) written as the backend would, 500 to a commit.
    void putAll(const QList<std::pair<QString, DocumentMap>>& documents);
    static DocumentMap questionDocument(const QString& id, const QString& text, const QStringList& audiences,
        QuizQuestionType type, const QStringList& options, const QStringList& correct, qint64 createdMs);
    // A question stored as staff would (with its sampling keys); its id.
    QString putQuestion(const QString& id, const QString& text, const QStringList& audiences,
        QuizQuestionType type = QuizQuestionType::INFORMATION, const QStringList& options = {},
        const QStringList& correct = {}, qint64 createdMs = 0);
    std::optional<QuizQuestion> storedQuestion(const QString& id) const;
    QList<QuizQuestion> storedQuestions() const;

    // An entry stored in its language's collection.
    void putEntry(const LocalisationNew& entry);
    std::optional<DocumentMap> storedEntry(LangEnum language, const QString& id) const;
    QList<DocumentSnapshot> storedEntries(LangEnum language) const;

    QString putNote(const QString& id, int platformId, const QString& version, qint64 build,
        const QStringList& items = { QStringLiteral("Faster start") });
    void putNotification(const QString& id, const ReleaseNotification& notification);
    std::optional<DocumentMap> stored(const QString& collection, const QString& id) const;

    // The translation server answers this text for the target language.
    void translates(const QString& target, const QString& answer);
    // The next write under the path (a collection, or a document's path) fails.
    void failNextWrite(const QString& path);
    void failNextQuery(const QString& path);
    // A PNG picture, or any bytes under the name, in the rig's folder.
    QString picture(const QString& name) const;
    QString file(const QString& name, const QByteArray& bytes) const;
    // The paths of the stored objects of the main bucket under the prefix.
    QStringList storedObjects(const QString& prefix) const;

    FeatureScreenRig screens;
    QTemporaryDir dir;
    std::shared_ptr<StorageFaultInjector> storageFaults = std::make_shared<StorageFaultInjector>();
    std::unique_ptr<FirebaseStorageProviderImpl> storage;
    std::unique_ptr<ImageUploadUtils> uploads;
    std::unique_ptr<FirestoreProviderImpl> staffStore;
    std::unique_ptr<QuizService> quizService;
    std::unique_ptr<ReleaseNoteService> noteService;
    std::unique_ptr<ReleaseNotificationService> notificationService;
    std::unique_ptr<LocalisationServiceNew> localisation;
    std::unique_ptr<TranslateService> translate;
    std::unique_ptr<QuizzesServices> quizzes;
    std::unique_ptr<LocalisationServices> texts;
    std::unique_ptr<ReleasesServices> releases;
    // What the translation server answers, by target language.
    std::shared_ptr<QHash<QString, QString>> translations = std::make_shared<QHash<QString, QString>>();
};

} // namespace zentavo
