/*
 * Fills a test rig with a made-up family and shows the parent and child cards that follow it,
 * together with the small counter pills. The family is created on first use and shared by the
 * cards on the page, which read it through the rig's services. Its data goes into the hub streams
 * in the constructor, so it is complete before a card is built. A timer then carries real time
 * over to the fake clock, which keeps moving parts of the cards alive.
 */
#include "kit_gallery.h"

#include "model/account.h"
#include "model/account_features.h"
#include "model/activities_agenda.h"
#include "support/widgets/card_rig.h"
#include "widgets/cards/card_outlined_button.h"
#include "widgets/cards/child_style_card.h"
#include "widgets/cards/full_styled_card.h"
#include "widgets/theme/kit_palette.h"

#include <QElapsedTimer>
#include <QTimer>

namespace zentavo {

namespace {
// A family of four children for the cards to follow, published straight into the hub: Mia in
// a mode on her PC at a multiplier of 1.5, Leo last seen on a PC that is not tracked, Ava who
// never used a device and Noah waiting for a mode change. The fake clock moves along with the
// real time so the turning icon turns. Kept for the whole run.
struct GalleryCardFamily {
    GalleryCardFamily()
    {
        // Has to start before the first tick, because elapsed() has no defined result on a timer
        // that was not started.
        elapsed.start();
        QObject::connect(&driver, &QTimer::timeout, [this] {
            const qint64 now = elapsed.elapsed();
            // Advances by the time since the last tick and not by a fixed 16 ms. If ticks come at
            // 16 and 49 ms, the clock moves by 16 and then 33, so a late tick loses no time.
            rig.rig.clocked.clock.advance(now - moved);
            moved = now;
        });
        driver.start(16);
        HubStreams& s = rig.streams();
        rig.rig.holder->isManager().add(true);
        rig.rig.holder->deviceId().add(QStringLiteral("d1"));
        s.listOfAvatars.add(QList<Avatar> { CardRig::child(QStringLiteral("c1"), QStringLiteral("Mia")),
            CardRig::child(QStringLiteral("c2"), QStringLiteral("Leo")),
            CardRig::child(QStringLiteral("c3"), QStringLiteral("Ava")),
            CardRig::child(QStringLiteral("c4"), QStringLiteral("Noah")) });
        // Keyed by the plain ids given to the avatars above; an id that matches no avatar would
        // leave a child without its balances.
        s.avatarsBalances.add(QHash<QString, ActivityReward> {
            { QStringLiteral("c1"), ActivityReward(0, 12, 7.5, 1500) },
            { QStringLiteral("c2"), ActivityReward(0, 3, 2, 0) },
            { QStringLiteral("c3"), ActivityReward(0, 0, 0, 40) },
            { QStringLiteral("c4"), ActivityReward(0, 5, 1, 20) },
        });
        // There is no device for c3, and no session further down either, which is what makes Ava
        // the child who never used one.
        s.listOfDevices.add(QList<Device> { CardRig::device(QStringLiteral("d1"), QStringLiteral("Mia's PC")),
            CardRig::device(
                QStringLiteral("d2"), QStringLiteral("Family laptop"), QStringLiteral("win32"), false),
            CardRig::device(QStringLiteral("d4"), QStringLiteral("Noah's PC")) });
        // Both modes are set up for every child.
        QStringList children;
        // Reads the avatars back from the stream, so they must have been published before this
        // point. The modes are linked by smartId(), not by the plain ids used for the balances.
        for (const Avatar& child : *s.listOfAvatars.currentValue())
            children << child.smartId();
        QList<Profile> modes;
        for (const Profile& mode : { CardRig::mode(QStringLiteral("m1"), QStringLiteral("Homework")),
                 CardRig::mode(
                     QStringLiteral("m2"), QStringLiteral("Games"), KitPalette::symbolColours[8]) }) {
            // The rig's modes come without these links, so the fields are copied, completed and
            // put into a new Profile under the same id.
            Profile::Fields fields = mode.fields();
            fields.linkedSmartIds = children;
            modes << Profile(mode.id(), fields);
        }
        s.listOfProfiles.add(modes);
        // Each session joins a child, a device and a mode by id, so these must match the lists
        // published above. Mia's is the one with a multiplier entry, { 20, 1.5 }, and Leo's the
        // one with the true flag.
        s.listOfTodaysAccountSessions.add(QList<Session> {
            CardRig::session(QStringLiteral("s1"), QStringLiteral("c1"), QStringLiteral("d1"),
                QStringLiteral("m1"), 3, false, { { 20, 1.5 } }),
            CardRig::session(QStringLiteral("s2"), QStringLiteral("c2"), QStringLiteral("d2"),
                QStringLiteral("m2"), 95, true),
            CardRig::session(
                QStringLiteral("s4"), QStringLiteral("c4"), QStringLiteral("d4"), QStringLiteral("m2"), 1),
        });
        // The pending change names the device d4 and no child; it reaches Noah's card because his
        // session runs on that device.
        s.listOfUnhandledActions.add(
            QList<Action> { CardRig::modeChange(QStringLiteral("a1"), QStringLiteral("d4")) });
        Account::Fields account;
        account.featuresEnabled = { value(AccountFeatures::LOCATION_TRACKING) };
        s.selectedAccount.add(Account(CardRig::account, account));
        ActivitiesAgenda::Fields agenda;
        // The agenda is for Mia alone, so Leo's parent card shows the case of a child without one.
        agenda.avatarId = QStringLiteral("avat_c1");
        agenda.outstanding = 2;
        agenda.rejected = 1;
        agenda.forApproval = 1;
        agenda.completed = 4;
        s.todaysAvatarsAgenda.add(QList<ActivitiesAgenda> { ActivitiesAgenda(agenda) });
    }

    CardRig rig;
    // Declared after the rig and so destroyed before it: a tick can never reach a clock that is
    // already gone.
    QTimer driver;
    QElapsedTimer elapsed;
    // Milliseconds of real time already passed on to the fake clock.
    qint64 moved = 0;
};

GalleryCardFamily& galleryCardFamily()
{
    // Created at the first call, when the application object exists, as the timer needs it. It is
    // deliberately never deleted: a static object would be destroyed after main() had ended, when
    // the application is gone.
    static GalleryCardFamily* family = new GalleryCardFamily;
    return *family;
}

QWidget* galleryChildCard(const QString& caption, const QString& avatarId, bool isChildView)
{
    auto* card = new ChildStyleCard(galleryCardFamily().rig.services(), avatarId, isChildView);
    // A fixed width keeps cards with different content comparable side by side.
    card->setFixedWidth(400);
    return KitGallery::captioned(caption, card);
}

QWidget* galleryParentCard(const QString& caption, const QString& avatarId)
{
    // Both service sets come from the same family, so the outer card and the child's card inside
    // it show the same data.
    GalleryCardFamily& family = galleryCardFamily();
    auto* card = new FullStyledCard(family.rig.parentCardServices(), family.rig.services(), avatarId);
    card->setFixedWidth(420);
    return KitGallery::captioned(caption, card);
}

QWidget* buildGalleryCardsPage()
{
    const QColor blue = KitPalette::color(KitPalette::brandBlue);
    const QColor pink = KitPalette::color(KitPalette::pink);
    const QColor green = KitPalette::color(KitPalette::green);
    return KitGallery::page({
        KitGallery::section(QStringLiteral("Parent home cards"),
            QStringLiteral(
                "A child on the parent home: picture, name and balances, the location history, the "
                "quick-rule menu, the child's card and today's counters."),
            {
                galleryParentCard(QStringLiteral("Mia"), QStringLiteral("c1")),
                galleryParentCard(QStringLiteral("Leo"), QStringLiteral("c2")),
            }),
        KitGallery::section(QStringLiteral("Child cards"),
            QStringLiteral(
                "What each child is doing now, as the child's own dashboard shows it: the mode and "
                "device with the mode's details, the day's free and token time, the multiplier, the "
                "device's warning and a mode change being applied (tap the turning icon to cancel it)."),
            {
                galleryChildCard(QStringLiteral("in a mode, multiplier 1.5"), QStringLiteral("c1"), true),
                galleryChildCard(QStringLiteral("last seen on an untracked PC"), QStringLiteral("c2"), true),
                galleryChildCard(QStringLiteral("never used a device"), QStringLiteral("c3"), true),
                galleryChildCard(QStringLiteral("mode change pending"), QStringLiteral("c4"), true),
            }),
        KitGallery::section(QStringLiteral("Counter pills"),
            QStringLiteral("Today's activity counters of a child's card: the count in a circle of the pill's "
                           "colour, the label beside it. Display only."),
            {
                KitGallery::captioned(
                    QStringLiteral("to do"), new CardOutlinedButton(blue, blue, 3, QStringLiteral("To do"))),
                KitGallery::captioned(QStringLiteral("nothing waiting"),
                    new CardOutlinedButton(pink, pink, 0, QStringLiteral("For approval"))),
                KitGallery::captioned(QStringLiteral("two digits"),
                    new CardOutlinedButton(
                        green, KitPalette::color(KitPalette::darkGreen), 12, QStringLiteral("Completed"))),
            }),
    });
}
} // namespace

// Passes the builder without calling it, so the family and its timer do not come into being during
// static initialisation.
const KitGallery::Registration galleryCardsPage(QStringLiteral("Cards"), buildGalleryCardsPage);

} // namespace zentavo
