/*
 * Checks that SystemConnectivity reports connection types without Qt loading a network-information
 * plugin. The object is built first, then the process's own memory map is searched for the plugin
 * and GIO libraries, and last a callback must deliver a non-empty, sorted list. The check runs on
 * Linux and is skipped elsewhere.
 */
#include "services/system_connectivity.h"

#include <QFile>
#include <QNetworkInformation>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

class TestSystemConnectivity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsTheKernelWithoutLoadingNetworkInformationBackends()
    {
#ifndef Q_OS_LINUX
        QSKIP("the kernel's link notices are read on Linux");
#else
        SystemConnectivity connectivity;
        // Asking Qt for a backend loads every backend's plugin (and GLib's GIO behind one of them).
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("/networkinformation/"), "a network-information plugin was loaded");
        QVERIFY(!mapped.contains("libgio-2.0"));
        QCOMPARE(QNetworkInformation::instance(), nullptr);

        // The callback writes to these by reference, so they must outlive the wait below.
        ConnectionTypes answered;
        bool called = false;
        connectivity.checkConnectivity([&](const ConnectionTypes& types) {
            answered = types;
            called = true;
        });
        QVERIFY(!called); // answered from the event loop, as the facility promises
        QTRY_VERIFY(called);
        QVERIFY(!answered.isEmpty());
        QVERIFY(std::is_sorted(answered.begin(), answered.end()));
#endif
    }
};

QTEST_GUILESS_MAIN(TestSystemConnectivity)
#include "test_system_connectivity.moc"
