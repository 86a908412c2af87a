#include "ui/super_admin/users_by_account.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace zentavo {

namespace {

const QString usersByAccountDash = QStringLiteral("—");
const QString usersByAccountAge = QStringLiteral("age");

// The stored birth year as a whole number; 0 for anything that does not read as one.
qint64 birthYearOf(const DocumentValue& value)
{
    if (value.isInteger())
        return value.toInteger();
    if (value.isDouble() && value.toDouble() == static_cast<double>(static_cast<qint64>(value.toDouble())))
        return static_cast<qint64>(value.toDouble());
    if (value.isText()) {
        bool ok = false;
        const qint64 year = value.toText().trimmed().toLongLong(&ok);
        return ok ? year : 0;
    }
    return 0;
}

// Whether the text is empty or only white space, as trimming would leave it empty.
bool isBlank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// What one person adds to each of their families' texts.
struct Person {
    const QString* email = nullptr; // nullptr without a non-blank address
    const QString* name = nullptr; // nullptr without an "age"
    char digits[24] {};
    qsizetype digitCount = 0;
};

// "\n" between lines: nothing before the first.
void appendLine(QString& lines, QStringView line)
{
    if (!lines.isEmpty())
        lines.append(QLatin1Char('\n'));
    lines.append(line);
}

} // namespace

// Three passes, so that each text is allocated once at its final size: the people's lines
// and, per family, how long its texts get; the texts reserved; the lines appended in the
// people's order.
UsersByAccount::UsersByAccount(const QList<User>& users, int currentYear)
{
    struct Sizes {
        int emailLines = 0;
        qsizetype emails = 0;
        qsizetype kidAges = 0;
    };
    struct Member {
        qsizetype family;
        qsizetype person;
    };
    std::vector<Person> people(size_t(users.size()));
    std::vector<Sizes> sizes;
    std::vector<Member> members;
    members.reserve(size_t(users.size()));
    // Most people belong to one family, and a family has a few people.
    index_.reserve(users.size() / 2);

    for (qsizetype i = 0; i < users.size(); ++i) {
        const User& user = users.at(i);
        const DocumentMap& accounts = user.accountsMap();
        if (accounts.isEmpty())
            continue;
        Person& person = people[size_t(i)];
        if (const std::optional<QString>& email = user.email(); email && !isBlank(*email))
            person.email = &*email;
        const std::optional<DocumentMap>& metadata = user.fields().metadata;
        if (const DocumentValue* age = metadata ? metadata->find(usersByAccountAge) : nullptr;
            age && !age->isNull()) {
            person.name = &user.name();
            const auto end = std::to_chars(
                std::begin(person.digits), std::end(person.digits), currentYear - birthYearOf(*age))
                                 .ptr;
            person.digitCount = end - person.digits;
        }
        for (const auto& entry : accounts) {
            Slot& slot = index_[Id { entry.first }];
            if (slot.at < 0) {
                slot.at = qsizetype(families_.size());
                families_.emplace_back();
                sizes.emplace_back();
            }
            const qsizetype family = slot.at;
            ++families_[size_t(family)].users;
            Sizes& size = sizes[size_t(family)];
            if (person.email) {
                ++size.emailLines;
                size.emails += person.email->size() + 1;
            }
            if (person.name)
                size.kidAges += person.name->size() + 2 + person.digitCount + 1;
            members.push_back({ family, i });
        }
    }

    for (size_t f = 0; f < families_.size(); ++f) {
        // Each line but the first follows a line break; a single address is shared, not copied.
        if (sizes[f].emailLines > 1)
            families_[f].emails.reserve(sizes[f].emails - 1);
        if (sizes[f].kidAges > 0)
            families_[f].kidAges.reserve(sizes[f].kidAges - 1);
    }

    for (const Member& member : members) {
        Family& family = families_[size_t(member.family)];
        const Person& person = people[size_t(member.person)];
        if (person.email && sizes[size_t(member.family)].emailLines == 1)
            family.emails = *person.email;
        else if (person.email)
            appendLine(family.emails, *person.email);
        if (person.name) {
            if (!family.kidAges.isEmpty())
                family.kidAges.append(QLatin1Char('\n'));
            family.kidAges.append(*person.name);
            family.kidAges.append(QLatin1String(": "));
            family.kidAges.append(QLatin1StringView(person.digits, person.digitCount));
        }
    }
}

const UsersByAccount::Family* UsersByAccount::find(const QString& accountId) const
{
    const auto found = index_.constFind(Id { accountId });
    return found == index_.constEnd() ? nullptr : &families_[size_t(found->at)];
}

int UsersByAccount::countOf(const QString& accountId) const
{
    const Family* family = find(accountId);
    return family ? family->users : 0;
}

QString UsersByAccount::emailsText(const QString& accountId) const
{
    const Family* family = find(accountId);
    return family ? family->emails : usersByAccountDash;
}

QString UsersByAccount::kidAgesText(const QString& accountId) const
{
    const Family* family = find(accountId);
    return !family || family->kidAges.isEmpty() ? usersByAccountDash : family->kidAges;
}

} // namespace zentavo
