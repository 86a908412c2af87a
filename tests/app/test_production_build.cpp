#include "foundation/log_service.h"
#include "host/native_names.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"

#include <QStringList>
#include <QTest>

using namespace zentavo;

// The program a family runs is a production build: once the PC is registered, the choice of
// user locks the screen through the host; a local-development build decides the same lock
// and keeps it to itself. Everything the production build turns on (the update check,
// analytics and click tracking, the rating prompts) works on the embedded default offline,
// without an error in the log.
class TestProductionBuild : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theChoiceOfUserLocksThroughTheHostOnlyInAProductionBuild_data()
    {
        QTest::addColumn<bool>("production");
        QTest::newRow("production") << true;
        QTest::newRow("local development") << false;
    }

    void theChoiceOfUserLocksThroughTheHostOnlyInAProductionBuild()
    {
        QFETCH(bool, production);
        QStringList errors;
        LogService::instance().setSink([&errors](const QString& line) {
            // Errors and fatal lines carry their sign first.
            if (line.startsWith(QStringLiteral("\u274C")) || line.startsWith(QStringLiteral("\U0001F480")))
                errors.append(line);
            LogService::standardErrorSink()(line);
        });
        {
            ProgramRig rig(ProgramRig::Build::desktop, ProgramRig::defaultNowMs,
                production ? ProgramRig::Settings::production : ProgramRig::Settings::development);
            QVERIFY(rig.start());
            QVERIFY(ProgramRoads::signUpByEmail(rig));
            QVERIFY(ProgramRoads::finishWizardWithOneChild(rig));
            QVERIFY(ProgramRoads::setUpThisPc(rig));
            QVERIFY(rig.waitFor([&] { return rig.screenLocked(); }));
            if (production) {
                QVERIFY(rig.waitFor([&] { return rig.lockRequests() > 0; }));
                QVERIFY(rig.host().count(NativeNames::disableMinimizeButton) > 0);
            } else {
                // Past the bridge's debounce, still nothing reached the host.
                rig.wait(1'000);
                QCOMPARE(rig.lockRequests(), 0);
                QCOMPARE(rig.host().count(NativeNames::createMonitoringBackgroundProcess), 0);
            }
            QVERIFY(ProgramRoads::chooseChild(rig));
            rig.wait(2'000);
        }
        LogService::instance().setSink(LogService::standardErrorSink());
        if (!production)
            return;
        // A new sign-up's wait for its family (the claims the backend gives it) is logged as an
        // error in every build; nothing else may be.
        errors.removeIf(
            [](const QString& line) { return line.contains(QStringLiteral("Claim is not ready")); });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestProductionBuild)
#include "test_production_build.moc"
