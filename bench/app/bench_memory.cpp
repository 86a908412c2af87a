// The desktop program as a person starts it: the real executable, with a home folder of its
// own whose store holds one family (6 children, 3 devices, 20 modes, 200 activities and 10,000
// sessions), on the X display of the environment (offscreen when there is none), measured side
// by side in one run with its anchor: a bare Qt Widgets window of two fields, a label and a
// button (bench/app/anchors), started the same way. The program's cases: nobody signed in (the
// sign-in page); a child's session running on this PC (a parent signed in, this PC the
// family's child device, a child and a mode chosen: the child's dashboard); and the same after
// a parent's use: the program walked (`ScriptedRoad`) from the child's dashboard to the
// parent's home, a child's details, the modes, the activities and the devices, three times,
// and back to the child's dashboard each time. Reported: the time from the start of the process
// to its first painted frame, the resident memory 30 s after the state was reached with the
// mappings that hold most of it (and its ratio to the anchor's and, after the road, to the
// fresh session's), and the idle cost over the next 60 s: the share of one core the program's
// threads used and how often they woke, by thread, and for the main thread by what woke it
// (the program's own report, `WakeUpReporter`). ZENTAVO_DESKTOP_PROGRAM names another
// executable; ZENTAVO_BENCH_SCREENSHOT names a picture of the X display taken at the end of the
// idle time, ZENTAVO_BENCH_PROGRAM_LOG a file for the program's standard error; ZENTAVO_BENCH_SMOKE=1 (the
// ctest smoke run) stores 200 sessions, waits 2 s, watches 2 s and walks the parent's road once,
// dwelling a tenth as long on each screen.
#include "app/first_frame_reporter.h"
#include "app/scripted_road.h"
#include "app/wake_up_reporter.h"
#include "backend/background_worker.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/identity_setup.h"
#include "backend/local_backend.h"
#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/function_client.h"
#include "cloud/query_snapshot.h"
#include "cloud/write_batch.h"
#include "foundation/app_shared_preferences.h"
#include "host/linux_native_host.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/onboarding_child_entity.h"
#include "model/onboarding_entity.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/time_slot.h"
#include "model/user.h"
#include "support/cloud/store_fixture.h"
#include "support/cloud/test_certificate.h"
#include "support/foundation/wait_until.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace zentavo;

namespace {

const QString kAccount = QStringLiteral("bench-family");

void check(const Outcome<void>& written)
{
    if (!written.ok())
        qFatal("%s", qPrintable(written.error().toString()));
}

void commitInBatches(DocumentDatabase& store, const QList<std::pair<QString, DocumentMap>>& documents)
{
    for (qsizetype start = 0; start < documents.size(); start += 500) {
        WriteBatch batch = store.batch();
        for (qsizetype i = start; i < std::min(documents.size(), start + 500); ++i)
            batch.set(store.doc(documents.at(i).first), documents.at(i).second);
        check(StoreFixture::await(batch.commit()));
    }
}

// The ids the fixture's documents point to.
struct FamilyIds {
    QString account;
    QStringList childAvatars;
    QStringList childUsers;
    QStringList devices;
};

// The fixture's devices, modes, activities and sessions of a family whose children exist.
QList<std::pair<QString, DocumentMap>> familyContent(
    const FamilyIds& ids, const std::function<void(int, Device::Fields&)>& deviceFields = {})
{
    const QString account = QStringLiteral("accounts/") + ids.account;
    QList<std::pair<QString, DocumentMap>> documents;
    for (int i = 0; i < ids.devices.size(); ++i) {
        Device::Fields fields;
        fields.accountIds = { ids.account };
        fields.platform = QStringLiteral("linux");
        if (deviceFields)
            deviceFields(i, fields);
        documents.append({ QStringLiteral("devices/") + ids.devices.at(i),
            Device(ids.devices.at(i), QStringLiteral("PC %1").arg(i), fields).forRequest() });
    }
    for (int i = 0; i < 20; ++i) {
        Profile::Fields fields;
        fields.name = QStringLiteral("Mode %1").arg(i);
        const QString id = QStringLiteral("mode-%1").arg(i);
        documents.append({ account + QStringLiteral("/profiles/") + id, Profile(id, fields).forRequest() });
    }
    for (int i = 0; i < 200; ++i) {
        ActivityInstance::Fields instance;
        instance.name = QStringLiteral("Activity %1").arg(i);
        instance.description = QStringLiteral("Something to do, number %1").arg(i);
        instance.quantity = 10 + i % 20;
        Activity::Fields fields;
        fields.instance = ActivityInstance(instance);
        fields.avatarMap
            = DocumentMap { { ids.childAvatars.at(i % ids.childAvatars.size()), QStringLiteral("due") } };
        const QString id = QStringLiteral("act-%1").arg(i);
        documents.append(
            { account + QStringLiteral("/activities/") + id, Activity(id, fields).forRequest() });
    }
    const qint64 start = 1'735'689'600'000;
    const int sessions = qEnvironmentVariableIsSet("ZENTAVO_BENCH_SMOKE") ? 200 : 10'000;
    for (int i = 0; i < sessions; ++i) {
        const qsizetype child = i % ids.childAvatars.size();
        Session::Fields fields;
        fields.avatarId = ids.childAvatars.at(child);
        fields.userId = ids.childUsers.at(child);
        fields.deviceId = ids.devices.at(i % ids.devices.size());
        fields.profileId = QStringLiteral("mode-%1").arg(i % 20);
        fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(start + qint64(i) * 3'600'000);
        fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(start + qint64(i) * 3'600'000 + 1'200'000);
        fields.secondsOnline = 1200;
        fields.finished = true;
        const QString id = QStringLiteral("s-%1").arg(i);
        documents.append({ account + QStringLiteral("/sessions/") + id, Session(id, fields).forRequest() });
    }
    return documents;
}

std::unique_ptr<EmbeddedDefault> openCloud(const QString& folder)
{
    auto opened = EmbeddedDefault::open({ folder, AppSharedPreferences::env(), false });
    if (!opened.ok())
        qFatal("%s", qPrintable(opened.error().toString()));
    return opened.takeValue();
}

// Closes the seeding's backend the way a program's end leaves it to the next start. Its worker
// took the store's lease, and a holder whose process still runs (this benchmark) is waited out
// until the lease expires: the program would open its backend's listeners on the family only a
// minute or two after its start, after a fresh case's figure is taken but before a road's. A
// program that ended is known gone and its lease is taken over at once, as here.
void closeCloud(std::unique_ptr<EmbeddedDefault>& cloud)
{
    check(StoreFixture::await(cloud->backend()
                                  .store()
                                  ->collection(BackgroundWorker::leaseCollection)
                                  .doc(QStringLiteral("worker"))
                                  .remove()));
    cloud.reset();
}

// The family of the fixture, written through the backend's own store handle; nobody signed in.
void seedFamily(const QString& folder)
{
    std::unique_ptr<EmbeddedDefault> cloud = openCloud(folder);
    std::shared_ptr<DocumentDatabase> store = cloud->backend().store();
    FamilyIds ids { .account = kAccount, .childAvatars = {}, .childUsers = {}, .devices = {} };
    const QString account = QStringLiteral("accounts/") + kAccount;
    QList<std::pair<QString, DocumentMap>> documents;
    documents.append({ account, DocumentMap { { QStringLiteral("name"), QStringLiteral("Bench") } } });
    for (int i = 0; i < 6; ++i) {
        Avatar::Fields fields;
        fields.userType = UserType::CHILD;
        fields.name = QStringLiteral("Child %1").arg(i);
        fields.userId = QStringLiteral("u-child-%1").arg(i);
        const QString id = QStringLiteral("av-child-%1").arg(i);
        ids.childAvatars << id;
        ids.childUsers << fields.userId;
        documents.append({ account + QStringLiteral("/avatars/") + id, Avatar(id, fields).forRequest() });
    }
    for (int i = 0; i < 3; ++i)
        ids.devices << QStringLiteral("pc-bench-%1").arg(i);
    documents.append(familyContent(ids));
    commitInBatches(*store, documents);
    closeCloud(cloud);
}

// What a child's PC of the fixture was seeded with.
struct SeededSession {
    FamilyIds ids;
    QString parentAvatar;
};

// The same family, but as the program finds it on a child's PC: a parent signed up through
// the backend with a password (the session file keeps the sign-in), answered the sign-up
// questions with six children, this PC is the family's child device, and the program's
// settings remember the first child in the family's starter mode. At start the program
// signs in again, finds its device and opens the child's dashboard, which starts the
// session. A parent who has used the program before (`parentHasUsedIt`) has a PIN
// (`parentPin`) and has seen the dashboard's tour.
const QString parentPin = QStringLiteral("2580");

SeededSession seedChildSessionFamily(const QString& folder, bool parentHasUsedIt)
{
    std::unique_ptr<EmbeddedDefault> cloud = openCloud(folder);
    FirebaseAuth& auth = *cloud->auth().auth();
    const auto made = StoreFixture::await(auth.createUserWithEmailAndPassword(
        QStringLiteral("parent@bench.invalid"), QStringLiteral("Bench-Pass-42")));
    if (!made.ok())
        qFatal("%s", qPrintable(made.error().toString()));
    const QString uid = made.value().uid;
    // The backend makes the new family and gives the parent its claim.
    QString account;
    (void)waitUntil(
        [&] {
            const auto identity = cloud->backend().identities().byUid(uid);
            const DocumentValue claim
                = identity ? identity->claims.value(QLatin1String(ClaimNames::accountId)) : DocumentValue();
            account = claim.isText() ? claim.toText() : QString();
            return !account.isEmpty();
        },
        60'000);
    if (account.isEmpty())
        qFatal("The backend made no family for the new parent");
    if (!StoreFixture::await(auth.getIdToken(true)).ok())
        qFatal("The parent's token was not renewed");

    QList<OnboardingChildEntity> children;
    for (int i = 0; i < 6; ++i)
        children.append(OnboardingChildEntity({ .name = QStringLiteral("Child %1").arg(i) }));
    const OnboardingEntity answers(QStringLiteral("Parent"), QStringLiteral("Bench"),
        QStringLiteral("parent@bench.invalid"), true, children);
    DocumentMap data = answers.toJson();
    data.insert(QStringLiteral("lang"), QStringLiteral("en"));
    const auto applied = StoreFixture::await(cloud->functions().applyOnBoardDataNew(account, data));
    if (!applied.ok() || applied.value())
        qFatal("The sign-up answers were not applied: %s",
            qPrintable(applied.ok() ? *applied.value() : applied.error().toString()));

    // The starter mode open all day, so that the session runs whatever the hour of the run.
    const TimeSlot allDay({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" }, QStringLiteral("00:00:00"),
        QStringLiteral("default"), QStringLiteral("00:00:00"));
    check(StoreFixture::await(
        cloud->backend()
            .store()
            ->doc(QStringLiteral("accounts/%1/profiles/%2").arg(account, IdentitySetup::starterModeId))
            .update(DocumentMap {
                { QStringLiteral("timeSlots"), DocumentList { DocumentValue(allDay.forRequest()) } } })));

    // The backend names a child after the parent and the child's place in the answers.
    FamilyIds ids { .account = account, .childAvatars = {}, .childUsers = {}, .devices = {} };
    for (int i = 0; i < 6; ++i) {
        ids.childUsers << QStringLiteral("kid-%1-%2").arg(i).arg(uid);
        ids.childAvatars << QStringLiteral("av-") + ids.childUsers.last();
        ids.devices << QStringLiteral("pc-bench-%1").arg(i);
    }
    ids.devices = ids.devices.mid(0, 3);
    commitInBatches(*cloud->backend().store(), familyContent(ids, [](int i, Device::Fields& fields) {
        fields.childDevice = true;
        fields.enableTimeTracking = true;
        fields.deviceUsageType = i == 0 ? DeviceUsageType::ONLY_CHILD : DeviceUsageType::MIXED;
    }));
    SeededSession seeded { .ids = ids, .parentAvatar = {} };
    if (parentHasUsedIt) {
        const std::optional<QString> pin = StoreFixture::await(User::encode(parentPin));
        const DocumentMap used { { QStringLiteral("pin"), pin.value_or(QString()) },
            { QStringLiteral("metadata.dashboardCoachMarkShownDesktop"), DocumentValue(true) } };
        check(
            StoreFixture::await(cloud->backend().store()->doc(QStringLiteral("users/") + uid).update(used)));
        const auto avatars = StoreFixture::await(
            cloud->backend()
                .store()
                ->collection(QStringLiteral("accounts/") + account + QStringLiteral("/avatars"))
                .get());
        if (!avatars.ok())
            qFatal("%s", qPrintable(avatars.error().toString()));
        for (const DocumentSnapshot& avatar : avatars.value().documents()) {
            if (avatar.data().value(QStringLiteral("userType")).toText() == QLatin1String("ACCOUNT_MANAGER"))
                seeded.parentAvatar = avatar.id();
        }
        if (seeded.parentAvatar.isEmpty())
            qFatal("The family has no parent's avatar");
    }
    closeCloud(cloud);

    // This PC's id, kept by the desktop host in the data folder.
    QFile deviceId(QDir(folder).filePath(LinuxNativeHost::deviceIdFileName));
    if (!deviceId.open(QIODevice::WriteOnly) || deviceId.write(ids.devices.first().toUtf8()) < 0)
        qFatal("The device id cannot be written");
    deviceId.close();

    // The child and the mode chosen on this PC, as the program's settings keep them.
    AppSharedPreferences& preferences = AppSharedPreferences::instance();
    preferences.initialize(folder);
    const bool stored = StoreFixture::await(preferences.setAccountId(account))
        && StoreFixture::await(preferences.setLoggedAccountId(account))
        && StoreFixture::await(preferences.setDeviceId(ids.devices.first()))
        && StoreFixture::await(preferences.setUserId(ids.childUsers.first()))
        && StoreFixture::await(preferences.setAvatarId(ids.childAvatars.first()))
        && StoreFixture::await(preferences.setProfileId(IdentitySetup::starterModeId));
    if (!stored)
        qFatal("The chosen child and mode were not stored");
    // Written out; the next case's seeding opens its own folder's settings.
    preferences.closeForTesting();
    return seeded;
}

QString seedChildSession(const QString& folder)
{
    seedChildSessionFamily(folder, false);
    return {};
}

// The road of a parent's use, from the child's dashboard and back to it, `rounds` times: the
// parent takes the PC over with the PIN, looks at the home, a child's details (each of its
// tabs), the modes, the activities and the devices, and gives the PC back to the first child in
// a mode. The program tells "road mark round <n>" at the end of each round.
QString parentRoad(const SeededSession& seeded, int rounds)
{
    const QString child = seeded.ids.childAvatars.first();
    // A person's dwell on each screen; the smoke run, which measures nothing, dwells a tenth as
    // long (each click still waits until its control shows and holds still).
    const bool smoke = qEnvironmentVariableIsSet("ZENTAVO_BENCH_SMOKE");
    const auto pause = [smoke](int ms) { return QStringLiteral("pause %1").arg(smoke ? ms / 10 : ms); };
    QStringList steps;
    for (int round = 1; round <= rounds; ++round) {
        steps << QStringLiteral("wait global::change_user") << pause(2000)
              << QStringLiteral("click global::change_user")
              << QStringLiteral("click tid_user_") + seeded.parentAvatar;
        for (const QChar digit : parentPin)
            steps << QStringLiteral("click tid_pin_btn_") + digit;
        steps << QStringLiteral("click global::tid_next") << QStringLiteral("wait MobileParentHome")
              << pause(3000) << QStringLiteral("click tid_avatar_name_Child 0")
              << QStringLiteral("wait AvatarDetailsTabs") << pause(2000);
        for (const char* tab : { "activities", "transactions", "modes", "sessions", "summary" })
            steps << QStringLiteral("click tab_") + QLatin1String(tab) << pause(2000);
        steps << QStringLiteral("click tid_back") << QStringLiteral("wait MobileParentHome")
              << QStringLiteral("click drawer_mobile::tid_modes_manage")
              << QStringLiteral("wait ModesScreenMobileWeb") << pause(3000)
              << QStringLiteral("click global::activities")
              << QStringLiteral("wait ActivitiesScreenMobileWeb") << pause(3000)
              << QStringLiteral("click app_constants::pagetitle_devices")
              << QStringLiteral("wait DevicesScreenMobileWeb") << pause(3000)
              << QStringLiteral("click global::dashboard") << QStringLiteral("wait MobileParentHome")
              << pause(2000) << QStringLiteral("click global::change_user")
              << QStringLiteral("click tid_user_") + child << QStringLiteral("click tid_select_mode_*")
              << QStringLiteral("click global::apply") << QStringLiteral("wait global::change_user")
              << QStringLiteral("mark round %1").arg(round);
    }
    return steps.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString seedParentRoad(const QString& folder)
{
    const int rounds = qEnvironmentVariableIsSet("ZENTAVO_BENCH_SMOKE") ? 1 : 3;
    return parentRoad(seedChildSessionFamily(folder, true), rounds);
}

QString desktopProgram()
{
    const QString named = qEnvironmentVariable("ZENTAVO_DESKTOP_PROGRAM");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../src/app/zentavo-desktop"));
}

QByteArray readProc(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 statusKb(qint64 pid, const QByteArray& key)
{
    for (const QByteArray& line : readProc(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// CPU time in ns and context switches (each one a wake-up or a preemption) of every thread;
// the voluntary ones alone are the wake-ups (a thread that slept), the others preemptions by
// whatever else runs on the same core.
struct ThreadTotals {
    qint64 cpuNs = 0;
    qint64 switches = 0;
    qint64 voluntary = 0;
};

// The totals of all threads, and of each thread by its id with its name.
struct ProcessActivity {
    ThreadTotals total;
    QMap<QString, std::pair<QString, ThreadTotals>> threads;
};

ProcessActivity activityOf(qint64 pid)
{
    ProcessActivity activity;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ThreadTotals thread;
        const QByteArray schedstat = readProc(tasks.filePath(task) + QStringLiteral("/schedstat"));
        thread.cpuNs = schedstat.split(' ').value(0).toLongLong();
        for (const QByteArray& line :
            readProc(tasks.filePath(task) + QStringLiteral("/status")).split('\n')) {
            const bool voluntary = line.startsWith("voluntary_ctxt_switches:");
            if (voluntary || line.startsWith("nonvoluntary_ctxt_switches:")) {
                const qint64 count = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
                thread.switches += count;
                thread.voluntary += voluntary ? count : 0;
            }
        }
        activity.total.cpuNs += thread.cpuNs;
        activity.total.switches += thread.switches;
        activity.total.voluntary += thread.voluntary;
        const QString name
            = QString::fromLocal8Bit(readProc(tasks.filePath(task) + QStringLiteral("/comm")).trimmed());
        activity.threads.insert(
            task, { task == QString::number(pid) ? name + QStringLiteral(" (main)") : name, thread });
    }
    return activity;
}

// The activity of every thread that lived over the next `ms`, from `before`: the threads are
// read once a second, and one that ended in between counts up to its last reading (a pooled
// thread that ends during the time would otherwise take its whole life out of the totals).
ProcessActivity idleActivity(qint64 pid, const ProcessActivity& before, int ms)
{
    ProcessActivity seen = before;
    const auto read = [&] {
        const ProcessActivity now = activityOf(pid);
        for (auto it = now.threads.cbegin(); it != now.threads.cend(); ++it)
            seen.threads.insert(it.key(), it.value());
    };
    QEventLoop loop;
    QTimer reading;
    reading.setInterval(1000);
    QObject::connect(&reading, &QTimer::timeout, &loop, read);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    reading.start();
    loop.exec();
    read();
    seen.total = {};
    for (const auto& [name, thread] : std::as_const(seen.threads)) {
        seen.total.cpuNs += thread.cpuNs;
        seen.total.switches += thread.switches;
        seen.total.voluntary += thread.voluntary;
    }
    return seen;
}

// Wake-ups a second by thread name over the idle time (threads of one name summed; a thread
// that came or went counts from zero), the busiest first.
QList<std::pair<double, QString>> wakeUpsByThread(
    const ProcessActivity& before, const ProcessActivity& after, double seconds)
{
    QMap<QString, std::pair<qint64, qint64>> byName;
    for (auto it = after.threads.cbegin(); it != after.threads.cend(); ++it) {
        const auto earlier = before.threads.value(it.key());
        auto& sums = byName[it.value().first];
        sums.first += it.value().second.voluntary - earlier.second.voluntary;
        sums.second += it.value().second.switches - earlier.second.switches;
    }
    QList<std::pair<double, QString>> sorted;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        if (it.value().second > 0)
            sorted.append({ static_cast<double>(it.value().first) / seconds,
                QStringLiteral("%1 (all switches %2)")
                    .arg(it.key())
                    .arg(static_cast<double>(it.value().second) / seconds, 0, 'f', 2) });
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return sorted;
}

// The main thread's wake-ups a second by cause, from the program's own report lines written
// over the idle time ("zentavo: woke <n> for <cause>"), the most frequent first.
QList<std::pair<double, QString>> wakeUpsByCause(const QByteArray& lines, double seconds)
{
    static const QByteArray prefix = "zentavo: woke ";
    QMap<QString, qint64> byCause;
    for (const QByteArray& line : lines.split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        const qsizetype space = line.indexOf(" for ", prefix.size());
        if (space < 0)
            continue;
        byCause[QString::fromLocal8Bit(line.mid(space + 5))]
            += line.mid(prefix.size(), space - prefix.size()).toLongLong();
    }
    QList<std::pair<double, QString>> sorted;
    for (auto it = byCause.cbegin(); it != byCause.cend(); ++it)
        sorted.append({ static_cast<double>(it.value()) / seconds, it.key() });
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return sorted;
}

// Resident kB by mapping: a file's name, or the kind of anonymous memory.
QList<std::pair<qint64, QString>> residentByMapping(qint64 pid)
{
    QMap<QString, qint64> byName;
    QString current;
    for (const QByteArray& line : readProc(QStringLiteral("/proc/%1/smaps").arg(pid)).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.isEmpty() || fields.first().isEmpty())
            continue;
        if (!fields.first().endsWith(':')) {
            const QString path = fields.size() >= 6 ? QString::fromLocal8Bit(fields.at(5)) : QString();
            current = path.isEmpty() ? QStringLiteral("[anonymous]") : path.section(QLatin1Char('/'), -1);
            continue;
        }
        if (fields.first() == "Rss:")
            byName[current] += fields.value(1).toLongLong();
    }
    QList<std::pair<qint64, QString>> sorted;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        sorted.append({ it.value(), it.key() });
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return sorted;
}

// What a case starts from: the program (the desktop program, or the bare window beside which
// it is measured), the seeding of its data folder, which gives the road to walk ("" for
// none), and a line the program writes once it is in the state to measure ("" for none).
struct Case {
    QString program;
    std::function<QString(const QString& dataFolder)> seed;
    QByteArray readyLine;
    // Where the figures of this case are kept for the cases after it ("" for nowhere).
    QString keptAs;
    // The program's command line.
    QStringList arguments;
    // Started once before, until its first frame, in the same home: a later start is measured.
    bool startedBefore = false;
};

// The resident memory of the cases run before, by the name they were kept as: the ratios of
// the later cases are taken against them, within one run.
QMap<QString, double>& residentOfEarlierCases()
{
    static QMap<QString, double> kept;
    return kept;
}

QString bareWindowProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bare_widgets_window"));
}

// Takes a picture of the X display when ZENTAVO_BENCH_SCREENSHOT names a file, to check what
// the program showed while it was measured.
void screenshotIfAsked(bool onDisplay)
{
    const QString file = qEnvironmentVariable("ZENTAVO_BENCH_SCREENSHOT");
    if (file.isEmpty() || !onDisplay)
        return;
    if (QProcess::execute(
            QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), file })
        != 0)
        std::fprintf(stderr, "No screenshot taken (ImageMagick's import)\n");
}

// Writes what the program wrote on its standard error to the file ZENTAVO_BENCH_PROGRAM_LOG
// names, to read where a case went astray.
void keepProgramLogIfAsked(const QByteArray& errors)
{
    const QString name = qEnvironmentVariable("ZENTAVO_BENCH_PROGRAM_LOG");
    QFile file(name);
    if (!name.isEmpty() && (!file.open(QIODevice::WriteOnly) || file.write(errors) < 0))
        std::fprintf(stderr, "The program's log was not written to %s\n", qPrintable(name));
}

void measureDesktopProgram(benchmark::State& state, const Case& startState)
{
    const bool smoke = qEnvironmentVariableIsSet("ZENTAVO_BENCH_SMOKE");
    const int settleMs = smoke ? 2'000 : 30'000;
    const int idleMs = smoke ? 2'000 : 60'000;
    const QString program = startState.program.isEmpty() ? desktopProgram() : startState.program;
    if (!QFile::exists(program)) {
        state.SkipWithError(qPrintable(program + QStringLiteral(" is not built")));
        return;
    }
    QTemporaryDir home;
    // Where the program keeps its data for this home (its organisation and name below the
    // data folder).
    const QString dataFolder = home.filePath(QStringLiteral("data/com.zentavo/zentavo"));
    QDir().mkpath(dataFolder);
    const QString road = startState.seed ? startState.seed(dataFolder) : QString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QString::fromLatin1(FirstFrameReporter::environmentName), QStringLiteral("1"));
    environment.insert(QString::fromLatin1(WakeUpReporter::environmentName), QStringLiteral("1"));
    if (!road.isEmpty()) {
        QFile steps(home.filePath(QStringLiteral("road.txt")));
        if (!steps.open(QIODevice::WriteOnly) || steps.write(road.toUtf8()) < 0)
            qFatal("The road cannot be written");
        environment.insert(QString::fromLatin1(ScriptedRoad::environmentName), steps.fileName());
    }
    const bool onDisplay = environment.contains(QStringLiteral("DISPLAY"))
        && environment.value(QStringLiteral("QT_QPA_PLATFORM")) != QLatin1String("offscreen");
    if (!onDisplay)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    double firstFrameMs = -1;
    double residentMb = 0;
    double cpuPercent = 0;
    double wakeUps = 0;
    double sleeps = 0;
    QList<std::pair<qint64, QString>> mappings;
    QList<std::pair<double, QString>> threads;
    QList<std::pair<double, QString>> causes;
    // The resident memory at each of the road's marks, as the program told them.
    QList<std::pair<QString, double>> marks;
    if (startState.startedBefore) {
        QProcess first;
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::SeparateChannels);
        QByteArray printed;
        QObject::connect(
            &first, &QProcess::readyReadStandardError, [&] { printed += first.readAllStandardError(); });
        first.start(program, startState.arguments);
        const bool framed = waitUntil(
            [&] { return printed.contains(" first frame after ") || first.state() == QProcess::NotRunning; },
            60'000);
        // What the start began (the texts, the pinning) settles before it ends.
        runEventsFor(smoke ? 1'000 : 5'000);
        first.terminate();
        if (!first.waitForFinished(10'000))
            first.kill();
        first.waitForFinished(5'000);
        if (!framed || !printed.contains(" first frame after ")) {
            state.SkipWithError("the program's first start showed no frame");
            return;
        }
    }
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QByteArray errors;
        QElapsedTimer clock;
        qint64 pid = 0;
        QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
            const qsizetype from = errors.size();
            errors += process.readAllStandardError();
            if (firstFrameMs < 0 && errors.contains(" first frame after "))
                firstFrameMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            static const QByteArray mark = ": mark ";
            for (qsizetype at = errors.indexOf(mark, std::max<qsizetype>(0, from - mark.size())); at >= 0;
                 at = errors.indexOf(mark, at + 1)) {
                const qsizetype lineEnd = errors.indexOf('\n', at);
                marks.append({ QString::fromLocal8Bit(errors.mid(
                                   at + mark.size(), lineEnd < 0 ? -1 : lineEnd - at - mark.size())),
                    static_cast<double>(statusKb(pid, "VmRSS")) / 1024.0 });
            }
        });
        clock.start();
        process.start(program, startState.arguments);
        if (!process.waitForStarted(10'000)) {
            state.SkipWithError("the program did not start");
            return;
        }
        pid = process.processId();
        // The state to measure is reached within a few seconds of a quiet machine's start, a road
        // within minutes; a slow start (a loaded machine, a sanitizer build) gets more. Then
        // the program settles as long again as the fresh start does.
        const auto ready
            = [&] { return startState.readyLine.isEmpty() || errors.contains(startState.readyLine); };
        (void)waitUntil(
            [&] {
                return ready() || errors.contains("zentavo: road blocked")
                    || process.state() != QProcess::Running;
            },
            road.isEmpty() ? 60'000 : 20 * 60'000);
        runEventsFor(settleMs);
        state.PauseTiming();
        residentMb = static_cast<double>(statusKb(pid, "VmRSS")) / 1024.0;
        mappings = residentByMapping(pid);
        const ProcessActivity before = activityOf(pid);
        const qsizetype idleFrom = errors.size();
        QElapsedTimer idle;
        idle.start();
        // Only this process's own waiting: the loop here sleeps but for its readings of the
        // program's threads, once a second, and touches nothing of the program's.
        const ProcessActivity after = idleActivity(pid, before, idleMs);
        const double seconds = static_cast<double>(idle.nsecsElapsed()) / 1e9;
        cpuPercent = static_cast<double>(after.total.cpuNs - before.total.cpuNs) / 1e9 / seconds * 100.0;
        wakeUps = static_cast<double>(after.total.switches - before.total.switches) / seconds;
        sleeps = static_cast<double>(after.total.voluntary - before.total.voluntary) / seconds;
        threads = wakeUpsByThread(before, after, seconds);
        causes = wakeUpsByCause(errors.mid(idleFrom), seconds);
        const bool running = process.state() == QProcess::Running;
        if (running)
            screenshotIfAsked(onDisplay);
        keepProgramLogIfAsked(errors);
        process.terminate();
        if (!process.waitForFinished(10'000))
            process.kill();
        process.waitForFinished(5'000);
        state.ResumeTiming();
        if (!running) {
            state.SkipWithError(qPrintable(
                QStringLiteral("the program ended early: ") + QString::fromLocal8Bit(errors.right(2000))));
            return;
        }
        if (!ready()) {
            state.SkipWithError(qPrintable(QStringLiteral("the program never wrote \"")
                + QString::fromLatin1(startState.readyLine) + QStringLiteral("\": ")
                + QString::fromLocal8Bit(errors.right(3000))));
            return;
        }
    }
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["rss_mb"] = residentMb;
    state.counters["idle_cpu_percent"] = cpuPercent;
    state.counters["idle_wakeups_per_s"] = wakeUps;
    state.counters["idle_voluntary_per_s"] = sleeps;
    state.counters["on_x_display"] = onDisplay ? 1 : 0;
    const QMap<QString, double>& earlier = residentOfEarlierCases();
    if (earlier.contains(QStringLiteral("bare")) && startState.keptAs != QLatin1String("bare"))
        state.counters["rss_vs_bare_window"] = residentMb / earlier.value(QStringLiteral("bare"));
    if (!road.isEmpty() && earlier.contains(QStringLiteral("session")))
        state.counters["rss_vs_fresh_session"] = residentMb / earlier.value(QStringLiteral("session"));
    if (!startState.keptAs.isEmpty())
        residentOfEarlierCases().insert(startState.keptAs, residentMb);
    std::printf("Resident memory by mapping (kB), %s:\n", onDisplay ? "X display" : "offscreen");
    for (qsizetype i = 0; i < std::min<qsizetype>(15, mappings.size()); ++i)
        std::printf(
            "  %8lld  %s\n", static_cast<long long>(mappings.at(i).first), qPrintable(mappings.at(i).second));
    if (!marks.isEmpty()) {
        std::printf("Resident memory (MB) along the road:\n");
        for (const auto& [mark, resident] : std::as_const(marks))
            std::printf("  %8.1f  at the end of %s\n", resident, qPrintable(mark));
    }
    std::printf("Idle wake-ups a second (voluntary switches) by thread:\n");
    for (const auto& [perSecond, thread] : threads)
        std::printf("  %8.2f  %s\n", perSecond, qPrintable(thread));
    std::printf("The main thread's wake-ups a second by what it handled first:\n");
    for (qsizetype i = 0; i < std::min<qsizetype>(25, causes.size()); ++i)
        std::printf("  %8.3f  %s\n", causes.at(i).first, qPrintable(causes.at(i).second));
    std::fflush(stdout);
}

// The anchor: a bare Qt Widgets window of two fields, a label and a button.
void BM_BareWidgetsWindow(benchmark::State& state)
{
    measureDesktopProgram(state,
        { .program = bareWindowProgram(),
            .seed = {},
            .readyLine = {},
            .keptAs = QStringLiteral("bare"),
            .arguments = {},
            .startedBefore = false });
}

// Nobody signed in: the program shows the sign-in page.
void BM_DesktopProgramMemoryAndIdle(benchmark::State& state)
{
    measureDesktopProgram(state,
        { .program = {},
            .seed =
                [](const QString& folder) {
                    seedFamily(folder);
                    return QString();
                },
            .readyLine = {},
            .keptAs = {},
            .arguments = {},
            .startedBefore = false });
}

// A child's session runs on this PC: the program shows the child's dashboard and counts its
// time. Measured once the session has started.
void BM_DesktopProgramChildSessionIdle(benchmark::State& state)
{
    measureDesktopProgram(state,
        { .program = {},
            .seed = seedChildSession,
            .readyLine = " started. Avatar: ",
            .keptAs = QStringLiteral("session"),
            .arguments = {},
            .startedBefore = false });
}

// The same child's session after a parent's use of the program: measured once the road has
// brought the PC back to the child.
void BM_DesktopProgramAfterParentRoad(benchmark::State& state)
{
    measureDesktopProgram(state,
        { .program = {},
            .seed = seedParentRoad,
            .readyLine = "zentavo: road done",
            .keptAs = {},
            .arguments = {},
            .startedBefore = false });
}

// A family's server for the program to be a client of: `zentavo-backend --serve` on the
// loopback interface, with a certificate and a data folder of its own.
class LoopbackFamilyServer {
public:
    // The server's address once it serves, or the reason it does not.
    Outcome<QUrl> start()
    {
        const QString program
            = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../zentavo-backend"));
        if (!QFile::exists(program))
            return Error(QStringLiteral("not-found"), program + QStringLiteral(" is not built"));
        quint16 port = 0;
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        const TestCertificate certificate = TestCertificate::make(
            QStringLiteral("localhost"), { QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1") });
        const QString certificateFile = folder_.filePath(QStringLiteral("server.pem"));
        const QString keyFile = folder_.filePath(QStringLiteral("server.key"));
        if (!certificate.writeTo(certificateFile, keyFile))
            return Error(QStringLiteral("internal"), QStringLiteral("the certificate cannot be written"));
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(program,
            { QStringLiteral("--serve"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                QStringLiteral("--tls-cert"), certificateFile, QStringLiteral("--tls-key"), keyFile,
                QStringLiteral("--public-url"), QStringLiteral("https://127.0.0.1:%1").arg(port),
                QStringLiteral("--data"), folder_.filePath(QStringLiteral("server")) });
        QByteArray printed;
        (void)waitUntil(
            [&] {
                printed += process_.readAllStandardOutput();
                return printed.contains("Serving the family") || process_.state() == QProcess::NotRunning;
            },
            60'000);
        if (!printed.contains("Serving the family"))
            return Error(QStringLiteral("unavailable"),
                QStringLiteral("the server did not start: ")
                    + QString::fromLocal8Bit(process_.readAllStandardError()));
        return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port));
    }

    ~LoopbackFamilyServer()
    {
        process_.terminate();
        if (!process_.waitForFinished(10'000))
            process_.kill();
        process_.waitForFinished(5'000);
    }

private:
    QTemporaryDir folder_;
    QProcess process_;
};

// Nobody signed in, the program a client of a family's server (reached at once, on this
// machine): the same sign-in page as the embedded default's, connected to the server's store;
// a later start finds the program started once before in the same home (its cache file made,
// the server's certificate pinned).
void measureDesktopProgramOnFamilyServer(benchmark::State& state, bool startedBefore)
{
    LoopbackFamilyServer server;
    const Outcome<QUrl> url = server.start();
    if (!url.ok()) {
        state.SkipWithError(qPrintable(url.error().toString()));
        return;
    }
    measureDesktopProgram(state,
        { .program = {},
            .seed = {},
            .readyLine = {},
            .keptAs = {},
            .arguments = { QStringLiteral("--server"), url.value().toString() },
            .startedBefore = startedBefore });
}

void BM_DesktopProgramOnFamilyServerIdle(benchmark::State& state)
{
    measureDesktopProgramOnFamilyServer(state, false);
}

void BM_DesktopProgramOnFamilyServerLaterStart(benchmark::State& state)
{
    measureDesktopProgramOnFamilyServer(state, true);
}

BENCHMARK(BM_BareWidgetsWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopProgramMemoryAndIdle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopProgramOnFamilyServerIdle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopProgramOnFamilyServerLaterStart)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopProgramChildSessionIdle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopProgramAfterParentRoad)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
