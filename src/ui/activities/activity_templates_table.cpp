/*
 * Shows the templates that the hub streams and leads from a row to the template editor, to a new
 * activity or to deletion. The builders set up in make are lambdas that run long after it returns
 * and read the services and the state through pointers, so both must outlive the table. Using a
 * template only assembles an activity in memory and passes it to the dialog. Deleting runs as a
 * coroutine: confirmation first, then one remove call per template, then the toasts and the
 * clearing of the ticks.
 */
#include "ui/activities/activity_templates_table.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/selected_dependencies_service.h"
#include "services/activity_template_service.h"
#include "ui/activities/activities_screen_services.h"
#include "ui/activities/activities_screen_state.h"
#include "ui/activities/activity_columns.h"
#include "ui/activities/dialogs/template_dialog.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/activity/activity_table_cells.h"
#include "widgets/activity/general_template_card.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int templatesRowHeight = 88;
constexpr qsizetype templatesDescriptionLength = 100;
// Material icons add and delete.
constexpr char32_t templatesAddGlyph = 0xe145;
constexpr char32_t templatesDeleteGlyph = 0xe872;

QString templatesName(const ActivityTemplate& t)
{
    return t.templateInstance().displayName();
}

PlainLabel* templatesLabel(const QString& text, const QString& id, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(id);
    label->setWordWrap(true);
    KitTextStyle::regular(13, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

// Callers pass a null host while the state has no actions object.
void templatesOpen(QWidget* host, QString view, QVariantMap arguments)
{
    ActivityRowActions::openInPopup(host, std::move(view), std::move(arguments));
}

// The activity holding only the template's reward, for the reward cell.
Activity templatesRewardOnly(const ActivityTemplate& t)
{
    // ActivityRewards takes an activity, not a template, so the reward is wrapped in one. It has
    // no id, and every field but the reward keeps its default.
    Activity::Fields fields;
    fields.reward = t.reward();
    return Activity(std::nullopt, fields);
}

} // namespace

QString ActivityTemplatesTable::checklistText(const ActivityTemplate& activityTemplate)
{
    QStringList lines;
    const QList<ActivityInstance::CheckEntry>& entries
        = activityTemplate.templateInstance().fields().checklist;
    // Five entries give the first three and then "...", so four lines; exactly three entries give
    // three lines without dots. An empty checklist gives an empty string.
    for (const ActivityInstance::CheckEntry& entry : entries.mid(0, entries.size() > 3 ? 3 : entries.size()))
        lines.append(QStringLiteral("• ") + entry.first());
    if (entries.size() > 3)
        lines.append(QStringLiteral("..."));
    return lines.join(QLatin1Char('\n'));
}

QString ActivityTemplatesTable::descriptionText(const ActivityTemplate& activityTemplate)
{
    // left() returns the whole text when it is shorter than the limit. The limit counts UTF-16
    // units, and no ellipsis marks the cut.
    return activityTemplate.templateInstance().displayDescription().left(templatesDescriptionLength);
}

Activity ActivityTemplatesTable::activityFromTemplate(const ActivitiesScreenServices& services,
    const ActivitiesScreenState& state, const ActivityTemplate& from)
{
    // Stays empty when the screen has no avatar id and also when that id matches none of the
    // children; both cases then go by the template's links.
    std::optional<Avatar> child;
    if (const std::optional<QString> id = state.arguments.avatarId()) {
        for (const Avatar& avatar : state.children()) {
            if (avatar.id() == *id)
                child = avatar;
        }
    }
    QList<Avatar> assignees;
    if (child) {
        assignees.append(*child);
    } else {
        // Walks the children rather than the linked ids, so a link to somebody who is not among
        // the children is dropped, and the assignees keep the children's order.
        for (const Avatar& avatar : state.children()) {
            if (from.linkedSmartIds().contains(avatar.smartId()))
                assignees.append(avatar);
        }
    }
    // Only a single child gives a list of names to avoid. For several assignees the list is empty,
    // so their existing activities have no influence on the name.
    const QList<Activity> theirs = child ? services.hub.currentActivities(child->id()) : QList<Activity> {};
    const QString name = ActivityTemplate::generateUniqueActivityName(templatesName(from), 1, theirs);
    Activity::Fields fields;
    // Only the name is replaced; the other parts of the instance, such as the description and the
    // checklist, come from the template.
    fields.instance = from.templateInstance().copyWith({ .name = name });
    fields.rewardId = from.fields().rewardId;
    fields.rewardName = from.fields().rewardName;
    fields.reward = from.reward();
    // Each assignee goes into all three fields: the two maps are keyed by avatar id and hold the
    // name, while belongSmartIds holds the smart id. Keep them in step when the assignees change.
    for (const Avatar& avatar : assignees) {
        fields.avatarMap.insert(avatar.id(), DocumentValue(avatar.name()));
        fields.initialAvatarMap.insert(avatar.id(), DocumentValue(avatar.name()));
        fields.belongSmartIds.append(avatar.smartId());
    }
    fields.copyFromActivityTemplate = true;
    fields.tags = from.fields().tags;
    fields.calendars = from.fields().calendars;
    fields.createdAt = services.time.now();
    fields.lastModifyAt = services.time.now();
    fields.parentActivityTemplate = from.id();
    // No id is given, as this is a new activity and not a stored one.
    return Activity(std::nullopt, fields);
}

// The list is taken by value because the coroutine suspends inside the loop and needs its own
// copy. The services come by reference, so the caller must keep them alive until the task has
// finished.
QCoro::Task<ActivityTemplatesTable::DeleteResult> ActivityTemplatesTable::deleteTemplates(
    const ActivitiesScreenServices& services, QList<ActivityTemplate> templates)
{
    ActivityTemplateService& service = services.templates;
    DeleteResult result;
    for (const ActivityTemplate& gone : templates) {
        // Each removal is awaited before the next one starts. A failure is logged and counted but
        // does not stop the loop, so deleted plus failed equals the size of the list: if the
        // second of five fails, the result is 4 and 1.
        const Outcome<void> outcome = co_await service.remove(gone.id().value_or(QString()));
        if (outcome.ok()) {
            ++result.deleted;
        } else {
            ++result.failed;
            LogService::instance().warnN(
                QStringLiteral("Deleting a template failed: ") + outcome.error().toString());
        }
    }
    co_return result;
}

// Everything is taken by value, since the dialog and the deletions suspend this coroutine and the
// caller's variables may be gone when it resumes. The widgets come as QPointer, which turns null
// when they are destroyed; the services are a plain pointer and must stay alive throughout.
QCoro::Task<Outcome<void>> ActivityTemplatesTable::confirmAndDelete(const ActivitiesScreenServices* services,
    QPointer<QWidget> host, QList<ActivityTemplate> selected, QPointer<QWidget> table,
    std::function<void()> clear)
{
    const qint64 count = selected.size();
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = StringExtensions::inject(
            ActivityColumns::header("app_constants", "activity_template_multi_title"), count),
        .message = ActivityColumns::header("app_constants", "activity_template_multi_message"),
        .submitType = ConfirmDialogSubmitType::DELETE,
    });
    const bool confirmed = co_await MobileConfirmDialog::showConfirmDialog(host, dialog, {});
    // Declining counts as success: nothing is deleted, no toast is shown, and the ticks stay
    // because clear is not reached.
    if (!confirmed)
        co_return Outcome<void>::success();
    const DeleteResult result = co_await deleteTemplates(*services, selected);
    // One run can show both toasts: with five ticked and two failing, this one counts 3 and the
    // error toast counts 2. A count of zero shows no toast.
    if (result.deleted > 0)
        ToastSink::show(LocKey(QStringLiteral("page_activity"), QStringLiteral("templates_deleted_msg"))
                            .countText(qint64(result.deleted)));
    if (result.failed > 0)
        ToastSink::show(
            LocKey(QStringLiteral("page_activity"), QStringLiteral("error_n_templates_not_deleted"))
                .countText(qint64(result.failed)),
            ToastType::ERROR);
    // Runs after every confirmed deletion, also when some templates failed. Both parts of the
    // check matter: clear belongs to a table that may have gone during the awaits, and calling an
    // empty std::function throws.
    if (table && clear)
        clear();
    // Failed removals do not turn this into an error, since the toast above has already reported
    // them.
    co_return Outcome<void>::success();
}

AdvancedTableWidget<ActivityTemplate>* ActivityTemplatesTable::make(const ActivitiesScreenServices& services,
    const ActivitiesScreenState* state, std::optional<bool> mobileStyle, QWidget* parent)
{
    // The lambdas below copy this pointer and use it after make has returned.
    const ActivitiesScreenServices* s = &services;
    AdvancedTableParams<ActivityTemplate> params;
    // The filters are not used here: the stream delivers the family's whole list whatever filter
    // is set.
    params.dataStream = [s](const QList<TableFilter>&) -> std::optional<Stream<QList<ActivityTemplate>>> {
        const Stream<std::optional<QList<ActivityTemplate>>> source
            = s->hub.streams().listOfActivityTemplates.asStream();
        // Turns the hub's stream of optional lists into the plain lists the table takes. An event
        // without a list is dropped, while an empty list is passed on, so the table can tell "no
        // templates" from "nothing received". Errors and the end of the stream go through
        // unchanged.
        return Stream<QList<ActivityTemplate>>([source](Stream<QList<ActivityTemplate>>::Listener listener) {
            return source.listen(Stream<std::optional<QList<ActivityTemplate>>>::Listener {
                .onData =
                    [listener](const std::optional<QList<ActivityTemplate>>& templates) {
                        if (templates)
                            listener.data(*templates);
                    },
                .onError = listener.onError,
                .onDone = listener.onDone,
            });
        });
    };
    // The order must match the widgets that desktopRowBuilder returns: name, assigned, reward,
    // checklist, description, action. A column added or moved here needs the same change there.
    params.columns = {
        CellWidget<ActivityTemplate> {
            .columnName = ActivityColumns::header("page_activity", "activity_catalogue_item_name"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [](const ActivityTemplate& t) {
                    return ActivityTableCells::activityValue(t.fields().tags, templatesName(t));
                },
            .sortable = true,
            .width = 2 },
        CellWidget<ActivityTemplate> {
            .columnName = ActivityColumns::header("page_activity", "column_assigned"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [state](const ActivityTemplate& t) {
                    // Reads the children and the account at the time of the call, so the value
                    // follows later changes of the state.
                    return ActivityTableCells::assignedValue(
                        t.getAssignedAvatarList(state->children()), state->account);
                },
            .sortable = true,
            .width = 1 },
        CellWidget<ActivityTemplate> {
            .columnName = ActivityColumns::header("page_activity", "colum_reward"), .width = 1 },
        CellWidget<ActivityTemplate> {
            .columnName = ActivityColumns::header("page_activity", "checklist"), .width = 1 },
        CellWidget<ActivityTemplate> {
            .columnName = ActivityColumns::header("global", "description"), .width = 1 },
        CellWidget<ActivityTemplate> {
            .columnName = ActivityColumns::header("global", "action"), .width = 1 },
    };
    params.mobileStyle = mobileStyle;
    // Selection goes by the template's id, not by its name, which the test ids below use.
    params.selectionIdOf = [](const ActivityTemplate& t) { return t.id().value_or(QString()); };

    // Shared by the desktop rows. The press handler keeps its own copy of the template, so it does
    // not depend on the row's data staying in place.
    const auto useButton = [s, state](const ActivityTemplate& t, QWidget* into) {
        return new ProgressButton(
            ProgressButton::Params {
                .id = QStringLiteral("tid_create_from_template_") + templatesName(t),
                .onPressed =
                    [s, state, t] {
                        // The activity is built on the press, not with the button, so its unique
                        // name and its creation time belong to that moment.
                        templatesOpen(state->actions ? state->actions->host() : nullptr,
                            QStringLiteral("ActivityDialog"),
                            { { QStringLiteral("activity"),
                                QVariant::fromValue(activityFromTemplate(*s, *state, t)) } });
                    },
                .styles = ButtonStyles::WARNING_OUTLINED(),
                .text = ActivityColumns::header("page_activity", "use_template"),
                .height = 32,
                .width = 100,
            },
            into);
    };

    AdvancedTableViewParams<ActivityTemplate> view;
    view.desktopRowBuilder = [s, state, useButton](const ActivityTemplate& t, QWidget* row) {
        const QString name = templatesName(t);
        auto* action = new QWidget(row);
        auto* centre = new QHBoxLayout(action);
        centre->setContentsMargins(0, 0, 0, 0);
        // The equal stretches on both sides keep the button in the middle of its cell.
        centre->addStretch(1);
        centre->addWidget(useButton(t, action));
        centre->addStretch(1);
        auto* reward = new QWidget(row);
        auto* rewardRow = new QHBoxLayout(reward);
        rewardRow->setContentsMargins(0, 0, 0, 0);
        // Created without a parent; adding it to the layout makes the reward widget its parent and
        // so its owner.
        rewardRow->addWidget(
            new ActivityRewards(templatesRewardOnly(t), RewardSizeEnum::SMALL, false, s->time));
        rewardRow->addStretch(1);
        // One widget per column, in the order of params.columns.
        return QList<QWidget*> {
            ActivityTableCells::templateCell(t, row),
            ActivityTableCells::assignedCell(t.getAssignedAvatarList(state->children()),
                state->account ? state->account->name() : QString(),
                QStringLiteral("tid_templates_assigned_names_") + name, row),
            reward,
            templatesLabel(checklistText(t), QStringLiteral("tid_activity_template_checklist_") + name, row),
            templatesLabel(descriptionText(t), QStringLiteral("tid_activity_description_") + name, row),
            action,
        };
    };
    view.onRowTap = [state](const ActivityTemplate& t) {
        templatesOpen(state->actions ? state->actions->host() : nullptr, QStringLiteral("TemplateDialog"),
            { { QStringLiteral("activityTemplate"), QVariant::fromValue(t) } });
    };
    view.rowTestId = [](const ActivityTemplate& t) {
        return std::optional<QString>(QStringLiteral("tid_activity_template_") + templatesName(t));
    };
    view.tableId = QStringLiteral("activity_template_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = templatesRowHeight;
    view.headerActionsBuilder = [state](const QList<ActivityTemplate>&, const QList<TableFilter>&,
                                    TableColumnFilterChange, QWidget* into) -> QWidget* {
        const QString id = ActivityRowActions::keyId("page_activity", "add_activity_template");
        auto* add = new ProgressButton(
            ProgressButton::Params {
                .id = id,
                .onPressed =
                    [state] {
                        // The same dialog as for a tapped row, but with an empty template in place
                        // of an existing one.
                        templatesOpen(state->actions ? state->actions->host() : nullptr,
                            QStringLiteral("TemplateDialog"),
                            { { QStringLiteral("activityTemplate"),
                                QVariant::fromValue(TemplateDialog::emptyTemplate()) } });
                    },
                .styles = ButtonStyles::WARNING_OUTLINED(),
                .text = ActivityColumns::header("page_activity", "add_activity_template"),
                .icon = MaterialIconFont::icon(templatesAddGlyph, KitPalette::color(KitPalette::orange)),
                .height = 36,
                .width = 210,
            },
            into);
        add->setObjectName(id);
        // Others still see the button, only disabled. The flag is read each time the header is
        // built, whereas the bulk actions below are decided once, when the table is made.
        add->setEnabled(state->manager);
        return add;
    };
    // Deleting templates is a manager's: nobody else ticks rows.
    if (state->manager)
        view.bulkActionsBuilder = [s, state](const QList<ActivityTemplate>& selected,
                                      std::function<void()> clear, QWidget* into) -> QWidget* {
            const qint64 count = selected.size();
            const QString id = ActivityRowActions::keyId("app_constants", "delete_confirmation_title");
            auto* button = new ProgressButton(
                ProgressButton::Params {
                    .id = id,
                    // The button and the table may go while the dialog is open: the work
                    // takes its own copies and clears the ticks only while the table lives.
                    .onPressedAsync =
                        [s, state, selected, clear, into] {
                            // The parent of the button stands in for the table: the QPointer is
                            // made on the press, while that widget still exists, and turns null if
                            // it is destroyed during the dialog.
                            return confirmAndDelete(s, state->actions ? state->actions->host() : nullptr,
                                selected, QPointer<QWidget>(into), clear);
                        },
                    .styles = ButtonStyles::DANGER(),
                    .text = StringExtensions::inject(
                        ActivityColumns::header("app_constants", "delete_confirmation_title"), count),
                    .icon
                    = MaterialIconFont::icon(templatesDeleteGlyph, KitPalette::color(KitPalette::white)),
                    .height = 32,
                    .width = 120,
                },
                into);
            button->setObjectName(id);
            return button;
        };
    view.mobile.cardBuilder = [s, state](const ActivityTemplate& t, QWidget* into) {
        // Does the same as the desktop button, but sets no height or width.
        auto* link = new ProgressButton(ProgressButton::Params {
            .id = QStringLiteral("tid_create_from_template_") + templatesName(t),
            .onPressed =
                [s, state, t] {
                    templatesOpen(state->actions ? state->actions->host() : nullptr,
                        QStringLiteral("ActivityDialog"),
                        { { QStringLiteral("activity"),
                            QVariant::fromValue(activityFromTemplate(*s, *state, t)) } });
                },
            .styles = ButtonStyles::WARNING_OUTLINED(),
            .text = ActivityColumns::header("page_activity", "use_template"),
        });
        return new GeneralTemplateCard(state->children(), t, link, s->time, into);
    };
    // Both parameter objects are moved from here, so any further setting has to be made above this
    // line.
    auto* table = new AdvancedTableWidget<ActivityTemplate>(
        std::move(params), std::move(view), services.time, parent);
    table->setObjectName(QStringLiteral("activity_template_table"));
    return table;
}

} // namespace zentavo
