// The web guard's rules compiler on any argument map the program could send, over category
// lists of any content: the input is JSON, {"rules": {"manageMode": …, "blockedDomains": […],
// …}, "lists": {id: list}}, each list written as the category's file (a text as the file's
// bytes, anything else as its JSON).
//
// What must hold: a list file reads as a list of its own id or as a reason, never both; the
// compiler gives rules or the reasons there are none; rules name the mode they were given,
// and their domains are normalised, sorted, each once and none covered by another; every
// given domain that names one is covered, every other one is reported; and the rules the
// guard keeps read back as themselves.

#include "fuzz/fuzz_target.h"

#include "guard/category_lists.h"
#include "guard/domain_name.h"
#include "guard/web_rules_compiler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>

using namespace zentavo;

namespace {

using Mode = CompiledWebRules::Mode;

void checkList(const QString& id, const QByteArray& json)
{
    const CategoryLists::Read read = CategoryLists::parse(id, json);
    ZENTAVO_FUZZ_CHECK(read.list.has_value() != !read.problem.isEmpty());
    ZENTAVO_FUZZ_CHECK(!read.list || read.list->id == id);
}

// The domain texts of a list argument as the compiler reads them.
QStringList texts(const QVariant& value)
{
    QStringList result;
    for (const QVariant& item : value.toList()) {
        if (item.metaType().id() == QMetaType::QString)
            result.append(item.toString());
    }
    return result;
}

void checkRules(const CompiledWebRules& rules, const QVariantMap& arguments, const QStringList& problems)
{
    const QString mode = arguments.value(QStringLiteral("manageMode")).toString();
    ZENTAVO_FUZZ_CHECK(CompiledWebRules::modeName(rules.mode) == mode);
    if (rules.mode == Mode::allowAll)
        ZENTAVO_FUZZ_CHECK(rules.domains.isEmpty() && rules.categoryVersions.isEmpty());
    // The pairs are compared for the lists a fuzzed input can hold, a few hundred domains.
    for (qsizetype i = 0; i < rules.domains.size(); ++i) {
        const QString& domain = rules.domains.at(i);
        ZENTAVO_FUZZ_CHECK(DomainName::normalise(domain) == domain);
        if (i > 0)
            ZENTAVO_FUZZ_CHECK(rules.domains.at(i - 1) < domain);
        for (const QString& other : rules.domains)
            ZENTAVO_FUZZ_CHECK(other == domain || !DomainName::covers(other, domain));
    }
    if (rules.mode != Mode::allowAll) {
        const QString key = rules.mode == Mode::blockSome ? QStringLiteral("blockedDomains")
                                                          : QStringLiteral("allowedDomains");
        qsizetype unreadable = 0;
        for (const QString& text : texts(arguments.value(key))) {
            const std::optional<QString> name = DomainName::normalise(text);
            if (!name) {
                ++unreadable;
                continue;
            }
            ZENTAVO_FUZZ_CHECK(DomainName::normalise(*name) == name);
            ZENTAVO_FUZZ_CHECK(std::any_of(rules.domains.begin(), rules.domains.end(),
                [&](const QString& rule) { return DomainName::covers(rule, *name); }));
        }
        ZENTAVO_FUZZ_CHECK(problems.size() >= unreadable);
    }
    ZENTAVO_FUZZ_CHECK(CompiledWebRules::fromJson(rules.toJson()) == rules);
}

// A list as the category's file holds it.
QByteArray fileOf(const QJsonValue& list)
{
    if (list.isString())
        return list.toString().toUtf8();
    if (list.isObject())
        return QJsonDocument(list.toObject()).toJson(QJsonDocument::Compact);
    if (list.isArray())
        return QJsonDocument(list.toArray()).toJson(QJsonDocument::Compact);
    return QByteArray();
}

} // namespace

ZENTAVO_FUZZ_TARGET(web_rules)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(fuzz::bytes(data, size), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return 0;
    const QJsonObject input = document.object();
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const QJsonObject lists = input.value(QStringLiteral("lists")).toObject();
    if (lists.size() > 16)
        return 0;
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        const QByteArray json = fileOf(it.value());
        checkList(it.key(), json);
        if (!CategoryLists::validId(it.key()))
            continue;
        QFile file(folder.filePath(it.key() + QStringLiteral(".json")));
        ZENTAVO_FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(json) == json.size());
    }

    const QVariantMap arguments = input.value(QStringLiteral("rules")).toObject().toVariantMap();
    const CategoryLists categories(folder.path());
    const WebRulesCompiler::Compilation compiled = WebRulesCompiler(categories).compile(arguments);
    for (const QString& problem : compiled.problems)
        ZENTAVO_FUZZ_CHECK(!problem.isEmpty());
    if (!compiled.rules) {
        ZENTAVO_FUZZ_CHECK(!compiled.problems.isEmpty());
        return 0;
    }
    checkRules(*compiled.rules, arguments, compiled.problems);
    return 0;
}
