// The desktop program as a person starts it: the real executable, with a home folder of its
// own whose store holds one family (6 children, 3 devices, 20 modes, 200 activities and 10,000
// sessions), on the X display of the environment (offscreen when there is none). Two cases:
// nobody signed in (the sign-in page), and a child's session running on this PC (a parent
// signed in, this PC the family's child device, a child and a mode chosen: the child's
// dashboard). Reported: the time from the start of the process to its first painted frame,
// the resident memory 30 s after start with the mappings that hold most of it, and the idle
// cost over the next 60 s: the share of one core the program's threads used and how often
// they woke, by thread, and for the main thread by what woke it (the program's own report,
// `WakeUpReporter`). ZENTAVO_DESKTOP_PROGRAM names another executable; ZENTAVO_BENCH_SCREENSHOT names
// a picture of the X display taken at the end of the idle time; ZENTAVO_BENCH_SMOKE=1 (the
// ctest smoke run) stores 200 sessions, waits 2 s and watches 2 s.
#include "app/first_frame_reporter.h"
#include "app/wake_up_reporter.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/identity_setup.h"
#include "backend/local_backend.h"
#include "cloud/claim_names.h"
#include "cloud/document_database.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/function_client.h"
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
#include "support/cloud/store_fixture.h"
#include "support/foundation/wait_until.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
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
}

// The same family, but as the program finds it on a child's PC: a parent signed up through
// the backend with a password (the session file keeps the sign-in), answered the sign-up
// questions with six children, this PC is the family's child device, and the program's
// settings remember the first child in the family's starter mode. At start the program
// signs in again, finds its device and opens the child's dashboard, which starts the
// session.
void seedChildSession(const QString& folder)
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
    cloud.reset();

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

// What a case starts from: the seeding of the program's data folder, and a line the program
// writes once it is in the state to measure ("" for none).
struct Case {
    std::function<void(const QString& dataFolder)> seed;
    QByteArray readyLine;
};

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

void measureDesktopProgram(benchmark::State& state, const Case& startState)
{
    const bool smoke = qEnvironmentVariableIsSet("ZENTAVO_BENCH_SMOKE");
    const qint64 settleMs = smoke ? 2'000 : 30'000;
    const qint64 idleMs = smoke ? 2'000 : 60'000;
    const QString program = desktopProgram();
    if (!QFile::exists(program)) {
        state.SkipWithError("the desktop program is not built");
        return;
    }
    QTemporaryDir home;
    // Where the program keeps its data for this home (its organisation and name below the
    // data folder).
    const QString dataFolder = home.filePath(QStringLiteral("data/com.zentavo/zentavo"));
    QDir().mkpath(dataFolder);
    startState.seed(dataFolder);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QString::fromLatin1(FirstFrameReporter::environmentName), QStringLiteral("1"));
    environment.insert(QString::fromLatin1(WakeUpReporter::environmentName), QStringLiteral("1"));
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
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QByteArray errors;
        QElapsedTimer clock;
        QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
            errors += process.readAllStandardError();
            if (firstFrameMs < 0 && errors.contains("zentavo: first frame after"))
                firstFrameMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        });
        clock.start();
        process.start(program, {});
        if (!process.waitForStarted(10'000)) {
            state.SkipWithError("the desktop program did not start");
            return;
        }
        const qint64 pid = process.processId();
        runEventsFor(static_cast<int>(settleMs));
        // A slow start (a loaded machine, a sanitizer build) gets up to a minute more to reach
        // the state to measure.
        const auto ready
            = [&] { return startState.readyLine.isEmpty() || errors.contains(startState.readyLine); };
        (void)waitUntil([&] { return ready() || process.state() != QProcess::Running; }, 60'000);
        state.PauseTiming();
        residentMb = static_cast<double>(statusKb(pid, "VmRSS")) / 1024.0;
        mappings = residentByMapping(pid);
        const ProcessActivity before = activityOf(pid);
        const qsizetype idleFrom = errors.size();
        QElapsedTimer idle;
        idle.start();
        // Only this process's own waiting: the loop here sleeps but for its readings of the
        // program's threads, once a second, and touches nothing of the program's.
        const ProcessActivity after = idleActivity(pid, before, static_cast<int>(idleMs));
        const double seconds = static_cast<double>(idle.nsecsElapsed()) / 1e9;
        cpuPercent = static_cast<double>(after.total.cpuNs - before.total.cpuNs) / 1e9 / seconds * 100.0;
        wakeUps = static_cast<double>(after.total.switches - before.total.switches) / seconds;
        sleeps = static_cast<double>(after.total.voluntary - before.total.voluntary) / seconds;
        threads = wakeUpsByThread(before, after, seconds);
        causes = wakeUpsByCause(errors.mid(idleFrom), seconds);
        const bool running = process.state() == QProcess::Running;
        if (running)
            screenshotIfAsked(onDisplay);
        process.terminate();
        if (!process.waitForFinished(10'000))
            process.kill();
        process.waitForFinished(5'000);
        state.ResumeTiming();
        if (!running) {
            state.SkipWithError(qPrintable(QStringLiteral("the desktop program ended early: ")
                + QString::fromLocal8Bit(errors.right(2000))));
            return;
        }
        if (!ready()) {
            state.SkipWithError(qPrintable(QStringLiteral("the desktop program never wrote \"")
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
    std::printf("Resident memory by mapping (kB), %s:\n", onDisplay ? "X display" : "offscreen");
    for (qsizetype i = 0; i < std::min<qsizetype>(15, mappings.size()); ++i)
        std::printf(
            "  %8lld  %s\n", static_cast<long long>(mappings.at(i).first), qPrintable(mappings.at(i).second));
    std::printf("Idle wake-ups a second (voluntary switches) by thread:\n");
    for (const auto& [perSecond, thread] : threads)
        std::printf("  %8.2f  %s\n", perSecond, qPrintable(thread));
    std::printf("The main thread's wake-ups a second by what it handled first:\n");
    for (qsizetype i = 0; i < std::min<qsizetype>(25, causes.size()); ++i)
        std::printf("  %8.3f  %s\n", causes.at(i).first, qPrintable(causes.at(i).second));
    std::fflush(stdout);
}

// Nobody signed in: the program shows the sign-in page.
void BM_DesktopProgramMemoryAndIdle(benchmark::State& state)
{
    measureDesktopProgram(state, { .seed = seedFamily, .readyLine = {} });
}

// A child's session runs on this PC: the program shows the child's dashboard and counts its
// time. Measured once the session has started.
void BM_DesktopProgramChildSessionIdle(benchmark::State& state)
{
    measureDesktopProgram(state, { .seed = seedChildSession, .readyLine = " started. Avatar: " });
}

BENCHMARK(BM_DesktopProgramMemoryAndIdle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopProgramChildSessionIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
