/*
 * Drives ValueStreamController through its publishing, listening and cancelling calls and pins
 * down who is called, with which value and in which order. Plain listeners run inside add itself,
 * so those cases compare right after it; a stream from asStream delivers in a later turn, so its
 * cases run the event loop first. Registering on a controller that already holds a value calls the
 * listener at once, which is why several cases clear the record before they count.
 */
#include "foundation/value_stream_controller.h"

#include "foundation/state_error.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace zentavo;

namespace records {

// A record whose == leaves out the id, as some records do; the stream must still see a
// new id as a change.
struct Child {
    QString id;
    QString name;
    bool operator==(const Child& other) const { return name == other.name; }
};

// Lives in the namespace of Child, so argument-dependent lookup can find it from a template in
// another namespace. Children "1"/"Ann" and "2"/"Ann" are equal under == but differ here.
bool streamEquals(const Child& a, const Child& b)
{
    return a.id == b.id && a == b;
}

struct Mode {
    QString name;
    // Member by member, so two separately built modes named "school" are equal;
    // equalValuesCallNobody rests on that.
    bool operator==(const Mode&) const = default;
};

} // namespace records

namespace {

// Keeps each delivery in order of arrival. The entries are optionals, so a delivery of nothing
// shows up as std::nullopt and is not mistaken for no call at all.
template <class T> struct Recorder {
    QList<std::optional<T>> seen;
    auto listener()
    {
        // Captures this, so the recorder has to stay where it is for as long as the listener can
        // be called. Listeners taken from one recorder share its list.
        return [this](const std::optional<T>& v) { seen.append(v); };
    }
};

} // namespace

// Each case builds its own controllers and recorders, so no state passes from one to the next and
// a case can be run alone.
class TestValueStreamController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void equalValuesCallNobody()
    {
        ValueStreamController<records::Mode> controller(records::Mode { QStringLiteral("school") });
        Recorder<records::Mode> rec;
        controller.listen(rec.listener());
        // The held value is delivered by listen itself, so the count is 1 before anything is
        // published.
        QCOMPARE(rec.seen.size(), 1);
        controller.add(records::Mode { QStringLiteral("school") });
        QCOMPARE(rec.seen.size(), 1);
        controller.add(records::Mode { QStringLiteral("play") });
        QCOMPARE(rec.seen.size(), 2);
        QCOMPARE(rec.seen.last()->name, QStringLiteral("play"));
    }

    void nothingOnNothingCallsNobody()
    {
        ValueStreamController<int> controller;
        Recorder<int> rec;
        controller.oneTimeListen(rec.listener());
        // Nothing replaced by nothing is no change. The one-time listener is not used up by it and
        // stays registered for a real value.
        controller.add(std::nullopt);
        QVERIFY(rec.seen.isEmpty());
        QCOMPARE(controller.oneTimeListenerCount(), 1);
    }

    void listsCountAsNewUnlessShared()
    {
        const QStringList first { QStringLiteral("a"), QStringLiteral("b") };
        ValueStreamController<QStringList> controller(first);
        Recorder<QStringList> rec;
        controller.listen(rec.listener());
        rec.seen.clear();

        // QStringList shares its data implicitly: this copy points at the controller's list until
        // one of the two is written to, and that is what makes the add below silent.
        QStringList copyOfCurrent = *controller.currentValue();
        controller.add(copyOfCurrent);
        QCOMPARE(rec.seen.size(), 0);

        // The same strings in a list of its own. Contents alone would call it equal; it is
        // delivered because it shares no data with the current list.
        const QStringList newEqual { QStringLiteral("a"), QStringLiteral("b") };
        controller.add(newEqual);
        QCOMPARE(rec.seen.size(), 1);
        QCOMPARE(*rec.seen.last(), newEqual);

        // A changed copy detaches from the current list and is news.
        copyOfCurrent.append(QStringLiteral("c"));
        controller.add(copyOfCurrent);
        QCOMPARE(rec.seen.size(), 2);
    }

    void documentListsCountAsNewUnlessShared()
    {
        const DocumentValue list(DocumentList { 1, 2 });
        ValueStreamController<DocumentValue> controller(list);
        Recorder<DocumentValue> rec;
        controller.listen(rec.listener());
        rec.seen.clear();
        controller.add(list);
        QCOMPARE(rec.seen.size(), 0);
        // Same contents as the current list, built separately, so it is delivered like the string
        // list above.
        controller.add(DocumentValue(DocumentList { 1, 2 }));
        QCOMPARE(rec.seen.size(), 1);
        controller.add(DocumentValue(3));
        // A plain number inside a DocumentValue is compared by value: the first 3 replaces the
        // list and brings the count to 2, the second changes nothing.
        controller.add(DocumentValue(3));
        QCOMPARE(rec.seen.size(), 2);
    }

    void streamEqualsOverloadSeesTheId()
    {
        ValueStreamController<records::Child> controller(
            records::Child { QStringLiteral("1"), QStringLiteral("Ann") });
        Recorder<records::Child> rec;
        controller.listen(rec.listener());
        rec.seen.clear();
        controller.add(records::Child { QStringLiteral("1"), QStringLiteral("Ann") });
        QCOMPARE(rec.seen.size(), 0);
        // Only the id differs, so == would report no change. The delivery proves that the
        // controller asks streamEquals for this type.
        controller.add(records::Child { QStringLiteral("2"), QStringLiteral("Ann") });
        QCOMPARE(rec.seen.size(), 1);
        QCOMPARE(rec.seen.last()->id, QStringLiteral("2"));
    }

    void listenWithAndWithoutCurrentValue()
    {
        ValueStreamController<int> empty;
        Recorder<int> a;
        empty.listen(a.listener());
        QVERIFY(a.seen.isEmpty());
        empty.add(1);
        empty.add(2);
        QCOMPARE(a.seen, (QList<std::optional<int>> { 1, 2 }));

        ValueStreamController<int> filled(5);
        Recorder<int> b;
        filled.listen(b.listener());
        filled.add(6);
        QCOMPARE(b.seen, (QList<std::optional<int>> { 5, 6 }));
    }

    void oneTimeListenWithAndWithoutCurrentValue()
    {
        ValueStreamController<int> filled(5);
        Recorder<int> a;
        const auto handle = filled.oneTimeListen(a.listener());
        // The held 5 was delivered inside oneTimeListen, which finished the listener there and
        // then. Nothing remained to be registered, so there is nothing a handle could remove.
        QVERIFY(!handle.isValid());
        filled.add(6);
        QCOMPARE(a.seen, (QList<std::optional<int>> { 5 }));
        QCOMPARE(filled.oneTimeListenerCount(), 0);

        ValueStreamController<int> empty;
        Recorder<int> b;
        // With no value held, the listener waits: 1 reaches it and uses it up, so 2 finds nobody.
        empty.oneTimeListen(b.listener());
        empty.add(1);
        empty.add(2);
        QCOMPARE(b.seen, (QList<std::optional<int>> { 1 }));
        QCOMPARE(empty.oneTimeListenerCount(), 0);
    }

    // A listener whose own work publishes on the same controller while it still reads the list
    // it was given (a screen's first delivery that sets a list off) reads that list to its end:
    // the value handed to it is its own, not the controller's current one replaced under it.
    void aListenerThatPublishesWhileItReadsKeepsItsValue_data()
    {
        QTest::addColumn<bool>("oneTime");
        QTest::newRow("listen") << false;
        QTest::newRow("one-time listen") << true;
    }
    void aListenerThatPublishesWhileItReadsKeepsItsValue()
    {
        QFETCH(bool, oneTime);
        ValueStreamController<QList<QString>> names(
            QList<QString> { QStringLiteral("Mia"), QStringLiteral("Sam") });
        QStringList read;
        // Should the inner add call this listener again with the list holding Ann, the check on
        // the first name returns at once. Only the list that starts with Mia is read, and the
        // nesting ends there.
        const auto listener = [&names, &read](const std::optional<QList<QString>>& value) {
            if (!value || value->isEmpty() || value->first() != QStringLiteral("Mia"))
                return;
            for (const QString& name : *value) {
                // True in the first round only, before anything was appended. From then on the
                // loop walks a list that the controller has already replaced, which works only if
                // value does not refer to the controller's own storage.
                if (read.isEmpty())
                    names.add(QList<QString> { QStringLiteral("Ann") });
                read.append(name);
            }
        };
        if (oneTime)
            names.oneTimeListen(listener);
        else
            names.listen(listener);
        QCOMPARE(read, (QStringList { QStringLiteral("Mia"), QStringLiteral("Sam") }));
        QCOMPARE(
            names.currentValue(), std::optional<QList<QString>>(QList<QString> { QStringLiteral("Ann") }));
    }

    void persistentBeforeOneTimeInRegistrationOrder()
    {
        ValueStreamController<int> controller;
        QStringList order;
        controller.oneTimeListen([&](const auto&) { order << QStringLiteral("once1"); });
        controller.listen([&](const auto&) { order << QStringLiteral("p1"); });
        controller.oneTimeListen([&](const auto&) { order << QStringLiteral("once2"); });
        controller.listen([&](const auto&) { order << QStringLiteral("p2"); });
        controller.add(1);
        // Registered as once1, p1, once2, p2. Persistent listeners come first as a group, then the
        // one-time ones, each group in its own order of registration.
        QCOMPARE(order, (QStringList { "p1", "p2", "once1", "once2" }));
    }

    void removedDuringPassIsCalledThenButNotLater()
    {
        ValueStreamController<int> controller;
        Recorder<int> late;
        // Declared ahead of the listener that captures it by reference. The controller holds no
        // value yet, so that listener does not run before the handle is assigned.
        ValueStreamController<int>::Handle lateHandle;
        controller.listen([&](const auto&) { controller.removeListener(lateHandle); });
        lateHandle = controller.listen(late.listener());
        controller.add(1);
        // The first listener removed this one during the same pass, yet it still gets 1: a pass
        // goes on with the listeners it started with. On the second add the same handle is removed
        // again, which has to be harmless.
        QCOMPARE(late.seen.size(), 1);
        controller.add(2);
        QCOMPARE(late.seen.size(), 1);
    }

    void addedDuringPassWaitsForTheNextChange()
    {
        ValueStreamController<int> controller;
        Recorder<int> added;
        // Without this flag the second add would register another listener on the same recorder,
        // and the final comparison would see additional entries.
        bool once = false;
        controller.listen([&](const auto&) {
            if (!once) {
                once = true;
                controller.listen(added.listener()); // called at once with the current value
            }
        });
        controller.add(1);
        // The single 1 came from the inner listen call, as the new value is already current while
        // listeners run. Had the running pass reached the new listener too, 1 would be recorded
        // twice.
        QCOMPARE(added.seen, (QList<std::optional<int>> { 1 }));
        controller.add(2);
        QCOMPARE(added.seen, (QList<std::optional<int>> { 1, 2 }));

        Recorder<int> addedOnce;
        ValueStreamController<int> other;
        // A one-time listener that registers another. The inner one is served at once from the
        // current value, so it is never left waiting.
        other.oneTimeListen([&](const auto&) { other.oneTimeListen(addedOnce.listener()); });
        other.add(1);
        QCOMPARE(addedOnce.seen, (QList<std::optional<int>> { 1 })); // current value, at once
        QCOMPARE(other.oneTimeListenerCount(), 0);
    }

    void listenerWhoseContextDiesIsSkippedAndDropped()
    {
        ValueStreamController<int> controller;
        auto owner = std::make_unique<QObject>();
        Recorder<int> rec;
        // Destroys the context of the two listeners registered below while the pass is still on
        // its way to them.
        controller.listen([&](const auto&) { owner.reset(); });
        controller.listen(owner.get(), rec.listener());
        controller.oneTimeListen(owner.get(), rec.listener());
        // Counts persistent listeners only: the one without a context and the one bound to owner.
        // The one-time listener has a count of its own.
        QCOMPARE(controller.listenerCount(), 2);
        controller.add(1);
        QVERIFY(rec.seen.isEmpty());
        QCOMPARE(controller.listenerCount(), 1);
        QCOMPARE(controller.oneTimeListenerCount(), 0);
    }

    void contextOutlivingTheControllerIsHarmless()
    {
        // Declared outside the inner block, so it is destroyed after the controller that its
        // listener was registered with.
        QObject owner;
        {
            ValueStreamController<int> controller;
            controller.listen(&owner, [](const auto&) {});
        }
        // Destroying the owner now must not reach the destroyed controller.
    }

    void cancelThenAdd()
    {
        ValueStreamController<int> controller(1);
        Recorder<int> rec;
        controller.listen(rec.listener());
        controller.oneTimeListen(rec.listener());
        rec.seen.clear();
        // Drops the value and both kinds of listener without telling anybody.
        controller.cancel();
        QCOMPARE(controller.currentValue(), std::nullopt);
        QVERIFY(rec.seen.isEmpty());
        // The controller stays usable after cancel: it takes the 1 as its new current value, but
        // the earlier listeners do not come back.
        controller.add(1);
        QVERIFY(rec.seen.isEmpty());
        QCOMPARE(controller.currentValue(), std::optional<int>(1));
    }

    void addOfNothingCallsEveryone()
    {
        ValueStreamController<QString> controller(QStringLiteral("acc"));
        Recorder<QString> rec;
        controller.listen(rec.listener());
        // Going from a value to nothing is a change and is delivered as std::nullopt. Afterwards
        // no value is held, so a listener registered later is not called at once.
        controller.add(std::nullopt);
        QCOMPARE(rec.seen, (QList<std::optional<QString>> { QStringLiteral("acc"), std::nullopt }));
        Recorder<QString> later;
        controller.listen(later.listener());
        QVERIFY(later.seen.isEmpty());
    }

    void throwingListenerEndsThePass()
    {
        ValueStreamController<int> controller;
        Recorder<int> after;
        Recorder<int> once;
        controller.listen([](const auto&) { throw std::runtime_error("listener failed"); });
        controller.listen(after.listener());
        controller.oneTimeListen(once.listener());
        // The exception passes through add to the publisher and stops the pass: neither the next
        // persistent listener nor the one-time one is reached.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, controller.add(1));
        QVERIFY(after.seen.isEmpty());
        QVERIFY(once.seen.isEmpty());
        // The value is stored before the listeners are called, so it stays in place although the
        // first of them threw. The one-time listener was not served and remains registered.
        QCOMPARE(controller.currentValue(), std::optional<int>(1));
        QCOMPARE(controller.oneTimeListenerCount(), 1);
    }

    void setCurrentValueCallsNobody()
    {
        ValueStreamController<int> controller;
        Recorder<int> rec;
        controller.listen(rec.listener());
        controller.setCurrentValue(3);
        QVERIFY(rec.seen.isEmpty());
        // Silent as well, because 3 is already current. This shows that setCurrentValue stored the
        // value and did not merely skip the calls.
        controller.add(3);
        QVERIFY(rec.seen.isEmpty());
    }

    void asStreamDeliversCurrentThenChangesInLaterTurns()
    {
        ValueStreamController<int> controller(1);
        Recorder<int> other;
        controller.listen(other.listener());
        const Stream<std::optional<int>> stream = controller.asStream();
        // asStream registers a listener of its own right away, before anybody listens to the
        // stream.
        QCOMPARE(controller.listenerCount(), 2);
        QList<std::optional<int>> got;
        StreamSubscription subscription = stream.listen([&](const std::optional<int>& v) { got.append(v); });
        controller.add(2);
        controller.add(std::nullopt);
        QVERIFY(got.isEmpty()); // nothing arrives in the publishing turn
        QTRY_COMPARE(got, (QList<std::optional<int>> { 1, 2, std::nullopt }));

        // The stream takes one listener only; a second listen throws.
        QVERIFY_THROWS_EXCEPTION(StateError, (void)stream.listen([](const std::optional<int>&) {}));

        // Cancelling the subscription also takes the stream's listener off the controller, while
        // the plain listener stays and still receives 3.
        subscription.cancel();
        QCOMPARE(controller.listenerCount(), 1);
        controller.add(3);
        QCOMPARE(other.seen.last(), std::optional<int>(3));
        // Gives a delivery that should not exist the chance to arrive; without it the count below
        // could not fail.
        QCoreApplication::processEvents();
        QCOMPARE(got.size(), 3);
    }

    void asStreamWithoutValueAndAfterCancel()
    {
        ValueStreamController<QString> controller;
        const auto stream = controller.asStream();
        controller.add(QStringLiteral("a")); // before listening: kept for the listener
        QList<std::optional<QString>> got;
        bool done = false;
        StreamSubscription subscription = stream.listen(
            [&](const std::optional<QString>& v) { got.append(v); }, {}, [&] { done = true; });
        QTRY_COMPARE(got.size(), 1);
        QCOMPARE(got.first(), std::optional<QString>(QStringLiteral("a")));
        controller.cancel();
        // cancel has removed the stream's listener, so "b" does not arrive. The stream is not
        // ended by that either: its subscription remains active and done stays false.
        controller.add(QStringLiteral("b"));
        QCoreApplication::processEvents();
        QCOMPARE(got.size(), 1);
        QVERIFY(subscription.isActive());
        QVERIFY(!done);
    }

    void asStreamOutlivesItsController()
    {
        auto controller = std::make_unique<ValueStreamController<int>>(7);
        const auto stream = controller->asStream();
        QList<std::optional<int>> got;
        StreamSubscription subscription = stream.listen([&](const std::optional<int>& v) { got.append(v); });
        // The controller goes before the 7 has been delivered, so the stream has to hold the
        // pending value itself.
        controller.reset();
        QTRY_COMPARE(got, (QList<std::optional<int>> { 7 }));
        subscription.cancel(); // must not reach the destroyed controller
    }

    void listenerMayDestroyTheController()
    {
        auto controller = std::make_unique<ValueStreamController<int>>();
        Recorder<int> rec;
        // The controller is destroyed while its own add is still running, so once this listener
        // returns, the rest of the pass must do without the controller's members.
        controller->listen([&](const auto&) { controller.reset(); });
        controller->listen(rec.listener());
        controller->oneTimeListen(rec.listener());
        controller->add(1);
        QVERIFY(!controller);
    }
};

QTEST_GUILESS_MAIN(TestValueStreamController)
#include "test_value_stream_controller.moc"
