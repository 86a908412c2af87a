/*
 * Checks how ServiceRegistry makes, shares, disposes and destroys services, with three small ones
 * that depend on each other: Engine on Store and Clock, Store on Clock. Each writes a line to a
 * shared Journal when made and when destroyed, and the disposers write theirs, so a test compares
 * one list to prove the whole order. The journal is declared before the registry in each test that
 * has one, because services still write to it while the registry goes.
 */
#include "app/service_registry.h"
#include "foundation/state_error.h"

#include <QTest>

#include <memory>

using namespace zentavo;

// The registry names services by their types, which this test reads.
ZENTAVO_TEST_OWN_UNIT

namespace {

// Each service notes when it is made and when it is disposed or destroyed.
struct Journal {
    QStringList lines;
};

struct Clock {
    explicit Clock(Journal& j)
        : journal(j)
    {
        journal.lines << QStringLiteral("make Clock");
    }
    ~Clock() { journal.lines << QStringLiteral("destroy Clock"); }
    Journal& journal;
};

struct Store {
    Store(Journal& j, Clock& c)
        : journal(j)
        , clock(c)
    {
        journal.lines << QStringLiteral("make Store");
    }
    ~Store() { journal.lines << QStringLiteral("destroy Store"); }
    Journal& journal;
    // A plain reference: the Clock has to outlive the Store, which is why the registry must
    // destroy the last made first.
    Clock& clock;
};

struct Engine {
    Engine(Journal& j, Store& s, Clock& c)
        : journal(j)
        , store(s)
        , clock(c)
    {
        journal.lines << QStringLiteral("make Engine");
    }
    ~Engine() { journal.lines << QStringLiteral("destroy Engine"); }
    Journal& journal;
    Store& store;
    Clock& clock;
};

// Left out of every registration, for the lookup of an unknown type.
struct Unused { };

// Owns itself through a function's static, so a registry that deleted it would break the program.
struct Singleton {
    static Singleton& instance()
    {
        static Singleton one;
        return one;
    }
};

// Registers in order of need, as a maker may reach only rows before its own. Clock and Engine get
// a disposer and Store none, so no "dispose Store" line can appear in the journal.
void registerThree(ServiceRegistry& registry, Journal& journal)
{
    registry.add<Clock>(
        [&journal](const ServiceRegistry::Scope&) { return std::make_unique<Clock>(journal); },
        [&journal](Clock&) { journal.lines << QStringLiteral("dispose Clock"); });
    registry.add<Store>([&journal](const ServiceRegistry::Scope& scope) {
        return std::make_unique<Store>(journal, scope.get<Clock>());
    });
    registry.add<Engine>(
        [&journal](const ServiceRegistry::Scope& scope) {
            // C++ leaves open which argument is looked up first. The journal is the same either
            // way, since Store's maker itself asks for the Clock before it makes the Store.
            return std::make_unique<Engine>(journal, scope.get<Store>(), scope.get<Clock>());
        },
        [&journal](Engine&) { journal.lines << QStringLiteral("dispose Engine"); });
}

} // namespace

class TestServiceRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lookupMakesCollaboratorsFirstAndEachOnce()
    {
        Journal journal;
        ServiceRegistry registry;
        registerThree(registry, journal);
        // Registering alone makes nothing.
        QCOMPARE(registry.createdCount(), 0);

        Engine& engine = registry.get<Engine>();
        QCOMPARE(journal.lines, QStringList({ "make Clock", "make Store", "make Engine" }));
        // Store and Engine were handed the same Clock, not one each.
        QCOMPARE(&engine.store.clock, &engine.clock);
        QCOMPARE(&registry.get<Engine>(), &engine);
        QCOMPARE(registry.creationOrder(),
            QStringList({ "(anonymous namespace)::Clock", "(anonymous namespace)::Store",
                "(anonymous namespace)::Engine" }));
        QCOMPARE(registry.createdCount(), 3);
    }

    // Making a row by its place, as the start-up benchmark does, is a lookup of its type.
    void aRowMadeByItsPlaceIsMadeAsALookupWould()
    {
        Journal journal;
        ServiceRegistry registry;
        registerThree(registry, journal);
        QCOMPARE(registry.registeredNames(),
            QStringList({ "(anonymous namespace)::Clock", "(anonymous namespace)::Store",
                "(anonymous namespace)::Engine" }));
        // Place 2 is Engine, counted from 0. The second call must find it made and add no lines to
        // the journal.
        registry.make(2);
        registry.make(2);
        QCOMPARE(journal.lines, QStringList({ "make Clock", "make Store", "make Engine" }));
        QCOMPARE(&registry.get<Engine>().store, &registry.get<Store>());
        // Three rows have places 0 to 2, so 3 is the first one out of range.
        QVERIFY_THROWS_EXCEPTION(StateError, registry.make(3));
    }

    void nothingIsMadeUntilLookedUp()
    {
        Journal journal;
        ServiceRegistry registry;
        registerThree(registry, journal);
        registry.get<Clock>();
        QVERIFY(registry.isCreated<Clock>());
        QVERIFY(!registry.isCreated<Store>());
        QCOMPARE(journal.lines, QStringList({ "make Clock" }));
    }

    void lookupFailsLoudly_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("type never registered") << 0;
        QTest::newRow("maker reaching a later row") << 1;
        QTest::newRow("maker reaching its own type") << 2;
    }
    void lookupFailsLoudly()
    {
        QFETCH(int, which);
        Journal journal;
        ServiceRegistry registry;
        if (which == 1) {
            // Store comes before the Clock it needs, so its maker reaches forward and the lookup
            // throws.
            registry.add<Store>([&journal](const ServiceRegistry::Scope& scope) {
                return std::make_unique<Store>(journal, scope.get<Clock>());
            });
            registry.add<Clock>(
                [&journal](const ServiceRegistry::Scope&) { return std::make_unique<Clock>(journal); });
            QVERIFY_THROWS_EXCEPTION(StateError, registry.get<Store>());
            // The failed row can be asked again and fails again; the later one still works.
            QVERIFY_THROWS_EXCEPTION(StateError, registry.get<Store>());
            registry.get<Clock>();
            // Only the Clock counts: the Store that failed twice left no trace in the count.
            QCOMPARE(registry.createdCount(), 1);
        } else if (which == 2) {
            // The maker asks for the very type being made. It has to end in an error, not in
            // endless recursion.
            registry.add<Clock>([&journal](const ServiceRegistry::Scope& scope) {
                scope.get<Clock>();
                return std::make_unique<Clock>(journal);
            });
            QVERIFY_THROWS_EXCEPTION(StateError, registry.get<Clock>());
        } else {
            registerThree(registry, journal);
            QVERIFY_THROWS_EXCEPTION(StateError, registry.get<Unused>());
            // For an unknown type find() gives null where get() throws.
            QVERIFY(registry.find<Unused>() == nullptr);
        }
    }

    void aTypeRegisteredTwiceIsRefused()
    {
        Journal journal;
        ServiceRegistry registry;
        registerThree(registry, journal);
        QVERIFY_THROWS_EXCEPTION(StateError, registry.add<Clock>([&journal](const ServiceRegistry::Scope&) {
            return std::make_unique<Clock>(journal);
        }));
    }

    void instanceRowsGiveTheSameObjectAndAreNotDestroyed()
    {
        ServiceRegistry registry;
        registry.addInstance(Singleton::instance());
        // Compared by address: the registry hands out the object itself, not a copy.
        QCOMPARE(&registry.get<Singleton>(), &Singleton::instance());
        QVERIFY(registry.isCreated<Singleton>());
    }

    void disposalsRunOnlyForMadeObjectsBeforeTheyGo()
    {
        Journal journal;
        {
            // The inner block ends the registry while the journal lives on to be read.
            ServiceRegistry registry;
            registerThree(registry, journal);
            registry.get<Store>();
            // Drops the "make" lines, so that the comparison sees only what the registry's end
            // writes.
            journal.lines.clear();
        }
        // Engine was never made: neither disposed nor destroyed.
        QCOMPARE(journal.lines, QStringList({ "dispose Clock", "destroy Store", "destroy Clock" }));
    }

    void everythingMadeIsDisposedThenDestroyedLastMadeFirst()
    {
        Journal journal;
        {
            ServiceRegistry registry;
            registerThree(registry, journal);
            registry.get<Engine>();
            journal.lines.clear();
        }
        // Two passes, each from the last made to the first: all disposals, then all destructions.
        // A disposer can thus still use any other service, as none is destroyed yet.
        QCOMPARE(journal.lines,
            QStringList(
                { "dispose Engine", "dispose Clock", "destroy Engine", "destroy Store", "destroy Clock" }));
    }
};

QTEST_GUILESS_MAIN(TestServiceRegistry)
#include "test_service_registry.moc"
