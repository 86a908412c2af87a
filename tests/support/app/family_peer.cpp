/*
 * Runs a second copy of the test program as a child process and drives it with text commands, so
 * that tests can have several programs working on one family's data. The FamilyPeer methods are
 * the parent's side: they write a line to the child's input and wait for a marked line on its
 * output. serve() is the child's side: it reads lines, hands them one at a time to Peer::run() and
 * prints the answer, `ok` or `err` with details. Peer keeps the opened cloud and its listeners
 * between commands, so `open` or `join` has to come before commands that use the cloud.
 */
#include "support/app/family_peer.h"

#include "backend/background_worker.h"
#include "backend/embedded_default.h"
#include "backend/local_backend.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/function_client.h"
#include "cloud/listener_registration.h"
#include "cloud/query_snapshot.h"
#include "cloud/server_endpoint.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/json_codec.h"
#include "foundation/slow_digest.h"
#include "foundation/timestamp.h"
#include "support/foundation/finish_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTest>

#include <unistd.h>

#include <cstdio>

namespace zentavo {

namespace {
// Written by serve() and looked for by answer(); the two sides have to agree on it.
constexpr const char* answerMark = "family-peer: ";
} // namespace

FamilyPeer::FamilyPeer(const QStringList& arguments)
{
    // The child is this same executable, told apart by the environment variable. Its error output
    // goes straight to the parent's, which leaves standard output for the answers.
    process_.setProgram(QCoreApplication::applicationFilePath());
    process_.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(environmentName), QStringLiteral("1"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

FamilyPeer::~FamilyPeer()
{
    // Kills rather than asks, so a test that fails halfway leaves no child running and does not
    // wait for a stuck one to answer.
    end(true);
}

bool FamilyPeer::start()
{
    process_.start();
    return process_.waitForStarted(10'000);
}

// send() and answer() can also be called apart, to let the peer work on a command while the test
// does something else. The child handles lines one at a time, so answers come in the order of the
// commands.
QString FamilyPeer::command(const QString& line, int timeoutMs)
{
    send(line);
    return answer(timeoutMs);
}

void FamilyPeer::send(const QString& line)
{
    process_.write(line.toUtf8() + '\n');
}

// Empty when time runs out or the child has ended without answering. `timeoutMs` should exceed the
// peer's own wait for the command, such as 20 s for `settled` or 60 s for `writes`: an answer that
// comes later stays queued and would be taken for the next command's.
QString FamilyPeer::answer(int timeoutMs)
{
    // The test framework's own lines share the output: answers carry a mark.
    QString answer;
    const auto next = [this, &answer] {
        // Output arrives in arbitrary pieces, so an unfinished line stays in pending_ until its
        // newline comes. After a marked line the rest also stays there, for the next call.
        pending_ += process_.readAllStandardOutput();
        for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
            const QByteArray line = pending_.left(end);
            pending_.remove(0, end + 1);
            if (line.startsWith(answerMark)) {
                answer = QString::fromUtf8(line.mid(qstrlen(answerMark)));
                return true;
            }
        }
        // Checked after the output is read, so an answer printed just before the child ended is
        // still found. Without this a dead child would cost the full timeout.
        return process_.state() == QProcess::NotRunning;
    };
    if (!QTest::qWaitFor(next, timeoutMs)) {
        return {};
    }
    return answer;
}

// True once the child is gone, also when it was not running to begin with. Without `kill` it sends
// `quit`, whose answer comes after the peer's state is torn down, then waits for the process
// itself to exit.
bool FamilyPeer::end(bool kill)
{
    if (process_.state() == QProcess::NotRunning) {
        return true;
    }
    if (kill) {
        process_.kill();
    } else {
        command(QStringLiteral("quit"));
    }
    return QTest::qWaitFor([this] { return process_.state() == QProcess::NotRunning; }, 30'000);
}

namespace {

// JSON holds a timestamp as {"_seconds", "_nanoseconds"}: made a timestamp again.
DocumentValue revived(const DocumentValue& value)
{
    if (value.isList()) {
        DocumentList list;
        for (const DocumentValue& item : value.toList()) {
            list.append(revived(item));
        }
        return DocumentValue(std::move(list));
    }
    if (!value.isMap()) {
        return value;
    }
    const DocumentMap& map = value.toMap();
    const DocumentValue seconds = map.value(QStringLiteral("_seconds"));
    const DocumentValue nanoseconds = map.value(QStringLiteral("_nanoseconds"));
    // Only a map of exactly these two integers counts: {"_seconds": 1768046400, "_nanoseconds": 0}
    // becomes a timestamp, while the same map with a third key stays a map. Lists and other maps
    // are rebuilt item by item, so timestamps are found at any depth.
    if (map.size() == 2 && seconds.isInteger() && nanoseconds.isInteger()) {
        return DocumentValue(Timestamp(seconds.toInteger(), static_cast<qint32>(nanoseconds.toInteger())));
    }
    DocumentMap made;
    for (const auto& [key, item] : map) {
        made.insert(key, revived(item));
    }
    return DocumentValue(std::move(made));
}

// The machine's clock moved by a fixed amount, so that a peer's time agrees with a test
// program's fake clock (which moves with real time): tokens one mints, the other accepts.
class ShiftedClock final : public ClockSource {
public:
    ShiftedClock(ClockSource& system, qint64 offsetMs)
        : system_(system)
        , offsetMs_(offsetMs)
    {
        // Puts itself in place of the program's clock for as long as it lives; the destructor
        // takes it out again. The wrapped clock is held by reference and has to outlive it.
        install(this);
    }
    ~ShiftedClock() override { install(nullptr); }

    qint64 nowMs() const override { return system_.nowMs() + offsetMs_; }
    // Only the time of day is shifted. Elapsed time and timers pass straight through, so a delay
    // of 100 ms stays 100 ms.
    qint64 elapsedMs() const override { return system_.elapsedMs(); }
    quint64 schedule(qint64 delayMs, qint64 periodMs, std::function<void()> action) override
    {
        return system_.schedule(delayMs, periodMs, std::move(action));
    }
    void cancel(quint64 id) override { system_.cancel(id); }

private:
    ClockSource& system_;
    qint64 offsetMs_;
};

// The peer's side: the cloud and the live queries it keeps.
struct Peer {
    // Declared before `cloud` and so destroyed after it: the cloud closes while the shifted time
    // is still in force.
    std::unique_ptr<ShiftedClock> clock;
    std::unique_ptr<EmbeddedDefault> cloud;
    QHash<QString, QHash<QString, DocumentMap>> delivered;
    QList<ListenerRegistration> listeners;

    // The backend's handle; on a family's server, which keeps the store, the program's own (the
    // signed-in user's, checked there as any program's).
    std::shared_ptr<DocumentDatabase> store() const
    {
        return cloud->familyServer() ? cloud->database() : cloud->backend().store();
    }

    ~Peer()
    {
        // The callbacks hold `this` or a raw pointer to the auth object, so they are removed
        // before the members they use are destroyed.
        for (const ListenerRegistration& listener : listeners) {
            listener.remove();
        }
    }

    static QString ok(const QString& what = {})
    {
        return what.isEmpty() ? QStringLiteral("ok") : "ok " + what;
    }
    // An answer is a single line. A newline inside an error text would cut it short at the parent.
    static QString err(const QString& what) { return "err " + QString(what).replace('\n', ' '); }

    // The first word picks the command and the number of words has to fit. Once the cloud is open,
    // a known verb with the wrong count falls through to `unknown command`; before that it gets
    // `not open`.
    QString run(const QStringList& words)
    {
        const QString verb = words.value(0);
        if (verb == QLatin1String("clock") && words.size() == 2 && !cloud) {
            // The old clock goes before instance() is read, so the new one does not wrap a clock
            // about to be destroyed. Assigning over it instead would run the old destructor last,
            // and its install(nullptr) would take out the new clock. With the system at 1'000'000
            // and 1'500'000 asked for, the offset is 500'000.
            clock.reset();
            ClockSource& system = ClockSource::instance();
            clock = std::make_unique<ShiftedClock>(system, words[1].toLongLong() - system.nowMs());
            return ok();
        }
        if (verb == QLatin1String("open") && words.size() == 3) {
            EmbeddedDefault::Settings settings { words[1], AppSharedPreferences::env(), false, words[2] };
            auto opened = EmbeddedDefault::open(std::move(settings));
            if (!opened.ok()) {
                return err(opened.error().toString());
            }
            cloud = opened.takeValue();
            return ok();
        }
        if (verb == QLatin1String("join") && words.size() == 3 && !cloud) {
            // A program of the family on another machine: a client of the family's server, its
            // certificate pinned on first use in the data folder.
            const QUrl url(words[2]);
            auto server = std::make_shared<ServerEndpoint>(
                url, QDir(words[1]).filePath(ServerEndpoint::pinsFileName));
            EmbeddedDefault::Settings settings { .dataFolder = words[1],
                .settings = AppSharedPreferences::env(),
                .serveLoopback = false,
                .server = server };
            auto opened = EmbeddedDefault::open(std::move(settings));
            if (!opened.ok()) {
                return err(opened.error().toString());
            }
            cloud = opened.takeValue();
            return ok();
        }
        if (!cloud) {
            return err(QStringLiteral("not open"));
        }
        if ((verb == QLatin1String("signup") || verb == QLatin1String("signin")) && words.size() == 3) {
            FirebaseAuth& auth = *cloud->auth().auth();
            const Outcome<AuthUser> user = verb == QLatin1String("signup")
                ? finish(auth.createUserWithEmailAndPassword(words[1], words[2]))
                : finish(auth.signInWithEmailAndPassword(words[1], words[2]));
            return user.ok() ? ok(user.value().uid) : err(user.error().toString());
        }
        if (verb == QLatin1String("set") && words.size() >= 3) {
            // serve() split the line at spaces, so the JSON is joined again here with single ones.
            // Several spaces in a row inside a string therefore arrive as one.
            const DocumentValue data
                = revived(JsonCodec::parse(words.mid(2).join(QLatin1Char(' ')).toUtf8()));
            const Outcome<void> written = finish(store()->doc(words[1]).set(data.toMap()));
            return written.ok() ? ok() : err(written.error().toString());
        }
        if (verb == QLatin1String("get") && words.size() == 2) {
            const Outcome<DocumentSnapshot> read = finish(store()->doc(words[1]).get());
            if (!read.ok() || !read.value().exists()) {
                return err(read.ok() ? QStringLiteral("no such document") : read.error().toString());
            }
            return ok(QString::fromUtf8(JsonCodec::serialize(DocumentValue(read.value().data()))));
        }
        if (verb == QLatin1String("writes") && words.size() == 4) {
            const int count = words[2].toInt();
            int acknowledged = 0;
            int finished = 0;
            // The writes are all started before the first is waited for, so they overlap. Refused
            // ones count as finished but not as acknowledged: 20 writes with 3 refused answer `ok
            // 17`.
            for (int i = 0; i < count; ++i) {
                store()
                    ->doc(words[1] + QStringLiteral("/doc-") + QString::number(i))
                    .set(DocumentMap { { QStringLiteral("tag"), words[3] }, { QStringLiteral("i"), i } })
                    .then([&](const Outcome<void>& written) {
                        acknowledged += written.ok() ? 1 : 0;
                        ++finished;
                    });
            }
            if (!QTest::qWaitFor([&] { return finished == count; }, 60'000)) {
                return err(QStringLiteral("writes unanswered"));
            }
            return ok(QString::number(acknowledged));
        }
        if (verb == QLatin1String("watch") && words.size() == 2) {
            const QString collection = words[1];
            listeners.append(
                store()->collection(collection).snapshots([this, collection](const QuerySnapshot& snapshot) {
                    QHash<QString, DocumentMap>& documents = delivered[collection];
                    // A snapshot carries the full result, so the old copy is emptied first;
                    // otherwise deleted documents would linger and `settled` would not match.
                    documents.clear();
                    for (const DocumentSnapshot& document : snapshot.documents()) {
                        documents.insert(document.id(), document.data());
                    }
                }));
            return ok();
        }
        if (verb == QLatin1String("settled") && words.size() == 2) {
            const QString collection = words[1];
            QHash<QString, DocumentMap> stored;
            const bool settled = QTest::qWaitFor(
                [&] {
                    // Read again on each try, since other programs may still be writing. The
                    // answer is the number of documents once the store and the live query agree; a
                    // collection that was not watched compares as empty.
                    const Outcome<QuerySnapshot> now = finish(store()->collection(collection).get());
                    if (!now.ok()) {
                        return false;
                    }
                    stored.clear();
                    for (const DocumentSnapshot& document : now.value().documents()) {
                        stored.insert(document.id(), document.data());
                    }
                    return stored == delivered.value(collection);
                },
                20'000);
            return settled ? ok(QString::number(stored.size())) : err(QStringLiteral("the live query lags"));
        }
        if (verb == QLatin1String("pair") && words.size() == 2) {
            // A PC nobody signed in to: it asks for a pairing code, watches the code's hand-off
            // and signs in with the token a parent's program writes there.
            const Outcome<HttpReply> reply
                = finish(cloud->functions().callPlain(QStringLiteral("requestPairing"),
                    DocumentMap { { QStringLiteral("deviceName"), words[1] },
                        { QStringLiteral("platform"), QStringLiteral("Win32") } }));
            if (!reply.ok() || reply.value().status != 200) {
                return err(reply.ok() ? reply.value().text() : reply.error().toString());
            }
            const QString code
                = JsonCodec::parse(reply.value().body).toMap().value(QStringLiteral("pairingCode")).toText();
            FirebaseAuth* auth = cloud->auth().auth().get();
            listeners.append(
                cloud->database()
                    ->collection(QStringLiteral("authentication"))
                    .doc(code)
                    .snapshots([auth](const DocumentSnapshot& snapshot) {
                        const DocumentValue token = snapshot.data().value(QStringLiteral("customToken"));
                        // The hand-off document may exist without a token at first, and may change
                        // again after the sign-in; both are passed over here.
                        if (token.isText() && !token.toText().isEmpty() && !auth->currentUser()) {
                            auth->signInWithCustomToken(token.toText()).then([](const auto&) {});
                        }
                    }));
            // Answers with the code straight away, since the parent's side needs it to go on. The
            // sign-in happens later, while the peer's event loop runs, and `paired` waits for it.
            // A failed sign-in shows only as `not signed in` there.
            return ok(code);
        }
        if (verb == QLatin1String("paired") && words.size() == 2) {
            FirebaseAuth& auth = *cloud->auth().auth();
            if (!QTest::qWaitFor([&auth] { return auth.currentUser().has_value(); }, words[1].toInt())) {
                return err(QStringLiteral("not signed in"));
            }
            return ok(auth.currentUser()->uid);
        }
        if (verb == QLatin1String("lease") && words.size() == 2) {
            QElapsedTimer waited;
            waited.start();
            BackgroundWorker& worker = *cloud->backend().worker();
            if (!QTest::qWaitFor([&worker] { return worker.holdsLease(); }, words[1].toInt())) {
                return err(QStringLiteral("no lease"));
            }
            // The milliseconds waited, so a test can judge how fast the lease was taken over, not
            // just that it was.
            return ok(QString::number(waited.elapsed()));
        }
        return err(QStringLiteral("unknown command: ") + words.join(QLatin1Char(' ')));
    }
};

} // namespace

int FamilyPeer::serve()
{
    SlowDigest::setIterations(1000);
    auto peer = std::make_unique<Peer>();
    QByteArray input;
    bool quit = false;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QEventLoop loop;
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // The parent closed the pipe or ended. The loop stops without an answer, so the child does
        // not outlive its parent.
        if (got <= 0) {
            quit = true;
            loop.quit();
            return;
        }
        input.append(buffer, got);
        loop.quit();
    });
    while (!quit) {
        qsizetype end = input.indexOf('\n');
        // The event loop runs while no complete line is waiting, which is also when live queries
        // and timers make progress between commands. One read may bring part of a command or
        // several, so `input` is searched again before waiting.
        if (end < 0) {
            loop.exec();
            continue;
        }
        const QString line = QString::fromUtf8(input.left(end)).trimmed();
        input.remove(0, end + 1);
        if (line == QLatin1String("quit")) {
            // The cloud is closed before the answer goes out, so a parent that has read `ok` knows
            // the peer's teardown is over.
            peer.reset();
            std::fprintf(stdout, "%sok\n", answerMark);
            std::fflush(stdout);
            break;
        }
        // run() waits in event loops of its own. With the notifier on, those would call the read
        // handler in the middle of a command; with it off, further input waits in the pipe.
        notifier.setEnabled(false);
        const QString answer = peer->run(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        notifier.setEnabled(true);
        std::fprintf(stdout, "%s%s\n", answerMark, qPrintable(answer));
        // Output to a pipe is buffered in full, so without the flush the answer could stay in the
        // child while the parent waits for it.
        std::fflush(stdout);
    }
    SlowDigest::setIterations(0);
    return 0;
}

} // namespace zentavo
