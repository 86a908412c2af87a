/*
 * Shows a child's finished activities as a list grouped by day and, when the app supplies one, a
 * ledger on a second tab. Data arrives along two ways that meet in build(): the avatar stream sets
 * child_, and the history query passes through setHistory(), which sorts it. build() fills the
 * list once both are there, and header() and entry() make the widgets for its groups. postInit()
 * opens the two sources and dispose() closes them, so a source added to the one needs its end in
 * the other.
 */
#include "ui/child_dashboard/mobile_child_style_activities.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "model/friendly_token_gems.h"
#include "services/activity_service.h"
#include "widgets/activity/general_activity_card.h"
#include "widgets/activity/reward_glyph.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

MobileChildStyleActivities::MobileChildStyleActivities(
    const ChildDashboardServices& services, QString avatarId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("MobileChildStyleActivities"));
    // The sheet takes its size from its content, and a list that is still loading has none.
    setMinimumSize(560, 420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(24, 0, 16, 0);
    // Titled as the button that opens it.
    auto* title = new PlainLabel(
        LocKey(QStringLiteral("activity_mobile_widget"), QStringLiteral("my_activities_history")).text());
    title->setObjectName(QStringLiteral("child_style_activities_title"));
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1);
    head->addWidget(
        new ZtIconButton({ .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::label()),
            .onPressed = [this] { BlurredPopup::close(this); },
            .tooltip = LocKey(QStringLiteral("global"), QStringLiteral("close")).text(),
            .id = QStringLiteral("child_style_activities_close") }));
    column->addLayout(head);
    column->addWidget(new Divider({ .colour = KitPalette::lightBorder, .margin = 1 }));
    // Without a ledger there is one view, so no tab bar is made and tabs_ stays null. The list is
    // not filled here; build() does that later.
    if (!services_.pages.childTransactions) {
        column->addWidget(makeList(), 1);
        return;
    }
    MaterialTabsNew::Params tabs;
    tabs.tabs = {
        MaterialTab { .title
            = LocKey(QStringLiteral("child_style_activities"), QStringLiteral("my_activities")).text() },
        MaterialTab { .title
            = LocKey(QStringLiteral("mobile_child_style_transactions"), QStringLiteral("page_title")).text() }
    };
    // A list made when the tab is chosen may come long after the last delivery. build() fills it
    // at once from history_ and child_; without that call it would stay unfilled until the next
    // render.
    tabs.views = { [this]() -> QWidget* {
                      GroupedListView<QString, Activity>* list = makeList();
                      build();
                      return list;
                  },
        [this]() -> QWidget* { return services_.pages.childTransactions(avatarId_).release(); } };
    tabs_ = new MaterialTabsNew(std::move(tabs), this);
    tabs_->setObjectName(QStringLiteral("child_history_tabs"));
    column->addWidget(tabs_, 1);
}

GroupedListView<QString, Activity>* MobileChildStyleActivities::makeList()
{
    // Kept in list_ for build(). As a QPointer it turns null by itself when the list is deleted.
    list_ = new GroupedListView<QString, Activity>(
        std::nullopt, [this](const auto& group, QWidget* p) { return header(group, p); },
        [this](const Activity& activity, QWidget* p) { return entry(activity, p); }, QMargins(0, 0, 0, 14),
        false);
    return list_;
}

MobileChildStyleActivities::~MobileChildStyleActivities()
{
    // In a destructor this runs the dispose() of this class, not an override further down. If
    // dispose() ran before, listening_ and subscription_ are already cleared and nothing is
    // removed twice.
    dispose();
}

void MobileChildStyleActivities::dispose()
{
    if (listening_) {
        listening_ = false;
        services_.hub.streams().listOfAvatars.removeListener(avatarListener_);
    }
    if (subscription_) {
        subscription_->cancel();
        subscription_.reset();
    }
    BaseState::dispose();
}

QCoro::Task<void> MobileChildStyleActivities::postInit()
{
    // Tells dispose() that avatarListener_ holds a real handle. A sheet destroyed before this
    // point has no listener to remove.
    listening_ = true;
    avatarListener_ = services_.hub.streams().listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& avatars) {
            // Stays empty when there is no list or the child is not in it; child_ is then cleared
            // and build() takes the groups away again.
            std::optional<Avatar> found;
            for (const Avatar& avatar : avatars.value_or(QList<Avatar>())) {
                if (avatar.id() == avatarId_)
                    found = avatar;
            }
            updState([this, found] { child_ = found; });
        });
    // The range is taken once: it does not move while the sheet stays open.
    const std::unique_ptr<CustomDateRange> range
        = CustomDateRange::fromSelectionType(DateSelectionType::last_3_months, services_.time.now());
    // Without a range or a stream no query opens: history_ stays empty and build() goes on passing
    // nullopt to the list.
    if (range) {
        // Finished work: approved, or done and waiting for a parent's approval.
        if (std::optional<Stream<QList<Activity>>> stream
            = services_.activities.completedActivitiesTableStream(
                avatarId_, *range, { ActivityStatusEnum::approved, ActivityStatusEnum::approval_required })) {
            subscription_ = stream->listen([this](const QList<Activity>& list) { setHistory(list); });
        }
    }
    co_return;
}

void MobileChildStyleActivities::setHistory(QList<Activity> history)
{
    // An activity without a time counts as LLONG_MIN and goes to the end: times 300, none and 500
    // become 500, 300, none. Equal times keep the order they were delivered in.
    std::stable_sort(history.begin(), history.end(), [](const Activity& a, const Activity& b) {
        const qint64 left
            = a.fields().lastModifyAt ? a.fields().lastModifyAt->toMillisecondsSinceEpoch() : LLONG_MIN;
        const qint64 right
            = b.fields().lastModifyAt ? b.fields().lastModifyAt->toMillisecondsSinceEpoch() : LLONG_MIN;
        return left > right;
    });
    updState([this, history] { history_ = history; });
}

MobileChildStyleActivities::DayGroups MobileChildStyleActivities::groupByDay(
    const QList<Activity>& history, const QDateTime& now)
{
    DayGroups groups;
    // The groups are searched for each activity, so a day that turns up again joins its earlier
    // group even when other days lie between. Three activities with the day texts A, A and B give
    // A with two and B with one. Activities without a time share one group whose text is empty;
    // after the sort in setHistory() it comes last.
    for (const Activity& activity : history) {
        const QString day = activity.fields().lastModifyAt
            ? TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(
                TimestampExtensions::toDateTime(*activity.fields().lastModifyAt), now)
            : QString();
        const auto found
            = std::find_if(groups.begin(), groups.end(), [&day](const auto& g) { return g.first == day; });
        if (found == groups.end())
            groups.append({ day, { activity } });
        else
            found->second.append(activity);
    }
    return groups;
}

QString MobileChildStyleActivities::sumText(double sum)
{
    return (sum > 0 ? QStringLiteral("+") : QString()) + FriendlyTokenGems::toFriendlyPoints(sum);
}

QString MobileChildStyleActivities::idSuffix(const QString& dayText)
{
    // In "Today, 3 Mar" the comma is at index 5, so left(5) gives "Today". A text without a comma
    // is the suffix as it stands.
    const qsizetype comma = dayText.indexOf(QLatin1Char(','));
    return comma < 0 ? dayText : dayText.left(comma);
}

void MobileChildStyleActivities::build()
{
    // There is no list before makeList() has run, nor after the tabs have deleted the last one.
    if (!list_)
        return;
    // At most 57 % of the window high, as the desktop's popups are.
    list_->setMaximumHeight(DialogMetrics::maxDesktopPopupContentHeight(this));
    // nullopt and an empty list mean different things here: nullopt says that the history or the
    // child is not known yet, an empty list that there is nothing to show.
    if (!history_ || !child_) {
        list_->setGroups(std::nullopt);
        return;
    }
    // The day texts are worked out against the present time at each build, so the same history can
    // fall under other headings after midnight.
    list_->setGroups(groupByDay(*history_, services_.time.dateTimeNow()));
}

QWidget* MobileChildStyleActivities::header(
    const std::pair<QString, QList<Activity>>& group, QWidget* parent) const
{
    // An approved activity with 5 tokens and one awaiting approval with 3 give a sum of 5, though
    // the group lists both.
    double tokens = 0;
    double gems = 0;
    // What the day earned: work still waiting for a parent has earned nothing yet.
    for (const Activity& activity : group.second) {
        if (activity.status() != ActivityStatusEnum::approved)
            continue;
        tokens += activity.totalTokens();
        gems += activity.totalGems();
    }
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 8, 24, 8);
    layout->setSpacing(4);
    auto* day = new PlainLabel(group.first);
    KitTextStyle::boldFace(14, KitPalette::label()).applyTo(day);
    layout->addWidget(day);
    layout->addStretch(1);
    // Keeps the date out of the ids: under "Today, 3 Mar" the token sum is "tid_sum_tokens_Today".
    const QString suffix = idSuffix(group.first);
    const auto sum = [&](RewardGlyph::Kind kind, QRgb colour, double value, const QString& id) {
        layout->addWidget(new RewardGlyph(kind, KitPalette::color(colour), 16));
        auto* label = new PlainLabel(sumText(value));
        KitTextStyle::boldFace(14, KitPalette::color(colour)).applyTo(label);
        TestableWrapper::wrapTestable(label, id + suffix);
        layout->addWidget(label);
    };
    sum(RewardGlyph::Kind::token, KitPalette::green, tokens, QStringLiteral("tid_sum_tokens_"));
    layout->addSpacing(8);
    sum(RewardGlyph::Kind::gem, KitPalette::brandBlue, gems, QStringLiteral("tid_sum_gems_"));
    return row;
}

QWidget* MobileChildStyleActivities::entry(const Activity& activity, QWidget* parent)
{
    auto* card = new GeneralActivityCard({}, activity, services_.time);
    // A tap may come long after this call, so the handler holds its own copy of the activity, not
    // the reference passed in.
    auto* well = new InkWellT(card, [this, activity] {
        const auto make = services_.pages.mobilePreviewActivity;
        if (!make)
            return;
        QWidget* page = make(activity).release();
        // The lambda captures nothing and gets its values as parameters: a coroutine copies its
        // parameters into its frame, while captures would go with the temporary lambda before the
        // popup closes.
        [](QPointer<MobileChildStyleActivities> self, QWidget* preview) -> QCoro::Task<void> {
            if (preview)
                co_await WidgetExtension::showInPopup(self, preview);
        }(this, page);
    });
    well->setBorderRadius(16);
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(24, 6, 24, 6);
    layout->addWidget(well);
    return holder;
}

} // namespace zentavo

#include "moc_mobile_child_style_activities.cpp"
