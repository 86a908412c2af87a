#include "cloud/document_database.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/cloud/store_fixture.h"

#include <QTest>

using namespace zentavo;

// From the parent's home to the ideas-and-issues board through the side menu: a bug reported
// there is stored and the board lists it under review.
class TestIdeasAndIssuesRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aParentReportsABugAndTheBoardListsIt()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(rig.click(QStringLiteral("drawer_mobile::menu_ideas_and_issues")));
        QVERIFY(rig.click(QStringLiteral("ideas_issues_view::report_an_issue")));
        QVERIFY(rig.type(QStringLiteral("tid_title"), QStringLiteral("The timer stops")));
        QVERIFY(rig.click(QStringLiteral("tid_checkbox_Web")));
        QVERIFY(rig.click(QStringLiteral("global::submit")));
        QString id;
        QVERIFY(rig.waitFor([&rig, &id] {
            const Outcome<QuerySnapshot> all
                = StoreFixture::await(rig.store()->collection(QStringLiteral("report_issue")).get());
            if (!all.ok() || all.value().isEmpty())
                return false;
            id = all.value().documents().first().id();
            return true;
        }));
        const std::optional<DocumentMap> stored = rig.document(QStringLiteral("report_issue/") + id);
        QCOMPARE(stored->value(QStringLiteral("title")), DocumentValue("The timer stops"));
        QCOMPARE(stored->value(QStringLiteral("status")), DocumentValue("UNDER_REVIEW"));
        // The family's own report under review is on its board, its count beside it.
        QVERIFY(rig.waitForControl(QStringLiteral("tid_vote_") + id));
    }
};

QTEST_MAIN(TestIdeasAndIssuesRoad)
#include "test_ideas_and_issues_road.moc"
