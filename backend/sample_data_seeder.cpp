/*
 * Fills an existing family with made-up history: daily summaries, a report, location stays,
 * heartbeats, an app catalogue and web history. readFamily() gathers the account's name, children
 * and devices, and the seed methods derive their figures from that and from the given time, with
 * no randomness. seedAll() reads the family and runs the store steps in turn, each committing its
 * own batch. Web history goes to file storage instead, so seedWebHistory() is called separately
 * with a Family already read. Most document ids are built from child or account and time, so a
 * repeated run for the same period overwrites its own samples.
 */
#include "backend/sample_data_seeder.h"

#include "backend/device_function_handlers.h"
#include "cloud/account_path.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/field_value.h"
#include "cloud/firebase_storage.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "cloud/storage_folder.h"
#include "cloud/write_batch.h"
#include "foundation/gzip_codec.h"
#include "foundation/json_codec.h"
#include "foundation/timestamp.h"
#include "model/account_features.h"
#include "model/account_report.h"
#include "model/android_app_info.h"
#include "model/avatar_breadcrumb.h"
#include "model/daily_summary.h"

#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <iterator>
#include <vector>

namespace zentavo {

namespace {

constexpr qint64 minuteMs = 60'000;
constexpr qint64 sampleDataSeederHourMs = 60 * minuteMs;
constexpr qint64 dayMs = 24 * sampleDataSeederHourMs;
// Where the sample stays are: a park and its streets.
constexpr double sampleLat = 48.8462;
constexpr double sampleLon = 2.3371;

// The date is the one in the machine's local zone, matching localDayStart().
QString dayText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date().toString(Qt::ISODate);
}

// startOfDay() gives the first moment of the local date, which also holds in zones where a clock
// change skips midnight.
qint64 localDayStart(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date().startOfDay().toMSecsSinceEpoch();
}

Timestamp at(qint64 ms)
{
    return Timestamp::fromMillisecondsSinceEpoch(ms);
}

// Builds the summary of one child for the day that lies "day" days back, and fills completedIds
// with the matching activity ids. The list is an output that the caller must use before the next
// call, as it is cleared here each time.
DailySummary summaryOf(
    const Avatar& child, const QStringList& deviceIds, int day, qint64 dayStartMs, QStringList& completedIds)
{
    // The figures vary by remainders so that neighbouring days differ. Day 5 gives 1 + 2 = 3
    // sessions, 1200 + 600 = 1800 seconds spent and 3 completed activities.
    const qint64 sessions = 1 + day % 3;
    const qint64 spentSeconds = 1200 + 600 * (day % 4);
    const int completed = 1 + day % 3;
    completedIds.clear();
    for (int i = 0; i < completed; ++i) {
        // Child, day and index together keep the ids apart within a run; their number equals the
        // completed count in the summary.
        completedIds.append(QStringLiteral("sample-activity-%1-%2-%3").arg(child.id()).arg(day).arg(i));
    }
    DailySummary::Fields fields;
    fields.activities = DailySummaryActivities(completed, completed + 1, 1, day % 2);
    fields.avatarMap = DocumentMap { { child.id(), child.name() } };
    for (const QString& device : deviceIds) {
        fields.deviceMap.insert(device, QString());
    }
    fields.date = at(dayStartMs);
    fields.countOfSessions = sessions;
    fields.lastSessionCreatedAt = at(dayStartMs + 17 * sampleDataSeederHourMs);
    // The last session starts 17 hours into the day and lasts an equal share of the time spent:
    // 1800 seconds in 3 sessions make it 10 minutes long. sessions is at least 1, so the division
    // is defined.
    fields.lastSessionUpdatedAt
        = at(dayStartMs + 17 * sampleDataSeederHourMs + spentSeconds * 1000 / sessions);
    fields.lastSessionFinished = true;
    if (!deviceIds.isEmpty()) {
        fields.lastSessionDeviceId = deviceIds.first();
    }
    // Earned points follow the completed activities, 10 for each, and spent points follow the
    // time, one per 120 seconds: 1800 seconds cost 15.
    fields.earned = ActivityReward(0, completed, 0, 10.0 * completed);
    fields.spent = ActivityReward(0, 0, 0, spentSeconds / 120.0);
    fields.start = ActivityReward(0, 20, 5, 100);
    fields.linkedSmartIds = { Avatar::getSmartId(child.id()) };
    fields.spentSeconds = spentSeconds;
    fields.secondsOnPoints = spentSeconds / 2;
    return DailySummary(QStringLiteral("sample-%1-%2").arg(child.id(), dayText(dayStartMs)), fields);
}

// Takes the batch by value so that it lives in this coroutine's frame until the commit has
// finished.
QCoro::Task<Outcome<void>> committed(WriteBatch batch)
{
    QCoro::Task<Outcome<void>> commit = batch.commit();
    co_return co_await std::move(commit);
}

// The sites of the sample browsing: (domain, page title, category, blocked).
struct SampleSite {
    const char* domain;
    const char* title;
    const char* category;
    bool blocked;
};

// Views pick from this table by remainder, so a row added here joins the rotation without another
// change.
constexpr SampleSite sampleSites[] = {
    { "en.wikipedia.org", "Volcanoes", "education", false },
    { "www.khanacademy.org", "Fractions", "education", false },
    { "www.youtube.com", "Minecraft build", "video", false },
    { "www.roblox.com", "Play", "games", true },
    { "news.example.org", "Space news", "news", false },
};

// Makes one view as a JSON object for a line of a web history chunk. The view number picks the
// site and also ends the URL, so repeated visits to a site differ: view 7 takes index 2 of the
// five sites and ends in "/sample/7".
QByteArray sampleLine(const Avatar& child, const QString& device, qint64 startMs, int view)
{
    const SampleSite& site = sampleSites[view % std::size(sampleSites)];
    const QString domain = QString::fromLatin1(site.domain);
    DocumentMap line {
        { QStringLiteral("start"), startMs },
        { QStringLiteral("end"), startMs + SampleDataSeeder::webViewMs },
        { QStringLiteral("url"), QStringLiteral("https://%1/sample/%2").arg(domain).arg(view) },
        { QStringLiteral("title"), QString::fromLatin1(site.title) },
        { QStringLiteral("domain"), domain },
        { QStringLiteral("userId"), child.userId() },
        { QStringLiteral("deviceId"), device },
        { QStringLiteral("avatarId"), child.id() },
        { QStringLiteral("blocked"), site.blocked },
        { QStringLiteral("category"), QString::fromLatin1(site.category) },
    };
    return JsonCodec::serialize(DocumentValue(line));
}

} // namespace

SampleDataSeeder::SampleDataSeeder(std::shared_ptr<DocumentDatabase> store)
    : store_(std::move(store))
{
}

// Collects what the seed methods need in three reads: the account, its avatars and its devices. A
// failed read or an absent account ends it with an error, whereas a family without devices or
// avatars is returned with empty lists.
QCoro::Task<Outcome<SampleDataSeeder::Family>> SampleDataSeeder::readFamily(QString accountId)
{
    QCoro::Task<Outcome<DocumentSnapshot>> readAccount
        = store_->doc(QStringLiteral("accounts/") + accountId).get();
    const Outcome<DocumentSnapshot> account = co_await std::move(readAccount);
    if (!account.ok()) {
        co_return account.error();
    }
    if (!account.value().exists()) {
        co_return Error(QStringLiteral("not-found"), QStringLiteral("No account ") + accountId);
    }
    Family family;
    family.accountId = accountId;
    family.accountName = account.value().data().value(QStringLiteral("name")).toString();

    QCoro::Task<Outcome<QuerySnapshot>> readAvatars
        = store_->collection(account_path::collection(accountId, QStringLiteral("avatars"))).get();
    const Outcome<QuerySnapshot> avatars = co_await std::move(readAvatars);
    if (!avatars.ok()) {
        co_return avatars.error();
    }
    // Kept as a fallback: if all avatars belong to admins, they stand in as children so that there
    // is somebody to seed for. Placeholders are left out of both lists.
    QList<Avatar> everyone;
    for (const DocumentSnapshot& document : avatars.value().documents()) {
        const Avatar avatar = Avatar::fromDocumentSnapshot(document.id(), document.data());
        if (avatar.isPlaceholder()) {
            continue;
        }
        everyone.append(avatar);
        if (!avatar.isAdmin()) {
            family.children.append(avatar);
        }
    }
    if (family.children.isEmpty()) {
        family.children = everyone;
    }

    // Devices live in one collection for all accounts, so they are found by the account id within
    // their accountIds array.
    const Query devicesQuery
        = store_->collection(QStringLiteral("devices"))
              .where(QStringLiteral("accountIds"), QueryOperator::ArrayContains, accountId);
    QCoro::Task<Outcome<QuerySnapshot>> readDevices = devicesQuery.get();
    const Outcome<QuerySnapshot> devices = co_await std::move(readDevices);
    if (!devices.ok()) {
        co_return devices.error();
    }
    for (const DocumentSnapshot& document : devices.value().documents()) {
        family.deviceIds.append(document.id());
    }
    co_return family;
}

// Writes one summary per child and day, counting back from today, in a single batch. The summary's
// id holds the child and the local date, so seeding again on the same day sets the same documents.
QCoro::Task<Outcome<void>> SampleDataSeeder::seedDailySummaries(Family family, qint64 nowMs)
{
    const CollectionReference summaries
        = store_->collection(account_path::collection(family.accountId, QStringLiteral("dailysummary")));
    WriteBatch batch = store_->batch();
    QStringList completedIds;
    for (const Avatar& child : family.children) {
        for (int day = 0; day < summaryDays; ++day) {
            // Steps back in units of 24 hours and then snaps to the start of that local day.
            const qint64 dayStart = localDayStart(nowMs - day * dayMs);
            const DailySummary summary = summaryOf(child, family.deviceIds, day, dayStart, completedIds);
            batch.set(summaries.doc(summary.id()), summary.forRequest(completedIds));
        }
    }
    QCoro::Task<Outcome<void>> commit = committed(std::move(batch));
    co_return co_await std::move(commit);
}

// Writes one report whose totals scale with the number of children: two children give 16
// activities created, 12 completed and 20 sessions. Its id holds the account and the local date,
// so there is one sample per account and day.
QCoro::Task<Outcome<void>> SampleDataSeeder::seedAccountReport(Family family, qint64 nowMs)
{
    AccountReport::Fields fields;
    fields.accountName = family.accountName;
    fields.accountId = family.accountId;
    fields.numberOfTransactions = 12;
    fields.usedDevices = family.deviceIds.size();
    fields.activeAvatars = family.children.size();
    fields.activitiesCreated = 8 * family.children.size();
    fields.activitiesCompleted = 6 * family.children.size();
    fields.totalSessions = 10 * family.children.size();
    fields.tokenEarned = 60 * family.children.size();
    fields.gemsEarned = 6 * family.children.size();
    fields.createdAt = at(nowMs);
    const AccountReport report(QStringLiteral("sample-%1-%2").arg(family.accountId, dayText(nowMs)), fields);
    WriteBatch batch = store_->batch();
    batch.set(store_->collection(QStringLiteral("account_reports")).doc(report.id()), report.forRequest());
    QCoro::Task<Outcome<void>> commit = committed(std::move(batch));
    co_return co_await std::move(commit);
}

// Writes a trail of stays for each child and switches on the location feature in the same batch,
// so the stays and the setting that shows them arrive together. arrayUnion adds the feature while
// keeping those the account already has.
QCoro::Task<Outcome<void>> SampleDataSeeder::seedBreadcrumbs(Family family, qint64 nowMs)
{
    // Stays need a device id even when the family has no device, so an invented one fills in.
    const QString device
        = family.deviceIds.isEmpty() ? QStringLiteral("sample-phone") : family.deviceIds.first();
    const CollectionReference stays = store_->collection(
        account_path::collection(family.accountId, QStringLiteral("avatar_location_breadcrumbs")));
    WriteBatch batch = store_->batch();
    // Rounds down to the full hour and goes back two hours per stay, so the trail ends before now.
    // With 4 stays and a time of 15:40, they start at 07:00, 09:00, 11:00 and 13:00, and the last
    // ends at 14:30. Rounding also keeps the ids, which contain the start, the same within an
    // hour.
    const qint64 firstStart = (nowMs / sampleDataSeederHourMs) * sampleDataSeederHourMs
        - staysPerChild * 2 * sampleDataSeederHourMs;
    for (qsizetype c = 0; c < family.children.size(); ++c) {
        const Avatar& child = family.children[c];
        for (int i = 0; i < staysPerChild; ++i) {
            const qint64 start = firstStart + i * 2 * sampleDataSeederHourMs;
            AvatarBreadcrumb::Fields fields;
            fields.avatarId = child.id();
            fields.deviceId = device;
            // Each stay moves north while the longitude repeats every three stays, and each child
            // is shifted a little so that trails do not coincide. The third stay of the second
            // child lies 0.0045 north and 0.0055 east of the base point.
            fields.lat = sampleLat + 0.002 * i + 0.0005 * c;
            fields.lon = sampleLon + 0.003 * (i % 3) - 0.0005 * c;
            fields.accuracy = 10 + 5 * (i % 3);
            fields.startAt = at(start);
            // A stay lasts 90 minutes of its two-hour slot, which leaves a gap of half an hour
            // before the next.
            fields.lastRecordedAt = at(start + 90 * minuteMs);
            const AvatarBreadcrumb stay(QStringLiteral("sample-%1-%2").arg(child.id()).arg(start), fields);
            batch.set(stays.doc(stay.id()), stay.forRequest());
        }
    }
    // The parent's maps show only for a family with the location-tracking feature.
    batch.update(store_->doc(QStringLiteral("accounts/") + family.accountId),
        DocumentMap { { QStringLiteral("featuresEnabled"),
            FieldValue::arrayUnion(
                DocumentList { DocumentValue(value(AccountFeatures::LOCATION_TRACKING)) }) } });
    QCoro::Task<Outcome<void>> commit = committed(std::move(batch));
    co_return co_await std::move(commit);
}

// The catalogue is shared by all families, so this step needs neither a family nor a time.
QCoro::Task<Outcome<void>> SampleDataSeeder::seedAndroidApps()
{
    struct Entry {
        const char* package;
        const char* name;
        const char* category;
    };
    static constexpr Entry catalogue[] = {
        { "com.google.android.youtube", "YouTube", "Video Players & Editors" },
        { "com.whatsapp", "WhatsApp Messenger", "Communication" },
        { "com.spotify.music", "Spotify", "Music & Audio" },
        { "com.duolingo", "Duolingo", "Education" },
        { "com.mojang.minecraftpe", "Minecraft", "Arcade" },
        { "com.instagram.android", "Instagram", "Social" },
    };
    const CollectionReference apps = store_->collection(QStringLiteral("android_apps"));
    WriteBatch batch = store_->batch();
    for (const Entry& entry : catalogue) {
        const AndroidAppInfo info(QString::fromLatin1(entry.package),
            AndroidAppInfo::Fields { .name = QString::fromUtf8(entry.name),
                .categoryName = QString::fromUtf8(entry.category),
                .status = QStringLiteral("OK") });
        batch.set(apps.doc(info.id()), info.forRequest());
    }
    QCoro::Task<Outcome<void>> commit = committed(std::move(batch));
    co_return co_await std::move(commit);
}

// Gives each device one heartbeat per minute, going back from the current minute. The samples come
// from DeviceFunctionHandlers, which keeps their ids and fields the same as that class defines
// them. Without devices the batch stays empty.
QCoro::Task<Outcome<void>> SampleDataSeeder::seedHeartbeats(Family family, qint64 nowMs)
{
    const CollectionReference samples = store_->collection(DeviceFunctionHandlers::heartbeatCollection);
    // All devices report the first child as their user; a family without avatars reports none.
    const std::optional<QString> avatarId
        = family.children.isEmpty() ? std::nullopt : std::optional<QString>(family.children.first().id());
    WriteBatch batch = store_->batch();
    // Cut to the full minute, so 10:07:42 gives samples for 10:07:00, 10:06:00 and so on.
    const qint64 lastMinute = (nowMs / minuteMs) * minuteMs;
    for (const QString& device : family.deviceIds) {
        for (int minute = 0; minute < heartbeatMinutes; ++minute) {
            const DeviceFunctionHandlers::HeartbeatSample sample = DeviceFunctionHandlers::heartbeatSample(
                device, family.accountId, avatarId, lastMinute - minute * minuteMs);
            batch.set(samples.doc(sample.id), sample.data);
        }
    }
    QCoro::Task<Outcome<void>> commit = committed(std::move(batch));
    co_return co_await std::move(commit);
}

// Steps that finished before a failure stay in the store, since each commits by itself.
QCoro::Task<Outcome<void>> SampleDataSeeder::seedAll(QString accountId, qint64 nowMs)
{
    QCoro::Task<Outcome<Family>> read = readFamily(accountId);
    const Outcome<Family> family = co_await std::move(read);
    if (!family.ok()) {
        co_return family.error();
    }
    // One kind after the other; the first failure stops the rest.
    const std::vector<std::function<QCoro::Task<Outcome<void>>()>> steps {
        [&] { return seedDailySummaries(family.value(), nowMs); },
        [&] { return seedAccountReport(family.value(), nowMs); },
        [&] { return seedBreadcrumbs(family.value(), nowMs); },
        [&] { return seedAndroidApps(); },
        [&] { return seedHeartbeats(family.value(), nowMs); },
    };
    // The lambdas capture by reference, which holds because family and nowMs live in this
    // coroutine's frame until the loop is done. Each task is awaited before the next step is
    // started.
    for (const std::function<QCoro::Task<Outcome<void>>()>& step : steps) {
        QCoro::Task<Outcome<void>> running = step();
        const Outcome<void> done = co_await std::move(running);
        if (!done.ok()) {
            co_return done;
        }
    }
    co_return Outcome<void>::success();
}

// Builds a name that lists the newest chunk first: the end time is subtracted from a 13-digit
// maximum and padded to 13 digits, so a later end gives a smaller text. An end of
// 1,700,000,000,000 becomes 8299999999999. The sequence keeps apart chunks of one device that end
// at the same moment.
QString SampleDataSeeder::webHistoryChunkPath(
    const QString& accountId, qint64 latestEndMs, const QString& deviceId, int sequence)
{
    // The folder's day is in UTC, unlike dayText(), so it does not depend on the machine's zone.
    const QString day
        = QDateTime::fromMSecsSinceEpoch(latestEndMs, QTimeZone::utc()).date().toString(Qt::ISODate);
    return QStringLiteral("web_history/v1/%1/%2/%3_%4_%5.jsonl.gz")
        .arg(accountId, day)
        .arg(9'999'999'999'999 - latestEndMs, 13, 10, QLatin1Char('0'))
        .arg(deviceId)
        .arg(sequence);
}

// Writes up to one compressed chunk per child and day and returns how many were stored. With no
// device or no child there is nothing to attribute the views to, and the result is 0 rather than
// an error.
Outcome<int> SampleDataSeeder::seedWebHistory(
    const Family& family, qint64 nowMs, const FirebaseStorage& storage)
{
    if (family.deviceIds.isEmpty() || family.children.isEmpty())
        return 0;
    StorageMetadata metadata;
    metadata.contentType = QStringLiteral("application/gzip");
    const QString& device = family.deviceIds.first();
    // Whole days since the epoch give midnight in UTC, the same day boundary that the chunk path
    // uses.
    const qint64 today = (nowMs / dayMs) * dayMs;
    int written = 0;
    for (int day = 0; day < webHistoryDays; ++day) {
        for (int c = 0; c < family.children.size(); ++c) {
            const Avatar& child = family.children.at(c);
            // An afternoon's browsing per child, an hour apart, ending before now.
            const qint64 firstStart = today - day * dayMs + (13 + c) * sampleDataSeederHourMs;
            QList<QByteArray> lines;
            qint64 latestEnd = 0;
            // Views start two minutes apart from 13:00 UTC for the first child, 14:00 for the
            // second, and so on.
            for (int view = 0; view < webViewsPerChunk; ++view) {
                const qint64 start = firstStart + view * 2 * minuteMs;
                // Later views would end later still, so the first one that reaches past now ends
                // the chunk.
                if (start + webViewMs > nowMs)
                    break;
                lines.append(sampleLine(child, device, start, view));
                // Starts only grow, so the last view kept has the latest end, which then names the
                // chunk.
                latestEnd = start + webViewMs;
            }
            // Happens for today when seeding runs before the child's hour; no empty chunk is
            // stored.
            if (lines.isEmpty())
                continue;
            // The lines are joined by newlines and then compressed, one JSON object per line as
            // the ".jsonl.gz" name says. The child's index serves as the sequence number.
            const Outcome<StorageObjectMetadata> stored = storage.context().folder->write(storage.bucket(),
                webHistoryChunkPath(family.accountId, latestEnd, device, c),
                GzipCodec::deflate(lines.join('\n')), metadata);
            // The first failure ends the run with its error; chunks stored before it remain.
            if (!stored.ok())
                return stored.error();
            ++written;
        }
    }
    return written;
}

} // namespace zentavo
