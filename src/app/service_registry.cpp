/*
 * Keeps one object for each registered type and makes it on first demand. A lookup goes from
 * resolve, which finds the row below a limit, to makeRow, whose maker may call resolve again
 * through a Scope cut off at its own row. A row enters made_ only when its object is finished, so
 * what a maker looked up stands before it; the destructor walks that list backwards.
 */
#include "app/service_registry.h"

#include "foundation/state_error.h"

#include <cxxabi.h>

#include <cstdlib>

namespace zentavo {

namespace {

// Only for messages and name lists; lookups compare type_index. "zentavo::LogService" becomes
// "LogService" (the prefix is 9 characters), and a name that cannot be demangled is used raw. The
// demangled buffer comes from malloc, hence std::free.
QString readableName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return name.startsWith(QStringLiteral("zentavo::")) ? name.mid(9) : name;
}

} // namespace

// Two passes, so that a disposal can still use any other made service. The explicit resets are
// needed because the vector's own destruction would not follow the reverse order of making.
ServiceRegistry::~ServiceRegistry()
{
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
        Row& row = rows_[*it];
        if (row.dispose)
            row.dispose(row.object.get());
    }
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        rows_[*it].object.reset();
}

void ServiceRegistry::addRow(const std::type_info& type,
    std::function<std::shared_ptr<void>(const Scope&)> make, std::function<void(void*)> dispose)
{
    if (indexOf(type, rows_.size()) >= 0)
        throw StateError(QStringLiteral("Service registered twice: ") + readableName(type));
    rows_.push_back(
        Row { std::type_index(type), readableName(type), std::move(make), std::move(dispose), {}, false });
}

// The limit is exclusive: with limit 3 only rows 0, 1 and 2 are searched, so a maker at row 3
// finds neither itself nor a later row.
int ServiceRegistry::indexOf(std::type_index type, std::size_t limit) const
{
    for (std::size_t i = 0; i < limit && i < rows_.size(); ++i) {
        if (rows_[i].type == type)
            return static_cast<int>(i);
    }
    return -1;
}

// Gives the place in made_, not in rows_: when made_ holds 4, 1, the type of row 4 gives 0 and
// that of row 1 gives 1.
int ServiceRegistry::creationIndexOf(std::type_index type) const
{
    for (std::size_t i = 0; i < made_.size(); ++i) {
        if (rows_[made_[i]].type == type)
            return static_cast<int>(i);
    }
    return -1;
}

QStringList ServiceRegistry::creationOrder() const
{
    QStringList names;
    for (std::size_t index : made_)
        names.append(rows_[index].name);
    return names;
}

void* ServiceRegistry::resolve(const std::type_info& type, std::size_t limit, bool required)
{
    const int index = indexOf(type, limit);
    if (index < 0) {
        if (!required)
            return nullptr;
        // Searches again without the limit, only to tell a wrong order of rows from a missing one.
        const bool later = indexOf(type, rows_.size()) >= 0;
        throw StateError((later ? QStringLiteral("Service looked up before its row: ")
                                : QStringLiteral("Service not registered: "))
            + readableName(type));
    }
    return makeRow(static_cast<std::size_t>(index));
}

QStringList ServiceRegistry::registeredNames() const
{
    QStringList names;
    for (const Row& row : rows_)
        names.append(row.name);
    return names;
}

void ServiceRegistry::make(int row)
{
    if (row < 0 || row >= registeredCount())
        throw StateError(QStringLiteral("No service registered at row ") + QString::number(row));
    makeRow(static_cast<std::size_t>(row));
}

void* ServiceRegistry::makeRow(std::size_t index)
{
    Row& row = rows_[index];
    if (row.object)
        return row.object.get();
    // A Scope reaches only rows above, so this trips when a maker comes back to its own row
    // through the registry itself.
    if (row.making)
        throw StateError(QStringLiteral("Service needs itself while being made: ") + row.name);
    row.making = true;
    std::shared_ptr<void> object;
    try {
        object = row.make(Scope(*this, index));
    } catch (...) {
        // Without this, a later lookup would report a cycle instead of trying the maker again.
        rows_[index].making = false;
        throw;
    }
    // Rows may not move while making (no rows are added after start-up), but index anew.
    Row& made = rows_[index];
    made.making = false;
    if (!object)
        throw StateError(QStringLiteral("Service maker gave nothing: ") + made.name);
    made.object = std::move(object);
    made_.push_back(index);
    return made.object.get();
}

} // namespace zentavo
