#include "guard/category_lists.h"
#include "guard/firewall_ruleset.h"
#include "guard/resolver_config.h"
#include "guard/resolver_log_line.h"
#include "guard/system_enforcement.h"
#include "guard/visit_recorder.h"
#include "guard/web_rules_compiler.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

using namespace zentavo;

// The web guard: rules of 10,000 domains (9,000 of them from a catalogue category) compiled
// and rendered, then applied until the account's resolver answers from them (target: 300 ms),
// and a lookup through the account's resolver beside one straight to the upstream (target: at
// most 1 ms more at the 95th percentile). The applying cases need root and run in a network
// and mount namespace of their own; elsewhere they are skipped.
namespace {

constexpr quint16 upstreamPort = 5353;
constexpr quint16 resolverPort = 5380;
const uint account = 4242;
// ctest's smoke run: one round of each.
const bool smoke = qEnvironmentVariableIsSet("ZENTAVO_BENCH_SMOKE");
// A tenth of the domains in a smoke run.
const int categoryDomains = smoke ? 900 : 9'000;
const int ownDomains = smoke ? 100 : 1'000;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

void writeCategory(int round)
{
    QJsonArray domains;
    for (int i = 0; i < categoryDomains; ++i)
        domains.append(QStringLiteral("site%1-%2.example").arg(i).arg(round));
    QFile file(folder().filePath(QStringLiteral("adult.json")));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(
        QJsonDocument(QJsonObject { { QStringLiteral("id"), QStringLiteral("adult") },
                          { QStringLiteral("version"), round }, { QStringLiteral("domains"), domains } })
            .toJson(QJsonDocument::Compact));
}

QVariantMap rules(int round)
{
    QStringList own;
    for (int i = 0; i < ownDomains; ++i)
        own.append(QStringLiteral("https://WWW.Own%1-%2.example/path").arg(i).arg(round));
    return { { QStringLiteral("manageMode"), QStringLiteral("RESTRICT_SOME_WEBSITES") },
        { QStringLiteral("blockedDomains"), own },
        { QStringLiteral("blockedCategories"), QStringList { QStringLiteral("adult") } } };
}

ResolverConfig::Settings resolverSettings()
{
    return { .port = resolverPort,
        .upstreams = { QStringLiteral("127.0.0.2#%1").arg(upstreamPort) },
        .user = QStringLiteral("nobody"),
        .group = QStringLiteral("nogroup"),
        .pidFile = {},
        .logQueries = false,
        .table = FirewallRuleset::defaultTable,
        .addressSet4 = FirewallRuleset::addressSet4(account),
        .addressSet6 = FirewallRuleset::addressSet6(account) };
}

QByteArray question(const QString& name)
{
    QByteArray packet = QByteArray::fromHex("123401000001000000000000");
    for (const QString& label : name.split(u'.')) {
        packet.append(char(label.size()));
        packet.append(label.toLatin1());
    }
    packet.append(QByteArray::fromHex("0000010001"));
    return packet;
}

// A UDP socket with a receive limit (an unconnected socket hears of no port unreachable, so
// a question to a resolver not yet listening waits the whole limit).
int udpSocket(suseconds_t limitUs = 1'000'000)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const timeval limit { limitUs / 1'000'000, limitUs % 1'000'000 };
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return fd;
}

// One question for an A record to the address and port; the answer's rcode, or -1 without one.
int ask(int fd, const char* address, quint16 port, const QString& name)
{
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &to.sin_addr);
    const QByteArray packet = question(name);
    ::sendto(
        fd, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    char reply[512];
    const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
    return n > 3 ? (reply[3] & 0x0F) : -1;
}

// Root in a namespace of its own (made once); false where that cannot be.
bool ownNamespace()
{
    static const bool made = [] {
        if (::getuid() != 0 || ::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0)
            return false;
        return QProcess::execute(QStringLiteral("ip"),
                   { QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
                       QStringLiteral("up") })
            == 0;
    }();
    return made;
}

void BM_CompileAndRender10kDomains(benchmark::State& state)
{
    writeCategory(1);
    const CategoryLists lists(folder().path());
    const QVariantMap arguments = rules(1);
    for (auto _ : state) {
        const WebRulesCompiler::Compilation compiled = WebRulesCompiler(lists).compile(arguments);
        benchmark::DoNotOptimize(ResolverConfig::render(*compiled.rules, resolverSettings()));
        benchmark::DoNotOptimize(
            FirewallRuleset::render({ { account, resolverPort, compiled.rules->mode } }));
        state.counters["domains"] = double(compiled.rules->domains.size());
    }
}
BENCHMARK(BM_CompileAndRender10kDomains)->Unit(benchmark::kMillisecond);

void BM_ApplyUntilEnforced10kDomains(benchmark::State& state)
{
    if (!ownNamespace()) {
        state.SkipWithError("not run here: needs root and a network namespace");
        return;
    }
    SystemEnforcement enforcement(
        SystemEnforcement::Settings { .runtimeFolder = folder().filePath(QStringLiteral("run")),
            .upstreams = { QStringLiteral("127.0.0.2#%1").arg(upstreamPort) },
            .basePort = resolverPort,
            .browserPolicyRoot = QString(),
            .programAccounts = {} });
    const CategoryLists lists(folder().path());
    const int socket = udpSocket(2'000);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        writeCategory(round);
        state.ResumeTiming();
        // Compiled, written, the table replaced, the resolver restarted, until it answers
        // "no such name" for a name of the new list.
        const WebRulesCompiler::Compilation compiled = WebRulesCompiler(lists).compile(rules(round));
        const QString failure = enforcement.apply({ { account, compiled.rules } });
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            return;
        }
        const QString probe = QStringLiteral("site%1-%2.example").arg(categoryDomains - 1).arg(round);
        while (ask(socket, "127.0.0.1", resolverPort, probe) != 3)
            QCoreApplication::processEvents();
    }
    ::close(socket);
    enforcement.removeAll();
}
BENCHMARK(BM_ApplyUntilEnforced10kDomains)->Unit(benchmark::kMillisecond)->Iterations(smoke ? 1 : 5);

double percentile95(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[size_t(double(samples.size()) * 0.95)];
}

void BM_LookupThroughResolver(benchmark::State& state)
{
    if (!ownNamespace()) {
        state.SkipWithError("not run here: needs root and a network namespace");
        return;
    }
    QProcess upstream;
    upstream.start(QStringLiteral("dnsmasq"),
        { QStringLiteral("--keep-in-foreground"), QStringLiteral("--no-resolv"), QStringLiteral("--no-hosts"),
            QStringLiteral("--bind-interfaces"), QStringLiteral("--listen-address=127.0.0.2"),
            QStringLiteral("--port=%1").arg(upstreamPort), QStringLiteral("--user=root"),
            QStringLiteral("--address=/test/10.9.0.10") });
    SystemEnforcement enforcement(
        SystemEnforcement::Settings { .runtimeFolder = folder().filePath(QStringLiteral("run2")),
            .upstreams = { QStringLiteral("127.0.0.2#%1").arg(upstreamPort) },
            .basePort = resolverPort,
            .browserPolicyRoot = QString(),
            .programAccounts = {} });
    enforcement.apply({ { account, CompiledWebRules {} } });
    int read = 0;
    QObject::connect(&enforcement, &SystemEnforcement::lookedUp, [&read] { ++read; });
    const int socket = udpSocket();
    while (ask(socket, "127.0.0.1", resolverPort, QStringLiteral("warm.test")) != 0)
        QCoreApplication::processEvents();
    // Straight to the upstream, the same questions as through the resolver (each name new, so
    // the resolver forwards every one).
    std::vector<double> through;
    std::vector<double> straight;
    int n = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const QString name = QStringLiteral("n%1.test").arg(++n);
        timer.start();
        ask(socket, "127.0.0.2", upstreamPort, name);
        straight.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        ask(socket, "127.0.0.1", resolverPort, QStringLiteral("r") + name);
        through.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The guard reads the resolver's lookups as they come (here between the questions).
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    ::close(socket);
    enforcement.removeAll();
    upstream.terminate();
    upstream.waitForFinished();
    state.counters["direct_p95_ms"] = percentile95(straight);
    state.counters["resolver_p95_ms"] = percentile95(through);
    state.counters["added_p95_ms"] = percentile95(through) - percentile95(straight);
    state.counters["lookups_read"] = read;
}
BENCHMARK(BM_LookupThroughResolver)->Iterations(smoke ? 20 : 2'000);

// The guard's own share of a lookup: the resolver's line read and the visit recorded, under
// rules of 10,000 domains.
void BM_RecordLookupLines(benchmark::State& state)
{
    writeCategory(1);
    const CategoryLists lists(folder().path());
    std::optional<CompiledWebRules> compiled = WebRulesCompiler(lists).compile(rules(1)).rules;
    compiled->ids.insert(QStringLiteral("accountId"), QStringLiteral("family1"));
    VisitRecorder recorder;
    recorder.setRules(compiled);
    QList<QByteArray> lines;
    for (int i = 0; i < 1'000; ++i)
        lines.append(
            QStringLiteral("dnsmasq[7]: query[A] www.site%1-1.example from 127.0.0.1\n").arg(i).toUtf8());
    qint64 now = 0;
    for (auto _ : state) {
        for (const QByteArray& line : lines) {
            const ResolverLogLine parsed = ResolverLogLine::parse(line);
            if (parsed.asksForAddresses())
                recorder.lookedUp(parsed.name, ++now);
        }
        benchmark::DoNotOptimize(recorder.takeEnded(now + VisitRecorder::visitGapMs));
    }
    // Seconds per lookup.
    state.counters["per_lookup_s"] = benchmark::Counter(
        double(lines.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordLookupLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The namespace first, while this process has one thread.
    ownNamespace();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
