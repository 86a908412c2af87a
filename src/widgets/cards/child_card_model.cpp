/*
 * Gathers what the hub's streams say about one child and turns it into the data a card shows. Each
 * listener stores its own slice; the chosen session then decides the mode, the device and the
 * pending mode change, which getModeAndDevice() looks up again whenever one of its inputs arrives.
 * Without a session from today, a query fetches the child's last one and its answer joins the same
 * path. changed() says that stored data may differ, and view() works out the whole card afresh
 * from that data when called.
 */
#include "widgets/cards/child_card_model.h"

#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "foundation/relative_time.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/action_service.h"
#include "services/calendar_service.h"
#include "services/mode_rule_service.h"
#include "services/session_service.h"
#include "services/time_bar_service.h"
#include "widgets/state/pending_command.h"

#include <QPointer>

#include <algorithm>

namespace zentavo {

namespace {

const QString cardPage = QStringLiteral("child_style_card");

QString childCardText(const char* key)
{
    return LocKey(cardPage, QString::fromLatin1(key)).text();
}

// " on <device>", or nothing without a device.
QString cardOnDevice(const std::optional<Device>& device)
{
    if (!device)
        return QString();
    return StringExtensions::inject(
        LocKey(QStringLiteral("global"), QStringLiteral("on_device")).text(), device->name());
}

// The model may be deleted while the query is waiting, so it is held by a QPointer and checked
// afterwards. The avatar id is taken by value because the coroutine can outlive the caller's
// string. The session service is a plain pointer and has to live until the answer comes.
QCoro::Task<void> askChildsLastSession(
    QPointer<ChildCardModel> model, SessionService* sessions, QString avatarId)
{
    QCoro::Task<Outcome<std::optional<Session>>> asking = sessions->getAvatarLastSession(avatarId);
    const Outcome<std::optional<Session>> answer = co_await std::move(asking);
    if (model)
        model->lastSessionArrived(answer);
}

// Turns a placeholder record into none, so the rest of the model only has to test for presence.
template <class T> std::optional<T> readableForCard(std::optional<T> record)
{
    if (record && record->isPlaceholder())
        return std::nullopt;
    return record;
}

} // namespace

ChildCardModel::ChildCardModel(Services services, QString avatarId, QObject* parent)
    : QObject(parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    // The setters already run during these calls, so s_ and avatarId_ have to be set first.
    // Signals emitted now reach nobody, as no one can have connected yet; an owner reads the first
    // state itself.
    HubStreams& streams = s_.hub.streams();
    // In this order; each stream hands over its current value at once.
    modesListener_ = streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& list) {
        // A stream that has no value yet is treated like an empty list, here and in the listeners
        // below.
        setListOfProfiles(list.value_or(QList<Profile>()));
    });
    balancesListener_ = streams.avatarsBalances.listen(
        this, [this](const std::optional<QHash<QString, ActivityReward>>& map) {
            setAvatarsBalances(map.value_or(QHash<QString, ActivityReward>()));
        });
    sessionsListener_
        = streams.listOfTodaysAccountSessions.listen(this, [this](const std::optional<QList<Session>>& list) {
              setListOfTodaysAvatarSessions(list.value_or(QList<Session>()));
          });
    avatarsListener_ = streams.listOfAvatars.listen(this,
        [this](const std::optional<QList<Avatar>>& list) { setAvatars(list.value_or(QList<Avatar>())); });
    devicesListener_ = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& list) {
        setListOfDevices(list.value_or(QList<Device>()));
    });
    actionsListener_
        = streams.listOfUnhandledActions.listen(this, [this](const std::optional<QList<Action>>& list) {
              setListOfUnhandledActions(list.value_or(QList<Action>()));
          });
    rulesListener_ = streams.listOfModeRules.listen(this, [this](const std::optional<QList<ModeRule>>& list) {
        setListOfModeRules(list.value_or(QList<ModeRule>()));
    });
}

ChildCardModel::~ChildCardModel()
{
    // The streams are reached through the hub once more, so the hub has to outlive the model.
    HubStreams& streams = s_.hub.streams();
    streams.listOfProfiles.removeListener(modesListener_);
    streams.avatarsBalances.removeListener(balancesListener_);
    streams.listOfTodaysAccountSessions.removeListener(sessionsListener_);
    streams.listOfAvatars.removeListener(avatarsListener_);
    streams.listOfDevices.removeListener(devicesListener_);
    streams.listOfUnhandledActions.removeListener(actionsListener_);
    streams.listOfModeRules.removeListener(rulesListener_);
}

void ChildCardModel::setListOfProfiles(const QList<Profile>& list)
{
    modes_ = list;
    // Emits changed() only if a session is chosen. Until then the list is just stored, and it is
    // used once a session arrives.
    getModeAndDevice();
}

void ChildCardModel::setListOfDevices(const QList<Device>& list)
{
    devices_ = list;
    getModeAndDevice();
}

void ChildCardModel::setListOfUnhandledActions(const QList<Action>& list)
{
    unhandledActions_ = list;
    getModeAndDevice();
}

void ChildCardModel::setListOfModeRules(const QList<ModeRule>& list)
{
    // Only this child's rules are kept, so later matching does not need to check the avatar again.
    modeRules_ = ModeRuleService::filterByAvatarId(list, avatarId_);
    Q_EMIT changed();
}

void ChildCardModel::setAvatars(const QList<Avatar>& list)
{
    // Cleared first, so a child who has left the list does not linger on the card. A placeholder
    // ends the search with no avatar.
    avatar_.reset();
    for (const Avatar& avatar : list) {
        if (avatar.id() == avatarId_) {
            avatar_ = readableForCard(std::optional<Avatar>(avatar));
            break;
        }
    }
    Q_EMIT changed();
}

void ChildCardModel::setAvatarsBalances(const QHash<QString, ActivityReward>& balances)
{
    const auto found = balances.constFind(avatarId_);
    // A child without an entry has no balance at all, which is different from a balance of zero
    // tokens.
    balance_ = found == balances.constEnd() ? std::nullopt : std::optional<ActivityReward>(*found);
    Q_EMIT changed();
}

void ChildCardModel::setListOfTodaysAvatarSessions(const QList<Session>& list)
{
    QList<Session> own;
    for (const Session& session : list) {
        if (session.fields().avatarId == avatarId_ && !session.isPlaceholder())
            own << session;
    }
    // Newest first; the stable sort keeps sessions with equal times in the order the stream gave
    // them.
    std::stable_sort(own.begin(), own.end(), [](const Session& a, const Session& b) {
        return TimestampExtensions::isAfter(a.fields().updatedAt, b.fields().updatedAt);
    });
    todaysSessions_ = own;
    if (!own.isEmpty()) {
        // The session on the hub's selected device that still runs, else the newest.
        const std::optional<Device>& selected = s_.hub.streams().selectedDevice.currentValue();
        session_ = own.first();
        if (selected) {
            for (const Session& session : std::as_const(own)) {
                // As the list is sorted, the first match is the newest unfinished session on that
                // device. With a finished session from 15:00 and a running one from 14:00 on the
                // selected device, the one from 14:00 is chosen.
                if (session.fields().deviceId == selected->id() && !session.fields().finished) {
                    session_ = session;
                    break;
                }
            }
        }
    }
    // An empty list keeps the previous choice; none ever chosen asks for the newest session
    // of any day.
    if (!session_)
        askLastSession();
    else
        getModeAndDevice();
    // Needed for the path that only starts a query, where getModeAndDevice() has not announced the
    // new list.
    Q_EMIT changed();
}

void ChildCardModel::askLastSession()
{
    // One query at a time: further empty lists that arrive during the wait do not start another.
    if (askingLastSession_)
        return;
    // Set before the call, because an answer that is ready at once would run lastSessionArrived()
    // inside it and clear the flag; setting it afterwards would block later queries.
    askingLastSession_ = true;
    ++lastSessionQueries_;
    askChildsLastSession(this, &s_.sessions, avatarId_);
}

void ChildCardModel::lastSessionArrived(const Outcome<std::optional<Session>>& answer)
{
    // Cleared on failure too, so the next session list without a choice can ask again.
    askingLastSession_ = false;
    // A failed query yields no session; one chosen meanwhile stays.
    if (!session_ && answer.ok() && answer.value() && !answer.value()->isPlaceholder())
        session_ = answer.value();
    // If there is still no session this returns at once and emits nothing.
    getModeAndDevice();
}

void ChildCardModel::getModeAndDevice()
{
    // The profile and device ids come from the session, so without one there is nothing to look
    // up.
    if (!session_)
        return;
    // Remembered before the lookup overwrites it, so that pendingChanged() fires only when a
    // pending change appears or goes, not when one command replaces another.
    const bool wasPending = pendingModeChange_.has_value();
    // Reset before the search, so a profile missing from the list leaves no old mode behind. The
    // device below works the same way.
    mode_.reset();
    for (const Profile& mode : std::as_const(modes_)) {
        if (mode.id() == session_->fields().profileId) {
            mode_ = readableForCard(std::optional<Profile>(mode));
            break;
        }
    }
    device_.reset();
    for (const Device& device : std::as_const(devices_)) {
        if (device.id() == session_->fields().deviceId) {
            device_ = readableForCard(std::optional<Device>(device));
            break;
        }
    }
    // Looks for a mode change request addressed to the session's device; requests for the child's
    // other devices do not count here.
    pendingModeChange_ = PendingCommand::find(
        unhandledActions_, changeModeRequest, std::optional<QString>(session_->fields().deviceId));
    if (wasPending != pendingModeChange_.has_value())
        Q_EMIT pendingChanged(pendingModeChange_.has_value());
    Q_EMIT changed();
}

bool ChildCardModel::isLiveToday() const
{
    if (!session_ || session_->fields().finished)
        return false;
    // Goes by the day of the last update, not of the start. An unfinished session last updated at
    // 23:50 stops being live at midnight, and an update at 00:05 makes it live again.
    return TimestampExtensions::toDateTime(TimestampExtensions::toDayStart(session_->fields().updatedAt))
        == s_.time.nowAtDayStart();
}

QList<ModeRule> ChildCardModel::matchedModeRules() const
{
    return matchedAt(modeRules_, s_.calendars, s_.time.dateTimeNow());
}

// A rule is taken once, however many of its calendars match, and the rules keep their order. A
// rule without calendars never matches.
QList<ModeRule> ChildCardModel::matchedAt(
    const QList<ModeRule>& rules, const CalendarService& calendars, const QDateTime& moment)
{
    QList<ModeRule> matched;
    for (const ModeRule& rule : rules) {
        const QList<Calendar>& ruleCalendars = rule.calendars();
        if (std::any_of(ruleCalendars.cbegin(), ruleCalendars.cend(),
                [&](const Calendar& calendar) { return calendars.isMatched(calendar, moment); }))
            matched << rule;
    }
    return matched;
}

bool ChildCardModel::isManager() const
{
    // Counts as no manager until the stream has a value.
    return s_.holder.isManager().currentValue().value_or(false);
}

// Token and base progress add up to the total: 30 and 50 give a total of 80 with a token part of
// 30, while 70.9 and 50 give 100 and 70. The cap comes before the conversion to int, so a huge
// figure cannot overflow it, and negative figures end at 0.
ChildCardModel::Bar ChildCardModel::barOf(double tokenProgress, double baseProgress)
{
    Bar bar;
    bar.total = int(std::min(tokenProgress + baseProgress, 100.0));
    bar.tokenPart = int(std::min(tokenProgress, 100.0));
    bar.total = std::max(bar.total, 0);
    bar.tokenPart = std::max(bar.tokenPart, 0);
    return bar;
}

std::optional<ChildCardModel::Warning> ChildCardModel::warningOf(
    const std::optional<DeviceHealth>& health) const
{
    // These cases need no warning line. The test for a device also guards the dereference below.
    if (!health || *health == DeviceHealth::HEALTHY || *health == DeviceHealth::NOT_LOGGED_IN || !device_)
        return std::nullopt;
    // The child's name goes only into the test id, not into the visible text.
    const QString childName = avatar_ ? avatar_->name() : QString();
    const Device& device = *device_;
    const std::optional<MobileData>& mobile = device.fields().mobileData;
    // Absent mobile data and an unknown permission both count as missing.
    const bool locationMissing = !(mobile && mobile->fields().iosLocationPermission.value_or(false));
    // All four conditions have to hold for the location text; any other unhealthy state gets the
    // general title for its health.
    if (*health == DeviceHealth::NEED_FIXING && device.isIos() && device.isTrackingOn() && locationMissing) {
        // On the desktop this PC is never the iOS device in question: the line names the
        // device and opens its details.
        const QString text
            = StringExtensions::inject(childCardText("fix_location_permission_new"), device.name());
        return Warning { *health, true, text,
            QStringLiteral("tid_device_status_") + childName + QLatin1Char('_') + text };
    }
    const QString text = title(*health, device.name());
    return Warning { *health, false, text,
        QStringLiteral("tid_device_status_") + childName + QLatin1Char('_') + text };
}

ChildCardModel::CardView ChildCardModel::view() const
{
    CardView v;
    // Has to come before avatar_ and balance_ are dereferenced; until then the caller gets a
    // default view.
    if (!isReady())
        return v;
    const Avatar& avatar = *avatar_;
    const double tokens = balance_->tokens();
    const QList<ModeRule> matched = matchedModeRules();
    const std::optional<QString> account = s_.holder.accountId().currentValue();
    v.state = s_.timeBar.getUserCardHeaderType(
        account.value_or(QString()), avatar, todaysSessions_, mode_, session_, tokens, device_, matched);
    // Uses the same mode, session, sessions and tokens as the header state above, so the bar and
    // the header describe the same moment.
    const DocumentMap figures
        = s_.timeBar.getTotalTimeDailyAllowance(avatar, mode_, session_, todaysSessions_, tokens);
    const QString tokenText = figures.value(QStringLiteral("tokenTimeText")).toText();
    const QString baseText = figures.value(QStringLiteral("baseTimeText")).toText();
    v.bar = barOf(figures.value(QStringLiteral("tokenTimeProgress")).toDouble(),
        figures.value(QStringLiteral("baseTimeProgress")).toDouble());
    const QString dash = QStringLiteral("—");
    // The figures carry a dash where there is no time, and the whole line is then replaced instead
    // of having the dash put into it.
    v.tokenLine = tokenText == dash ? childCardText("no_token_time")
                                    : StringExtensions::inject(childCardText("token_time"), tokenText);
    v.freeLine = baseText == dash ? childCardText("no_free_time")
                                  : StringExtensions::inject(childCardText("free_time"), baseText);

    const bool live = isLiveToday();
    if (live) {
        // The multiplier shows only for a live session and only if it changes something; exactly
        // 1.0 is left out.
        if (const std::optional<HistoricalMultiplier> last = session_->getLastHistoricalMultiplier();
            last && last->multiplier() != 1.0) {
            QString explainer
                = LocKey(QStringLiteral("page_modes_view"), QStringLiteral("multiplier_explainer")).text();
            explainer = StringExtensions::inject(explainer, explainerMinutes);
            // Fills the second gap in the text with what explainerMinutes turn into, cut to a
            // whole number: a multiplier of 0.5 gives half of them.
            explainer = StringExtensions::inject(explainer, qint64(last->multiplier() * explainerMinutes));
            v.multiplier = Multiplier { last->getTextMultiplier(), explainer };
        }
    }

    v.timeLeft = s_.timeBar.getTimeLeftToday(avatar, todaysSessions_, tokens);
    // Without a mode the allowance stays empty, and the untracked state below then shows no rows.
    if (mode_) {
        v.allowance.emplace(*mode_, avatarId_, device_, s_.modeRules, QList<Session>(todaysSessions_),
            modeRules_, s_.hub.currentActivities(avatarId_));
    }
    const std::optional<DeviceHealth> health
        = device_ ? std::optional<DeviceHealth>(device_->getHealthNew(s_.time.now())) : std::nullopt;
    // Has to come before the switch, which picks the rows by state. An untracked child whose
    // session is not live gets the "last active" line instead.
    if (v.state == UserCardHeaderType::UNTRACKED && !live)
        v.state = UserCardHeaderType::NO_ACTIVE_SESSION;

    switch (v.state) {
    case UserCardHeaderType::PENDING:
        v.rows = Rows::none;
        break;
    case UserCardHeaderType::UNTRACKED:
        v.rows = v.allowance ? Rows::detailsOnly : Rows::none;
        break;
    case UserCardHeaderType::NO_PREVIOUS_USAGE:
        v.rows = Rows::noPreviousUsage;
        break;
    case UserCardHeaderType::NO_ACTIVE_SESSION: {
        v.rows = Rows::noActiveSession;
        const QString phrase = session_
            ? RelativeTime::phrase(session_->fields().updatedAt.toMillisecondsSinceEpoch(),
                s_.time.now().toMillisecondsSinceEpoch(), LanguageState::localeCode())
            : QString();
        // Carries its own leading space, so without a device the sentence gets an empty piece and
        // no stray gap from here.
        const QString where = device_ ? QLatin1Char(' ') + cardOnDevice(device_) : QString();
        v.lastActive
            = StringExtensions::inject(StringExtensions::inject(childCardText("last_active"), phrase), where);
        v.warning = warningOf(health);
        break;
    }
    // Takes each state not named above, among them the three "ends soon" ones tested below.
    default:
        v.rows = Rows::modeHeader;
        if (mode_) {
            v.modeHeaderText = StringExtensions::inject(
                StringExtensions::inject(QStringLiteral("{} {}"), mode_->displayName()),
                cardOnDevice(device_));
        }
        v.warning = warningOf(health);
        v.isEndingSoon = v.state == UserCardHeaderType::MODE_TIME_ENDS_SOON_WARNING
            || v.state == UserCardHeaderType::TODAY_TIME_ENDS_SOON_WARNING
            || v.state == UserCardHeaderType::MODE_TIME_SLOT_ENDS_SOON_WARNING;
        // A waiting change comes before the switch, so no second change is offered while one is
        // pending. With neither a pending change nor a live session the right end keeps its
        // default.
        if (pendingModeChange_)
            v.rightEnd = RightEnd::pending;
        else if (live && (!device_ || !device_->isPlaceholder()))
            v.rightEnd = RightEnd::switchMode;
        break;
    }
    return v;
}

QCoro::Task<Outcome<void>> ChildCardModel::cancelPendingModeChange()
{
    // Nothing to cancel counts as success, so callers need not check first.
    if (!pendingModeChange_)
        co_return Outcome<void>::success();
    // pendingModeChange_ is not cleared here; it is looked up again when the next list of
    // unhandled actions arrives, and pendingChanged() follows from there.
    QCoro::Task<Outcome<void>> writing = PendingCommand::cancel(s_.actions, s_.time, *pendingModeChange_);
    co_return co_await std::move(writing);
}

} // namespace zentavo

#include "moc_child_card_model.cpp"
