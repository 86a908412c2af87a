/*
 * Shows sessions as a table whose cells get their avatar, mode and device names from lookup maps,
 * which three hub stream listeners refill before calling updState(). The first build() after
 * initialisation creates the table; later ones only refresh its rows, so cells read the maps
 * again. The date filter and, for a DB avatar filter, the avatar id go into the session query,
 * while the user, device and mode columns filter by shown text. Group checks and day headers, in
 * table and cards alike, share one cache of day labels and sums, held for the last list they were
 * given.
 */
#include "ui/sessions/sessions_screen_mobile_web.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/table_label.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/session_service.h"
#include "ui/sessions/sessions_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/chips/devices_text_widget.h"
#include "widgets/chips/modes_text_widget.h"
#include "widgets/layout/plain_ground.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/sessions/device_status_icon.h"
#include "widgets/sessions/session_pictures.h"
#include "widgets/sessions/session_row_card.h"
#include "widgets/sessions/session_status_look.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Both parts are read as Latin-1, so page and key have to be plain names like "global" and "user";
// UTF-8 letters beyond ASCII would turn into other characters and miss their key.
QString sessionsText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// This text is more than a caption: it names the user column, and pills() both compares filters
// with it and builds new filters from it. The places have to use the same text, or a pill's filter
// would not belong to the column.
QString userLabel()
{
    return sessionsText("global", "user");
}

bool isChild(const Avatar& avatar)
{
    return avatar.userType() == UserType::CHILD || avatar.userType() == UserType::TRUSTED_CHILD;
}

QString friendlyDate(const Timestamp& at)
{
    return TZDateTimeExtensions::toFriendlyDate(TimestampExtensions::toDateTime(at));
}

QString friendlyTime(const Timestamp& at)
{
    return TZDateTimeExtensions::toFriendlyTime(TimestampExtensions::toDateTime(at));
}

// Token and free amounts of a session, or the free session's label.
QWidget* amounts(const Session& session, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // A free session shows one label instead of two amounts. An illegal one that counts as free
    // gets a dash, so it isn't presented as free time.
    if (session.isFreeSession()) {
        auto* label = new PlainLabel(session.fields().illegally
                ? QStringLiteral("—")
                : sessionsText("child_style_sessions", "free_session_label"),
            box);
        label->setObjectName(QStringLiteral("session_free_label"));
        row->addWidget(label, 0, Qt::AlignCenter);
        return box;
    }
    // The stretches at both ends share the spare width equally, which keeps the two amounts
    // together in the middle of the cell.
    row->addStretch(1);
    row->addWidget(SessionPictures::token(SessionPictures::smallWidth, box));
    auto* tokens
        = new PlainLabel(IntExtensions::formatSecondsToHm(SessionStatusLook::tokenSeconds(session)), box);
    tokens->setObjectName(QStringLiteral("session_tokens"));
    row->addWidget(tokens);
    row->addSpacing(8);
    row->addWidget(SessionPictures::free(SessionPictures::smallWidth, box));
    auto* free
        = new PlainLabel(IntExtensions::formatSecondsToHm(SessionStatusLook::freeSeconds(session)), box);
    free->setObjectName(QStringLiteral("session_free"));
    row->addWidget(free);
    row->addStretch(1);
    return box;
}

} // namespace

// The day labels and the day totals of one shown list, worked out once for the whole list.
struct SessionsScreenMobileWeb::DayTotals {
    // The list itself (shared, not copied): while it is held its storage cannot be reused by
    // another list, so the storage's address tells the list apart.
    QList<Session> list;
    // Address and size are compared together in totalsOf(). The starting size of -1 matches no
    // real list, so even an empty first list, whose address may be null, is worked out rather than
    // taken for cached.
    const Session* data = nullptr;
    qsizetype size = -1;
    // One label per row at the row's own index, so neighbouring rows can be compared without
    // working out their dates again.
    QStringList labels;
    // Sums in seconds by day label: tokens first, free time second.
    QHash<QString, std::pair<qint64, qint64>> byLabel;
};

SessionsScreenMobileWeb::SessionsScreenMobileWeb(
    const SessionsServices& services, std::optional<AvatarFilter> avatarFilter, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , avatarFilter_(std::move(avatarFilter))
    , totals_(std::make_unique<DayTotals>())
{
    setObjectName(QStringLiteral("SessionsScreenMobileWeb"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The context holds the addresses of the maps, not their contents, so cards see what the
    // listeners last put in without being given a new context.
    mobileContext_ = SessionRowCard::Context {
        .modes = &modes_, .devices = &devices_, .time = &s_.time, .tappable = true
    };
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("sessions_loading"));
}

// The listeners capture this, so they have to be gone before the members they fill. A call to
// dispose() made earlier does no harm to them: listening_ is then false and the removal is
// skipped.
SessionsScreenMobileWeb::~SessionsScreenMobileWeb()
{
    dispose();
}

void SessionsScreenMobileWeb::dispose()
{
    // The handles are filled in by postInit(); until then there is nothing to remove, which is
    // what the flag records.
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.listOfProfiles.removeListener(modesListener_);
        streams.listOfDevices.removeListener(devicesListener_);
        listening_ = false;
    }
    // The base is disposed of after the listeners are removed, so no stream event can call
    // updState() on a state that has already been torn down.
    BaseState::dispose();
}

// Nothing is awaited here, so the three listeners are registered in one go before the caller gets
// control back. It is a coroutine only to fit the signature.
QCoro::Task<void> SessionsScreenMobileWeb::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    // A stream without a value counts as an empty list. The avatars are kept twice: the list gives
    // the pills and default filters their order and count, the hash finds the avatar of a session
    // by id. Both are replaced on an event, so a removed avatar doesn't linger.
    avatarsListener_ = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& list) {
        avatarList_ = list.value_or(QList<Avatar> {});
        avatars_.clear();
        for (const Avatar& avatar : avatarList_)
            avatars_.insert(avatar.id(), avatar);
        updState();
    });
    modesListener_ = streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& list) {
        modes_.clear();
        for (const Profile& mode : list.value_or(QList<Profile> {})) {
            // Modes without an id are left out; otherwise they would share the empty key, and a
            // lookup with an empty id could return one of them.
            if (!mode.id().isEmpty())
                modes_.insert(mode.id(), mode);
        }
        updState();
    });
    devicesListener_ = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& list) {
        devices_.clear();
        for (const Device& device : list.value_or(QList<Device> {}))
            devices_.insert(device.id(), device);
        updState();
    });
    co_return;
}

void SessionsScreenMobileWeb::build()
{
    if (!initialised())
        return;
    // The table is made once and then kept. What makeTable() reads directly, such as the limit,
    // the captions and the query's avatar, is therefore fixed from here on, while whatever its
    // callbacks read from the maps stays current.
    if (!table_) {
        makeTable();
        return;
    }
    // Names, modes and devices changed: the shown rows read them again.
    table_->refreshRows();
}

// The name is also the value the user column filters by and the CSV prints. Avatars with the same
// name therefore fall under one filter value, and sessions whose avatar isn't in the map gather
// under "-".
QString SessionsScreenMobileWeb::avatarName(const Session& session) const
{
    const auto avatar = session.getAvatar(avatars_);
    return avatar ? avatar->name() : QStringLiteral("-");
}

// Three cases: a known device gives its name, a session without a device id was entered by hand
// and says so, and an id that isn't in the map gives a dash.
QString SessionsScreenMobileWeb::deviceName(const Session& session) const
{
    if (const auto device = session.getDevice(devices_))
        return device->name();
    return session.fields().deviceId.isEmpty() ? sessionsText("sessions_page", "session_manual")
                                               : QStringLiteral("—");
}

QString SessionsScreenMobileWeb::profileName(const Session& session) const
{
    const auto mode = session.getProfile(modes_);
    return mode ? mode->displayName() : QString();
}

// The order has to match csvRow() field by field: twelve headers, twelve values. A column added to
// one needs its partner at the same place in the other.
QStringList SessionsScreenMobileWeb::csvHeaders()
{
    return { sessionsText("global", "user"), sessionsText("global", "device"), sessionsText("global", "mode"),
        sessionsText("global", "created"), sessionsText("global", "start"), TableLabel::END(),
        TableLabel::DURATION(), TableLabel::COUNTED(), TableLabel::TOKEN_TIME(), TableLabel::TOKEN_USED(),
        TableLabel::DISCOUNT(), TableLabel::MULTIPLIERS() };
}

// The created and start columns are the date and the time of the same moment, and the end column
// carries the status label. Fractions of a second are cut, not rounded, so 59.9 seconds count as
// 59, while tokens keep one decimal, so 3 is written as 3.0.
QStringList SessionsScreenMobileWeb::csvRow(const Session& session) const
{
    const Session::Fields& f = session.fields();
    const SessionStatusEnum status = SessionStatusLook::status(session, s_.time);
    return { avatarName(session), deviceName(session), profileName(session), friendlyDate(f.createdAt),
        friendlyTime(f.createdAt), SessionStatusLook::label(session, status),
        IntExtensions::formatSecondsToHm(qint64(std::trunc(session.getRealDurationSeconds()))),
        IntExtensions::formatSecondsToHm(SessionStatusLook::countedSeconds(session)),
        IntExtensions::formatSecondsToHm(SessionStatusLook::tokenSeconds(session)),
        QString::number(f.timeInTokens, 'f', 1),
        IntExtensions::formatSecondsToHm(qint64(std::trunc(f.discountedSeconds))),
        session.getHistoricalMultiplier().first() };
}

// The label does double duty as heading text and as the key by which sessions are grouped and
// summed, so two sessions belong to the same day exactly when their labels are equal.
QString SessionsScreenMobileWeb::dayLabel(const Session& session) const
{
    return TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(
        TimestampExtensions::toDateTime(session.fields().createdAt), s_.time.dateTimeNow());
}

// Sessions labelled A, A, B with 600, 300 and 60 token seconds give the labels [A, A, B] and token
// sums of 900 for A and 60 for B. The returned reference points into the cache, so it holds only
// until a call with a different list replaces the contents.
const SessionsScreenMobileWeb::DayTotals& SessionsScreenMobileWeb::totalsOf(const QList<Session>& rows)
{
    // The table asks about group starts row by row, and without this shortcut each question would
    // walk the whole list: 500 rows would mean 250,000 steps. A list changed by its owner gets new
    // storage, because the cache still shares the old one, and so misses here.
    if (totals_->data == rows.constData() && totals_->size == rows.size())
        return *totals_;
    DayTotals totals { rows, rows.constData(), rows.size(), {}, {} };
    totals.labels.reserve(rows.size());
    for (const Session& session : rows) {
        const QString label = dayLabel(session);
        totals.labels.append(label);
        // A label met for the first time starts with both sums at zero. The reference is used only
        // within this pass, since the next insertion may move the hash's entries.
        auto& sums = totals.byLabel[label];
        sums.first += SessionStatusLook::tokenSeconds(session);
        sums.second += SessionStatusLook::freeSeconds(session);
    }
    *totals_ = std::move(totals);
    return *totals_;
}

// The sums cover every row of the list with this label, not just the run below the heading. If the
// sort order splits a day into two runs, both headings show the full day's total. An index outside
// the list gives an empty label and zero sums.
QWidget* SessionsScreenMobileWeb::dayHeader(const QList<Session>& rows, int index, QWidget* parent)
{
    const DayTotals& totals = totalsOf(rows);
    const QString label = totals.labels.value(index);
    const auto sums = totals.byLabel.value(label);
    auto* head = new QWidget(parent);
    head->setObjectName(QStringLiteral("day_") + label);
    // A plain child widget doesn't paint its palette's window colour by itself; without this the
    // caption colour set below would not show.
    head->setAutoFillBackground(true);
    QPalette ground = head->palette();
    ground.setColor(QPalette::Window, KitPalette::color(KitPalette::captionTop));
    head->setPalette(ground);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(16, 0, 16, 0);
    auto* text = new PlainLabel(label, head);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(text);
    row->addWidget(text, 1);
    row->addWidget(SessionPictures::token(SessionPictures::smallWidth, head));
    auto* tokens = new PlainLabel(IntExtensions::formatSecondsToHm(sums.first), head);
    tokens->setObjectName(QStringLiteral("day_tokens"));
    row->addWidget(tokens);
    row->addSpacing(8);
    row->addWidget(SessionPictures::free(SessionPictures::smallWidth, head));
    auto* free = new PlainLabel(IntExtensions::formatSecondsToHm(sums.second), head);
    free->setObjectName(QStringLiteral("day_free"));
    row->addWidget(free);
    return head;
}

// Works out which pills are lit from the current filters, then builds a strip whose taps hand a
// new filter list to onChange. With children Ann and Ben and the selected parent Mum, a filter on
// Ann lights only the kids pill, one on Mum only the pill for the own sessions, and no filter only
// the one for all.
QWidget* SessionsScreenMobileWeb::pills(const QList<TableFilter>& filters,
    std::function<void(std::optional<QList<TableFilter>>)> onChange, QWidget* parent)
{
    const QString user = userLabel();
    QStringList names;
    for (const TableFilter& pair : filters) {
        if (pair.first() == user && pair.last().isCell())
            names.append(pair.last().cell().toString());
    }
    QStringList childNames;
    for (const Avatar& avatar : avatarList_) {
        if (isChild(avatar))
            childNames.append(avatar.name());
    }
    const std::optional<Avatar> selected = s_.hub.streams().selectedAvatar.currentValue();
    // Some of the children are enough; the filter need not name all of them. The check for an
    // empty list is needed because all_of is true for an empty range, which would light this pill
    // when nothing is filtered.
    const bool kids = !names.isEmpty()
        && std::all_of(
            names.cbegin(), names.cend(), [&childNames](const QString& n) { return childNames.contains(n); });
    // Only the number of names is compared with the number of avatars, not the names themselves.
    // The pills don't exclude each other: if a child is selected and is the only avatar, a filter
    // on that child lights all three.
    const bool all = names.isEmpty() || names.size() == avatarList_.size();
    const bool mine = names.size() == 1 && selected && names.first() == selected->name();

    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* strip = new QWidget(scroll);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QColor blue = KitPalette::color(KitPalette::brandBlue);
    // This helper may capture by reference since it runs only while the strip is being built. The
    // tap handlers run after pills() has returned, so they copy the names and the selected avatar;
    // a later change of either reaches them only when the strip is built again.
    const auto pill = [&](const QString& id, const QString& text, bool on, std::function<void()> tap) {
        auto* button = new NumberedOutlinedButtonNew(
            NumberedOutlinedButtonNew::Params {
                .onTap = std::move(tap), .color = blue, .selected = on, .text = text },
            strip);
        button->setObjectName(id);
        button->setProperty("selected", on);
        row->addWidget(button);
    };
    pill(QStringLiteral("sessions_page::kids_sessions"), sessionsText("sessions_page", "kids_sessions"), kids,
        [onChange, user, childNames] {
            QList<TableFilter> pairs;
            for (const QString& name : childNames)
                pairs.append(TableFilter(user, FilterValue(CellValue(name))));
            onChange(pairs);
        });
    pill(QStringLiteral("sessions_page::all_sessions"), sessionsText("sessions_page", "all_sessions"), all,
        [onChange] { onChange(std::nullopt); });
    pill(QStringLiteral("child_style_sessions::my_sessions"),
        sessionsText("child_style_sessions", "my_sessions"), mine, [onChange, user, selected] {
            onChange(QList<TableFilter> {
                TableFilter(user, FilterValue(CellValue(selected ? selected->name() : QString()))) });
        });
    row->addStretch(1);
    scroll->setWidget(strip);
    // The height comes from the finished strip, so this has to follow the last pill. Fixing it
    // keeps the scroll area from taking vertical space from the table.
    scroll->setFixedHeight(strip->sizeHint().height() + 4);
    return scroll;
}

// The cells have to come in the order of params.columns in makeTable(): device, user, mode,
// created, time used. This differs from the CSV, which puts the user first.
QList<QWidget*> SessionsScreenMobileWeb::rowCells(const Session& session, QWidget* parent)
{
    const Session::Fields& f = session.fields();
    QList<QWidget*> cells;
    cells.append(DevicesTextWidget::single(session.getDevice(devices_), parent));
    auto* user = new QWidget(parent);
    auto* userColumn = new QVBoxLayout(user);
    userColumn->setContentsMargins(0, 0, 0, 0);
    userColumn->addWidget(AvatarsTextWidget::single(session.getAvatar(avatars_), user));
    if (const std::optional<QString>& note = f.info.note()) {
        auto* noteLabel = new PlainLabel(QStringLiteral("Note: ") + *note, user);
        noteLabel->setObjectName(QStringLiteral("session_note"));
        KitTextStyle::regular(12, KitPalette::label()).applyTo(noteLabel);
        userColumn->addWidget(noteLabel);
    }
    cells.append(user);
    cells.append(ModesTextWidget::single(session.getProfile(modes_), parent));
    auto* created = new QWidget(parent);
    auto* createdColumn = new QVBoxLayout(created);
    createdColumn->setContentsMargins(0, 0, 0, 0);
    createdColumn->setSpacing(2);
    createdColumn->addWidget(new PlainLabel(friendlyDate(f.createdAt), created));
    auto* line = new QHBoxLayout;
    // The status depends on the current time, so it is worked out once per build of the row; icon,
    // text and colour then can't disagree.
    const SessionStatusEnum status = SessionStatusLook::status(session, s_.time);
    line->addWidget(new DeviceStatusIcon(status, created));
    auto* timeLine = new PlainLabel(SessionStatusLook::timeLine(session, status), created);
    timeLine->setObjectName(QStringLiteral("session_status_line"));
    KitTextStyle::regular(13, SessionStatusLook::colour(status)).applyTo(timeLine);
    line->addWidget(timeLine, 1);
    createdColumn->addLayout(line);
    cells.append(created);
    cells.append(amounts(session, parent));
    return cells;
}

void SessionsScreenMobileWeb::makeTable()
{
    const QString user = userLabel();
    const SessionService* sessions = &s_.sessions;
    // Only a DB filter narrows the query itself. With another filter type the query gets no avatar
    // id, and the narrowing is left to the default value of the user column below.
    const std::optional<QString> dbAvatar = avatarFilter_ && avatarFilter_->second == DataFilterTypeEnum::DB
        ? avatarFilter_->first
        : std::nullopt;
    const int max = limit();
    TimeService* time = &s_.time;

    AdvancedTableParams<Session> params;
    params.limit = max;
    // The first date range among the filters picks the query, and other filters are passed over
    // here. Without a range there is no stream at all, which is why the created column starts with
    // one by default.
    params.dataStream = [sessions, dbAvatar, max](
                            const QList<TableFilter>& dbFilters) -> std::optional<Stream<QList<Session>>> {
        for (const TableFilter& filter : dbFilters) {
            if (filter.last().isDateRange())
                return sessions->sessionsTableStream(dbAvatar, filter.last().dateRange(), max);
        }
        return std::nullopt;
    };
    CellWidget<Session> userColumn { .columnName = user,
        .filterType = FilterTypeEnum::ENUM,
        .getValue = [this](const Session& s) { return CellValue(avatarName(s)); } };
    // Without a given avatar the column starts with the children's names and offers the pills;
    // with one it starts with that avatar's name and has no pills. The default values are
    // functions, so they use the avatars known when they are called, not those known now.
    if (!avatarFilter_) {
        userColumn.defaultFilterValues = [this] {
            QList<FilterValue> values;
            for (const Avatar& avatar : avatarList_) {
                if (isChild(avatar))
                    values.append(FilterValue(CellValue(avatar.name())));
            }
            return values;
        };
        userColumn.customFilterWidget
            = [this](const QList<TableFilter>& filters, TableFilterChange onChange, QWidget* parent) {
                  return pills(filters, std::move(onChange), parent);
              };
        userColumn.customFilterVisibilityEnum = CustomFilterVisibilityEnum::BOTH;
        userColumn.showTagsInBarFilter = false;
    } else {
        const std::optional<QString> id = avatarFilter_->first;
        userColumn.defaultFilterValues = [this, id] {
            // Both a missing id and an unknown one end up at constEnd(), so the single comparison
            // below covers them and yields an empty name.
            const auto avatar = id ? avatars_.constFind(*id) : avatars_.constEnd();
            return QList<FilterValue> { FilterValue(
                CellValue(avatar != avatars_.constEnd() ? avatar->name() : QString())) };
        };
    }
    params.columns = {
        CellWidget<Session> { .columnName = sessionsText("global", "device"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [this](const Session& s) { return CellValue(deviceName(s)); } },
        userColumn,
        CellWidget<Session> { .columnName = sessionsText("global", "mode"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [this](const Session& s) { return CellValue(profileName(s)); } },
        CellWidget<Session> { .columnName = sessionsText("global", "created"),
            .filterType = FilterTypeEnum::DATE_DB,
            .getValue =
                [](const Session& s) {
                    return CellValue(TimestampExtensions::toDateTime(s.fields().createdAt));
                },
            .sortable = true,
            .defaultFilterValues =
                [time] {
                    // The range is worked out when the default is asked for, so "today" is the day
                    // of that call rather than the day the table was made.
                    return QList<FilterValue> { FilterValue(std::shared_ptr<const CustomDateRange>(
                        CustomDateRange::fromSelectionType(DateSelectionType::today, time->now()))) };
                },
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC),
            // Unfinished sessions come before finished ones; the table turns it for DESC.
            .entitySortComparator =
                [](const Session& a, const Session& b) {
                    // Within the same finished state the creation time decides: 09:00 against
                    // 10:00 gives -1, the reverse gives 1 and equal times give 0. Asking in both
                    // directions keeps the answers consistent, as sorting requires.
                    if (a.fields().finished == b.fields().finished)
                        return a.fields().createdAt < b.fields().createdAt
                            ? -1
                            : (b.fields().createdAt < a.fields().createdAt ? 1 : 0);
                    return a.fields().finished ? -1 : 1;
                } },
        CellWidget<Session> { .widget = [](QWidget* parent) -> QWidget* {
                                 auto* head = new QWidget(parent);
                                 auto* column = new QVBoxLayout(head);
                                 column->setContentsMargins(0, 0, 0, 0);
                                 auto* title = new PlainLabel(sessionsText("global", "time_used"), head);
                                 title->setAlignment(Qt::AlignCenter);
                                 column->addWidget(title);
                                 auto* row = new QHBoxLayout;
                                 row->addWidget(new PlainLabel(sessionsText("global", "tokens"), head), 1,
                                     Qt::AlignCenter);
                                 row->addWidget(new PlainLabel(TableLabel::FREE(), head), 1, Qt::AlignCenter);
                                 column->addLayout(row);
                                 return head;
                             },
            .columnName = sessionsText("global", "time_used") },
    };
    params.csvExport = std::make_pair(csvHeaders(), [this](const Session& s) { return csvRow(s); });

    AdvancedTableViewParams<Session> view;
    view.desktopRowBuilder = [this](const Session& s, QWidget* parent) { return rowCells(s, parent); };
    view.onRowTap = [this](const Session& s) {
        // The widget and the id are passed as parameters because a coroutine copies those into its
        // own frame. Captures would live in this temporary lambda and be gone after the first
        // suspension. Dropping the returned task doesn't stop it.
        [](QWidget* on, QString id) -> QCoro::Task<void> {
            co_await ScreenOpeners::shared().openSessionDetailDialog(on, id);
        }(this, s.id());
    };
    view.rowTestId = [](const Session& s) { return std::optional<QString>(QStringLiteral("row_") + s.id()); };
    view.tableId = QStringLiteral("sessions_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = 72;
    view.fileChooser = s_.files;
    // Unlike the query's avatar, this is taken from the filter whatever its type, so the dialog
    // for a manual session gets the avatar for either kind. Without an id the argument is left out
    // rather than sent empty.
    const std::optional<QString> manualAvatar = avatarFilter_ ? avatarFilter_->first : std::nullopt;
    view.headerActionsBuilder = [this, manualAvatar](const QList<Session>&, const QList<TableFilter>&,
                                    TableColumnFilterChange, QWidget* parent) {
        return new ProgressButton(
            ProgressButton::Params {
                .id = QStringLiteral("sessions_page::add_session_manually"),
                .onPressed =
                    [this, manualAvatar] {
                        QVariantMap arguments;
                        if (manualAvatar)
                            arguments.insert(QStringLiteral("avatarId"), *manualAvatar);
                        [](QWidget* on, QString view, QVariantMap args) -> QCoro::Task<void> {
                            co_await ScreenOpeners::shared().openView(
                                on, view, args, ScreenOpeners::Presentation::popup);
                        }(this, QStringLiteral("AddManualSessionDialog"), arguments);
                    },
                .styles = ButtonStyles::PRIMARY_OUTLINED(),
                .text = sessionsText("sessions_page", "add_session_manually"),
                .icon = MaterialIconFont::icon(MaterialGlyph::add, KitPalette::color(KitPalette::brandBlue)),
                .height = 36,
                .width = 180,
            },
            parent);
    };
    // A group starts at the first row and wherever the label differs from the row above. For the
    // labels [A, A, B] that is rows 0 and 2. Testing for row 0 first avoids looking up index -1.
    const auto startsGroup = [this](const QList<Session>& rows, int i) {
        const DayTotals& totals = totalsOf(rows);
        return i == 0 || totals.labels.value(i - 1) != totals.labels.value(i);
    };
    view.groupHeaders.startsGroup = startsGroup;
    view.groupHeaders.header
        = [this](const QList<Session>& rows, const TableGroup& group, const QList<TableFilter>&,
              QWidget* parent) { return dayHeader(rows, group.start, parent); };
    view.mobile.cardBuilder = [this](const Session& s, QWidget* parent) {
        auto* card = new SessionRowCard(s, mobileContext_, parent);
        // Passing this as the context ends the connection with the screen as well as with the
        // card, so the handler can't run on a screen that is gone.
        connect(card, &SessionRowCard::tapped, this, [this](const QString& id) {
            [](QWidget* on, QString session) -> QCoro::Task<void> {
                co_await ScreenOpeners::shared().openSessionDetailDialog(on, session);
            }(this, id);
        });
        return card;
    };
    // Cards reuse the row table's grouping, so both layouts break the list at the same rows and
    // show the same sums. The header is copied from view, which has to happen before view is moved
    // into the table.
    view.mobile.groupHeaders.startsGroup = startsGroup;
    view.mobile.groupHeaders.header = view.groupHeaders.header;

    // Setting table_ is what sends later build() calls down the refresh path. The table starts as
    // a child of the screen, and adding it to the panel's layout below makes it the panel's child.
    table_ = new AdvancedTableWidget<Session>(std::move(params), std::move(view), s_.time, this);
    table_->setObjectName(QStringLiteral("sessions_table_widget"));
    auto* panel = new PlainGround(KitPalette::color(KitPalette::white), this);
    panel->setObjectName(QStringLiteral("sessions_panel"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(table_);
    frame_->showContent(panel);
}

} // namespace zentavo

#include "moc_sessions_screen_mobile_web.cpp"
