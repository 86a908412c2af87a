/*
 * Stores three modes for the family and lets a test look at a mode as the raw document, as parsed
 * from the store or as listed by the hub. It can also follow one mode's document and tell which
 * keys each later change touched. For that, watch() comes first and waits for a starting snapshot;
 * the test then acts, lets the store deliver and asks changedKeys().
 */
#include "support/ui/modes_rig.h"

#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"

#include <algorithm>

namespace zentavo {

namespace {
QString profilesPath()
{
    return QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/profiles");
}
} // namespace

ModesRig::ModesRig(qint64 nowMs)
    : screen(nowMs)
{
    screen.addSecondChild();
    SelectedDependenciesService& hub = screen.startWithParent();
    const QString kid = QStringLiteral("avat_") + PinFamily::kid;
    const QString kid2 = QStringLiteral("avat_") + PinFamily::secondKid;
    Profile schoolMode = mode(ModesRig::school, QStringLiteral("School"), { kid });
    // The slot takes its end before the name and its start after it: these are lessons from 08:00
    // to 15:00. Swapping the two times would still compile.
    schoolMode = schoolMode.copyWith(Profile::Changes {
        .timeSlots = QList<TimeSlot> { TimeSlot({ "mon", "tue", "wed", "thu", "fri" },
            QStringLiteral("15:00:00"), QStringLiteral("lessons"), QStringLiteral("08:00:00")) } });
    Profile gamesMode = mode(ModesRig::games, QStringLiteral("Games"), { kid2 });
    // The seven days get the same allowance and the slot names all of them, so what a test sees
    // does not depend on the weekday of its clock.
    gamesMode = gamesMode.copyWith(Profile::Changes {
        .allowances = Allowances(Day(7200, 86400, 900), Day(7200, 86400, 900), Day(7200, 86400, 900),
            Day(7200, 86400, 900), Day(7200, 86400, 900), Day(7200, 86400, 900), Day(7200, 86400, 900)),
        .multiplier = 0.5,
        .timeSlots = QList<TimeSlot> { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" },
            QStringLiteral("20:00:00"), QStringLiteral("play"), QStringLiteral("16:00:00")) } });
    Profile eveningMode = mode(ModesRig::evening, QStringLiteral("Evening"), { kid2 })
                              .copyWith(Profile::Changes { .multiplier = 2.0 });
    for (const Profile& each : { schoolMode, gamesMode, eveningMode })
        screen.putInAccount(QStringLiteral("profiles/") + each.id(), each.forRequest());
    // Waits for exactly the three modes put above. The rules only need to have been delivered,
    // even as an empty list.
    if (!settle([&hub] {
            const auto& modes = hub.streams().listOfProfiles.currentValue();
            return modes && modes->size() == 3 && hub.streams().listOfModeRules.currentValue();
        }))
        qFatal("the hub did not deliver the modes");
    services = std::make_unique<ModesServices>(screen.modesServices());
}

ModesRig::~ModesRig()
{
    // The callback appends to a member of this rig, so it has to be removed before the members are
    // destroyed.
    watching_.remove();
}

Profile ModesRig::mode(const QString& id, const QString& name, const QStringList& linked)
{
    Profile::Fields fields;
    fields.name = name;
    fields.linkedSmartIds = linked;
    return Profile(id, fields);
}

void ModesRig::putMode(const Profile& mode)
{
    screen.putInAccount(QStringLiteral("profiles/") + mode.id(), mode.forRequest());
    // The store's version is what the hub should show, so the wait compares with that. A hub still
    // listing the former mode under this id does not end it.
    const std::optional<Profile> written = storedMode(mode.id());
    if (!settle([this, &mode, &written] {
            const std::optional<Profile> shown = listed(mode.id());
            return shown && written && *shown == *written;
        }))
        qFatal("the hub did not list the mode");
}

std::optional<DocumentMap> ModesRig::stored(const QString& id) const
{
    return screen.pins.hub.store.read(profilesPath(), id);
}

std::optional<Profile> ModesRig::storedMode(const QString& id) const
{
    const std::optional<DocumentMap> data = stored(id);
    // The explicit optional is needed because a Profile and std::nullopt have no common type for
    // the conditional.
    return data ? std::optional<Profile>(Profile::fromDocumentSnapshot(id, *data)) : std::nullopt;
}

std::optional<Profile> ModesRig::listed(const QString& id) const
{
    const auto& modes = screen.hub().streams().listOfProfiles.currentValue();
    // No list yet and no mode of that id give the same empty result, so a caller cannot tell them
    // apart.
    if (!modes)
        return std::nullopt;
    for (const Profile& mode : *modes) {
        if (mode.id() == id)
            return mode;
    }
    return std::nullopt;
}

void ModesRig::watch(const QString& id)
{
    // The former watch ends before the record is cleared; the other way round, a late snapshot of
    // the old document could land among the new ones.
    watching_.remove();
    snapshots_.clear();
    watching_
        = screen.pins.hub.store.admin->doc(profilesPath() + QLatin1Char('/') + id)
              .snapshots([this](const DocumentSnapshot& snapshot) { snapshots_.append(snapshot.data()); });
    // The first snapshot is the state before the test acts. Without this wait, a quick write could
    // become the starting point and its changes would not be reported.
    if (!settle([this] { return !snapshots_.isEmpty(); }))
        qFatal("the store did not deliver the mode");
}

QList<QStringList> ModesRig::changedKeys() const
{
    QList<QStringList> changes;
    // Each snapshot is compared with the one before it, so three snapshots give two entries and
    // the starting one alone gives none.
    for (qsizetype i = 1; i < snapshots_.size(); ++i) {
        const DocumentMap& before = snapshots_.at(i - 1);
        const DocumentMap& after = snapshots_.at(i);
        QStringList keys;
        // Finds the keys that are new or have another value. From {name: A, multiplier: 1} to
        // {name: B, order: 2} these are name and order.
        for (const auto& [key, value] : after) {
            const DocumentValue* was = before.find(key);
            if (!was || !(*was == value))
                keys.append(key);
        }
        // Finds the keys that were dropped, multiplier in that example. They are missing from the
        // later document, so no key is listed twice.
        for (const auto& [key, value] : before) {
            if (!after.contains(key))
                keys.append(key);
        }
        // Sorting lets a test compare with a fixed list, here multiplier, name, order, whichever
        // loop found the key.
        std::sort(keys.begin(), keys.end());
        changes.append(keys);
    }
    return changes;
}

} // namespace zentavo
