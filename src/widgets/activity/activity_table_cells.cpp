/*
 * Builds the widgets and the comparable values behind the columns of the activity tables. The
 * functions are static and keep no state: widget builders create a cell under the given parent and
 * fill it from the record, while value builders turn the same records into CellValue objects.
 * Assigned people pass through both sides: assignedAvatars collects them, assignedCell draws such
 * a list, assignedValue makes it comparable, and filterNames turns values back into names. The
 * consequence test is shared by the bomb mark and the due line.
 */
#include "widgets/activity/activity_table_cells.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/activity.h"
#include "model/activity_template.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/activity/activity_stateless_widgets.h"
#include "widgets/activity/due_time_widget.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int cellsPictureSize = 48;
constexpr int cellsMarkSize = 18;
constexpr int cellsBombHeight = 18;
const QString cellsBombOrange = QStringLiteral("assets/images/gifs/bomb_orange.gif");
const QString cellsMissingDate = QStringLiteral("?????");

QString cellsText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// The name and tags column of a picture cell.
QVBoxLayout* cellsNames(const QString& name, const QString& tags, QWidget* dueLine, QWidget* cell)
{
    // The layout comes back without an owner, so the caller has to add it to the cell's layout.
    // The order is name, due line, tags; a null due line or an empty tag string leaves its row out
    // rather than keeping a gap.
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* title = new PlainLabel(name, cell);
    title->setObjectName(QStringLiteral("tid_activity_name_") + name);
    title->setWordWrap(true);
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(title);
    names->addWidget(title);
    if (dueLine)
        names->addWidget(dueLine, 0, Qt::AlignLeft);
    if (!tags.isEmpty()) {
        auto* tagLine = new PlainLabel(tags, cell);
        tagLine->setObjectName(QStringLiteral("tid_activity_tags_") + name);
        KitTextStyle::regular(12, KitPalette::label()).applyTo(tagLine);
        names->addWidget(tagLine);
    }
    return names;
}

} // namespace

// Lays out, from left to right, the picture with its optional schedule badge, the optional bomb,
// the text column and the optional ribbon. The avatar list serves just to decide whether a child
// created the activity; it does not affect who is shown.
QWidget* ActivityTableCells::activityCell(const Activity& activity, const QList<Avatar>& avatars,
    const ActivityCellOptions& options, QWidget* parent)
{
    const QString name = activity.instance().displayName();
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // A generated occurrence of a schedule wears the schedule's mark on its picture.
    QWidget* scheduleMark = nullptr;
    if (activity.fields().parentScheduleId) {
        auto* circle
            = new RoundedBox(KitPalette::color(KitPalette::brandBlue), std::nullopt, cellsMarkSize / 2);
        // A side of 18 with a corner radius of 9 gives a full circle; change the size through the
        // constant so that both stay in step.
        circle->setFixedSize(cellsMarkSize, cellsMarkSize);
        circle->setObjectName(QStringLiteral("schedule_mark"));
        auto* mark = new QHBoxLayout(circle);
        mark->setContentsMargins(0, 0, 0, 0);
        mark->addWidget(MaterialIconFont::label(ActivityGlyph::event, Qt::white, 12), 0, Qt::AlignCenter);
        scheduleMark = circle;
    }
    auto* picture = new ActivityImageWidgetNew({ .image = activity.instance().fields().img,
                                                   .art = PlaceholderArt::Kind::activity,
                                                   .borderRadius = 8,
                                                   .isGrey = options.greyed,
                                                   .badge = scheduleMark },
        cell);
    picture->setObjectName(QStringLiteral("activity_picture"));
    picture->setFixedSize(cellsPictureSize, cellsPictureSize);
    row->addWidget(picture, 0, Qt::AlignVCenter);
    if (options.consequenceMark && hasConsequence(activity)) {
        // The negative spacer takes back part of the row's spacing of 12, which brings the bomb
        // closer to the picture than the names would be.
        row->addSpacing(-8);
        row->addWidget(consequenceMark(cell), 0, Qt::AlignVCenter);
    }
    // The clock pointer doubles as the switch: null means no due line, and cellsNames then skips
    // the row. The widget gets no parent here; it is adopted by the cell once the names layout
    // joins the row.
    QWidget* due = options.dueTime
        ? new DueTimeWidget(AppStyleEnum::DEFAULT_STYLE, activity.fields().timeSlot,
            activity.fields().createdAt, hasConsequence(activity), *options.dueTime)
        : nullptr;
    // With no tags the string is empty whatever the formatter would return, and that emptiness is
    // what makes cellsNames omit the tag line.
    const QString tags = activity.fields().tags.isEmpty() ? QString() : activity.getTagsAsString();
    // The stretch of 1 hands the names all spare width, which pushes the ribbon to the right edge.
    row->addLayout(cellsNames(name, tags, due, cell), 1);
    if (activity.isManuallyCreatedByKid(avatars)) {
        auto* byChild
            = new PlainLabel(cellsText("child_style_activity_card", "label_created_by_child"), cell);
        byChild->setObjectName(QStringLiteral("label_created_by_child"));
        byChild->setStyleSheet(QStringLiteral("color:white;background:%1;border-radius:6px;padding:2px 6px;")
                                   .arg(KitPalette::color(KitPalette::tagBlue).name()));
        row->addWidget(byChild, 0, Qt::AlignTop);
    }
    return cell;
}

// The plain variant of activityCell: a template is not an occurrence, so there is no schedule
// badge, due line, greying or bomb. Both use cellsNames and the same picture size, which keeps the
// two kinds of table aligned.
QWidget* ActivityTableCells::templateCell(const ActivityTemplate& activityTemplate, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* picture = new ActivityImageWidgetNew({ .image = activityTemplate.templateInstance().fields().img,
                                                   .art = PlaceholderArt::Kind::activity,
                                                   .borderRadius = 8 },
        cell);
    picture->setObjectName(QStringLiteral("activity_picture"));
    picture->setFixedSize(cellsPictureSize, cellsPictureSize);
    row->addWidget(picture, 0, Qt::AlignVCenter);
    const QString tags
        = activityTemplate.fields().tags.isEmpty() ? QString() : activityTemplate.getTagsAsString();
    row->addLayout(cellsNames(activityTemplate.templateInstance().displayName(), tags, nullptr, cell), 1);
    return cell;
}

QWidget* ActivityTableCells::assignedCell(
    const QList<Avatar>& assigned, const QString& fallback, const QString& testId, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    // The fallback counts only when nobody is assigned. With no fallback either, the empty list
    // goes on to the chips widget, which then decides what to show. Either way exactly one widget
    // carries the test id.
    if (assigned.isEmpty() && !fallback.isEmpty()) {
        auto* name = new PlainLabel(fallback, cell);
        name->setObjectName(testId);
        name->setWordWrap(true);
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(name);
        column->addWidget(name, 0, Qt::AlignVCenter);
        return cell;
    }
    auto* chips = new AvatarsTextWidget(assigned, 0, cell);
    chips->setObjectName(testId);
    column->addWidget(chips, 0, Qt::AlignVCenter);
    return cell;
}

QWidget* ActivityTableCells::rewardCell(const Activity& activity, TimeService& time, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    // At its own height in the middle of the row: stretched to a tall row, its amounts became
    // tall capsules.
    row->addWidget(new ActivityRewards(activity, RewardSizeEnum::SMALL, false, time), 0, Qt::AlignVCenter);
    // Takes up the remaining width so that the rewards stay at the left of the column.
    row->addStretch(1);
    return cell;
}

QString ActivityTableCells::statusTooltip(const Activity& activity)
{
    // The creation date is the starting choice, kept by any status without a case of its own
    // below. Key and timestamp must be changed together, or the text would announce one event with
    // the date of another.
    const char* key = "created_date_tooltip";
    std::optional<Timestamp> when = activity.fields().createdAt;
    switch (activity.status()) {
    case ActivityStatusEnum::done:
        return QString();
    case ActivityStatusEnum::rejected:
        key = "rejected_date_tooltip";
        when = activity.fields().rejectedAt;
        break;
    case ActivityStatusEnum::approval_required:
        key = "completed_date_tooltip";
        when = activity.fields().completedAt;
        break;
    case ActivityStatusEnum::approved:
        key = "approved_date_tooltip";
        when = activity.fields().approvedAt;
        break;
    default:
        break;
    }
    // A status can be set while its timestamp is absent; the placeholder then takes the date's
    // place, so the optional is not dereferenced when empty.
    const QString date = when
        ? TZDateTimeExtensions::toFriendlyDateTime(TimestampExtensions::toDateTime(*when), true)
        : cellsMissingDate;
    return StringExtensions::inject(cellsText("page_activity", key), date);
}

QWidget* ActivityTableCells::statusCell(const Activity& activity, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Matches statusTooltip, which returns an empty string for done: neither badge nor tooltip,
    // just the status text.
    if (activity.status() != ActivityStatusEnum::done) {
        QLabel* icon = ActivityStatelessWidgets::label(activity.status(), cell);
        icon->setToolTip(statusTooltip(activity));
        row->addWidget(icon);
    }
    auto* text = new PlainLabel(zentavo::title(activity.status()), cell);
    text->setObjectName(QStringLiteral("tid_current_activity_status_") + activity.instance().displayName());
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return cell;
}

QWidget* ActivityTableCells::consequenceMark(QWidget* parent)
{
    auto* circle = new RoundedBox(KitPalette::color(KitPalette::orange), std::nullopt, 13, parent);
    circle->setObjectName(QStringLiteral("consequence_mark"));
    circle->setFixedSize(26, 26);
    auto* inner = new QHBoxLayout(circle);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* bomb = new PlainLabel(circle);
    // Set as a pixmap, so the GIF appears as a still picture and does not play.
    bomb->setPixmap(ImageU::pixmap(cellsBombOrange, ImageOptions { .height = cellsBombHeight }));
    inner->addWidget(bomb, 0, Qt::AlignCenter);
    return circle;
}

// Either a rule id or the no-rewards flag is enough. The flag is optional, and comparing it with
// an optional true makes unset and false both count as no consequence.
bool ActivityTableCells::hasConsequence(const Activity& activity)
{
    return activity.fields().consequencesModeRuleId.has_value()
        || activity.fields().consequencesNoRewards == std::optional<bool>(true);
}

// Tags "home" and "pets" on "Dishes" give the entries "#home", "#pets" and "Dishes", so a tag and
// a name with the same spelling remain distinct.
CellValue ActivityTableCells::activityValue(const QStringList& tags, const QString& name)
{
    CellValue::List parts;
    for (const QString& tag : tags)
        parts.push_back(CellValue(QStringLiteral("#") + tag));
    parts.push_back(CellValue(name));
    return CellValue(std::move(parts));
}

CellValue ActivityTableCells::avatarValue(const Avatar& avatar)
{
    // Shown and offered by name, compared by id: two children of one name stay apart.
    return CellValue(EnumCellValue { avatar.name(), avatar.id(), 0, avatar.name() });
}

CellValue ActivityTableCells::assignedValue(
    const QList<Avatar>& assigned, const std::optional<Account>& account)
{
    CellValue::List values;
    for (const Avatar& avatar : assigned)
        values.push_back(avatarValue(avatar));
    // The list is not left empty: an account stands in for missing people, and without an account
    // a single entry with empty name and id does. The prefix turns account id 42 into "acc_42",
    // which keeps it apart from an avatar whose id is 42.
    if (values.empty()) {
        const QString name = account ? account->name() : QString();
        values.push_back(CellValue(
            EnumCellValue { name, account ? QStringLiteral("acc_") + account->id() : QString(), 0, name }));
    }
    return CellValue(std::move(values));
}

CellValue ActivityTableCells::statusValue(ActivityStatusEnum status)
{
    return CellValue::ofEnum(status, zentavo::title(status));
}

// Joins two sources: the activity's own assigned list comes first, then avatars whose smart id is
// among its members, in the order of the given list. Comparing ids before appending prevents
// duplicates: if the first source yields A and the members name A and B, the result is A, B.
QList<Avatar> ActivityTableCells::assignedAvatars(const Activity& activity, const QList<Avatar>& avatars)
{
    QList<Avatar> assigned = activity.getAssignedAvatarList(avatars);
    for (const Avatar& avatar : avatars) {
        if (activity.belongSmartIds().contains(avatar.smartId())
            && std::none_of(assigned.cbegin(), assigned.cend(),
                [&avatar](const Avatar& a) { return a.id() == avatar.id(); }))
            assigned.append(avatar);
    }
    return assigned;
}

// Enum values give their title, since avatars and accounts are compared by id but filtered by the
// name people see. Two children with one name therefore yield that name twice.
QStringList ActivityTableCells::filterNames(const QList<CellValue>& values)
{
    QStringList names;
    for (const CellValue& value : values)
        names.append(value.isEnum() ? value.enumValue().title : value.toString());
    return names;
}

} // namespace zentavo
