#include "ui/activities/dialogs/activity_editor_sections.h"

#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "model/friendly_token_gems.h"
#include "widgets/buttons/styled_section_button.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/error_line_reveal.h"
#include "widgets/fields/localisation_key_field.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/fields/multi_dropdown_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/text/pill_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// The group entries take their names from this page whatever idPage the caller passes; idPage goes
// into their ids alone.
const QString sectionsPage = QStringLiteral("page_activity");
constexpr int pictureSide = 120;

// groupEntries() and adjustSelection() both build ids here. Were one of them to join the parts
// differently, a picked group would no longer be recognised and would stay in the selection as if
// it were a person.
QString sectionGroupId(const QString& idPage, const QString& key)
{
    return LocKey(idPage, key).joinedKey();
}

QWidget* sectionAmount(const QString& asset, double value)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(ImageU::asset(ImageFileName::getSVG(asset), ImageOptions { .height = 16, .width = 16 }));
    auto* text = new PlainLabel(FriendlyTokenGems::toFriendlyPoints(value));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(text);
    row->addWidget(text);
    return holder;
}

QLabel* sectionTitle(const QString& text, bool grey)
{
    auto* label = new PlainLabel(text);
    KitTextStyle::boldFace(16, grey ? KitPalette::hint() : KitPalette::color(KitPalette::darkText))
        .applyTo(label);
    return label;
}

} // namespace

// The order is a contract: assignees() reads the whole-family entry at index 0 and the
// all-children entry at index 1. Both are marked as CHILD, but the rules recognise them by id and
// not by user type.
QList<Avatar> ActivityEditorSections::groupEntries(const QString& idPage)
{
    QList<Avatar> entries;
    for (const QString& key : { wholeFamilyKey, allChildrenKey }) {
        Avatar::Fields fields;
        fields.userType = UserType::CHILD;
        fields.name = LocKey(sectionsPage, key).text();
        entries.append(Avatar(sectionGroupId(idPage, key), fields));
    }
    return entries;
}

// Works on the selection as it stands after a tap. With a manager M and children A and B, picking
// the all-children entry while M is selected gives A and B, so M drops out: a group replaces the
// earlier picks and does not add to them. The result of a group pick is drawn from `avatars`,
// which assignees() fills without the group entries, so no group id reaches the caller that way.
QList<Avatar> ActivityEditorSections::adjustSelection(
    const QList<Avatar>& picked, const QList<Avatar>& avatars, const QString& idPage)
{
    const auto holds = [&picked](const QString& id) {
        return std::any_of(picked.cbegin(), picked.cend(), [&id](const Avatar& a) { return a.id() == id; });
    };
    // Tested before the children's entry, so the whole family wins when both are in the pick.
    if (holds(sectionGroupId(idPage, wholeFamilyKey)))
        return avatars;
    if (holds(sectionGroupId(idPage, allChildrenKey))) {
        QList<Avatar> children;
        for (const Avatar& avatar : avatars) {
            if (!avatar.isAdmin())
                children.append(avatar);
        }
        return children;
    }
    return picked;
}

// The first occurrence decides the place: avatars with smart ids a, b, a give a, b. The ids have
// the form that AssigneeParams::smartIds is matched against.
QStringList ActivityEditorSections::smartIdsOf(const QList<Avatar>& avatars)
{
    QStringList ids;
    for (const Avatar& avatar : avatars) {
        if (!ids.contains(avatar.smartId()))
            ids.append(avatar.smartId());
    }
    return ids;
}

QWidget* ActivityEditorSections::picture(const std::optional<QString>& image, std::function<void()> onEdit)
{
    ActivityImageWidgetNew::Params params { .image = image, .art = PlaceholderArt::Kind::activity };
    // Without a callback the action stays unset, so a read-only caller passes an empty function to
    // get the bare picture.
    if (onEdit) {
        params.action = std::make_pair(
            MaterialIconFont::icon(MaterialGlyph::edit, KitPalette::color(KitPalette::white)),
            std::move(onEdit));
    }
    auto* widget = new ActivityImageWidgetNew(params);
    widget->setObjectName(QStringLiteral("activity_picture"));
    widget->setFixedSize(pictureSide, pictureSide);
    return widget;
}

QWidget* ActivityEditorSections::textBlock(TextParams params)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (params.superAdmin) {
        column->addWidget(new LocalisationKeyField(LocalisationKeyField::Params {
            .labelPage = QStringLiteral("super_admin"),
            .labelKey = params.keyLabel,
            .value = params.key,
            .onChanged = params.onKeyChanged,
        }));
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    // The marker needs both flags: `marked` has no effect for a user who is not a super admin. Top
    // alignment keeps it level with the start of the field when the field is taller.
    if (params.superAdmin && params.marked)
        row->addWidget(LocalisationKeyField::marker(), 0, Qt::AlignTop);
    auto* field = new MarkdownFormFieldNew(MarkdownFormFieldNew::Params {
        .id = params.id,
        .label = params.label,
        .controller = params.controller,
        .errorText = params.error,
        .onChanged = params.onChanged,
        .onEditingDone = params.onEditingDone,
        .readOnly = params.readOnly,
    });
    field->setObjectName(params.id);
    // The field takes the width the marker leaves, or the full row when there is no marker.
    row->addWidget(field, 1);
    column->addLayout(row);
    return block;
}

// Joins the group entries and the real avatars in one list, while the preselection is made from
// the real avatars alone. The lambdas capture copies, since the field calls them after this
// function and its `params` are gone.
QWidget* ActivityEditorSections::assignees(AssigneeParams params)
{
    const QList<Avatar> groups = groupEntries(params.idPage);
    QList<Avatar> items = groups;
    items.append(params.avatars);
    QList<Avatar> selected;
    // Walks the avatars and not the ids, so the selection follows the order of the avatars, and an
    // id that matches none of them is left out.
    for (const Avatar& avatar : params.avatars) {
        if (params.smartIds.contains(avatar.smartId()))
            selected.append(avatar);
    }
    const QString wholeFamily = groups.at(0).id();
    const QString allChildren = groups.at(1).id();
    auto* icon = MaterialIconFont::label(MaterialGlyph::person, KitPalette::label(), 20);
    auto* field = new MultiDropdownField<Avatar>(MultiDropdownField<Avatar>::Params {
        .id = params.id,
        .label = params.label,
        .prefixIcon = icon,
        .items = items,
        .selectedItems = selected,
        .itemLabel = [](const Avatar& avatar) { return avatar.name(); },
        .selectedItemBuilder = [](const Avatar& avatar) -> QWidget* {
            auto* chip = new QWidget;
            auto* row = new QHBoxLayout(chip);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(4);
            row->addWidget(
                new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 16 }));
            row->addWidget(new PlainLabel(avatar.name()));
            return chip;
        },
        .listItemBuilder = [wholeFamily, allChildren](const Avatar& avatar, bool isSelected) -> QWidget* {
            auto* line = new QWidget;
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(8, 4, 8, 4);
            // A group row has no tick or picture because it acts as a shortcut: adjustSelection()
            // replaces it with avatars, so it has no selected state to show.
            if (avatar.id() == wholeFamily || avatar.id() == allChildren) {
                line->setObjectName(avatar.id() == wholeFamily
                        ? QStringLiteral("tid_assign_to_whole_family")
                        : QStringLiteral("tid_assign_to_all_children"));
                row->addWidget(new PlainLabel(avatar.name()), 1);
                return line;
            }
            // The kit's tick, drawn for the row's state; the row takes the click.
            auto* tick = new CheckboxField(CheckboxField::Params { .value = isSelected });
            tick->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(tick);
            row->addWidget(
                new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 24 }));
            row->addWidget(new PlainLabel(avatar.name()), 1);
            line->setObjectName(QStringLiteral("tid_assign_to_") + avatar.name());
            return line;
        },
        .adjustSelection = [avatars = params.avatars, idPage = params.idPage](const QList<Avatar>&,
                               const QList<Avatar>& next) -> std::optional<QList<Avatar>> {
            // The previous selection is ignored, as the rule depends only on the new pick and the
            // full avatar list.
            return adjustSelection(next, avatars, idPage);
        },
        .onChanged = params.onChanged,
        .readOnly = params.readOnly,
        .errorText = params.error,
    });
    field->setObjectName(params.id);
    return field;
}

QWidget* ActivityEditorSections::rewardHeader(
    const std::optional<ActivityReward>& reward, bool grey, std::function<void()> onTap)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(sectionTitle(LocKey(QStringLiteral("global"), QStringLiteral("rewards")).text(), grey));
    // No reward shows the title alone. A reward with 0 tokens or 0 gems still shows both amounts,
    // because only the presence of the reward is tested.
    if (reward) {
        row->addWidget(sectionAmount(QStringLiteral("child_style/token.svg"), reward->tokens()));
        row->addWidget(sectionAmount(QStringLiteral("child_style/gem.svg"), reward->gems()));
    }
    row->addStretch();
    // The transparent border leaves the outline to the surrounding box. An unset icon colour, when
    // not grey, leaves the choice to the button.
    auto* button = new StyledSectionButton(StyledSectionButton::Params {
        .id = QStringLiteral("btn-add-rewards"),
        .icon = qint64(MaterialGlyph::emojiEvents),
        .iconColor = grey ? std::optional<QColor>(KitPalette::hint()) : std::nullopt,
        .children = { line },
        .onTap = std::move(onTap),
        .decoration = StyledSectionButton::Decoration { .border = QColor(Qt::transparent) },
    });
    button->setObjectName(QStringLiteral("btn-add-rewards"));
    return button;
}

// Adding the rows to the layout makes them children of the box, which then deletes them with
// itself; the caller must not keep them in another layout.
QWidget* ActivityEditorSections::box(const QList<QWidget*>& rows, bool error)
{
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("reward_box"));
    frame->setAttribute(Qt::WA_StyledBackground);
    // The selector is tied to the object name set above, so the two must change together. Without
    // the selector the border and background would also apply to the widgets inside the box.
    // QColor::name() gives "#rrggbb", which carries no alpha.
    frame->setStyleSheet(
        QStringLiteral("#reward_box { background: white; border: 1px solid %1; border-radius: 16px; }")
            .arg(KitPalette::color(error ? KitPalette::errorRed : KitPalette::border).name()));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(4, 4, 4, 4);
    for (QWidget* row : rows)
        column->addWidget(row);
    return frame;
}

QWidget* ActivityEditorSections::errorLine(const QString& id, const QString& text)
{
    auto* label = new PlainLabel(text);
    label->setObjectName(id);
    // A long message breaks into further lines and does not force the form wider.
    label->setWordWrap(true);
    KitTextStyle::regular(13, KitPalette::color(KitPalette::errorRed)).applyTo(label);
    ErrorLineReveal::mark(label);
    return label;
}

// Stacks the title row and the further lines into one content widget and hands that to a button,
// so the whole section is a single tap target. The badge and the footer exist only when there is
// something to show.
QWidget* ActivityEditorSections::section(SectionParams params)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->addWidget(sectionTitle(params.title, params.grey));
    // A count of 0 or below builds no badge at all, so a lookup of "<id>_count" finds nothing
    // then.
    if (params.count > 0) {
        auto* badge = new PillLabel(QString::number(params.count),
            {
                .fill = KitPalette::color(KitPalette::badgeBlue),
                .ink = KitPalette::color(KitPalette::white),
                .radius = 10,
                .padding = { 6, 1, 6, 1 },
            });
        badge->setObjectName(params.id + QStringLiteral("_count"));
        badge->setAlignment(Qt::AlignCenter);
        // The fixed height of 20 is twice the radius of 10, which makes the ends half circles. The
        // minimum width of 22 keeps a single digit from shrinking the badge below its height.
        badge->setMinimumWidth(22);
        badge->setFixedHeight(20);
        head->addWidget(badge, 0, Qt::AlignVCenter);
    }
    head->addStretch();
    column->addLayout(head);
    for (const QString& line : params.lines) {
        auto* label = new PlainLabel(line);
        label->setWordWrap(true);
        KitTextStyle::regular(14, KitPalette::label()).applyTo(label);
        column->addWidget(label);
    }
    // Stays null when there is no footer text; otherwise the label goes to the button through its
    // parameters.
    QWidget* footer = nullptr;
    if (!params.footer.isEmpty()) {
        auto* label = new PlainLabel(params.footer);
        KitTextStyle::regular(13, KitPalette::label()).applyTo(label);
        footer = label;
    }
    // In the reward box the border is transparent, so that the box's own line is the only one.
    // Elsewhere the decoration is left unset and the button applies its default.
    auto* button = new StyledSectionButton(StyledSectionButton::Params {
        .id = params.id,
        .icon = qint64(params.glyph),
        .iconColor = params.grey ? std::optional<QColor>(KitPalette::hint()) : std::nullopt,
        .children = { content },
        .footer = footer,
        .onTap = std::move(params.onTap),
        .decoration = params.inBox
            ? std::optional(StyledSectionButton::Decoration { .border = QColor(Qt::transparent) })
            : std::nullopt,
    });
    button->setObjectName(params.id);
    return button;
}

// `enabled` is inverted into the field's `readOnly`, so a disabled switch still shows its value.
QWidget* ActivityEditorSections::switchRow(SwitchParams params)
{
    auto* row = new SwitchTextField(SwitchTextField::Params {
        .value = params.value,
        .onChanged = std::move(params.onChanged),
        .title = params.label,
        .tooltip = params.tooltip,
        .readOnly = !params.enabled,
    });
    row->setObjectName(params.id);
    return row;
}

} // namespace zentavo
