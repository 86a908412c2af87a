/*
 * Shows the mode rules in a table and writes changes to them through the rule service. Rows come
 * from the hub's rule stream, while separate lists of children, modes and devices supply the names
 * for their ids. A tap on a row or the add button opens ModeRuleDialog and save() stores what it
 * returns; the switch in a row writes the enabled flag alone. Neither path edits the table: a
 * change becomes visible when the hub publishes the rules again, and failures appear as toasts.
 */
#include "ui/mode_rules/mode_rules_view.h"

#include "foundation/loc_key.h"
#include "foundation/table_label.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/mode_rule_service.h"
#include "ui/mode_rules/mode_rule_dialog.h"
#include "ui/mode_rules/mode_rules_services.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/chips/devices_text_widget.h"
#include "widgets/chips/modes_text_widget.h"
#include "widgets/fields/switch_field.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>

namespace zentavo {

namespace {
const QString unknownCellText = QStringLiteral("Unknown");

// Wraps the names as a list value instead of one joined text, so that the table receives each name
// as an entry of its own.
CellValue namesValue(const QStringList& names)
{
    CellValue::List list;
    for (const QString& name : names)
        list.push_back(CellValue(name));
    return CellValue(std::move(list));
}

// The single place where a failed write is told to the user. Callers need not show anything
// themselves, and a success passes without a message.
void reportFailure(const Outcome<void>& outcome)
{
    if (!outcome.ok())
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
}
} // namespace

// The services are held by reference and must outlive the view. The name lists are subscribed to
// before the table is built, so their callbacks can run while table_ is still null; that is what
// the checks of table_ in them are for.
ModeRulesView::ModeRulesView(const ModeRulesServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
{
    setObjectName(QStringLiteral("ModeRulesView"));
    HubStreams& streams = s_.hub.streams();
    // The local lists only turn a rule's ids into names; they are filled before the first rows.
    streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& list) {
        // A cleared list empties the names here, whereas ModeRuleDialog keeps its last list in
        // that case.
        avatars_ = list.value_or(QList<Avatar> {});
        if (table_)
            table_->refreshRows();
    });
    streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& list) {
        modes_ = list.value_or(QList<Profile> {});
        if (table_)
            table_->refreshRows();
    });
    streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& list) {
        devices_ = list.value_or(QList<Device> {});
        if (table_)
            table_->refreshRows();
    });

    SelectedDependenciesService* hub = &s_.hub;
    AdvancedTableParams<ModeRule> params;
    // Adapts the hub's stream of optional lists to the stream of plain lists that the table takes.
    // The filters passed in are not used here. The lambda captures the hub, not the view, so the
    // stream does not depend on the view's lifetime.
    params.dataStream = [hub](const QList<TableFilter>&) -> std::optional<Stream<QList<ModeRule>>> {
        // The hub's list as it stands, then each list it publishes; a cleared list is no list.
        const Stream<std::optional<QList<ModeRule>>> source = hub->streams().listOfModeRules.asStream();
        return Stream<QList<ModeRule>>([source](Stream<QList<ModeRule>>::Listener listener) {
            return source.listen(Stream<std::optional<QList<ModeRule>>>::Listener {
                .onData =
                    [listener](const std::optional<QList<ModeRule>>& rules) {
                        // A missing list is not forwarded, so the table keeps the rows it has
                        // instead of turning empty.
                        if (rules)
                            listener.data(*rules);
                    },
                .onError = listener.onError,
                .onDone = listener.onDone,
            });
        });
    };
    // A switched rule comes back at once, not after the table's pause for same-length lists.
    params.updateThrottle = std::chrono::milliseconds(0);
    // The order of these seven columns is a contract with rowCells(), which returns its widgets in
    // the same order, and with the card layout below, which picks them by index 0 to 6. A column
    // added or moved here has to be changed in all three places. The last two columns give no
    // value, only a cell.
    params.columns = {
        CellWidget<ModeRule> { .columnName = TableLabel::NAME(),
            .getValue = [](const ModeRule& rule) { return CellValue(rule.name()); },
            .width = 1.5 },
        CellWidget<ModeRule> { .columnName = TableLabel::TYPE(),
            .filterType = FilterTypeEnum::ENUM,
            .getValue
            = [](const ModeRule& rule) { return CellValue(ModeRuleDialog::typeName(rule.ruleType())); },
            .width = 1 },
        CellWidget<ModeRule> { .columnName = TableLabel::MODES(),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [this](const ModeRule& rule) { return namesValue(getModesName(rule)); },
            .width = 1.5 },
        CellWidget<ModeRule> { .columnName = TableLabel::AVATARS(),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [this](const ModeRule& rule) { return namesValue(getAvatarsName(rule)); },
            .width = 1.5 },
        CellWidget<ModeRule> { .columnName = TableLabel::DEVICES(),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [this](const ModeRule& rule) { return namesValue(getDevicesName(rule)); },
            .width = 1.5 },
        CellWidget<ModeRule> { .columnName = TableLabel::SCHEDULES(), .width = 2 },
        CellWidget<ModeRule> { .columnName = TableLabel::ENABLE(), .width = 0.8 },
    };
    AdvancedTableViewParams<ModeRule> view;
    view.desktopRowBuilder = [this](const ModeRule& rule, QWidget* parent) { return rowCells(rule, parent); };
    view.onRowTap = [this](const ModeRule& rule) { showModeRuleDialog(rule).then([] {}); };
    // Derived from the rule's name, so rules with equal names share an id. rowCells() uses the
    // same "tid_" prefix for the object names within the row.
    view.rowTestId
        = [](const ModeRule& rule) { return std::optional<QString>(QStringLiteral("tid_") + rule.name()); };
    view.tableId = QStringLiteral("mode_rules_table");
    // A switched rule rebuilds its own row only; the names the cells look up refresh every row.
    view.keepUnchangedRows = true;
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.headerActionsBuilder = [this](const QList<ModeRule>&, const QList<TableFilter>&,
                                    TableColumnFilterChange, QWidget* parent) {
        return new ProgressButton(
            ProgressButton::Params {
                .id = QStringLiteral("tid_add_mode_rule"),
                .onPressed = [this] { showModeRuleDialog(std::nullopt).then([] {}); },
                .styles = ButtonStyles::PRIMARY_OUTLINED(),
                .text = LocKey(QStringLiteral("page_mode_rule"), QStringLiteral("add_mode_rule")).text(),
                .icon = KitIcons::icon(KitIcons::Kind::Add, KitPalette::color(KitPalette::brandBlue)),
                .width = 200,
            },
            parent);
    };
    // Spreads the cells of rowCells() over the three lines of a card on mobile. The widgets are
    // made without a parent, and each content function hands its one widget to the parent it is
    // given. The index function refers to the local list, but only while this builder runs; the
    // functions it returns hold the widget pointer itself.
    view.mobile.cardRowsBuilder = [this](const ModeRule& rule) {
        const QList<QWidget*> cells = rowCells(rule, nullptr);
        const auto cell = [&cells](int index) {
            return [widget = cells.at(index)](QWidget* parent) {
                widget->setParent(parent);
                return widget;
            };
        };
        return QList<QList<CardCell>> {
            { CardCell { .label = TableLabel::NAME(), .content = cell(0) },
                CardCell { .label = TableLabel::TYPE(), .content = cell(1) } },
            { CardCell { .label = TableLabel::MODES(), .content = cell(2) },
                CardCell { .label = TableLabel::AVATARS(), .content = cell(3) },
                CardCell { .label = TableLabel::DEVICES(), .content = cell(4) } },
            { CardCell { .label = TableLabel::SCHEDULES(), .content = cell(5), .flex = 2 },
                CardCell { .label = TableLabel::ENABLE(), .content = cell(6) } },
        };
    };
    table_ = new AdvancedTableWidget<ModeRule>(std::move(params), std::move(view), s_.time);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(table_);
}

// The hub's listeners were registered with this view as their context: they go with it.
ModeRulesView::~ModeRulesView() = default;

// Joins the titles with plain commas. The time is read once, so all titles of a rule are worded
// for the same moment.
QString ModeRulesView::getCalendarsName(const ModeRule& rule) const
{
    QStringList titles;
    const Timestamp now = s_.time.now();
    for (const Calendar& calendar : rule.calendars())
        titles.append(calendar.prettyTitle(now));
    return titles.join(QLatin1Char(','));
}

// Supplies the column's values, not the visible chips. "ALL" wins over whatever else is listed, so
// a rule with "ALL" and one mode id yields only "All". The children and devices versions below
// work alike.
QStringList ModeRulesView::getModesName(const ModeRule& rule) const
{
    if (rule.modes().contains(ModeRule::all))
        return { ModeRuleDialog::allEntryName() };
    QStringList names;
    for (const Profile& mode : rule.getModes(modes_))
        names.append(mode.displayName());
    return names;
}

QStringList ModeRulesView::getAvatarsName(const ModeRule& rule) const
{
    if (rule.avatars().contains(ModeRule::all))
        return { ModeRuleDialog::allEntryName() };
    QStringList names;
    for (const Avatar& avatar : rule.getAvatars(avatars_))
        names.append(avatar.name());
    return names;
}

QStringList ModeRulesView::getDevicesName(const ModeRule& rule) const
{
    if (rule.devices().contains(ModeRule::all))
        return { ModeRuleDialog::allEntryName() };
    QStringList names;
    for (const Device& device : rule.getDevices(devices_))
        names.append(device.name());
    return names;
}

// Fills one cell by four cases in order: "All", chips for the records found, "Unknown", or
// nothing. With two ids listed, one found record gives a chip and none found gives "Unknown"; an
// empty list leaves only the stretch. The chips come as a function so that the widget is built
// only when it is needed.
QWidget* ModeRulesView::chipsCell(const QString& id, const QStringList& listed, int resolved,
    const std::function<QWidget*()>& chips, QWidget* parent) const
{
    auto* cell = new QWidget(parent);
    cell->setObjectName(id);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    // "All" only for the literal entry; listed entries the family no longer has read
    // "Unknown", never "All".
    if (listed.contains(ModeRule::all))
        layout->addWidget(new PlainLabel(ModeRuleDialog::allEntryName(), cell));
    else if (resolved > 0)
        layout->addWidget(chips());
    else if (!listed.isEmpty())
        layout->addWidget(new PlainLabel(unknownCellText, cell));
    layout->addStretch(1);
    return cell;
}

// Makes the seven widgets of one row, for the desktop table and for the mobile card. parent may be
// null, in which case the caller has to give each returned widget a parent. The returned order is
// the column order.
QList<QWidget*> ModeRulesView::rowCells(const ModeRule& rule, QWidget* parent)
{
    const QString prefix = QStringLiteral("tid_") + rule.name();
    auto* name = new PlainLabel(rule.name(), parent);
    auto* type = new PlainLabel(ModeRuleDialog::typeName(rule.ruleType()), parent);
    type->setObjectName(prefix + QStringLiteral("_mode_rule_type"));
    // The lookups use the name lists as they are now, which is why new lists have to refresh the
    // rows. The chip functions below capture the results by value.
    const QList<Profile> modes = rule.getModes(modes_);
    const QList<Avatar> avatars = rule.getAvatars(avatars_);
    const QList<Device> devices = rule.getDevices(devices_);
    QWidget* modesCell = chipsCell(
        prefix + QStringLiteral("_mode_name"), rule.modes(), static_cast<int>(modes.size()),
        [modes] { return new ModesTextWidget(modes); }, parent);
    QWidget* avatarsCell = chipsCell(
        prefix + QStringLiteral("_mode_rule_avatar_names"), rule.avatars(), static_cast<int>(avatars.size()),
        [avatars] { return new AvatarsTextWidget(avatars); }, parent);
    QWidget* devicesCell = chipsCell(
        prefix + QStringLiteral("_mode_rule_devices_name"), rule.devices(), static_cast<int>(devices.size()),
        [devices] { return new DevicesTextWidget(devices); }, parent);
    auto* schedules = new PlainLabel(getCalendarsName(rule), parent);
    schedules->setObjectName(prefix + QStringLiteral("_mode_rule_calendar_names"));
    schedules->setWordWrap(true);
    // The box takes the cell's full width and lets the switch stay centred at its own size.
    auto* switchBox = new QWidget(parent);
    auto* switchRow = new QHBoxLayout(switchBox);
    switchRow->setContentsMargins(0, 0, 0, 0);
    QPointer<ModeRulesView> self(this);
    auto* enabled = new SwitchField(SwitchField::Params {
        .value = rule.enabled(),
        .onChanged =
            [self, rule](bool on) {
                if (self)
                    self->setEnabled(rule, on).then([](const Outcome<void>&) {});
            },
    });
    enabled->setObjectName(prefix + QStringLiteral("_mode_rule_enable_disable_switch"));
    switchRow->addWidget(enabled, 0, Qt::AlignCenter);
    return { name, type, modesCell, avatarsCell, devicesCell, schedules, switchBox };
}

// The part of a rule that an edit may write. The dialog works on a copy taken when it opened, so
// these four values may have changed since. Leaving them out means that a rule switched off
// meanwhile is not switched on again by saving an old copy.
DocumentMap ModeRulesView::editedKeys(const ModeRule& rule)
{
    DocumentMap keys = rule.forRequest();
    for (const char* untouched : { "enabled", "priority", "ttl", "excludeCalendars" })
        keys.remove(QString::fromLatin1(untouched));
    return keys;
}

// Stores the dialog's result: a rule without id is added whole, one with an id is updated with the
// keys of editedKeys(). The id returned for an added rule is not kept, since the rule comes back
// with the hub's list. After the waits only local values are used, so the view may be destroyed
// while the service is still working.
QCoro::Task<Outcome<void>> ModeRulesView::save(ModeRule rule)
{
    Outcome<void> outcome;
    // The tasks are named first: GCC 12 mishandles some co_await expressions.
    if (!rule.id()) {
        QCoro::Task<Outcome<QString>> adding = s_.modeRules.add(rule);
        const Outcome<QString> added = co_await std::move(adding);
        if (!added.ok())
            outcome = Outcome<void>(added.error());
    } else {
        QCoro::Task<Outcome<void>> updating = s_.modeRules.update(rule.id(), editedKeys(rule));
        outcome = co_await std::move(updating);
    }
    reportFailure(outcome);
    co_return outcome;
}

// Sends a single key, so the switch cannot overwrite other fields with the values of an older row.
// As in save(), no member is touched after the wait.
QCoro::Task<Outcome<void>> ModeRulesView::setEnabled(ModeRule rule, bool enabled)
{
    DocumentMap change;
    change.insert(QString::fromLatin1("enabled"), enabled);
    QCoro::Task<Outcome<void>> updating = s_.modeRules.update(rule.id(), std::move(change));
    const Outcome<void> outcome = co_await std::move(updating);
    reportFailure(outcome);
    co_return outcome;
}

// Opens the dialog for a stored rule, or for a fresh ModeRule::instance() when none is given, and
// stores the result once the popup has closed. A write that fails therefore shows its toast
// without the dialog, and the edit has to be entered again.
QCoro::Task<void> ModeRulesView::showModeRuleDialog(std::optional<ModeRule> rule)
{
    QPointer<ModeRulesView> self(this);
    auto* dialog = new ModeRuleDialog(s_, rule.value_or(ModeRule::instance()));
    // Shared with the slot so that the saved rule outlives the dialog. It stays empty when the
    // dialog is closed without saving and also after a deletion, so a deleted rule is not written
    // back.
    auto result = std::make_shared<std::optional<ModeRule>>();
    connect(dialog, &ModeRuleDialog::saved, dialog, [result](const ModeRule& saved) { *result = saved; });
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(this, dialog);
    co_await std::move(showing);
    // The view may have gone while the popup was open, so save() is reached only through a live
    // pointer.
    if (!self || !*result)
        co_return;
    QCoro::Task<Outcome<void>> saving = self->save(**result);
    // The outcome is dropped on purpose, as save() has already shown any failure.
    static_cast<void>(co_await std::move(saving));
}

} // namespace zentavo

#include "moc_mode_rules_view.cpp"
