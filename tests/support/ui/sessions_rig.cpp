/*
 * Seeds a family into the test store and waits until the hub has delivered it, so that session
 * views run against known records. start() has to come before any use of the services member,
 * because it creates it. session() only builds a value in memory; nothing is stored until put() or
 * putAll() writes it under the account's path. Session times and the start of today are worked out
 * from nowMs_, which is set once in the constructor.
 */
#include "support/ui/sessions_rig.h"

#include "cloud/document_database.h"
#include "cloud/write_batch.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/allowances.h"
#include "model/avatar.h"
#include "model/day.h"
#include "model/device.h"
#include "model/profile.h"

#include "support/cloud/store_fixture.h"

#include <QDateTime>

namespace zentavo {

namespace {

Profile sessionsMode(const QString& id, const QString& name, qint64 colour, QStringList linked)
{
    Profile::Fields fields;
    fields.name = name;
    fields.bgColor = colour;
    fields.linkedSmartIds = std::move(linked);
    return Profile(id, fields);
}

} // namespace

SessionsRig::SessionsRig(qint64 nowMs)
    : FeatureScreenRig(nowMs)
    , nowMs_(nowMs)
{
    addSecondChild();
}

SessionsRig::~SessionsRig() = default;

SelectedDependenciesService& SessionsRig::start()
{
    SelectedDependenciesService& started = startWithParent();
    // The second PC copies the family PC's fields, and differs in its id and name.
    Device::Fields pc = PinFamily::pcRecord().fields();
    pins.hub.put(
        QStringLiteral("devices/") + studyPc, Device(studyPc, QStringLiteral("Study PC"), pc).forRequest());
    const QString kidLink = QStringLiteral("avat_") + PinFamily::kid;
    const QString secondLink = QStringLiteral("avat_") + PinFamily::secondKid;
    putInAccount(QStringLiteral("profiles/") + kidMode,
        sessionsMode(kidMode, QStringLiteral("Games"), 0xFF19B24A, { kidLink }).forRequest());
    putInAccount(QStringLiteral("profiles/") + bothMode,
        sessionsMode(bothMode, QStringLiteral("Homework"), 0xFFE91C63, { kidLink, secondLink }).forRequest());
    // This mode links the account id and no avatar id, so neither child is named in it.
    putInAccount(QStringLiteral("profiles/") + accountMode,
        sessionsMode(accountMode, QStringLiteral("Family time"), 0xFFF58F00,
            { QStringLiteral("acc_") + PinFamily::account })
            .forRequest());
    Avatar::Fields kid;
    kid.userType = UserType::CHILD;
    kid.name = PinFamily::kidAvatar().name();
    kid.userId = PinFamily::kidUser;
    // One Day serves all seven weekdays, so the limit does not depend on the weekday of nowMs_.
    const Day day(kidLimitSeconds, kidLimitSeconds, 0);
    kid.allowances = Allowances(day, day, day, day, day, day, day);
    kid.tokenTimeRate = 5;
    putInAccount(QStringLiteral("avatars/") + PinFamily::kid, Avatar(PinFamily::kid, kid).forRequest());
    // The limit is compared as well as the lists, because finding the child by id would not show
    // that the new allowance has arrived.
    const bool ready = settle([&started] {
        const HubStreams& streams = started.streams();
        const auto modes = streams.listOfProfiles.currentValue();
        const auto devices = streams.listOfDevices.currentValue();
        const auto avatars = streams.listOfAvatars.currentValue();
        if (!modes || modes->size() < 4 || !devices || devices->size() < 2 || !avatars)
            return false;
        for (const Avatar& avatar : *avatars) {
            if (avatar.id() == PinFamily::kid)
                return avatar.allowances().mon().limitSeconds() == kidLimitSeconds;
        }
        return false;
    });
    if (!ready)
        qFatal("the hub did not deliver the sessions family");
    services = std::make_unique<SessionsServices>(sessionsServices());
    return started;
}

Session SessionsRig::session(const QString& id, qint64 createdMs, qint64 silentSeconds) const
{
    Session::Fields fields;
    fields.avatarId = PinFamily::kid;
    fields.deviceId = PinFamily::pc;
    fields.profileId = kidMode;
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(createdMs);
    // The default of 3600 silent seconds puts the update 3,600,000 ms before nowMs_, whatever
    // createdMs is.
    fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(nowMs_ - silentSeconds * 1000);
    fields.finished = true;
    // The total of 1801.3 s is 1500.7 online plus 300.6 offline; the 600.9 on points is not added
    // to it.
    fields.secondsOnPoints = 600.9;
    fields.secondsOnline = 1500.7;
    fields.secondsOffline = 300.6;
    return Session(id, fields);
}

void SessionsRig::put(const Session& session)
{
    putInAccount(QStringLiteral("sessions/") + session.id(), session.forRequest());
}

void SessionsRig::putAll(const QList<Session>& sessions)
{
    // With 1200 sessions the loop commits 500, 500 and 200; an empty list commits nothing.
    constexpr qsizetype batchSize = 500;
    for (qsizetype from = 0; from < sessions.size(); from += batchSize) {
        WriteBatch batch = pins.hub.store.admin->batch();
        // The batch goes straight to the admin handle, so accountPath() has to be applied here.
        for (const Session& session : sessions.mid(from, batchSize))
            batch.set(pins.hub.store.admin->doc(accountPath(QStringLiteral("sessions/") + session.id())),
                session.forRequest());
        if (!StoreFixture::await(batch.commit()).ok())
            qFatal("the sessions could not be written");
    }
}

qint64 SessionsRig::todayStartMs() const
{
    // The date is taken in the machine's time zone: at UTC+2, today starts at 22:00 UTC of the day
    // before.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs_);
    return QDateTime(now.date(), QTime(0, 0)).toMSecsSinceEpoch();
}

} // namespace zentavo
