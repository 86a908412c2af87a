/*
 * Groups users by account into flat arrays and makes each family's display texts on demand. index_
 * leads from an account id to a place in families_, a family holds a range of people_, and people_
 * holds places in users_. The constructor fills all of these in two passes; setFamily() only
 * appends to them and points the index at the new range. The text getters go through find(), which
 * calls make() the first time a family is asked for.
 */
#include "ui/super_admin/users_by_account.h"

#include <QVarLengthArray>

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
    // Only whole doubles count: 2012.0 gives 2012, while 2012.5 falls through to 0.
    if (value.isDouble() && value.toDouble() == static_cast<double>(static_cast<qint64>(value.toDouble())))
        return static_cast<qint64>(value.toDouble());
    if (value.isText()) {
        bool ok = false;
        // The whole text must be a number once trimmed: " 2012 " gives 2012, "2012a" gives 0.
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

// "\n" between lines: nothing before the first.
void appendLine(QString& lines, QStringView line)
{
    if (!lines.isEmpty())
        lines.append(QLatin1Char('\n'));
    lines.append(line);
}

} // namespace

UsersByAccount::UsersByAccount(QList<User> users, int currentYear)
    : users_(std::move(users))
    , currentYear_(currentYear)
{
    // One pair per user and account, collected first because a family's range can be placed only
    // when the sizes of those before it are known.
    struct Member {
        qsizetype family;
        qsizetype person;
    };
    std::vector<Member> members;
    members.reserve(size_t(users_.size()));
    // Most people belong to one family, and a family has a few people.
    index_.reserve(users_.size() / 2);
    for (qsizetype i = 0; i < users_.size(); ++i) {
        for (const auto& entry : users_.at(i).accountsMap()) {
            // Looking up an unknown id inserts a slot with at = -1, which marks the account as
            // new; families are thus numbered in order of first appearance.
            Slot& slot = index_[Id { entry.first }];
            if (slot.at < 0) {
                slot.at = qsizetype(families_.size());
                families_.emplace_back();
            }
            ++families_[size_t(slot.at)].users;
            members.push_back({ slot.at, i });
        }
    }
    // Each family's people side by side, in the users' order.
    qsizetype next = 0;
    // Turns sizes into starting places: families of 2, 1 and 3 people start at 0, 2 and 3, and
    // people_ needs 6 places.
    for (Family& family : families_) {
        family.first = next;
        next += family.users;
    }
    people_.resize(size_t(next));
    std::vector<qsizetype> filled(families_.size(), 0);
    for (const Member& member : members) {
        const Family& family = families_[size_t(member.family)];
        // With first = 2 and one person already filled in, the next goes to place 3. The pairs
        // were collected by rising user place, which keeps that order within each family.
        people_[size_t(family.first + filled[size_t(member.family)]++)] = member.person;
    }
}

// Writes the family's mutable texts although it is const, so concurrent reads of one object need a
// lock around them.
void UsersByAccount::make(const Family& family) const
{
    family.made = true;
    QVarLengthArray<const QString*, 8> emails;
    qsizetype emailsSize = 0;
    for (qsizetype k = 0; k < family.users; ++k) {
        const std::optional<QString>& email = users_.at(people_[size_t(family.first + k)]).email();
        if (email && !isBlank(*email)) {
            emails.append(&*email);
            // One extra per address for its line break, less one at the end: addresses of 3 and 4
            // characters need 4 + 5 - 1 = 8.
            emailsSize += email->size() + 1;
        }
    }
    // A single address is shared, not copied.
    if (emails.size() == 1) {
        family.emails = *emails.first();
    } else if (emails.size() > 1) {
        family.emails.reserve(emailsSize - 1);
        for (const QString* email : emails)
            appendLine(family.emails, *email);
    }
    for (qsizetype k = 0; k < family.users; ++k) {
        const User& user = users_.at(people_[size_t(family.first + k)]);
        const std::optional<DocumentMap>& metadata = user.fields().metadata;
        const DocumentValue* age = metadata ? metadata->find(usersByAccountAge) : nullptr;
        if (!age || age->isNull())
            continue;
        // Room for any 64-bit number with its sign. to_chars() writes no terminating zero, so the
        // length is taken from the end it returns.
        char digits[24];
        const auto end
            = std::to_chars(std::begin(digits), std::end(digits), currentYear_ - birthYearOf(*age)).ptr;
        if (!family.kidAges.isEmpty())
            family.kidAges.append(QLatin1Char('\n'));
        family.kidAges.append(user.name());
        family.kidAges.append(QLatin1String(": "));
        family.kidAges.append(QLatin1StringView(digits, end - digits));
    }
}

const UsersByAccount::Family* UsersByAccount::find(const QString& accountId) const
{
    const auto found = index_.constFind(Id { accountId });
    if (found == index_.constEnd())
        return nullptr;
    const Family& family = families_[size_t(found->at)];
    // A family replaced by setFamily() is a new entry with made still false, so old texts are not
    // served. The returned pointer leads into a vector that setFamily() may move, so it must not
    // be kept across that call.
    if (!family.made)
        make(family);
    return &family;
}

void UsersByAccount::setFamily(const QString& accountId, const QList<User>& users)
{
    // The family's people follow every other family's in people_; its earlier place, if it
    // had one, is left unused.
    Slot& slot = index_[Id { accountId }];
    slot.at = qsizetype(families_.size());
    Family& family = families_.emplace_back();
    family.first = qsizetype(people_.size());
    family.users = int(users.size());
    for (const User& user : users) {
        // The place is taken before the user is appended, so the size is exactly the index the
        // user is about to get.
        people_.push_back(users_.size());
        users_.append(user);
    }
}

int UsersByAccount::countOf(const QString& accountId) const
{
    const auto found = index_.constFind(Id { accountId });
    // Reads the count straight from the index, without find(), so counting does not make any
    // texts.
    return found == index_.constEnd() ? 0 : families_[size_t(found->at)].users;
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
