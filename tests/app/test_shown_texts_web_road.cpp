#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/app/shown_texts_walk.h"

#include <QTest>

using namespace zentavo;

// No screen of the web build's parent console shows a text's address ("page::key") where its
// text belongs: every section of its side menu, on a new family.
class TestShownTextsWebRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theParentsConsoleOnTheWebShowsNoTextKey()
    {
        ProgramRig rig(ProgramRig::Build::web);
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToWebConsole(rig));
        ShownTextsWalk walk(rig);
        walk.look(QStringLiteral("web console"));
        walk.everySection();
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.report()));
    }
};

QTEST_MAIN(TestShownTextsWebRoad)
#include "test_shown_texts_web_road.moc"
