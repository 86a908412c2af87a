#include "ui/modes/modes_screen_mobile_web.h"

#include "foundation/app_constants.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/profile_service.h"
#include "ui/modes/create_mode_dialog.h"
#include "ui/modes/last_available_mode_check_dialog.h"
#include "ui/modes/mode_slots.h"
#include "ui/modes/mode_time_tabs.h"
#include "ui/modes/modes_services.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/fields/switch_field.h"
#include "widgets/images/mode_image_widget.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/table/hub_list_table.h"
#include "widgets/text/clamped_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace zentavo {

namespace {
constexpr qint64 createdToastMs = 5000;

QString screenText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QLabel* screenLine(const QString& shown, const QString& id, const KitTextStyle& style, QWidget* parent)
{
    auto* label = new PlainLabel(shown, parent);
    label->setObjectName(id);
    style.applyTo(label);
    return label;
}

QWidget* screenColumn(const QList<QWidget*>& lines, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (QWidget* widget : lines) {
        widget->setParent(cell);
        column->addWidget(widget);
    }
    column->addStretch(1);
    return cell;
}

QWidget* screenPair(QWidget* first, QWidget* second, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    first->setParent(row);
    second->setParent(row);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch(1);
    return row;
}
} // namespace

ModesScreenMobileWeb::ModesScreenMobileWeb(const ModesServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("ModesScreenMobileWeb"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    AdvancedTableParams<Profile> params;
    params.dataStream = HubListTable::rows(s_.hub.streams().listOfProfiles);
    // A switched mode comes back at once, not after the table's pause for same-length lists.
    params.updateThrottle = std::chrono::milliseconds(0);
    params.columns = {
        CellWidget<Profile> { .columnName = screenText("global", "name"),
            .getValue = [](const Profile& mode) { return CellValue(mode.displayName()); },
            .width = 1 },
        CellWidget<Profile> { .columnName = screenText("filter", "users"),
            .getValue =
                [this](const Profile& mode) {
                    if (!hasAvatars_)
                        return CellValue(QString());
                    QStringList names;
                    for (const Avatar& avatar : usersOf(mode))
                        names.append(avatar.name());
                    return CellValue(names.join(QStringLiteral(", ")));
                },
            .width = 1 },
        CellWidget<Profile> { .columnName = screenText("global", "title_allowance_title"), .width = 1 },
        CellWidget<Profile> { .columnName = screenText("global", "details"), .width = 1 },
        CellWidget<Profile> { .columnName = screenText("page_modes_view", "allow_for_family"), .width = 0.5 },
    };
    AdvancedTableViewParams<Profile> view;
    view.desktopRowBuilder = [this](const Profile& mode, QWidget* parent) { return rowCells(mode, parent); };
    view.onRowTap = [this](const Profile& mode) { openMode(mode.id()); };
    view.tableId = QStringLiteral("modes_table");
    view.rowHeight = 96;
    // A switched mode rebuilds its own row only; the users cells refresh with the avatars.
    view.keepUnchangedRows = true;
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.headerActionsBuilder
        = [this](const QList<Profile>&, const QList<TableFilter>&, TableColumnFilterChange, QWidget* parent) {
              return HubListTable::addButton(this,
                  HubListTable::AddButton {
                      .id = QStringLiteral("modes_dialog::add_a_mode"),
                      .text = screenText("modes_dialog", "add_a_new_mode"),
                      .width = 220,
                      .add = [this] { return addMode(); },
                  },
                  parent);
          };
    table_ = new AdvancedTableWidget<Profile>(std::move(params), std::move(view), s_.time);
    HubListTable::placeInPanel(this, table_, QStringLiteral("modes_panel"), false);
}

ModesScreenMobileWeb::~ModesScreenMobileWeb()
{
    dispose();
}

void ModesScreenMobileWeb::dispose()
{
    listening_ = false;
    BaseState::dispose();
}

QCoro::Task<void> ModesScreenMobileWeb::postInit()
{
    listening_ = true;
    HubStreams& streams = s_.hub.streams();
    streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        if (!listening_)
            return;
        hasAvatars_ = avatars.has_value();
        avatars_ = avatars.value_or(QList<Avatar> {});
        table_->refreshRows();
    });
    // The rows follow the table's own subscription; the modes listener only re-renders.
    streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>&) {
        if (listening_)
            updState();
    });
    co_return;
}

QList<Avatar> ModesScreenMobileWeb::usersOf(const Profile& mode) const
{
    QList<Avatar> users;
    for (const Avatar& avatar : avatars_) {
        if (mode.isAvatarRegistered(avatar.id()))
            users.append(avatar);
    }
    return users;
}

QString ModesScreenMobileWeb::appsRuleKey(const Profile& mode)
{
    const Profile::Fields& f = mode.fields();
    if (f.simpleRestrictApps)
        return QStringLiteral("block_some_apps_title");
    if (f.simpleAllowApps)
        return QStringLiteral("allow_some_apps_title");
    if (f.restrictApps)
        return QStringLiteral("restrict_apps_title");
    if (f.allowApps)
        return QStringLiteral("allow_apps_title");
    return QStringLiteral("all_allowed_title");
}

QString ModesScreenMobileWeb::multiplierKey(double multiplier)
{
    if (multiplier == 0)
        return QStringLiteral("mult_0");
    if (multiplier == 0.5)
        return QStringLiteral("mult_05");
    if (multiplier == 1)
        return QStringLiteral("mult_1");
    return QStringLiteral("mult_x");
}

QList<QWidget*> ModesScreenMobileWeb::rowCells(const Profile& mode, QWidget* parent)
{
    const QString prefix = QStringLiteral("tid_mode_") + mode.displayName();
    const QColor grey = KitPalette::color(KitPalette::mutedGrey);
    const QColor dark = KitPalette::color(KitPalette::darkText);

    auto* nameCell = new QWidget(parent);
    auto* nameRow = new QHBoxLayout(nameCell);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(8);
    nameRow->addWidget(
        new ModeImageWidget(40, mode, mode.blocked() ? std::optional<QColor>(grey) : std::nullopt, nameCell));
    // Two lines at most, the second ending in "…" when the name needs more.
    auto* name = new ClampedLabel(mode.displayName(), 2, nameCell);
    name->setObjectName(prefix + QStringLiteral("_name"));
    KitTextStyle::boldFace(
        14, mode.blocked() ? grey : QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor)))
        .applyTo(name);
    nameRow->addWidget(name, 1);

    auto* usersCell = new QWidget(parent);
    auto* usersRow = new QHBoxLayout(usersCell);
    usersRow->setContentsMargins(0, 0, 0, 0);
    usersRow->addWidget(new AvatarsTextWidget(usersOf(mode), 0, usersCell));
    usersRow->addStretch(1);
    usersCell->setObjectName(prefix);

    const QString today = s_.time.getWeekDayName();
    const qsizetype todayIndex = std::max<qsizetype>(0, ModeSlots::dayKeys().indexOf(today));
    QStringList slotTexts;
    const Timestamp now = s_.time.now();
    for (const TimeSlot& slot : mode.getTimeSlots(today))
        slotTexts.append(slot.toFriendlyString(now));
    QWidget* accessCell = screenColumn(
        { screenLine(AppConstants::DAYS_FULL_MODES().value(todayIndex) + QStringLiteral(" (")
                  + screenText("date_selection_type", "today").toLower() + QStringLiteral("):"),
              prefix + QStringLiteral("_access_time"), KitTextStyle::boldFace(13, dark), nullptr),
            screenLine(slotTexts.join(QLatin1Char('\n')), prefix + QStringLiteral("_access_time_value"),
                KitTextStyle::regular(13, dark), nullptr),
            screenLine(QStringLiteral("..."), QString(), KitTextStyle::regular(13, dark), nullptr) },
        parent);

    QList<QWidget*> details;
    details.append(screenLine(LocKey(QStringLiteral("mode_apps"), appsRuleKey(mode)).text(),
        prefix + QStringLiteral("_apps_manage_mode"), KitTextStyle::regular(13, dark), nullptr));
    if (mode.multiplier() != 0 && mode.hasTimeLimit()) {
        const qint64 limit = ModeTimeTabs::dayOf(mode.allowances(), today).limitSeconds();
        details.append(screenPair(
            screenLine(screenText("page_mode_detail_view", "daily_limits_tab_title") + QLatin1Char(':'),
                prefix + QStringLiteral("_daily_limit"), KitTextStyle::boldFace(13, dark), nullptr),
            screenLine(IntExtensions::formatSecondsToHm(limit), prefix + QStringLiteral("_daily_limit_value"),
                KitTextStyle::regular(13, dark), nullptr),
            nullptr));
    }
    details.append(
        screenPair(screenLine(screenText("app_constants", "multiplier") + QLatin1Char(':'),
                       prefix + QStringLiteral("_multiplier"), KitTextStyle::boldFace(13, dark), nullptr),
            screenLine(LocKey(QStringLiteral("multiplier_field"), multiplierKey(mode.multiplier())).text(),
                prefix + QStringLiteral("_multiplier_value"), KitTextStyle::regular(13, dark), nullptr),
            nullptr));
    QWidget* detailsCell = screenColumn(details, parent);

    auto* switchBox = new QWidget(parent);
    auto* switchRow = new QHBoxLayout(switchBox);
    switchRow->setContentsMargins(0, 0, 0, 0);
    QPointer<ModesScreenMobileWeb> self(this);
    auto* enabled = new SwitchField(SwitchField::Params {
        .value = !mode.blocked(),
        .onChanged =
            [self, mode](bool on) {
                if (self)
                    self->setEnabled(mode, on).then([](const Outcome<void>&) {});
            },
        .confirmChange = [self, mode]() -> QCoro::Task<bool> {
            // Turning on passes at once; turning off asks when somebody would lose their last mode.
            if (mode.blocked())
                co_return true;
            if (!self)
                co_return false;
            QCoro::Task<bool> asking = LastAvailableModeCheckDialog::ask(
                self, self->s_, mode, std::nullopt, LastModeAction::DISABLE);
            co_return co_await std::move(asking);
        },
    });
    enabled->setObjectName(prefix + QStringLiteral("_switcher"));
    // The row's switch has no title of its own: it is read as the mode it turns on and off.
    enabled->setAccessibleName(mode.displayName());
    switchRow->addWidget(enabled, 0, Qt::AlignCenter);
    return { nameCell, usersCell, accessCell, detailsCell, switchBox };
}

QCoro::Task<Outcome<void>> ModesScreenMobileWeb::setEnabled(Profile mode, bool enabled)
{
    // Only the one key: the apps and web tabs or another device may have changed the rest.
    DocumentMap change { { QStringLiteral("blocked"), !enabled } };
    ProfileService& profiles = s_.profiles;
    QCoro::Task<Outcome<void>> updating = profiles.update(mode.id(), change);
    const Outcome<void> outcome = co_await std::move(updating);
    if (!outcome.ok())
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
    co_return outcome;
}

void ModesScreenMobileWeb::openMode(const QString& id)
{
    ScreenOpeners::shared()
        .openMobileModeView(this, MobileModeViewArguments { .modeId = id, .tabIndex = 0 })
        .then([] {});
}

QCoro::Task<void> ModesScreenMobileWeb::addMode()
{
    QPointer<ModesScreenMobileWeb> self(this);
    auto* dialog = new CreateModeDialog(s_);
    auto result = std::make_shared<std::optional<std::pair<QString, QString>>>();
    connect(dialog, &CreateModeDialog::saved, dialog,
        [result](const QString& id, const QString& name) { *result = std::make_pair(id, name); });
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(this, dialog);
    co_await std::move(showing);
    if (!*result || !self)
        co_return;
    const auto [id, name] = **result;
    auto* second = new PlainLabel(screenText("page_modes_view", "tap_to_view_advanced_options"));
    second->setObjectName(QStringLiteral("mode_created_hint"));
    ToastPresenter::showTopStyledToast(ToastPresenter::Options {
        .text = StringExtensions::inject(screenText("page_modes_view", "mode_created"), name),
        .body = second,
        .type = ToastType::SUCCESS,
        .durationMs = createdToastMs,
        .onTap =
            [self, id] {
                if (self)
                    self->openMode(id);
            },
    });
    Q_EMIT self->modeCreated(id, name);
}

} // namespace zentavo

#include "moc_modes_screen_mobile_web.cpp"
