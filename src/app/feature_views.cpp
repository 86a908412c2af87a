#include "app/feature_views.h"

#include "app/service_registry.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/action_service.h"
#include "services/calendar_service.h"
#include "services/mode_rule_service.h"
#include "services/session_service.h"
#include "services/time_bar_service.h"
#include "ui/child_dashboard/child_goals_screen_mobile_web.h"
#include "ui/child_dashboard/child_goals_services.h"
#include "ui/child_details/child_details_services.h"
#include "ui/child_details/mobile_avatar_sessions_overlay.h"
#include "ui/learning_cards/learning_cards_screen_mobile_web.h"
#include "ui/learning_cards/learning_cards_services.h"
#include "ui/learning_cards/parents_leaning_cards.h"
#include "ui/learning_cards/steps_widget.h"
#include "ui/parent_home/mobile_parent_home.h"
#include "ui/parent_home/parent_home_services.h"
#include "widgets/cards/child_style_card.h"
#include "widgets/cards/full_styled_card.h"
#include "widgets/navigation/page_screen_openers.h"

namespace zentavo {

namespace {
std::optional<QString> optionalText(const QVariantMap& arguments, const QString& key)
{
    const QVariant value = arguments.value(key);
    return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
}
} // namespace

void registerFeatureViews(ServiceRegistry& services)
{
    PageScreenOpeners& openers = services.get<PageScreenOpeners>();
    const ParentHomeServices* parentHome = &services.get<ParentHomeServices>();
    const ChildGoalsServices* goals = &services.get<ChildGoalsServices>();
    openers.setNamedView(QStringLiteral("ChildGoalsScreenMobileWeb"), [goals](const QVariantMap& arguments) {
        return std::make_unique<ChildGoalsScreenMobileWeb>(
            *goals, arguments.value(QStringLiteral("avatarId")).toString());
    });
    const ChildDetailsServices* details = &services.get<ChildDetailsServices>();
    openers.setNamedView(
        QStringLiteral("MobileAvatarSessionsOverlay"), [details](const QVariantMap& arguments) {
            return std::make_unique<MobileAvatarSessionsOverlay>(
                *details, arguments.value(QStringLiteral("avatarId")).toString());
        });
    // The family's cards the parent home, the child summary and the shell place.
    ServiceRegistry* registry = &services;
    const auto childCardServices = [registry] {
        return ChildCardModel::Services {
            .hub = registry->get<SelectedDependenciesService>(),
            .holder = registry->get<GlobalDataHolder>(),
            .time = registry->get<TimeService>(),
            .sessions = registry->get<SessionService>(),
            .timeBar = registry->get<TimeBarService>(),
            .modeRules = registry->get<ModeRuleService>(),
            .calendars = registry->get<CalendarService>(),
            .actions = registry->get<ActionService>(),
        };
    };
    openers.setNamedView(QStringLiteral("ChildStyleCard"), [childCardServices](const QVariantMap& arguments) {
        return std::make_unique<ChildStyleCard>(
            childCardServices(), arguments.value(QStringLiteral("avatarId")).toString(), false);
    });
    openers.setNamedView(
        QStringLiteral("FullStyledCard"), [registry, childCardServices](const QVariantMap& arguments) {
            return std::make_unique<FullStyledCard>(
                ParentHomeCardModel::Services {
                    .hub = registry->get<SelectedDependenciesService>(),
                    .time = registry->get<TimeService>(),
                    .modeRules = registry->get<ModeRuleService>(),
                    .calendars = registry->get<CalendarService>(),
                    .actions = registry->get<ActionService>(),
                },
                childCardServices(), arguments.value(QStringLiteral("avatarId")).toString());
        });
    const LearningCardsServices* learning = &services.get<LearningCardsServices>();
    openers.setNamedView(QStringLiteral("ParentsLeaningCards"), [learning](const QVariantMap& arguments) {
        return std::make_unique<ParentsLeaningCards>(
            *learning, arguments.value(QStringLiteral("cardsPerPage"), 1).toInt());
    });
    openers.setNamedView(QStringLiteral("LearningCardsScreenMobileWeb"),
        [learning](const QVariantMap&) { return std::make_unique<LearningCardsScreenMobileWeb>(*learning); });
    // One learning card step by step, opened by the editors and dialogs that offer a card's help;
    // the caller chooses popup or sheet.
    openers.setNamedView(QStringLiteral("StepsWidget"),
        [learning](const QVariantMap& arguments) { return StepsWidget::makeNamed(*learning, arguments); });
    openers.setNamedView(QStringLiteral("MobileParentHome"), [parentHome](const QVariantMap& arguments) {
        return std::make_unique<MobileParentHome>(
            *parentHome, optionalText(arguments, QStringLiteral("avatarId")));
    });
}

} // namespace zentavo
