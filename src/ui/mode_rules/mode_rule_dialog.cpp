/*
 * Builds the form that edits one mode rule and keeps the edited state in rule_. Field callbacks
 * replace rule_ with a copy carrying one change, mostly through change(), which also refreshes the
 * error line; tag fields and calendar cards are rebuilt from rule_ when their lists change. Saving
 * runs validation() first, then emits saved() and closes the popup, so storing an edited rule is
 * left to whoever listens. Deletion is different: it calls the rule service itself. Popups can
 * outlive the dialog, so the code that runs after them reaches it through a QPointer.
 */
#include "ui/mode_rules/mode_rule_dialog.h"

#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/dialog_title.h"
#include "foundation/error_messages.h"
#include "foundation/field_placeholder.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "foundation/typed_number.h"
#include "foundation/validators.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/record_names.h"
#include "services/mode_rule_service.h"
#include "services/uuid_service.h"
#include "ui/mode_rules/calendar_dialog.h"
#include "ui/mode_rules/mode_rules_services.h"
#include "widgets/buttons/mv_button_icon.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/dialogs/new_confirm_dialog.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/radio_widget_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/layout/mv_card.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace zentavo {

namespace {
QString ruleDialogText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

const QString unknownEntryName = QStringLiteral("Unknown");

// Empties a layout before it is refilled. takeAt(0) hands over ownership of each item, so the item
// is deleted here, while its widget goes through deleteLater(): a rebuild can be started by a
// button inside one of these very widgets, which must survive until its handler returns. Hiding
// first keeps the old widget from showing beside its replacement until then. Items without a
// widget, such as the stretch that rebuildCalendars() adds, are just deleted.
void clearRuleLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// Puts two fields side by side with equal stretch, so they share the width evenly. The row has no
// parent yet; it gets one when the caller adds it to a layout.
QWidget* rowOf(QWidget* first, QWidget* second)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(first, 1);
    line->addWidget(second, 1);
    return row;
}
} // namespace

// The services are held by reference and must outlive the dialog. rule_ is the dialog's own copy,
// so edits touch nothing stored until a listener of saved() acts on them. Order counts in the
// body: the tag layout, the calendar layout and the error label have to exist before rebuildTags()
// and rebuildCalendars() run near the end.
ModeRuleDialog::ModeRuleDialog(const ModeRulesServices& services, ModeRule rule, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , controller_(services.time)
    , rule_(rule.copyWith({}))
{
    setObjectName(QStringLiteral("ModeRuleDialog"));
    HubStreams& streams = s_.hub.streams();
    // A stream that holds no list yet counts as an empty one, so the dialog can open at once.
    // Chosen ids other than "ALL" then read "Unknown" until a listener registered below brings the
    // names.
    avatars_ = streams.listOfAvatars.currentValue().value_or(QList<Avatar> {});
    modes_ = streams.listOfProfiles.currentValue().value_or(QList<Profile> {});
    devices_ = streams.listOfDevices.currentValue().value_or(QList<Device> {});

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);

    // The name's callback sets rule_ without going through change(), so typing a name leaves a
    // shown error in place. The text is stored as typed and trimmed only for the check: a name of
    // blanks is refused, while " Work " passes and keeps its spaces.
    name_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_mode_rule_dialog_name"),
        .label = FieldPlaceholder::NAME(),
        .value = rule_.name(),
        .onChanged
        = [this](const QString& text) { rule_ = rule_.copyWith(ModeRule::Changes { .name = text }); },
        .validator = [](const std::optional<QString>& text) -> std::optional<QString> {
            if (text.value_or(QString()).trimmed().isEmpty())
                return ruleDialogText("app_constants", "error_message_name");
            return std::nullopt;
        },
    });
    column->addWidget(name_);

    typeRow_ = new QWidget;
    auto* types = new QHBoxLayout(typeRow_);
    types->setContentsMargins(0, 0, 0, 0);
    // Makes the radio for one rule type. The type is also stored as a dynamic property, because
    // the callback finds the radios through typeRow_ and needs to know which type each one stands
    // for.
    const auto typeRadio = [this](ModeRuleType type, const QString& text, const QString& id) {
        auto* radio = new RadioWidgetField(RadioWidgetField::Params {
            .value = rule_.ruleType() == type,
            .onChanged =
                [this, type](bool on) {
                    // Only a radio that goes on selects a type. One that goes off is ignored, so
                    // the rule is not left without a type.
                    if (!on)
                        return;
                    // The false keeps error_ as it is, unlike the tag, limit and calendar changes,
                    // which clear it.
                    change(rule_.copyWith(ModeRule::Changes { .ruleType = type }), false);
                    // Both radios are set from rule_, so they cannot disagree with it. After a
                    // choice of RESTRICTED the radio whose property holds RESTRICTED gets true and
                    // the other false.
                    for (RadioWidgetField* other : typeRow_->findChildren<RadioWidgetField*>())
                        other->setValue(
                            other->property("ruleType").toInt() == static_cast<int>(rule_.ruleType()));
                },
            .text = text,
        });
        radio->setObjectName(id);
        radio->setProperty("ruleType", static_cast<int>(type));
        return radio;
    };
    types->addWidget(typeRadio(ModeRuleType::ALLOWED, typeName(ModeRuleType::ALLOWED),
                         QStringLiteral("tid_mode_rule_allowed")),
        1);
    types->addWidget(typeRadio(ModeRuleType::RESTRICTED, typeName(ModeRuleType::RESTRICTED),
                         QStringLiteral("tid_mode_rule_restricted")),
        1);
    column->addWidget(typeRow_);

    tagsBox_ = new QWidget;
    tagsLayout_ = new QVBoxLayout(tagsBox_);
    tagsLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tagsBox_);

    auto* calendarRow = new QHBoxLayout;
    calendarRow->addWidget(new PlainLabel(ruleDialogText("mode_rule_dialog", "when_to_apply")), 1);
    // Nothing waits for this task: showCalendarDialog() puts the returned calendar into the rule
    // by itself. The std::nullopt asks for a new calendar instead of an edit.
    calendarRow->addWidget(new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("tid_btn_show_calendar_dialog_mode_rule"),
        .onPressed = [this] { showCalendarDialog(std::nullopt).then([] {}); },
        .styles = ButtonStyles::PRIMARY(),
        .text = DialogTitle::CALENDAR_ADD(),
        .icon = KitIcons::icon(KitIcons::Kind::Add, Qt::white),
        .width = 230,
    }));
    column->addLayout(calendarRow);
    auto* calendars = new QWidget;
    calendarsLayout_ = new QVBoxLayout(calendars);
    calendarsLayout_->setContentsMargins(6, 6, 6, 6);
    calendarsLayout_->setSpacing(6);
    auto* calendarBox = new QScrollArea;
    calendarBox->setObjectName(QStringLiteral("mode_rule_dialog_calendars"));
    calendarBox->setWidget(calendars);
    calendarBox->setWidgetResizable(true);
    calendarBox->setFixedHeight(100);
    // The style is tied to the object name set above, so the border lands on this box alone.
    // Without the selector Qt would pass it on to the cards inside, and a changed object name
    // would make the border disappear.
    calendarBox->setStyleSheet(
        QStringLiteral("#mode_rule_dialog_calendars{border:1px solid %1;border-radius:8px;}")
            .arg(KitPalette::color(KitPalette::border).name()));
    column->addWidget(calendarBox);

    // Makes a duration field in seconds. Its apply function only names the rule field to change;
    // the callback combines that with rule_ as it stands at the time of the edit. Capturing the
    // rule here instead would make each edit undo the ones made before it in other fields.
    const auto duration = [this](const QString& id, const QString& label, qint64 value,
                              std::function<ModeRule::Changes(qint64)> apply) {
        auto* field = new DurationField(DurationField::Params {
            .label = label,
            .initValue = value,
            .onChanged = [this, apply](qint64 seconds) { change(rule_.copyWith(apply(seconds))); },
        });
        field->setObjectName(id);
        return field;
    };
    column->addWidget(
        rowOf(duration(QStringLiteral("tid_mode_rules_user_base_time"), FieldPlaceholder::USER_BASE_TIME(),
                  rule_.userBaseTime(), [](qint64 s) { return ModeRule::Changes { .userBaseTime = s }; }),
            duration(QStringLiteral("tid_mode_rules_max_allowed_time"), FieldPlaceholder::MAX_ALLOWED_TIME(),
                rule_.maxAllowedTime(), [](qint64 s) { return ModeRule::Changes { .maxAllowedTime = s }; })));
    column->addWidget(
        rowOf(numberField(QStringLiteral("tid_mode_rule_dialog_multiplier"),
                  ruleDialogText("app_constants", "multiplier"), rule_.multiplier(),
                  [this](double v) { change(rule_.copyWith(ModeRule::Changes { .multiplier = v })); }),
            numberField(QStringLiteral("tid_mode_rule_dialog_illegal_multiplier"),
                ruleDialogText("app_constants", "unallowed_multiplier"), rule_.illegalMultiplier(),
                [this](double v) { change(rule_.copyWith(ModeRule::Changes { .illegalMultiplier = v })); })));
    column->addWidget(
        rowOf(numberField(QStringLiteral("tid_mode_rule_dialog_minutes_per_token"),
                  ruleDialogText("page_group_view", "min_per_token"), rule_.minutesPerToken(),
                  [this](double v) { change(rule_.copyWith(ModeRule::Changes { .minutesPerToken = v })); }),
            duration(QStringLiteral("tid_mode_rule_dialog_warning"), FieldPlaceholder::WARNING(),
                rule_.warning(), [](qint64 s) { return ModeRule::Changes { .warning = s }; })));

    auto* concurrency = new QHBoxLayout;
    concurrency->addWidget(new PlainLabel(FieldPlaceholder::ALLOW_CONCURRENCY()), 1);
    auto* concurrencySwitch = new SwitchField(SwitchField::Params {
        .value = rule_.allowConcurrency(),
        .onChanged
        = [this](bool on) { change(rule_.copyWith(ModeRule::Changes { .allowConcurrency = on })); },
    });
    concurrencySwitch->setObjectName(QStringLiteral("tid_mode_rule_dialog_concurrency_switch"));
    concurrency->addWidget(concurrencySwitch);
    column->addLayout(concurrency);

    // Shows the one error that concerns the rule as a whole, as found by validation(). The name
    // and number fields have validators with their own messages. It wraps because an overlap
    // message contains a calendar title of unknown length.
    errorLabel_ = new PlainLabel;
    errorLabel_->setObjectName(QStringLiteral("tid_error_test"));
    errorLabel_->setWordWrap(true);
    QPalette errorInk = errorLabel_->palette();
    errorInk.setColor(QPalette::WindowText, KitPalette::color(KitPalette::errorRed));
    errorLabel_->setPalette(errorInk);
    column->addWidget(errorLabel_);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the dialog's width and scrolls only up and down, on the dialog's white.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    scroll->setMinimumWidth(600);

    // The presence of an id marks a stored rule. It picks the title here, and in deleteModeRule()
    // it decides whether the service is called. The delete action itself is offered for new rules
    // too, where it only closes the dialog after confirmation.
    frame_ = new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params {
        .title = ruleDialogText("page_mode_rule", rule_.id() ? "edit_mode_rule" : "add_mode_rule"),
        .child = scroll,
        // The frame runs the validation first.
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            // The signal goes out before the popup closes, because the opener waits for the
            // closing and then looks at what saved() delivered. In the reverse order it could find
            // no result and drop the edit. Listeners get a copy, not a reference to rule_.
            const ModeRule result = rule_;
            Q_EMIT saved(result);
            BlurredPopup::close(this);
            co_return Outcome<void>::success();
        },
        .validation = [this] { return validation(); },
        .showCancel = true,
        .rightActions = { DialogRightAction {
            .icon = KitIcons::icon(KitIcons::Kind::Delete,
                DialogRightAction::colourFor(DialogRightAction::IconRole::Delete, false)),
            .role = DialogRightAction::IconRole::Delete,
            .label = ruleDialogText("global", "delete"),
            .onTap = [this] { deleteModeRule(); },
        } },
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    rebuildTags();
    rebuildCalendars();
    // The family's lists follow the hub while the dialog is open.
    streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& list) {
        // A missing list is ignored, so the last known names stay. An equal list is skipped
        // because rebuildTags() replaces all three tag fields, including the one the user may be
        // working in. The two listeners below follow the same rule.
        if (list && *list != avatars_) {
            avatars_ = *list;
            rebuildTags();
        }
    });
    streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& list) {
        if (list && *list != modes_) {
            modes_ = *list;
            rebuildTags();
        }
    });
    streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& list) {
        if (list && *list != devices_) {
            devices_ = *list;
            rebuildTags();
        }
    });
}

// The hub's listeners were registered with this view as their context: they go with it.
ModeRuleDialog::~ModeRuleDialog() = default;

QString ModeRuleDialog::allEntryName()
{
    return ruleDialogText("global", "all");
}

QString ModeRuleDialog::typeName(ModeRuleType type)
{
    return type == ModeRuleType::RESTRICTED ? QStringLiteral("Restricted") : QStringLiteral("Allowed");
}

// The three name lookups are static and take their list as an argument, so a tag field can own a
// copy of the list and name its chips without reaching into the dialog. "ALL" is tested first
// because it is a marker and not the id of a record.
QString ModeRuleDialog::modeName(const QString& id, const QList<Profile>& modes)
{
    return id == ModeRule::all ? allEntryName() : RecordNames::of(modes, id, unknownEntryName);
}

QString ModeRuleDialog::avatarName(const QString& id, const QList<Avatar>& avatars)
{
    return id == ModeRule::all ? allEntryName() : RecordNames::of(avatars, id, unknownEntryName);
}

QString ModeRuleDialog::deviceName(const QString& id, const QList<Device>& devices)
{
    return id == ModeRule::all ? allEntryName() : RecordNames::of(devices, id, unknownEntryName);
}

// Whole numbers get a ".0" and the others the shortest text that reads back as the same double: 3
// gives "3.0", 0.25 gives "0.25". The 1e15 limit keeps the cast well inside qint64 and in the
// range where a double still holds whole numbers exactly; from there on, and for infinity or NaN,
// the general format is used.
QString ModeRuleDialog::numberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value)) + QStringLiteral(".0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

InputField* ModeRuleDialog::numberField(
    const QString& id, const QString& label, double value, std::function<void(double)> apply)
{
    // A number as typed, or its message: nothing typed is dropped or joined into another
    // number ("1a2" is refused, not read as 12); a text that is no number changes nothing and
    // keeps the rule from being saved.
    auto* field = new InputField(InputField::Params {
        .id = id,
        .label = label,
        .value = numberText(value),
        .onChanged =
            [apply](const QString& text) {
                // The rule changes only for a number of at least 0. With 2 stored, typing "2.5"
                // applies 2.5, while "-1" or "abc" leaves the last accepted value in rule_. The
                // field's text and the rule can therefore differ, which is why validation() asks
                // the fields and not just the rule.
                if (const std::optional<double> parsed = TypedNumber::decimal(text, numberDecimals);
                    parsed && *parsed >= 0)
                    apply(*parsed);
            },
        .keyboardType = InputField::KeyboardType::number,
        .validator = Validators::compose({
            Validators::required(ErrorMessages::REQUIRED()),
            Validators::decimalNumber(numberDecimals, ErrorMessages::NUMBER()),
            Validators::min(0,
                StringExtensions::inject(
                    LocKey(QStringLiteral("global"), QStringLiteral("error_message_min_limit")).text(),
                    qint64(0))),
        }),
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
    });
    // Registering the field here is what makes validation() check it. A number field built without
    // this step could show a refused text and still let the rule be saved.
    numbers_.append(field);
    return field;
}

// The common path for edits: it swaps in the new rule and, unless told otherwise, drops the last
// error, since that was found for a rule that no longer exists in this form. The checks are not
// run again here, only when the user saves.
void ModeRuleDialog::change(const ModeRule& rule, bool clearError)
{
    rule_ = rule;
    if (clearError)
        error_ = std::nullopt;
    showError();
}

void ModeRuleDialog::showError()
{
    errorLabel_->setText(error_.value_or(QString()));
}

// Replaces the modes, children and devices fields with new ones, in that order. The chosen entries
// come from rule_, which already holds every unsaved choice, so a list arriving from the hub
// renews names and suggestions without losing what the user picked.
void ModeRuleDialog::rebuildTags()
{
    clearRuleLayout(tagsLayout_);
    const auto field = [this](const QString& id, const QString& placeholder, const QStringList& suggestions,
                           const QStringList& chosen, std::function<QString(const QString&)> name,
                           std::function<ModeRule::Changes(const QStringList&)> apply) {
        // The offered list is only what can be added. What is already chosen is passed separately,
        // so an id missing from the suggestions still appears as a chip.
        QStringList offered = suggestions;
        offered.append(ModeRule::all);
        auto* tags = new TagsSuggest<QString>(TagsSuggest<QString>::Params {
            .tagLabel = std::move(name),
            .suggestions = offered,
            .tags = chosen,
            .id = id,
            .placeholder = placeholder,
            .alignment = Qt::AlignLeft,
            .onChanged = [this, apply](const QList<QString>& ids) { change(rule_.copyWith(apply(ids))); },
        });
        tagsLayout_->addWidget(tags);
    };
    QStringList modeIds;
    for (const Profile& mode : modes_)
        modeIds.append(mode.id());
    // Rules govern children: parents are not offered (one a stored rule names still shows).
    QStringList avatarIds;
    for (const Avatar& avatar : avatars_) {
        if (!avatar.isAdmin())
            avatarIds.append(avatar.id());
    }
    QStringList deviceIds;
    for (const Device& device : devices_)
        deviceIds.append(device.id());
    const QString modesPlaceholder = ruleDialogText("filter", "select_modes");
    const QString avatarsPlaceholder = ruleDialogText("filter", "select_avatars");
    // Each field's naming function captures its own copy of the list. It stays valid when the
    // member is replaced by a newer list, and the rebuild that follows creates a field with the
    // new copy.
    field(
        QStringLiteral("filter::select_modes"), modesPlaceholder, modeIds, rule_.modes(),
        [modes = modes_](const QString& id) { return modeName(id, modes); },
        [](const QStringList& ids) { return ModeRule::Changes { .modes = ids }; });
    field(
        QStringLiteral("filter::select_avatars"), avatarsPlaceholder, avatarIds, rule_.avatars(),
        [avatars = avatars_](const QString& id) { return avatarName(id, avatars); },
        [](const QStringList& ids) { return ModeRule::Changes { .avatars = ids }; });
    field(
        QStringLiteral("tid_select_devices"), ruleDialogText("filter", "select_devices"), deviceIds,
        rule_.devices(), [devices = devices_](const QString& id) { return deviceName(id, devices); },
        [](const QStringList& ids) { return ModeRule::Changes { .devices = ids }; });
}

// Builds the card of one calendar with its title, edit and delete buttons. Object names are made
// from the calendar's raw title, so "School" gives "tid_rule_dialogSchool_edit_button" and a
// calendar without title gives "tid_rule_dialognull_edit_button"; two calendars with the same
// title share their names. The title shown is worked out for the current time and does not move on
// until the next rebuild.
QWidget* ModeRuleDialog::calendarCard(const Calendar& calendar)
{
    const QString key
        = QStringLiteral("tid_rule_dialog") + calendar.fields().title.value_or(QStringLiteral("null"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new PlainLabel(calendar.prettyTitle(s_.time.now()));
    title->setObjectName(key + QStringLiteral("_calendar_time"));
    title->setWordWrap(true);
    row->addWidget(title, 1);
    // The handlers capture the calendar by value, because the list inside rule_ is replaced by
    // every edit and a reference into it would dangle. The delete handler below does the same.
    auto* edit = new MVButtonIcon(MVButtonIcon::Params {
        .icon = MaterialGlyph::edit,
        .size = 24,
        .onTap = [this, calendar] { showCalendarDialog(calendar).then([] {}); },
    });
    edit->setObjectName(key + QStringLiteral("_edit_button"));
    row->addWidget(edit);
    auto* remove = new MVButtonIcon(MVButtonIcon::Params {
        .icon = MaterialGlyph::deleteBin,
        .size = 24,
        .onTap = [this, calendar] { confirmDeleteCalendar(calendar); },
    });
    remove->setObjectName(key + QStringLiteral("_delete_button"));
    row->addWidget(remove);
    return new MVCard(
        MVCard::Params { .child = content, .color = KitPalette::withAlpha(KitPalette::brandBlue, 0.1) });
}

// Has to be called after each change to the rule's calendars, as the cards do not follow rule_ by
// themselves. The closing stretch keeps the cards at the top when they do not fill the box.
void ModeRuleDialog::rebuildCalendars()
{
    clearRuleLayout(calendarsLayout_);
    for (const Calendar& calendar : rule_.calendars())
        calendarsLayout_->addWidget(calendarCard(calendar));
    calendarsLayout_->addStretch(1);
}

void ModeRuleDialog::addCalendar(const Calendar& calendar)
{
    QList<Calendar> calendars = rule_.calendars();
    // The id in Changes is an optional within an optional: the outer one says that the id is to be
    // changed, the inner one is the new id. std::in_place fills both, so the calendar gets a fresh
    // UUID. Editing and removing find a calendar by its id, so it needs one as soon as it is in
    // the list.
    calendars.append(calendar.copyWith(
        Calendar::Changes { .id = std::optional<std::optional<QString>>(std::in_place, s_.uuids.v4()) }));
    change(rule_.copyWith(ModeRule::Changes { .calendars = calendars }));
    rebuildCalendars();
}

// Removes the old entry and appends the new one, so an edited calendar moves to the end: with ids
// a, b, c, editing a leaves b, c, a. If no entry has the id, the calendar is simply added.
void ModeRuleDialog::editCalendar(const Calendar& calendar)
{
    QList<Calendar> calendars = rule_.calendars();
    calendars.removeIf([&](const Calendar& c) { return c.id() == calendar.id(); });
    calendars.append(calendar);
    change(rule_.copyWith(ModeRule::Changes { .calendars = calendars }));
    rebuildCalendars();
}

// Removes every calendar with this id. An unknown id leaves the list as it was, though the error
// is still cleared and the cards are rebuilt.
void ModeRuleDialog::removeCalendar(const QString& calendarId)
{
    QList<Calendar> calendars = rule_.calendars();
    calendars.removeIf([&](const Calendar& c) { return c.id() == calendarId; });
    change(rule_.copyWith(ModeRule::Changes { .calendars = calendars }));
    rebuildCalendars();
}

// Opens the calendar dialog, waits until its popup is gone and then adds or replaces the calendar.
// The argument is taken by value because the coroutine goes on after its caller has returned.
QCoro::Task<void> ModeRuleDialog::showCalendarDialog(std::optional<Calendar> calendar)
{
    QPointer<ModeRuleDialog> self(this);
    // A new calendar starts as a daily one from the beginning of the current day, as the time
    // service gives it.
    const Calendar start
        = calendar.value_or(Calendar::instanceDaily(Timestamp::fromDateTime(s_.time.nowAtDayStart())));
    auto* dialog = new CalendarDialog(s_, start);
    // The result is shared between this coroutine and the slot, so it can still be read when the
    // calendar dialog has been destroyed with its popup. It stays empty if the user closes the
    // popup without saving.
    auto result = std::make_shared<std::optional<Calendar>>();
    connect(dialog, &CalendarDialog::saved, dialog, [result](const Calendar& saved) { *result = saved; });
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(this, dialog);
    co_await std::move(showing);
    // The rule dialog may have been closed during the wait, so self is checked before any member
    // is used.
    if (!self || !*result)
        co_return;
    // The id tells the two cases apart: a calendar opened from a card carries the id it got in
    // addCalendar() or from storage, and a new one has none.
    if ((*result)->id())
        editCalendar(**result);
    else
        addCalendar(**result);
}

// Only the id is kept for the time of the confirmation, not the card or the calendar, as a rebuild
// may replace the card meanwhile. The removal changes rule_ alone; it reaches storage when the
// whole rule is saved.
void ModeRuleDialog::confirmDeleteCalendar(const Calendar& calendar)
{
    QPointer<ModeRuleDialog> self(this);
    const QString id = calendar.id().value_or(QString());
    auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = ConfirmationTitle::CALENDAR(),
        .message = ConfirmationMessage::CALENDAR(),
        .submitType = ConfirmDialogSubmitType::DELETE,
        .seconds = 10,
    });
    MobileConfirmDialog::showConfirmDialog(this, confirm, [self, id]() -> QCoro::Task<Outcome<void>> {
        if (self)
            self->removeCalendar(id);
        co_return Outcome<void>::success();
    }).then([](bool) {});
}

// Asks for confirmation, removes the stored rule and closes the dialog. saved() is not emitted on
// this path, so the opener finds no result and writes nothing back. The service pointer is taken
// out beforehand so that the callback does not need the dialog to reach it.
void ModeRuleDialog::deleteModeRule()
{
    QPointer<ModeRuleDialog> self(this);
    const std::optional<QString> id = rule_.id();
    ModeRuleService* rules = &s_.modeRules;
    auto* confirm = new NewConfirmDialog(NewConfirmDialog::Params {
        .onResult = [self, id, rules](bool yes) -> QCoro::Task<void> {
            if (!yes || !self)
                co_return;
            // A rule without id was never stored, so there is nothing to remove and the dialog
            // just closes.
            if (id) {
                QCoro::Task<Outcome<void>> removing = rules->remove(id);
                const Outcome<void> removed = co_await std::move(removing);
                if (!removed.ok()) {
                    // The rule is still there: say so and leave the dialog open.
                    ToastSink::show(removed.error().message(), ToastType::ERROR);
                    co_return;
                }
            }
            if (self)
                BlurredPopup::close(self);
        },
        .title = ConfirmationTitle::MODE_RULE(),
        .message = ConfirmationMessage::MODE_RULE(),
    });
    confirm->showConfirmDialog(this);
}

// Checks in two stages: first the texts of the fields, then the rule against itself and the other
// rules. The second stage is skipped while a field is refused, because rule_ then still holds that
// field's last accepted value and not what is on the screen.
bool ModeRuleDialog::validation()
{
    bool numbersValid = true;
    for (const QPointer<InputField>& number : std::as_const(numbers_)) {
        if (number)
            numbersValid = number->validate() && numbersValid;
    }
    if (!name_->validate() || !numbersValid)
        return false;
    // Without a published list the rule is compared with no others, so only the checks on the rule
    // itself can fail.
    const QList<ModeRule> rules
        = s_.hub.streams().listOfModeRules.currentValue().value_or(QList<ModeRule> {});
    // A passed check returns nothing, which also wipes an error left from an earlier attempt.
    error_ = controller_.validate(rules, rule_);
    showError();
    return !error_;
}

} // namespace zentavo

#include "moc_mode_rule_dialog.cpp"
