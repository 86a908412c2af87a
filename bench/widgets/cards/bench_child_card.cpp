// A parent home's child cards: eight children, a day of sessions on the family's devices and
// pending device commands. One update of today's sessions reaches every card, which works out
// what it shows (its view model); measured for 400 and 800 sessions, by the models alone and
// by the drawn cards (each card's view model, its coalesced rebuild and one repaint of the
// home).

#include "support/widgets/card_rig.h"
#include "widgets/cards/child_card_model.h"
#include "widgets/cards/child_style_card.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace zentavo;

namespace {

// Measures what one update of today's sessions costs a home of eight children, once through the
// card models alone and once through the drawn cards. publishHome() fills the streams with the
// family's fixed data before the cards are built, so the timed turns publish sessions only. Two
// session lists take turns, so each update differs from the one before it. The ids c, d and m plus
// a number tie sessions to the children, devices and modes of the home.
constexpr int children = 8;
constexpr int pendingCommands = 50;

QString childId(int i)
{
    return QStringLiteral("c%1").arg(i);
}

// Deals the sessions out in turn, so 400 of them give each child 50. Session 100 with shift 0 goes
// to c4 on d4 in mode m1, with 700 % 600 = 100 as its number and 101 in its inner list. Another
// shift moves only those two numbers; the session ids stay, so the second list reads as a change
// to the same sessions.
QList<Session> sessionsOfTheDay(int count, int shift)
{
    QList<Session> sessions;
    sessions.reserve(count);
    for (int i = 0; i < count; ++i) {
        sessions << CardRig::session(QStringLiteral("s%1").arg(i), childId(i % children),
            QStringLiteral("d%1").arg(i % children), QStringLiteral("m%1").arg(i % 3), (i * 7 + shift) % 600,
            i % 5 == 0, { { (i * 7 + shift) % 600 + 1, 1.5 } });
    }
    return sessions;
}

// The ids here must match those in sessionsOfTheDay(): one device per child, d0 to d7, and the
// three modes m0 to m2.
void publishHome(CardRig& rig)
{
    HubStreams& s = rig.streams();
    QList<Avatar> avatars;
    QHash<QString, ActivityReward> balances;
    QList<Device> devices;
    for (int i = 0; i < children; ++i) {
        avatars << CardRig::child(childId(i), QStringLiteral("Child %1").arg(i));
        balances.insert(childId(i), ActivityReward(0, 2, 5, 20 + i));
        devices << CardRig::device(QStringLiteral("d%1").arg(i), QStringLiteral("PC %1").arg(i));
    }
    s.listOfAvatars.add(avatars);
    s.avatarsBalances.add(balances);
    s.listOfDevices.add(devices);
    s.listOfProfiles.add(QList<Profile> { CardRig::mode(QStringLiteral("m0"), QStringLiteral("Homework")),
        CardRig::mode(QStringLiteral("m1"), QStringLiteral("Games")),
        CardRig::mode(QStringLiteral("m2"), QStringLiteral("Free time")) });
    QList<Action> actions;
    // The names other0 to other49 match no child or device published above, so these commands
    // lengthen the list without naming anything in this home.
    for (int i = 0; i < pendingCommands; ++i)
        actions << CardRig::modeChange(QStringLiteral("a%1").arg(i), QStringLiteral("other%1").arg(i));
    s.listOfUnhandledActions.add(actions);
}

void BM_TodaysSessionsUpdate(benchmark::State& state)
{
    CardRig rig;
    HubStreams& s = rig.streams();
    publishHome(rig);

    // Declared after the rig, so the models are destroyed before the services they were built
    // with.
    std::vector<std::unique_ptr<ChildCardModel>> cards;
    for (int i = 0; i < children; ++i)
        cards.push_back(std::make_unique<ChildCardModel>(rig.services(), childId(i)));
    const int count = int(state.range(0));
    const QList<Session> lists[2] = { sessionsOfTheDay(count, 0), sessionsOfTheDay(count, 3) };
    int turn = 0;
    for (auto _ : state) {
        s.listOfTodaysAccountSessions.add(lists[turn++ % 2]);
        // Each view is asked for straight after the update, with no event handling between, so the
        // figure covers the eight models and no drawing.
        for (const auto& card : cards) {
            const ChildCardModel::CardView view = card->view();
            benchmark::DoNotOptimize(view.bar.total);
        }
    }
}

void BM_TodaysSessionsUpdateDrawn(benchmark::State& state)
{
    CardRig rig;
    HubStreams& s = rig.streams();
    publishHome(rig);
    QWidget home;
    home.resize(480, 8 * 260);
    auto* column = new QVBoxLayout(&home);
    // Plain pointers that own nothing: the layout makes the cards children of `home`, which
    // deletes them.
    std::vector<ChildStyleCard*> cards;
    for (int i = 0; i < children; ++i) {
        cards.push_back(new ChildStyleCard(rig.services(), childId(i), false));
        column->addWidget(cards.back());
    }
    home.show();
    // Gets the first showing of the home done before timing starts.
    QCoreApplication::processEvents();
    const int count = int(state.range(0));
    const QList<Session> lists[2] = { sessionsOfTheDay(count, 0), sessionsOfTheDay(count, 3) };
    int turn = 0;
    for (auto _ : state) {
        s.listOfTodaysAccountSessions.add(lists[turn++ % 2]);
        // The cards' queued rebuilds, the deleted contents and the layout, then one paint.
        QCoreApplication::sendPostedEvents();
        // Deferred deletions are asked for by type, since Qt's general call can leave them queued
        // while no event loop runs, and replaced contents would then pile up over the turns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        home.repaint();
    }
    benchmark::DoNotOptimize(cards.front()->renderCount());
}

} // namespace

BENCHMARK(BM_TodaysSessionsUpdate)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TodaysSessionsUpdateDrawn)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
