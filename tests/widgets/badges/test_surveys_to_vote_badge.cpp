/*
 * Drives a SurveysToVoteBadge through hand-fed streams of surveys, votes, the selected avatar and
 * the super admin flag, and checks the number on its pill. Fixture hands the badge its sources and
 * makes a vote stream the first time a profile is asked for, noting every request. A test has to
 * select a profile and build the badge before it reaches into the votes, since the map entry
 * exists only once the badge has asked.
 */
#include "foundation/stream_controller.h"
#include "widgets/badges/count_badge.h"
#include "widgets/badges/status_badge.h"
#include "widgets/badges/surveys_to_vote_badge.h"

#include <QtTest>

#include <map>
#include <memory>

using namespace zentavo;

namespace {

Survey survey(const QString& id, bool enabled = true)
{
    return Survey({ .id = id, .mapKey = QStringLiteral("surveys::") + id, .enabled = enabled });
}

SurveyVote vote(const QString& surveyId, const QString& avatarId)
{
    return SurveyVote(
        { .id = SurveyVote::idFor(surveyId, avatarId), .surveyId = surveyId, .avatarId = avatarId });
}

Avatar avatar(const QString& id)
{
    return Avatar(id, Avatar::Fields {});
}

// Surveys and per-profile votes as streams the test feeds, with the profiles asked for.
struct Fixture {
    // The votesOf callback captures this fixture, so the fixture has to stay in place and outlive
    // the badge built from these sources.
    SurveysPendingBuilder::Sources sources()
    {
        return SurveysPendingBuilder::Sources {
            .surveys = surveys.stream(),
            .votesOf =
                [this](const QString& id) {
                    // Noted before the lookup, so a repeated request for a known profile is
                    // recorded too.
                    asked << id;
                    // operator[] inserts a null pointer for a new id, which the next lines fill;
                    // asking again for the same id gives the same controller.
                    auto& controller = votes[id];
                    if (!controller)
                        controller = std::make_unique<StreamController<QList<SurveyVote>>>();
                    return controller->stream();
                },
            .selectedAvatar = selected,
            .isSuperAdmin = superAdmin,
        };
    }
    QString shown(const SurveysToVoteBadge& badge) const
    {
        // Either level can be null when there is nothing to show; both cases, and a hidden pill,
        // read as empty text.
        StatusBadge* pill = badge.badge() ? badge.badge()->badge() : nullptr;
        return pill && pill->isVisible() ? pill->text() : QString();
    }

    StreamController<QList<Survey>> surveys;
    std::map<QString, std::unique_ptr<StreamController<QList<SurveyVote>>>> votes;
    // Starts without a value, which is the state of no selected profile.
    ValueStreamController<Avatar> selected;
    ValueStreamController<bool> superAdmin { false };
    QStringList asked;
};

} // namespace

class TestSurveysToVoteBadge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countsEnabledSurveysWithoutAVote_data()
    {
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QStringList>("votedIn");
        QTest::addColumn<bool>("superAdmin");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("shown");
        // Surveys s0, s1, s2… with the given enabled flags.
        QTest::newRow("three open, none voted")
            << QList<bool> { true, true, true } << QStringList {} << false << true << "3";
        QTest::newRow("one of three voted")
            << QList<bool> { true, true, true } << QStringList { "s1" } << false << true << "2";
        QTest::newRow("disabled ones never count")
            << QList<bool> { true, false, false } << QStringList {} << false << true << "1";
        // Only s0 is open, and the vote is for s1: the result is 1, where a plain "enabled minus
        // votes" would give 0.
        QTest::newRow("a vote for a disabled survey takes nothing off")
            << QList<bool> { true, false } << QStringList { "s1" } << false << true << "1";
        QTest::newRow("all voted: nothing")
            << QList<bool> { true, true } << QStringList { "s0", "s1" } << false << true << "";
        QTest::newRow("staff: nothing") << QList<bool> { true, true } << QStringList {} << true << true << "";
        QTest::newRow("no profile selected: nothing")
            << QList<bool> { true, true } << QStringList {} << false << false << "";
    }
    void countsEnabledSurveysWithoutAVote()
    {
        QFETCH(QList<bool>, enabled);
        QFETCH(QStringList, votedIn);
        QFETCH(bool, superAdmin);
        QFETCH(bool, selected);
        QFETCH(QString, shown);
        Fixture f;
        f.superAdmin.add(superAdmin);
        if (selected)
            f.selected.add(avatar(QStringLiteral("kid")));
        QWidget page;
        auto* badge = new SurveysToVoteBadge(f.sources(), &page);
        page.show();
        QList<Survey> list;
        for (qsizetype i = 0; i < enabled.size(); ++i)
            list << survey(QStringLiteral("s%1").arg(i), enabled[i]);
        f.surveys.add(list);
        if (selected) {
            QList<SurveyVote> votes;
            for (const QString& id : votedIn)
                votes << vote(id, QStringLiteral("kid"));
            // at() throws if the badge never asked for this profile, so the line also checks the
            // request.
            f.votes.at(QStringLiteral("kid"))->add(votes);
        }
        QCOMPARE(f.shown(*badge), shown);
        // Votes are asked for once when a profile is selected, for a super admin too, and not at
        // all without a profile.
        QCOMPARE(f.asked, selected ? QStringList { "kid" } : QStringList {});
    }

    void anotherProfileFollowsItsOwnVotes()
    {
        Fixture f;
        f.selected.add(avatar(QStringLiteral("anna")));
        QWidget page;
        auto* badge = new SurveysToVoteBadge(f.sources(), &page);
        page.show();
        f.surveys.add({ survey(QStringLiteral("s0")), survey(QStringLiteral("s1")) });
        f.votes.at(QStringLiteral("anna"))->add({ vote(QStringLiteral("s0"), QStringLiteral("anna")) });
        QCOMPARE(f.shown(*badge), QStringLiteral("1"));

        // The new profile starts without votes; the old profile's stream no longer counts.
        f.selected.add(avatar(QStringLiteral("ben")));
        QCOMPARE(f.shown(*badge), QStringLiteral("2"));
        // With both surveys voted by anna, a badge still listening to her stream would drop to
        // nothing instead of staying at 2.
        f.votes.at(QStringLiteral("anna"))
            ->add({ vote(QStringLiteral("s0"), QStringLiteral("anna")),
                vote(QStringLiteral("s1"), QStringLiteral("anna")) });
        QCOMPARE(f.shown(*badge), QStringLiteral("2"));
        f.votes.at(QStringLiteral("ben"))->add({ vote(QStringLiteral("s1"), QStringLiteral("ben")) });
        QCOMPARE(f.shown(*badge), QStringLiteral("1"));

        // Leaving the selection empties the count; the same profile again asks once more.
        f.selected.add(std::nullopt);
        QCOMPARE(f.shown(*badge), QString());
        f.selected.add(avatar(QStringLiteral("ben")));
        // ben appears twice because the cleared selection ended the first request; had it been
        // kept, the list would stop at two entries.
        QCOMPARE(f.asked, (QStringList { "anna", "ben", "ben" }));
    }

    void aGoneBadgeHearsNothing()
    {
        Fixture f;
        f.selected.add(avatar(QStringLiteral("kid")));
        auto badge = std::make_unique<SurveysToVoteBadge>(f.sources());
        badge.reset();
        f.surveys.add({ survey(QStringLiteral("s0")) });
        // The entry is there because the badge asked for it while being built, before any survey
        // arrived.
        f.votes.at(QStringLiteral("kid"))->add({});
        f.selected.add(avatar(QStringLiteral("other")));
        // A listener left on the selection would have asked for "other" as well.
        QCOMPARE(f.asked, QStringList { "kid" });
    }
};

QTEST_MAIN(TestSurveysToVoteBadge)
#include "test_surveys_to_vote_badge.moc"
