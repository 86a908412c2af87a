/*
 * Checks when SafeValueNotifier calls its listeners. With the UI idle a changed value notifies
 * inside setValue(). While any UiBusy::Scope is alive the call is queued instead, and it runs from
 * the event loop once no scope is left. Removing a listener or destroying the notifier means the
 * call never comes.
 */
#include "foundation/safe_value_notifier.h"
#include "foundation/ui_busy.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

using namespace zentavo;

class TestSafeValueNotifier : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void idleNotifiesAtOnce()
    {
        SafeValueNotifier<bool> locked(false);
        int calls = 0;
        locked.addListener([&] { ++calls; });
        locked.setValue(true);
        QCOMPARE(calls, 1);
        QCOMPARE(locked.value(), true);
    }

    void sameValueNotifiesNobody()
    {
        SafeValueNotifier<bool> locked(false);
        int calls = 0;
        locked.addListener([&] { ++calls; });
        locked.setValue(false);
        // Lets the event loop run so that a notification queued by mistake would be counted too.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }

    void busyNotifiesAfterTheCurrentEvent()
    {
        SafeValueNotifier<bool> locked(false);
        int calls = 0;
        locked.addListener([&] {
            QVERIFY(!UiBusy::isBusy());
            ++calls;
        });
        {
            const UiBusy::Scope layout;
            {
                // Scopes nest: when the inner one ends, the outer one still keeps the UI busy, so
                // nothing may be called yet.
                const UiBusy::Scope paint;
                locked.setValue(true);
            }
            QCOMPARE(calls, 0);
        }
        // The scope has ended, but the notification waits for the event to finish.
        QCOMPARE(calls, 0);
        QCOMPARE(UiBusy::pendingCount(), 1);
        // Keeps the event loop running until the count is reached or the wait times out. A plain
        // compare would fail, as nothing has returned to the loop yet.
        QTRY_COMPARE(calls, 1);
        QCOMPARE(UiBusy::pendingCount(), 0);
    }

    void queueWaitsWhileBusyAtItsTurn()
    {
        SafeValueNotifier<int> value(0);
        int calls = 0;
        value.addListener([&] { ++calls; });
        // Held by pointer so that the busy state can end in the middle of the test, through
        // reset().
        auto scope = std::make_unique<UiBusy::Scope>();
        value.setValue(1);
        QCoreApplication::processEvents(); // still busy: nothing runs
        QCOMPARE(calls, 0);
        scope.reset();
        QTRY_COMPARE(calls, 1);
    }

    void removedListenerIsNotCalled()
    {
        SafeValueNotifier<int> value(0);
        int calls = 0;
        const auto handle = value.addListener([&] { ++calls; });
        value.removeListener(handle);
        value.setValue(1);
        QCOMPARE(calls, 0);
    }

    void destroyedNotifierDropsItsQueuedNotification()
    {
        int calls = 0;
        {
            auto value = std::make_unique<SafeValueNotifier<int>>(0);
            value->addListener([&] { ++calls; });
            // Locals are destroyed in reverse order, so the busy scope ends first and the notifier
            // then dies with its notification still queued.
            const UiBusy::Scope busy;
            value->setValue(1);
        }
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
        // The entry must also leave the queue, not merely skip the listener.
        QCOMPARE(UiBusy::pendingCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSafeValueNotifier)
#include "test_safe_value_notifier.moc"
