#pragma once

#include "foundation/stream_subscription.h"
#include "model/release_note.h"
#include "model/release_notification.h"
#include "widgets/fields/form_container.h"
#include "widgets/state/base_store.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

namespace zentavo {

class ReleaseNoteService;

// The state of the release-notification dialog: the notification being edited and the release
// notes of its platform, two observables whose every change is signalled (`changed` with
// "_ReleaseNotificationDialogStore.releaseNotification" or ".listOfReleaseNote"). It follows one
// live query of the platform's notes at a time, and on every list keeps the version and build
// to a pair that a note of the platform has, so the pickers always offer what was released.
class ReleaseNotificationDialogStore : public BaseStore {
    Q_OBJECT

public:
    static inline const QString notificationName
        = QStringLiteral("_ReleaseNotificationDialogStore.releaseNotification");
    static inline const QString listName
        = QStringLiteral("_ReleaseNotificationDialogStore.listOfReleaseNote");

    ReleaseNotificationDialogStore(GlobalDataHolder& holder, ReleaseNoteService& notes,
        ReleaseNotification notification, QObject* parent = nullptr);
    ~ReleaseNotificationDialogStore() override;

    const ReleaseNotification& releaseNotification() const { return notification_; }
    const QList<ReleaseNote>& listOfReleaseNote() const { return notes_; }
    // The distinct versions of the listed notes, in text order ("10.0.0" before "9.0.0").
    QStringList versions() const;
    // The distinct builds of the listed notes of the notification's version, ascending.
    QList<qint64> builds() const;
    // Ticked when the older forced field holds a version or the update is forced.
    bool isForced() const;

    // Follows the live query of the notification's platform, dropping the previous one.
    void getListOfReleaseNote();
    void setListOfReleaseNote(QList<ReleaseNote> notes);
    // The first note's version and build, when no listed note has the notification's version.
    void autoSelectVersion();
    // The build of the first note of the version, when none of its notes has the build.
    void autoSelectBuild();
    void onChangedPlatformId(const QString& text);
    void onChangedVersion(const QString& text);
    void onChangedBuild(const QString& text);
    void onSavedBuildUrl(const QString& text);
    void onChangedForceUpdate(bool value);
    // Split at "," and sorted.
    void onSavedReleaseGroup(const QString& text);

    // The form whose fields the save validates and saves (the dialog's).
    void setForm(FormContainer* form) { form_ = form; }
    // False when the form does not validate. Otherwise the fields' save handlers run, and a
    // release note of the platform, version and build gives the notification its id, the
    // platform's name and its items joined by line feeds.
    [[nodiscard]] QCoro::Task<bool> save();

    void dispose() override;

private:
    void setNotification(ReleaseNotification notification);

    ReleaseNoteService& service_;
    ReleaseNotification notification_;
    QList<ReleaseNote> notes_;
    StreamSubscription subscription_;
    QPointer<FormContainer> form_;
    bool disposed_ = false;
};

} // namespace zentavo
