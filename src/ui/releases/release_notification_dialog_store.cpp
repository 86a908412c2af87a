/*
 * Holds the notification being edited and the release notes of its platform. Picks and saved
 * fields pass through setNotification, which signals real changes only. A new platform restarts
 * the live query, and each non-empty list that arrives is used to correct the version first and
 * then the build. Saving runs the form's handlers, looks up the matching release note and copies
 * its details into the notification.
 */
#include "ui/releases/release_notification_dialog_store.h"

#include "foundation/platforms.h"
#include "services/release_note_service.h"
#include "widgets/fields/form_container.h"

#include <QPointer>

#include <algorithm>

namespace zentavo {

ReleaseNotificationDialogStore::ReleaseNotificationDialogStore(
    GlobalDataHolder& holder, ReleaseNoteService& notes, ReleaseNotification notification, QObject* parent)
    : BaseStore(holder, parent)
    , service_(notes)
    , notification_(std::move(notification))
{
    getListOfReleaseNote();
}

ReleaseNotificationDialogStore::~ReleaseNotificationDialogStore()
{
    dispose();
}

// Runs once however often it is called, as both the dialog and the destructor call it. The flag is
// set first, and getListOfReleaseNote checks it, so no new query starts afterwards.
void ReleaseNotificationDialogStore::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    subscription_.cancel();
    BaseStore::dispose();
}

QStringList ReleaseNotificationDialogStore::versions() const
{
    QStringList versions;
    for (const ReleaseNote& note : notes_) {
        if (!versions.contains(note.version()))
            versions.append(note.version());
    }
    std::sort(versions.begin(), versions.end());
    return versions;
}

// Sorted as numbers, so 9 comes before 12, unlike the versions, which sort as text. Notes 1.0/12,
// 1.0/9 and 1.1/3 with version 1.0 chosen give 9 and 12.
QList<qint64> ReleaseNotificationDialogStore::builds() const
{
    QList<qint64> builds;
    for (const ReleaseNote& note : notes_) {
        if (note.version() == notification_.buildVersion() && !builds.contains(note.build()))
            builds.append(note.build());
    }
    std::sort(builds.begin(), builds.end());
    return builds;
}

bool ReleaseNotificationDialogStore::isForced() const
{
    return !notification_.forceUpdateVersion().isEmpty() || notification_.forceUpdate();
}

// The old subscription is cancelled before the disposed check, so a late call still leaves nothing
// running.
void ReleaseNotificationDialogStore::getListOfReleaseNote()
{
    subscription_.cancel();
    if (disposed_)
        return;
    QPointer<ReleaseNotificationDialogStore> self(this);
    subscription_ = service_.releaseNotesByPlatformIdStream(notification_.platformId())
                        .listen([self](const QList<ReleaseNote>& notes) {
                            if (self)
                                self->setListOfReleaseNote(notes);
                        });
}

// The list is stored before the signal because listeners read it back from the store. The version
// is settled before the build, since builds are matched only within the current version. With
// 1.0/5 stored and 2.0/7, 2.0/8 arriving, the version step sets 2.0/7 and the build step finds 7
// listed and stops. An empty list leaves the notification as it was.
void ReleaseNotificationDialogStore::setListOfReleaseNote(QList<ReleaseNote> notes)
{
    notes_ = std::move(notes);
    Q_EMIT changed(listName);
    if (!notes_.isEmpty()) {
        autoSelectVersion();
        autoSelectBuild();
    }
}

void ReleaseNotificationDialogStore::autoSelectVersion()
{
    if (notes_.isEmpty())
        return;
    const bool listed = std::any_of(notes_.cbegin(), notes_.cend(),
        [this](const ReleaseNote& note) { return note.version() == notification_.buildVersion(); });
    if (listed)
        return;
    // Both values change in one step, so listeners do not see the new version paired with the old
    // build.
    setNotification(notification_.copyWith(ReleaseNotification::Changes {
        .build = notes_.first().build(), .buildVersion = notes_.first().version() }));
}

// Falls back to list order, not to the lowest build: with 1.0/4 stored and notes 1.0/9, 1.0/7, the
// result is 9.
void ReleaseNotificationDialogStore::autoSelectBuild()
{
    const ReleaseNote* first = nullptr;
    for (const ReleaseNote& note : notes_) {
        if (note.version() != notification_.buildVersion())
            continue;
        if (note.build() == notification_.build())
            return;
        if (!first)
            first = &note;
    }
    if (first)
        setNotification(notification_.copyWith(ReleaseNotification::Changes { .build = first->build() }));
}

// The platform is stored before the query restarts because the query reads it from the
// notification. notes_ keeps the previous platform's list until the new one is delivered. Text
// that is not a number changes nothing.
void ReleaseNotificationDialogStore::onChangedPlatformId(const QString& text)
{
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    if (!ok)
        return;
    setNotification(notification_.copyWith(ReleaseNotification::Changes { .platformId = id }));
    getListOfReleaseNote();
}

// Takes the build of the first listed note with this version, so the pair stays one that exists.
void ReleaseNotificationDialogStore::onChangedVersion(const QString& text)
{
    std::optional<qint64> build;
    for (const ReleaseNote& note : notes_) {
        if (note.version() == text) {
            build = note.build();
            break;
        }
    }
    setNotification(
        notification_.copyWith(ReleaseNotification::Changes { .build = build, .buildVersion = text }));
}

void ReleaseNotificationDialogStore::onChangedBuild(const QString& text)
{
    bool ok = false;
    const qint64 build = text.trimmed().toLongLong(&ok);
    if (ok)
        setNotification(notification_.copyWith(ReleaseNotification::Changes { .build = build }));
}

void ReleaseNotificationDialogStore::onSavedBuildUrl(const QString& text)
{
    setNotification(notification_.copyWith(ReleaseNotification::Changes { .buildUrl = text }));
}

// Clears the older version field too, because isForced counts either one; left filled, it would
// keep the box ticked after the user unticks it.
void ReleaseNotificationDialogStore::onChangedForceUpdate(bool value)
{
    setNotification(notification_.copyWith(
        ReleaseNotification::Changes { .forceUpdateVersion = QString(), .forceUpdate = value }));
}

void ReleaseNotificationDialogStore::onSavedReleaseGroup(const QString& text)
{
    QStringList groups = text.split(QLatin1Char(','));
    // Sorting makes the stored list independent of the order typed.
    std::sort(groups.begin(), groups.end());
    setNotification(notification_.copyWith(ReleaseNotification::Changes { .releaseGroup = groups }));
}

QCoro::Task<bool> ReleaseNotificationDialogStore::save()
{
    if (form_) {
        if (!form_->validate())
            co_return false;
        form_->save();
    }
    QPointer<ReleaseNotificationDialogStore> self(this);
    // A copy held across the wait, so picks made meanwhile do not alter what is being looked up.
    const ReleaseNotification asked = notification_;
    QCoro::Task<std::optional<ReleaseNote>> finding
        = service_.get(asked.platformId(), asked.buildVersion(), asked.build());
    const std::optional<ReleaseNote> note = co_await std::move(finding);
    // The store can be destroyed during the wait, and no member may be touched after that.
    if (!self)
        co_return false;
    // Finding no note is not a failure: the save still answers true and the three fields keep
    // their earlier values. The copy starts from the current notification, so edits made during
    // the wait are kept.
    if (note) {
        setNotification(notification_.copyWith(ReleaseNotification::Changes {
            .releaseNoteId = note->id().value_or(QString()),
            .platformName = Platforms::getNameForId(notification_.platformId()),
            .releaseNotes = note->items().join(QLatin1Char('\n')),
        }));
    }
    co_return true;
}

// Equal values stop here, which spares the dialog a rebuild of its pickers. The new value is in
// place before the signal, as listeners read it from the store.
void ReleaseNotificationDialogStore::setNotification(ReleaseNotification notification)
{
    if (notification == notification_)
        return;
    notification_ = std::move(notification);
    Q_EMIT changed(notificationName);
}

} // namespace zentavo

#include "moc_release_notification_dialog_store.cpp"
