/*
 * Builds the preview of a single day from a summary it already holds, then fills two blocks that
 * need a read from the services. The constructor finds the child in the hub's current family list
 * and lays out what the summary answers by itself, with a loading line in the blocks for sessions
 * and completed activities. load then starts the reads, and awaitInto hands the answers to
 * showSessions and showActivities, which replace the loading line. Without a child the activities
 * block and its read are left out. Nothing here listens to the streams, so an open preview keeps
 * the values it was drawn with.
 */
#include "ui/daily_summaries/daily_summary_preview.h"

#include "foundation/image_file_name.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "foundation/user_type.h"
#include "hub/selected_dependencies_service.h"
#include "model/friendly_token_gems.h"
#include "model/record_names.h"
#include "services/activity_service.h"
#include "services/session_service.h"
#include "ui/daily_summaries/daily_summaries_services.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace zentavo {

namespace {

QString _loc(const QString& key, const QString& page = QStringLiteral("global"))
{
    return LocKey(page, key).text();
}

QLabel* text(const QString& value, QWidget* parent, bool bold = false, int size = 14, const QString& id = {})
{
    auto* label = new PlainLabel(value, parent);
    if (!id.isEmpty())
        label->setObjectName(id);
    (bold ? KitTextStyle::boldFace(size, KitPalette::color(KitPalette::darkText))
          : KitTextStyle::regular(size, KitPalette::color(KitPalette::darkText)))
        .applyTo(label);
    return label;
}

QWidget* bordered(QWidget* parent, const QString& name)
{
    auto* box = new RoundedBox(Qt::transparent, KitPalette::color(KitPalette::border), 12, parent);
    box->setObjectName(name);
    return box;
}

// Deletes the widgets that are direct items of the layout. An item that is itself a layout has no
// widget, so the labels placed in it would stay with their parent box. Here the one item to remove
// is the loading label.
void clear(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Waits for one read and passes the answer on. The parameters are taken by value because they have
// to live on in the coroutine after the caller has returned. A failed read becomes nullopt, which
// both show methods treat as an empty list, so the block then ends with its "none" text.
template <class T>
QCoro::Task<void> awaitInto(QPointer<DailySummaryPreview> preview, QCoro::Task<Outcome<T>> read,
    std::function<void(const std::optional<T>&)> show)
{
    const Outcome<T> outcome = co_await std::move(read);
    // The preview may have been closed and deleted during the wait. show holds a bare pointer to
    // it, so this check has to come before the call.
    if (!preview)
        co_return;
    show(outcome ? std::optional<T>(outcome.value()) : std::nullopt);
}

} // namespace

DailySummaryPreview::DailySummaryPreview(
    const DailySummariesServices& services, DailySummary summary, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , summary_(std::move(summary))
{
    setObjectName(QStringLiteral("DailySummaryPreview"));
    setMinimumWidth(preferredWidth);
    HubStreams& streams = s_.hub.streams();
    // Read once, as the list stands now; a missing list counts as empty. child_ has to be settled
    // before the layout below, because childRow, the activities block and load depend on it.
    const QList<Avatar> avatars = streams.listOfAvatars.currentValue().value_or(QList<Avatar> {});
    const QList<Avatar> mine = summary_.getAvatar(avatars);
    if (!mine.isEmpty())
        child_ = mine.first();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    auto* head = new QHBoxLayout;
    head->addWidget(text(StringExtensions::inject(
                             _loc(QStringLiteral("preview_title"), QStringLiteral("page_daily_summary")),
                             TZDateTimeExtensions::toFriendlyDate(
                                 TimestampExtensions::toDateTime(summary_.fields().date), false)),
                        this, true, 24),
        1);
    auto* closeIcon = new QLabel(this);
    closeIcon->setPixmap(KitIcons::icon(KitIcons::Kind::Close, KitPalette::label(), 24).pixmap(24));
    auto* close = new InkWellT(
        closeIcon, [this] { Q_EMIT closeRequested(); }, QStringLiteral("activity_preview_close"), this);
    close->setCursor(Qt::PointingHandCursor);
    connect(this, &DailySummaryPreview::closeRequested, this, [this] { BlurredPopup::close(this); });
    head->addWidget(close);
    column->addLayout(head);
    column->addWidget(new Divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("preview_body"));
    QPalette bodyGround = body->palette();
    bodyGround.setColor(QPalette::Window, KitPalette::color(KitPalette::white));
    body->setPalette(bodyGround);
    body->setAutoFillBackground(true);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 12, 0, 0);
    bodyColumn->setSpacing(16);
    bodyColumn->addWidget(childRow(body));
    bodyColumn->addWidget(balances(body));
    // The stretches 2, 2, 1, 1 are repeated in showSessions so that the values stand under their
    // heads; the activities block and showActivities share 2 and 1 in the same way. Change both
    // places together.
    bodyColumn->addWidget(
        block({ { _loc(QStringLiteral("devices_used"), QStringLiteral("page_daily_summary")), 2 },
                  { _loc(QStringLiteral("mode")), 2 }, { _loc(QStringLiteral("sessions")), 1 },
                  { _loc(QStringLiteral("spent")), 1 } },
            sessionRows_, QStringLiteral("preview_sessions"), body));
    const DailySummaryActivities& counts = summary_.fields().activities;
    bodyColumn->addWidget(text(
        _loc(QStringLiteral("activities_todo")) + QStringLiteral(": ") + QString::number(counts.opening()),
        body, false, 14, QStringLiteral("tid_activities_todo_count")));
    bodyColumn->addWidget(text(_loc(QStringLiteral("activities_for_approval")) + QStringLiteral(": ")
            + QString::number(counts.forApproval()),
        body, false, 14, QStringLiteral("tid_activities_for_approval_count")));
    if (child_) {
        bodyColumn->addWidget(block(
            { { _loc(QStringLiteral("activities_completed")), 2 }, { _loc(QStringLiteral("rewards")), 1 } },
            activityRows_, QStringLiteral("preview_activities"), body));
    }
    bodyColumn->addStretch(1);
    // QScrollArea wants the widget's layout in place before setWidget, so this comes after the
    // body is filled. The scroll area owns the body from here.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // Has to come last: a task runs at once until it first has to wait, so a read that answers
    // without waiting calls its show method from inside this call, and that needs sessionRows_ and
    // activityRows_ to be set.
    load();
}

QWidget* DailySummaryPreview::childRow(QWidget* parent)
{
    const DailySummary::Fields& f = summary_.fields();
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    if (child_)
        line->addWidget(
            new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = child_, .size = 40 }, row));
    auto* who = new QVBoxLayout;
    who->setSpacing(0);
    who->addWidget(text(
        child_ ? child_->name() : QStringLiteral("—"), row, true, 14, QStringLiteral("preview_child_name")));
    who->addWidget(text(child_ ? title(child_->userType()) : QStringLiteral("—"), row, false, 12));
    line->addLayout(who, 1);
    auto* time = new QVBoxLayout;
    time->setSpacing(0);
    time->addWidget(
        text(_loc(QStringLiteral("total_time_used"), QStringLiteral("switch_mode")), row), 0, Qt::AlignRight);
    // The total adds token time and free time, both in seconds: 3600 on tokens and 1800 free make
    // 5400. The line below splits the same two fields, so keep them together when changing either.
    time->addWidget(text(IntExtensions::formatSecondsToHrsMin(f.secondsOnPoints + f.spentSeconds), row, true,
                        14, QStringLiteral("tid_daily_summary_time_used")),
        0, Qt::AlignRight);
    time->addWidget(text(QStringLiteral("(") + _loc(QStringLiteral("free")) + QStringLiteral(": ")
                            + IntExtensions::formatSecondsToHm(f.spentSeconds) + QStringLiteral("; ")
                            + _loc(QStringLiteral("tokens")) + QStringLiteral(": ")
                            + IntExtensions::formatSecondsToHm(f.secondsOnPoints) + QStringLiteral(")"),
                        row, false, 12, QStringLiteral("preview_time_split")),
        0, Qt::AlignRight);
    line->addLayout(time);
    return row;
}

QWidget* DailySummaryPreview::balances(QWidget* parent)
{
    const DailySummary::Fields& f = summary_.fields();
    const std::optional<Account> account = s_.hub.streams().selectedAccount.currentValue();
    // USD formats the money when no account is known, the same fallback as in the table's rows.
    const CurrencyEnum currency = account ? account->currency() : CurrencyEnum::USD;
    QWidget* box = bordered(parent, QStringLiteral("preview_balances"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    // The key serves twice, as the text to look up and as part of the ids: "start" gives
    // "tid_start_tokens". Unlike the earned and spent lines of the table, a zero here goes through
    // the formatter and gets no dash.
    const auto columnOf = [&](const QString& key, const ActivityReward& reward) {
        auto* column = new QVBoxLayout;
        column->addWidget(text(_loc(key), box, true));
        const auto figureRow = [&](const QString& svg, int width, const QString& value, const QString& id) {
            auto* line = new QHBoxLayout;
            QLabel* icon
                = ImageU::asset(ImageFileName::getSVG(svg), ImageOptions { .height = 20, .width = width });
            icon->setParent(box);
            line->addWidget(icon);
            line->addWidget(text(value, box, false, 14, id), 1);
            column->addLayout(line);
        };
        const QString prefix = QStringLiteral("tid_") + key;
        figureRow(QStringLiteral("child_style/token.svg"), 21,
            FriendlyTokenGems::toFriendlyPoints(reward.tokens()), prefix + QStringLiteral("_tokens"));
        figureRow(QStringLiteral("child_style/gem.svg"), 21,
            FriendlyTokenGems::toFriendlyPoints(reward.gems()), prefix + QStringLiteral("_gems"));
        figureRow(QStringLiteral("child_style/piggy.svg"), 20,
            FriendlyTokenGems::toFriendlyMoneyPoints(reward.poketMoney(), currency),
            prefix + QStringLiteral("_poketMoney"));
        row->addLayout(column, 1);
    };
    columnOf(QStringLiteral("start"), f.start);
    columnOf(QStringLiteral("earned"), f.earned);
    columnOf(QStringLiteral("spent"), f.spent);
    return box;
}

// rows is a reference to the caller's pointer: the layout made here is the one showSessions or
// showActivities fills later. The id names the box and, with "_loading" added, the line that
// stands in it until then.
QWidget* DailySummaryPreview::block(
    const QList<std::pair<QString, int>>& heads, QVBoxLayout*& rows, const QString& id, QWidget* parent)
{
    QWidget* box = bordered(parent, id);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    auto* head = new QHBoxLayout;
    for (const auto& [label, stretch] : heads)
        head->addWidget(text(label, box, true, 13), stretch);
    column->addLayout(head);
    rows = new QVBoxLayout;
    rows->addWidget(text(_loc(QStringLiteral("loading")), box, false, 14, id + QStringLiteral("_loading")));
    column->addLayout(rows);
    return box;
}

// Joins sessions that share both device and profile, keeping the order in which the pairs first
// turn up. Sessions on A/X, B/X and A/X give two groups: A/X with a count of 2, then B/X with 1.
// An empty list gives no groups.
QList<DailySummaryPreview::SessionGroup> DailySummaryPreview::groupSessions(const QList<Session>& sessions)
{
    QList<SessionGroup> groups;
    for (const Session& session : sessions) {
        const Session::Fields& f = session.fields();
        auto group = std::find_if(groups.begin(), groups.end(),
            [&f](const SessionGroup& g) { return g.deviceId == f.deviceId && g.profileId == f.profileId; });
        if (group == groups.end()) {
            groups.append(SessionGroup { f.deviceId, f.profileId, 0, 0 });
            // append may move the list's storage, which leaves the iterator from find_if invalid,
            // so it is taken again from the new end.
            group = groups.end() - 1;
        }
        group->count += 1;
        // Fractions are cut off per session, before adding. Sessions of 121.3 and 59.9 seconds add
        // 121 and 59, making 180, where cutting the sum of 181.2 would give 181.
        group->seconds += qint64(std::trunc(f.secondsOffline + f.secondsOnline));
    }
    return groups;
}

void DailySummaryPreview::showSessions(const std::optional<QList<Session>>& sessions)
{
    sessionsLoaded_ = true;
    clear(sessionRows_);
    QWidget* box = sessionRows_->parentWidget();
    const QList<SessionGroup> groups = groupSessions(sessions.value_or(QList<Session> {}));
    if (groups.isEmpty()) {
        sessionRows_->addWidget(
            text(_loc(QStringLiteral("no_sessions"), QStringLiteral("page_daily_summary")), box, false, 14,
                QStringLiteral("preview_no_sessions")));
        return;
    }
    HubStreams& streams = s_.hub.streams();
    // Device and mode names are looked up when the sessions arrive, from the lists as they stand
    // then, with a dash as the fallback name.
    const QList<Device> devices = streams.listOfDevices.currentValue().value_or(QList<Device> {});
    const QList<Profile> modes = streams.listOfProfiles.currentValue().value_or(QList<Profile> {});
    int index = 0;
    for (const SessionGroup& group : groups) {
        const QString device = RecordNames::of(devices, group.deviceId, QStringLiteral("—"));
        const QString mode = RecordNames::of(modes, group.profileId, QStringLiteral("—"));
        auto* line = new QHBoxLayout;
        const QString id = QStringLiteral("preview_session_") + QString::number(index++);
        line->addWidget(text(device, box, false, 14, id + QStringLiteral("_device")), 2);
        line->addWidget(text(mode, box, false, 14, id + QStringLiteral("_mode")), 2);
        line->addWidget(text(QString::number(group.count), box, false, 14, id + QStringLiteral("_count")), 1);
        line->addWidget(text(IntExtensions::formatSecondsToHm(group.seconds), box, false, 14,
                            id + QStringLiteral("_time")),
            1);
        sessionRows_->addLayout(line);
    }
}

void DailySummaryPreview::showActivities(const std::optional<QList<Activity>>& activities)
{
    // Set before anything else, also for a failed read, so the flag means that the wait is over
    // and not that there is something to show. activityRows_ is checked next because the block is
    // made only for a known child.
    activitiesLoaded_ = true;
    if (!activityRows_)
        return;
    clear(activityRows_);
    QWidget* box = activityRows_->parentWidget();
    const QList<Activity> list = activities.value_or(QList<Activity> {});
    if (list.isEmpty()) {
        activityRows_->addWidget(
            text(_loc(QStringLiteral("no_activities_completed"), QStringLiteral("page_daily_summary")), box,
                false, 14, QStringLiteral("preview_no_activities")));
        return;
    }
    for (const Activity& activity : list) {
        auto* line = new QHBoxLayout;
        line->addWidget(text(activity.instance().displayName(), box, false, 14,
                            QStringLiteral("preview_activity_") + activity.id().value_or(QString())),
            2);
        line->addWidget(new ActivityRewards(activity, RewardSizeEnum::NORMAL, false, s_.time, box), 1);
        activityRows_->addLayout(line);
    }
}

// Starts the reads without waiting for them, so a slow one does not hold up the other's block. The
// tasks from awaitInto are dropped; the QPointer passed along tells them whether the preview is
// still there.
QCoro::Task<void> DailySummaryPreview::load()
{
    QPointer<DailySummaryPreview> self(this);
    const Timestamp day = summary_.fields().date;
    const std::optional<QString> childId = child_ ? std::optional<QString>(child_->id()) : std::nullopt;
    awaitInto<QList<Session>>(self, s_.sessions.getDaySessions(childId, day),
        [this](const std::optional<QList<Session>>& sessions) { showSessions(sessions); });
    // Sessions are read above even for an unknown child, with nullopt as the id, but activities
    // need one. Sessions go by id() and activities by smartId(), so the two are not
    // interchangeable.
    if (child_) {
        const auto [start, end] = SessionService::localDayBounds(TimestampExtensions::toDateTime(day));
        awaitInto<QList<Activity>>(self, s_.activities.getApprovedBetween(child_->smartId(), start, end),
            [this](const std::optional<QList<Activity>>& activities) { showActivities(activities); });
    } else {
        // With no read to wait for, nothing else would set the flag.
        activitiesLoaded_ = true;
    }
    co_return;
}

} // namespace zentavo

#include "moc_daily_summary_preview.cpp"
