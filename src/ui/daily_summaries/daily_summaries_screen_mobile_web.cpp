/*
 * Draws a table of stored day summaries, fed along two paths. Hub listeners set up in postInit
 * keep account_ and avatars_ current, and build makes the table on the first pass that has an
 * account and refreshes its rows after that. The summaries come through the dataStream callback,
 * which takes its date range from the table's filter. Rows are drawn by rowCells, whose cells have
 * to stay in step with the column list in makeTable. A tap hands the summary to a preview in a
 * bottom sheet.
 */
#include "ui/daily_summaries/daily_summaries_screen_mobile_web.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/image_file_name.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/table_label.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "model/friendly_token_gems.h"
#include "services/daily_summary_service.h"
#include "ui/daily_summaries/daily_summaries_services.h"
#include "ui/daily_summaries/daily_summary_preview.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString _loc(const QString& key, const QString& page = QStringLiteral("global"))
{
    return LocKey(page, key).text();
}

QDateTime local(const Timestamp& at)
{
    return TimestampExtensions::toDateTime(at);
}

QLabel* icon(const QString& svg, int width, QWidget* parent)
{
    QLabel* label = ImageU::asset(ImageFileName::getSVG(svg), ImageOptions { .height = 20, .width = width });
    label->setParent(parent);
    return label;
}

QLabel* figure(const QString& text, const QString& id, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(id);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

// "start", "earned" or "spent" and the three amounts; in the earned and spent lines an exact 0
// reads "—".
QWidget* balanceLine(const QString& prefix, const QString& which, const QString& label,
    const ActivityReward& reward, bool dashForZero, CurrencyEnum currency, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* title = new PlainLabel(label + QStringLiteral(": "), line);
    KitTextStyle::boldFace(12, KitPalette::color(KitPalette::darkText)).applyTo(title);
    row->addWidget(title);
    // The dash is chosen on the raw amount and not on the formatted text: with dashForZero set, 0
    // gives the dash, while 0.001 is left to its formatter. The start line passes false, so an
    // empty opening balance is written as a number.
    const auto amount = [dashForZero](double value, const QString& text) {
        return dashForZero && value == 0 ? QStringLiteral("—") : text;
    };
    row->addWidget(icon(QStringLiteral("child_style/token.svg"), 21, line));
    row->addWidget(figure(amount(reward.tokens(), FriendlyTokenGems::toFriendlyPoints(reward.tokens())),
        prefix + which + QStringLiteral("_tokens"), line));
    row->addWidget(icon(QStringLiteral("child_style/gem.svg"), 21, line));
    row->addWidget(figure(amount(reward.gems(), FriendlyTokenGems::toFriendlyPoints(reward.gems())),
        prefix + which + QStringLiteral("_gems"), line));
    row->addWidget(icon(QStringLiteral("child_style/piggy.svg"), 20, line));
    row->addWidget(figure(
        amount(reward.poketMoney(), FriendlyTokenGems::toFriendlyMoneyPoints(reward.poketMoney(), currency)),
        prefix + which + QStringLiteral("_poketMoney"), line));
    row->addStretch(1);
    return line;
}

} // namespace

// The services are kept by reference, so the struct has to outlive this screen. No stream is
// listened to yet: that waits for postInit, and until then build returns without making a table.
DailySummariesScreenMobileWeb::DailySummariesScreenMobileWeb(
    const DailySummariesServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("DailySummariesScreenMobileWeb"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("daily_summaries_loading"));
}

DailySummariesScreenMobileWeb::~DailySummariesScreenMobileWeb()
{
    dispose();
}

void DailySummariesScreenMobileWeb::dispose()
{
    // The handles stand for a registration only once postInit has run, which listening_ records.
    // Clearing the flag lets dispose run twice, once by a caller and again from the destructor,
    // without removing the same handles again.
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.selectedAccount.removeListener(accountListener_);
        streams.listOfAvatars.removeListener(avatarsListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> DailySummariesScreenMobileWeb::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    // An absent account is stored as well. build then returns early, so a table that already
    // exists is not refreshed until an account comes back.
    accountListener_ = streams.selectedAccount.listen(this,
        [this](const std::optional<Account>& account) { updState([this, account] { account_ = account; }); });
    avatarsListener_ = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& list) {
        updState([this, list] { avatars_ = list.value_or(QList<Avatar> {}); });
    });
    co_return;
}

// The table waits for the account, whose currency its rows print. makeTable reads limit() once, at
// that moment, so a later change of admin status does not alter the row cap of a table that
// exists.
void DailySummariesScreenMobileWeb::build()
{
    if (!initialised() || !account_)
        return;
    if (!table_) {
        makeTable();
        return;
    }
    // Chips and money formats follow the family and the account.
    table_->refreshRows();
}

// first() needs a non-empty list, hence the early return. A value that is not text also ends as
// "", so such a record loses its name but keeps its row. If the map names several children, the
// first in key order stands for them in sorting and in the ids.
QString DailySummariesScreenMobileWeb::firstName(const DailySummary& summary)
{
    const DocumentMap& names = summary.fields().avatarMap;
    const QStringList keys = names.keys();
    if (keys.isEmpty())
        return {};
    const DocumentValue name = names.value(keys.first());
    return name.isText() ? name.toText() : QString();
}

// Returns six cells in the order of params.columns: user, date, balance, time, activities,
// sessions. A cell added, dropped or moved here needs the same change there, or values land under
// the wrong heading.
QList<QWidget*> DailySummariesScreenMobileWeb::rowCells(const DailySummary& summary, QWidget* parent) const
{
    const DailySummary::Fields& f = summary.fields();
    // The prefix is made from the name, so two days of one child, or two namesakes, share it. Rows
    // are told apart by rowTestId, which uses the summary's id.
    const QString prefix = QStringLiteral("tid_") + firstName(summary);
    const CurrencyEnum currency = account_ ? account_->currency() : CurrencyEnum::USD;
    QList<QWidget*> cells;
    auto* chips = new AvatarsTextWidget(summary.getAvatar(avatars_), 0, parent);
    chips->setObjectName(prefix + QStringLiteral("_avatar"));
    cells.append(chips);
    const QString date = TZDateTimeExtensions::toFriendlyDate(local(f.date));
    cells.append(figure(date, prefix + QStringLiteral("_date_") + date, parent));

    auto* balance = new QWidget(parent);
    auto* balanceColumn = new QVBoxLayout(balance);
    balanceColumn->setContentsMargins(0, 0, 0, 0);
    balanceColumn->setSpacing(2);
    balanceColumn->addWidget(balanceLine(
        prefix, QStringLiteral("_start"), TableLabel::START(), f.start, false, currency, balance));
    balanceColumn->addWidget(balanceLine(
        prefix, QStringLiteral("_earned"), TableLabel::EARNED(), f.earned, true, currency, balance));
    balanceColumn->addWidget(
        balanceLine(prefix, QStringLiteral("_spent"), TableLabel::SPENT(), f.spent, true, currency, balance));
    cells.append(balance);

    auto* time = new QWidget(parent);
    auto* timeRow = new QHBoxLayout(time);
    timeRow->setContentsMargins(0, 0, 0, 0);
    // spentSeconds is the free time and secondsOnPoints the time on tokens, in the order the
    // column head names them. The ids say "_spent_time" and "_left_time", so go by the fields when
    // looking for a figure.
    auto* free = figure(
        IntExtensions::formatSecondsToHm(f.spentSeconds), prefix + QStringLiteral("_spent_time"), time);
    free->setAlignment(Qt::AlignCenter);
    timeRow->addWidget(free, 1);
    auto* tokens = figure(
        IntExtensions::formatSecondsToHm(f.secondsOnPoints), prefix + QStringLiteral("_left_time"), time);
    tokens->setAlignment(Qt::AlignCenter);
    timeRow->addWidget(tokens, 1);
    cells.append(time);

    auto* activities = new QWidget(parent);
    auto* activityColumn = new QVBoxLayout(activities);
    activityColumn->setContentsMargins(0, 0, 0, 0);
    activityColumn->setSpacing(2);
    const QString page = QStringLiteral("activity_mobile_widget");
    const DailySummaryActivities& counts = f.activities;
    // The for-approval and completed figures keep the ids the automated UI tests know them by.
    activityColumn->addWidget(figure(_loc(QStringLiteral("activities_todo_label"), page)
            + QStringLiteral(": ") + QString::number(counts.opening()),
        prefix + QStringLiteral("_activity_opening_") + QString::number(counts.opening()), activities));
    activityColumn->addWidget(figure(_loc(QStringLiteral("activities_for_approval_label"), page)
            + QStringLiteral(": ") + QString::number(counts.forApproval()),
        prefix + QStringLiteral("_activity_completed_") + QString::number(counts.forApproval()), activities));
    activityColumn->addWidget(figure(_loc(QStringLiteral("activities_completed_label"), page)
            + QStringLiteral(": ") + QString::number(counts.completed()),
        prefix + QStringLiteral("_activity_created_") + QString::number(counts.completed()), activities));
    cells.append(activities);
    cells.append(figure(QString::number(f.countOfSessions),
        prefix + QStringLiteral("_session_count_") + QString::number(f.countOfSessions), parent));
    return cells;
}

// Runs once, from the first build that has an account. The callbacks outlive this call, so they
// capture by value: service pointers, the row limit or the screen, but no local by reference.
void DailySummariesScreenMobileWeb::makeTable()
{
    const int max = limit();
    DailySummaryService* summaries = &s_.summaries;
    TimeService* time = &s_.time;

    AdvancedTableParams<DailySummary> params;
    params.limit = max;
    params.dataStream =
        [summaries, max](const QList<TableFilter>& dbFilters) -> std::optional<Stream<QList<DailySummary>>> {
        // The last value of the first filter decides. If it is a date range, the service is asked
        // for those days; with no filter, or another kind of value, a default CustomDateRange goes
        // in instead. The row limit applies either way.
        if (dbFilters.isEmpty() || !dbFilters.first().last().isDateRange())
            return summaries->dailySummaryTableStream(CustomDateRange(), max);
        return summaries->dailySummaryTableStream(dbFilters.first().last().dateRange(), max);
    };
    params.columns = {
        CellWidget<DailySummary> { .columnName = _loc(QStringLiteral("user")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const DailySummary& s) { return CellValue(firstName(s)); },
            .sortable = true,
            .width = 1 },
        CellWidget<DailySummary> { .columnName = TableLabel::DATE(),
            .filterType = FilterTypeEnum::DATE_DB,
            .getValue = [](const DailySummary& s) { return CellValue(local(s.fields().date)); },
            .sortable = true,
            .defaultFilterValues =
                [time] {
                    // Worked out when this callback is called, not when the columns are set up, so
                    // the last seven days are counted from the clock at that time.
                    return QList<FilterValue> { FilterValue(std::shared_ptr<const CustomDateRange>(
                        CustomDateRange::fromSelectionType(DateSelectionType::last_7_days, time->now()))) };
                },
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC),
            .width = 0.6 },
        CellWidget<DailySummary> { .columnName = _loc(QStringLiteral("balance")), .width = 1.5 },
        CellWidget<DailySummary> {
            .widget = [](QWidget* parent) -> QWidget* {
                auto* head = new QWidget(parent);
                auto* column = new QVBoxLayout(head);
                column->setContentsMargins(0, 0, 0, 0);
                auto* title = new PlainLabel(_loc(QStringLiteral("time_used")), head);
                title->setAlignment(Qt::AlignCenter);
                column->addWidget(title);
                auto* row = new QHBoxLayout;
                row->addWidget(new PlainLabel(_loc(QStringLiteral("free")), head), 1, Qt::AlignCenter);
                row->addWidget(new PlainLabel(_loc(QStringLiteral("tokens")), head), 1, Qt::AlignCenter);
                column->addLayout(row);
                return head;
            },
            .columnName = _loc(QStringLiteral("time_used")),
            .width = 1 },
        CellWidget<DailySummary> { .columnName = _loc(QStringLiteral("activities")), .width = 0.8 },
        CellWidget<DailySummary> { .columnName = TableLabel::COUNT_OF_SESSIONS(),
            .getValue = [](const DailySummary& s) { return CellValue(s.fields().countOfSessions); },
            .sortable = true,
            .width = 0.6 },
    };

    AdvancedTableViewParams<DailySummary> view;
    // The builder holds the screen and not copies of its data, so rows drawn after refreshRows use
    // the newest avatars_ and account_.
    view.desktopRowBuilder = [this](const DailySummary& s, QWidget* parent) { return rowCells(s, parent); };
    view.onRowTap = [this](const DailySummary& s) {
        // The signal goes out before the preview is made. The preview takes the summary by value,
        // so it does not depend on the tapped row staying as it is.
        Q_EMIT previewOpened(s.id());
        auto* preview = new DailySummaryPreview(s_, s);
        // The screen and the preview are passed as arguments and not captured: a coroutine keeps
        // its parameters for as long as it runs, while captures would go with the temporary lambda
        // at the end of the statement. The returned task is dropped, so the tap does not wait for
        // the sheet to close.
        [](QWidget* on, DailySummaryPreview* content) -> QCoro::Task<void> {
            co_await WidgetExtension::showInModalBottomSheet(on, content);
        }(this, preview);
    };
    view.rowTestId
        = [](const DailySummary& s) { return std::optional<QString>(QStringLiteral("row_") + s.id()); };
    view.tableId = QStringLiteral("daily_summaries_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = 84;

    // The table starts as a child of the screen and moves to the panel when it joins the panel's
    // layout. Setting table_ turns later builds into refreshes.
    table_ = new AdvancedTableWidget<DailySummary>(std::move(params), std::move(view), s_.time, this);
    table_->setObjectName(QStringLiteral("daily_summaries_table_widget"));
    auto* panel = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 24, this);
    panel->setObjectName(QStringLiteral("daily_summaries_panel"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(table_);
    frame_->showContent(panel);
}

} // namespace zentavo

#include "moc_daily_summaries_screen_mobile_web.cpp"
