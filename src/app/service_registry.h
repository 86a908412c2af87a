#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace zentavo {

// The program's services by type: an ordered list of rows, each made the first time its type
// is looked up and then kept until the registry goes. A row's maker sees only the rows above
// it, so a service can never reach one registered after it; looking up a type that is not
// registered (or not above) throws StateError. When the registry goes, the disposal of each
// made row runs (last made first), then the objects are destroyed in the same order.
//
// UI thread only; making is synchronous.
class ServiceRegistry {
public:
    // What a maker sees: the registry cut off at the maker's own row.
    class Scope {
    public:
        template <class T> T& get() const
        {
            return *static_cast<T*>(registry_.resolve(typeid(T), limit_, true));
        }
        // The object, or nullptr when the type is not registered above (rows of one host only).
        template <class T> T* find() const
        {
            return static_cast<T*>(registry_.resolve(typeid(T), limit_, false));
        }

    private:
        friend class ServiceRegistry;
        Scope(ServiceRegistry& registry, std::size_t limit)
            : registry_(registry)
            , limit_(limit)
        {
        }
        ServiceRegistry& registry_;
        std::size_t limit_;
    };

    template <class T> using Make = std::function<std::unique_ptr<T>(const Scope&)>;
    template <class T> using Dispose = std::function<void(T&)>;

    ServiceRegistry() = default;
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // A row the registry makes and owns. A type registered twice throws StateError.
    template <class T> void add(Make<T> make, Dispose<T> dispose = {})
    {
        addRow(
            typeid(T),
            [make = std::move(make)](
                const Scope& scope) -> std::shared_ptr<void> { return std::shared_ptr<T>(make(scope)); },
            erase(std::move(dispose)));
    }

    // A row for an object someone else owns (a process-wide instance, or one start-up made).
    // It counts as made on its first lookup, like any row.
    template <class T> void addInstance(T& object, Dispose<T> dispose = {})
    {
        addRow(
            typeid(T),
            [&object](
                const Scope&) { return std::shared_ptr<void>(static_cast<void*>(&object), [](void*) {}); },
            erase(std::move(dispose)));
    }

    // A row for an object another row owns or start-up holds, picked when first looked up
    // (an interface an earlier row implements, a part of an earlier row).
    template <class T> void addView(std::function<T&(const Scope&)> pick)
    {
        addRow(typeid(T),
            [pick = std::move(pick)](const Scope& scope) {
                return std::shared_ptr<void>(static_cast<void*>(&pick(scope)), [](void*) {});
            },
            {});
    }

    template <class T> T& get() { return *static_cast<T*>(resolve(typeid(T), rows_.size(), true)); }
    template <class T> T* find() { return static_cast<T*>(resolve(typeid(T), rows_.size(), false)); }
    template <class T> bool isRegistered() const { return indexOf(typeid(T), rows_.size()) >= 0; }
    // Whether the row of T has been made; false when there is none.
    template <class T> bool isCreated() const { return creationIndex<T>() >= 0; }
    // The row's place in the order of making, or -1 when not made.
    template <class T> int creationIndex() const { return creationIndexOf(typeid(T)); }

    int registeredCount() const { return static_cast<int>(rows_.size()); }
    int createdCount() const { return static_cast<int>(made_.size()); }
    // The type names of the made rows, in the order they were made.
    QStringList creationOrder() const;
    // The type names of all rows, in the order they were registered.
    QStringList registeredNames() const;
    // Makes the row at that place of the registered order as a lookup of its type would (what
    // it needs first; nothing when made already), for measuring what each row costs. Throws
    // StateError for a place that holds no row.
    void make(int row);

private:
    struct Row {
        std::type_index type;
        QString name;
        std::function<std::shared_ptr<void>(const Scope&)> make;
        std::function<void(void*)> dispose;
        std::shared_ptr<void> object;
        bool making = false;
    };

    template <class T> static std::function<void(void*)> erase(Dispose<T> dispose)
    {
        if (!dispose)
            return {};
        return [dispose = std::move(dispose)](void* object) { dispose(*static_cast<T*>(object)); };
    }

    void addRow(const std::type_info& type, std::function<std::shared_ptr<void>(const Scope&)> make,
        std::function<void(void*)> dispose);
    int indexOf(std::type_index type, std::size_t limit) const;
    int creationIndexOf(std::type_index type) const;
    void* resolve(const std::type_info& type, std::size_t limit, bool required);
    void* makeRow(std::size_t index);

    std::vector<Row> rows_;
    // Row indexes in the order they were made.
    std::vector<std::size_t> made_;
};

} // namespace zentavo
