/*
 * Shows one card per child with a drop-down of the activity templates tagged with the child's age,
 * and under it an explanation of the reward. A choice is only announced through templateChosen();
 * the page does not change its record itself. A changed record comes in through sync(), which
 * rebuilds the explanations, while the cards and drop-downs are made once in the constructor. The
 * layouts in explainers_, keyed by child id, link the two.
 */
#include "ui/onboarding/onboarding_activities_page.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "model/activity.h"
#include "model/friendly_token_gems.h"
#include "ui/onboarding/onboarding_texts.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace zentavo {

namespace {

constexpr int activityCardGap = 16;
constexpr int pictureSize = 48;
// Leaves room around the 48-pixel picture: 56 - 48 = 8 pixels, or 4 above and 4 below when it is
// centred.
constexpr int rowHeight = 56;
constexpr int glyphSize = 16;
const QString tokenPicture = QStringLiteral("assets/svgs/child_style/token.svg");
const QString gemPicture = QStringLiteral("assets/svgs/child_style/gem.svg");

// Bold marks an activity's name, which stays on one line; other text wraps. The label is returned
// without a parent, so the caller must put it into a layout.
QLabel* explainerText(const QString& text, bool bold = false)
{
    auto* label = new PlainLabel(text);
    QFont font = baseTheme().font(Theme::TextRole::bodyMedium);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(!bold);
    QPalette labelInk = label->palette();
    // A label draws its text in the WindowText role, so changing this one colour is enough.
    labelInk.setColor(QPalette::WindowText, KitPalette::color(KitPalette::darkText));
    label->setPalette(labelInk);
    return label;
}

QWidget* glyph(const QString& picture)
{
    return ImageU::asset(picture, ImageOptions { .height = glyphSize, .width = glyphSize });
}

// An activity that holds only the template's reward, for its reward line.
Activity rewardOnly(const ActivityTemplate& activityTemplate)
{
    Activity::Fields fields;
    fields.instance = activityTemplate.templateInstance();
    fields.reward = activityTemplate.reward();
    return Activity(std::nullopt, fields);
}

} // namespace

OnboardingActivitiesPage::OnboardingActivitiesPage(const OnboardingEntity& record,
    QList<ActivityTemplate> templates, const TimeService& time, QWidget* parent)
    : QWidget(parent)
    , templates_(std::move(templates))
    , time_(time)
    , record_(record)
{
    using namespace OnboardingTexts;
    setObjectName(QStringLiteral("OnboardingActivitiesPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(activityCardGap);
    column->addWidget(title(text("assign_activities_step_title")));
    column->addWidget(subtitle(text("assign_activities_step_subtitle")));
    const QList<OnboardingChildEntity>& children = record.children();
    for (int index = 0; index < children.size(); ++index) {
        const OnboardingChildEntity& child = children.at(index);
        auto* card = new QWidget;
        card->setObjectName(QStringLiteral("activity_card_") + child.id());
        PaintedGround::under(card, KitPalette::color(KitPalette::white), 12);
        auto* rows = new QVBoxLayout(card);
        rows->addWidget(
            explainerText(StringExtensions::inject(text("assign_activity_to_label"), child.name())));
        // Filtered separately for each child, as the ages may differ. An empty result still gives
        // a drop-down, labelled "no_activities_label".
        const QList<ActivityTemplate> candidates = candidatesFor(templates_, child.realKidAge());
        // The item builder captures this pointer instead of the page, so the time service must
        // outlive the drop-down.
        const TimeService* clock = &time_;
        // Copied for the callback below, which runs long after the loop's reference to the child
        // has ended.
        const QString childId = child.id();
        auto* choice = new InputDropdownField<ActivityTemplate>(InputDropdownField<ActivityTemplate>::Params {
            .id = QStringLiteral("tid_dropdown_select_activity"),
            .label = candidates.isEmpty() ? text("no_activities_label") : text("select_activity_label"),
            .items = candidates,
            .value = chosenFor(child),
            .onChanged =
                [this, childId](const std::optional<ActivityTemplate>& chosen) {
                    // A cleared choice is announced too, with an empty id, so a listener can tell
                    // it from a chosen template.
                    Q_EMIT templateChosen(childId, chosen ? chosen->id() : std::nullopt);
                },
            .itemLabel = [](const ActivityTemplate& item) { return item.templateInstance().displayName(); },
            .itemBuilder = [clock](const ActivityTemplate& item) -> QWidget* {
                auto* row = new QWidget;
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                auto* picture = new ActivityImageWidgetNew(
                    ActivityImageWidgetNew::Params { .image = item.templateInstance().fields().img,
                        .art = PlaceholderArt::Kind::activity,
                        .borderRadius = 8 });
                picture->setFixedSize(pictureSize, pictureSize);
                line->addWidget(picture);
                auto* texts = new QVBoxLayout;
                texts->addWidget(explainerText(item.templateInstance().displayName(), true));
                texts->addWidget(new ActivityRewards(rewardOnly(item), RewardSizeEnum::SMALL, false, *clock));
                line->addLayout(texts, 1);
                return row;
            },
            .itemHeight = rowHeight,
        });
        rows->addWidget(choice);
        // Starts empty and marks the place where sync() puts the explanation. The card's layout
        // owns it; explainers_ only points to it.
        auto* explainerBox = new QVBoxLayout;
        explainers_.insert(child.id(), explainerBox);
        rows->addLayout(explainerBox);
        column->addWidget(card);
    }
    // One child leaves room for the picture under the list.
    if (children.size() == 1) {
        QLabel* picture
            = ImageU::asset(QStringLiteral("assets/images/mobile_onboarding/assign_activity_web.png"),
                ImageOptions { .height = 200 });
        picture->setObjectName(QStringLiteral("tid_assign_activity_picture"));
        column->addWidget(picture, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    // Must come last: sync() finds its targets in explainers_, which the loop above has filled by
    // now.
    sync(record);
}

// Compares the age as text: age 7 becomes "7", and a template stays when its tags contain that.
// The order of the templates is kept, and no match gives an empty list.
QList<ActivityTemplate> OnboardingActivitiesPage::candidatesFor(
    const QList<ActivityTemplate>& templates, qint64 age)
{
    const QString tag = QString::number(age);
    QList<ActivityTemplate> candidates;
    for (const ActivityTemplate& item : templates) {
        if (item.fields().tags.contains(tag))
            candidates.append(item);
    }
    return candidates;
}

qint64 OnboardingActivitiesPage::playSecondsFor(double tokens)
{
    // Rounds to the nearest whole second, halves away from zero: a product of 90.5 gives 91. A
    // plain cast would cut it to 90.
    return std::llround(tokens * secondsPerToken);
}

// Only the first stored id counts. It is looked up among the candidates for the child's age, so an
// id whose template lacks that age tag gives nothing, just like an empty list. The result is a
// copy because the candidates are a temporary list.
std::optional<ActivityTemplate> OnboardingActivitiesPage::chosenFor(const OnboardingChildEntity& child) const
{
    if (child.activityTemplateIds().isEmpty())
        return std::nullopt;
    const QString& first = child.activityTemplateIds().first();
    for (const ActivityTemplate& item : candidatesFor(templates_, child.realKidAge())) {
        if (item.id() == first)
            return item;
    }
    return std::nullopt;
}

void OnboardingActivitiesPage::sync(const OnboardingEntity& record)
{
    record_ = record;
    const QList<OnboardingChildEntity>& children = record.children();
    for (int index = 0; index < children.size(); ++index) {
        // A child without a card yields a null pointer here and is skipped, since cards are made
        // only in the constructor.
        QVBoxLayout* box = explainers_.value(children.at(index).id());
        if (!box)
            continue;
        // Taking an item out of a layout deletes neither the item nor its widget, so both are
        // deleted by hand. The widget goes first, as it is reached through the item.
        while (QLayoutItem* item = box->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // A null result leaves the box empty, which removes an explanation that no longer applies.
        if (QWidget* shown = explainer(children.at(index), index))
            box->addWidget(shown);
    }
}

// The first child's box also carries the general lines on tokens and gems, so they appear once on
// the page. With nothing chosen, index 0 gives those two lines and index 1 gives null; with a
// reward of 10 tokens, index 0 gives three lines and index 1 gives one.
QWidget* OnboardingActivitiesPage::explainer(const OnboardingChildEntity& child, int index) const
{
    using namespace OnboardingTexts;
    const std::optional<ActivityTemplate> chosen = chosenFor(child);
    // No choice and a choice without a reward both count as zero, so the tests below need only the
    // numbers.
    const double tokens = chosen && chosen->reward() ? chosen->reward()->tokens() : 0;
    const double gems = chosen && chosen->reward() ? chosen->reward()->gems() : 0;
    if (index != 0 && tokens <= 0)
        return nullptr;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("tid_explainer_") + child.id());
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    if (index == 0) {
        auto* tokenLine = new QHBoxLayout;
        tokenLine->addWidget(glyph(tokenPicture));
        // The count of 5 is a fixed sample for the general text and does not depend on the chosen
        // template.
        tokenLine->addWidget(
            explainerText(LocKey(QStringLiteral("page_login"), QStringLiteral("token_play_time_explainer"))
                              .countText(5)),
            1);
        lines->addLayout(tokenLine);
        auto* gemLine = new QHBoxLayout;
        gemLine->addWidget(glyph(gemPicture));
        gemLine->addWidget(explainerText(text("gems_explainer")), 1);
        lines->addLayout(gemLine);
    }
    // More than zero tokens implies that a template is chosen, so it can be dereferenced here.
    // Gems appear only as an addition to tokens: a reward of gems alone adds no line.
    if (tokens > 0) {
        auto* line = new QHBoxLayout;
        line->addWidget(explainerText(chosen->templateInstance().displayName(), true));
        line->addWidget(explainerText(QStringLiteral("\u2192")));
        line->addWidget(explainerText(FriendlyTokenGems::toFriendlyPoints(tokens)));
        line->addWidget(glyph(tokenPicture));
        // Marked as approximate, since the time is rounded to seconds and then shown in hours and
        // minutes.
        auto* play = explainerText(
            QStringLiteral(" \u2248 ") + IntExtensions::formatSecondsToHm(playSecondsFor(tokens)));
        play->setObjectName(QStringLiteral("tid_play_time_") + child.id());
        line->addWidget(play);
        if (gems > 0) {
            line->addWidget(explainerText(QStringLiteral(" + ") + FriendlyTokenGems::toFriendlyPoints(gems)));
            line->addWidget(glyph(gemPicture));
        }
        line->addStretch(1);
        lines->addLayout(line);
    }
    return box;
}

} // namespace zentavo

#include "moc_onboarding_activities_page.cpp"
