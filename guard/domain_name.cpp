/*
 * Turns a web rule's text into a bare host name, tells whether one name falls under another, and
 * reduces a list to the names that matter. covers() and minimal() compare plain text, so their
 * input has to come from normalise(); otherwise a capital or a trailing dot would make equal names
 * differ.
 */
#include "guard/domain_name.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace zentavo {

namespace {

constexpr qsizetype maxNameLength = 253;
constexpr qsizetype maxLabelLength = 63;

bool validLabel(QStringView label)
{
    if (label.isEmpty() || label.size() > maxLabelLength || label.startsWith(u'-') || label.endsWith(u'-'))
        return false;
    return std::all_of(label.begin(), label.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    });
}

} // namespace

std::optional<QString> DomainName::normalise(const QString& text)
{
    QString name = text.trimmed().toLower();
    if (const qsizetype scheme = name.indexOf(QStringLiteral("://")); scheme >= 0)
        name.remove(0, scheme + 3);
    if (const qsizetype end = name.indexOf(QRegularExpression(QStringLiteral("[/?#]"))); end >= 0)
        name.truncate(end);
    if (const qsizetype at = name.lastIndexOf(u'@'); at >= 0)
        name.remove(0, at + 1);
    if (name.startsWith(u'['))
        return std::nullopt; // an IPv6 address literal
    if (const qsizetype colon = name.indexOf(u':'); colon >= 0)
        name.truncate(colon);
    while (name.startsWith(QStringLiteral("*.")))
        name.remove(0, 2);
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    while (name.endsWith(u'.'))
        name.chop(1);
    if (name.isEmpty())
        return std::nullopt;
    const QByteArray ace = QUrl::toAce(name);
    if (ace.isEmpty())
        return std::nullopt;
    name = QString::fromLatin1(ace).toLower();
    // Lengths are checked on the ASCII form, since encoding makes an international label longer.
    if (name.size() > maxNameLength)
        return std::nullopt;
    const QStringList labels = name.split(u'.');
    if (!std::all_of(labels.begin(), labels.end(), [](const QString& label) { return validLabel(label); }))
        return std::nullopt;
    // A top-level label of digits only is an address ("192.0.2.7"), not a name.
    const QString& top = labels.last();
    if (std::all_of(top.begin(), top.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    return name;
}

bool DomainName::covers(const QString& rule, const QString& name)
{
    // The character before the suffix must be a dot: the rule "a.org" covers "b.a.org" but not
    // "ba.org".
    return name == rule
        || (name.size() > rule.size() && name.endsWith(rule) && name[name.size() - rule.size() - 1] == u'.');
}

QStringList DomainName::minimal(QStringList names)
{
    // Sorted by their labels read from the right, a name's subdomains follow it directly.
    std::vector<std::pair<QStringList, QString>> keyed;
    keyed.reserve(names.size());
    for (QString& name : names) {
        QStringList labels = name.split(u'.');
        std::reverse(labels.begin(), labels.end());
        keyed.emplace_back(std::move(labels), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    QStringList kept;
    for (auto& [labels, name] : keyed) {
        // The last kept name is enough to check: "a.org", "b.a.org" and "ab.org" sort in this
        // order, and a duplicate comes right after its twin.
        if (!kept.isEmpty() && covers(kept.last(), name))
            continue;
        kept.append(std::move(name));
    }
    // Back to plain text order, so the same set of names gives the same list whatever order it
    // came in.
    std::sort(kept.begin(), kept.end());
    return kept;
}

} // namespace zentavo
