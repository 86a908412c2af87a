// The web guard's reading of an account's resolver log, whose query names any program of the
// account chooses: each line through ResolverLogLine::parse, the lookups of addresses into the
// account's VisitRecorder, and the visits it gives laid out as the web history's files
// (WebHistoryChunk), as the guard writes them into the account's storage folder.
//
// The input is the log, one line per line. A line "@<ms>" moves the clock on by that many
// milliseconds (every other line by one second); a line "#rules <mode> <accountId>
// [domain…]" puts other rules in force (mode "allow", "block" or "only"; "-" for no account
// id), as the program's SetWebRules does. Until then a block list with an account id is in force.
//
// What must hold: a lookup names a question and a name without spaces, any other line is kept
// as its text; every visit is of a site's name (normalised, as the rules are) that was looked
// up, from its first lookup to its last, tagged with the ids of the rules it was recorded
// under and blocked exactly as those rules decide; and the files hold every visit of a usable
// account id once, as one JSON line each of the visit's own fields, below the bucket's folder
// of that account.

#include "fuzz/fuzz_target.h"

#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/gzip_codec.h"
#include "foundation/json_codec.h"
#include "guard/domain_name.h"
#include "guard/resolver_config.h"
#include "guard/resolver_log_line.h"
#include "guard/visit_recorder.h"
#include "guard/web_history_chunk.h"

#include <QSet>

#include <algorithm>

using namespace zentavo;

namespace {

using Mode = CompiledWebRules::Mode;

const QString bucket = QStringLiteral("zentavo-bucket");

CompiledWebRules defaultRules()
{
    CompiledWebRules rules;
    rules.mode = Mode::blockSome;
    rules.domains = { QStringLiteral("blocked.example"), QStringLiteral("games.example") };
    rules.categories.insert(QStringLiteral("games.example"), QStringLiteral("games"));
    rules.categoryVersions.insert(QStringLiteral("games"), 3);
    rules.ids = { { QStringLiteral("accountId"), QStringLiteral("account-1") },
        { QStringLiteral("userId"), QStringLiteral("child") },
        { QStringLiteral("deviceId"), QStringLiteral("pc") },
        { QStringLiteral("modeId"), QStringLiteral("school") } };
    return rules;
}

// "#rules <mode> <accountId> [domain…]": rules as the compiler makes them (normalised, minimal).
std::optional<CompiledWebRules> rulesOf(const QString& line)
{
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 3)
        return std::nullopt;
    CompiledWebRules rules;
    if (words.at(1) == QLatin1String("block"))
        rules.mode = Mode::blockSome;
    else if (words.at(1) == QLatin1String("only"))
        rules.mode = Mode::allowSome;
    else if (words.at(1) != QLatin1String("allow"))
        return std::nullopt;
    if (words.at(2) != QLatin1String("-"))
        rules.ids.insert(QStringLiteral("accountId"), words.at(2));
    rules.ids.insert(QStringLiteral("sessionId"), QString::number(words.size()));
    if (rules.mode != Mode::allowAll) {
        QStringList names;
        for (qsizetype i = 3; i < words.size() && i < 40; ++i) {
            if (std::optional<QString> name = DomainName::normalise(words.at(i)))
                names.append(*name);
        }
        rules.domains = DomainName::minimal(names);
    }
    return rules;
}

bool blockedBy(const CompiledWebRules& rules, const QString& domain)
{
    const bool covered = std::any_of(rules.domains.begin(), rules.domains.end(),
        [&](const QString& rule) { return DomainName::covers(rule, domain); });
    bool blocked = false;
    if (rules.mode == Mode::blockSome)
        blocked = covered;
    else if (rules.mode == Mode::allowSome)
        blocked = !covered;
    const QStringList& encrypted = ResolverConfig::encryptedResolverNames();
    return blocked || std::any_of(encrypted.begin(), encrypted.end(), [&](const QString& rule) {
        return DomainName::covers(rule, domain);
    });
}

void checkLine(const QByteArray& raw, const ResolverLogLine& line)
{
    ZENTAVO_FUZZ_CHECK(!line.text.endsWith(u' ') && !line.text.endsWith(u'\n'));
    if (line.kind == ResolverLogLine::Kind::lookup) {
        ZENTAVO_FUZZ_CHECK(!line.type.isEmpty() && !line.name.isEmpty());
        ZENTAVO_FUZZ_CHECK(
            std::none_of(line.name.begin(), line.name.end(), [](QChar c) { return c.isSpace(); }));
        ZENTAVO_FUZZ_CHECK(line.text.startsWith(QLatin1String("query[")));
    } else {
        ZENTAVO_FUZZ_CHECK(line.type.isEmpty() && line.name.isEmpty());
        ZENTAVO_FUZZ_CHECK(!line.asksForAddresses());
    }
    ZENTAVO_FUZZ_CHECK(QString::fromUtf8(raw).contains(line.text));
}

// What a visit must be, given the rules it was recorded under and the names looked up.
struct Recorded {
    CompiledWebRules rules;
    QSet<QString> names;
};

void checkVisit(const WebVisit& visit, const QList<Recorded>& periods)
{
    ZENTAVO_FUZZ_CHECK(visit.start <= visit.end);
    ZENTAVO_FUZZ_CHECK(DomainName::normalise(visit.domain) == visit.domain);
    ZENTAVO_FUZZ_CHECK(VisitRecorder::isSiteName(visit.domain));
    // Some period of rules with these ids looked the name up and decides the visit so.
    ZENTAVO_FUZZ_CHECK(std::any_of(periods.begin(), periods.end(), [&](const Recorded& period) {
        return period.rules.ids == visit.ids && period.names.contains(visit.domain)
            && blockedBy(period.rules, visit.domain) == visit.blocked;
    }));
}

void checkFiles(const QList<WebVisit>& visits, qint64 nowMs)
{
    const QList<WebHistoryChunk::File> files = WebHistoryChunk::files(visits, bucket, 1000, 7, nowMs);
    qsizetype expected = 0;
    for (const WebVisit& visit : visits) {
        if (WebHistoryChunk::validAccountId(visit.ids.value(QStringLiteral("accountId"))))
            ++expected;
    }
    qsizetype lines = 0;
    for (const WebHistoryChunk::File& file : files) {
        ZENTAVO_FUZZ_CHECK(file.path.startsWith(bucket + QStringLiteral("/web_history.d/v1.d/")));
        ZENTAVO_FUZZ_CHECK(
            !file.path.contains(QLatin1String("/../")) && !file.path.contains(QLatin1String("//")));
        const qsizetype newline = file.bytes.indexOf('\n');
        ZENTAVO_FUZZ_CHECK(newline > 0);
        const DocumentValue metadata = JsonCodec::parse(file.bytes.left(newline));
        ZENTAVO_FUZZ_CHECK(metadata.isMap());
        const QByteArray compressed = file.bytes.mid(newline + 1);
        ZENTAVO_FUZZ_CHECK(metadata.toMap().value(QStringLiteral("size")).toInteger() == compressed.size());
        const Outcome<QByteArray> inflated = GzipCodec::inflate(compressed, 64 * 1024 * 1024);
        ZENTAVO_FUZZ_CHECK(inflated.ok());
        for (const QByteArray& line : inflated.value().split('\n')) {
            if (line.isEmpty())
                continue;
            ++lines;
            const DocumentValue value = JsonCodec::parse(line);
            ZENTAVO_FUZZ_CHECK(value.isMap());
            const DocumentMap& fields = value.toMap();
            const QString domain = fields.value(QStringLiteral("domain")).toText();
            ZENTAVO_FUZZ_CHECK(std::any_of(visits.begin(), visits.end(), [&](const WebVisit& visit) {
                return visit.domain == domain
                    && visit.start == fields.value(QStringLiteral("start")).toInteger()
                    && visit.end == fields.value(QStringLiteral("end")).toInteger()
                    && visit.blocked == fields.value(QStringLiteral("blocked")).toBool()
                    && file.path.contains(QLatin1Char('/') + visit.ids.value(QStringLiteral("accountId"))
                        + QStringLiteral(".d/"));
            }));
        }
    }
    ZENTAVO_FUZZ_CHECK(lines == expected);
}

} // namespace

ZENTAVO_FUZZ_TARGET(resolver_log)
{
    const QByteArray log = fuzz::bytes(data, size);
    // A day's start, so that a few hours of fuzzed clock cross into the next day.
    qint64 nowMs = 1'741'305'600'000 + 23 * 3'600'000;
    VisitRecorder recorder;
    QList<Recorded> periods { { defaultRules(), {} } };
    recorder.setRules(periods.last().rules);
    QList<WebVisit> visits;
    for (const QByteArray& raw : log.split('\n')) {
        if (raw.startsWith('@')) {
            bool number = false;
            const qint64 step = raw.mid(1).toLongLong(&number);
            if (number && step >= 0 && step < 100LL * 86'400'000)
                nowMs += step;
            continue;
        }
        nowMs += 1000;
        if (raw.startsWith("#rules")) {
            std::optional<CompiledWebRules> rules = rulesOf(QString::fromUtf8(raw));
            recorder.setRules(rules);
            if (rules && !rules->ids.value(QStringLiteral("accountId")).isEmpty())
                periods.append({ *rules, {} });
            continue;
        }
        const ResolverLogLine line = ResolverLogLine::parse(raw);
        checkLine(raw, line);
        if (!line.asksForAddresses())
            continue;
        if (recorder.recording()) {
            if (const std::optional<QString> name = DomainName::normalise(line.name))
                periods.last().names.insert(*name);
        }
        recorder.lookedUp(line.name, nowMs);
        for (const WebVisit& visit : recorder.takeEnded(nowMs)) {
            ZENTAVO_FUZZ_CHECK(visit.end <= nowMs);
            visits.append(visit);
        }
        if (const std::optional<qint64> next = recorder.nextEndMs())
            ZENTAVO_FUZZ_CHECK(*next > nowMs);
    }
    visits.append(recorder.takeAll());
    ZENTAVO_FUZZ_CHECK(recorder.takeAll().isEmpty() && !recorder.nextEndMs());
    for (const WebVisit& visit : visits)
        checkVisit(visit, periods);
    try {
        checkFiles(visits, nowMs);
    } catch (const std::exception&) {
        ZENTAVO_FUZZ_CHECK(!"a web history file the guard wrote that does not read back");
    }
    return 0;
}
