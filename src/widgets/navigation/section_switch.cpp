#include "widgets/navigation/section_switch.h"

#include "widgets/navigation/desktop_router.h"

#include <array>

namespace zentavo {

namespace {

enum class SectionArguments { none, section, generalSettings };

struct SectionRow {
    const QString& path;
    const char* screen;
    SectionArguments arguments;
};

const std::array<SectionRow, 18>& sectionTable()
{
    static const std::array<SectionRow, 18> rows { {
        { DesktopRouter::activitiesRoute, "ActivitiesScreenMobileWeb", SectionArguments::section },
        { DesktopRouter::goalsRoute, "GoalsScreenMobileWeb", SectionArguments::section },
        { DesktopRouter::transactionsRoute, "TransactionsScreenMobileWeb", SectionArguments::none },
        { DesktopRouter::sessionsRoute, "SessionsScreenMobileWeb", SectionArguments::none },
        { DesktopRouter::avatarsRoute, "AvatarsScreenMobileWeb", SectionArguments::none },
        { DesktopRouter::devicesRoute, "DevicesScreenMobileWeb", SectionArguments::section },
        { DesktopRouter::modesRoute, "ModesScreenMobileWeb", SectionArguments::none },
        { DesktopRouter::appCategoriesRoute, "AppCategoriesScreenMobileWeb", SectionArguments::none },
        { DesktopRouter::bonusesRoute, "BonusesScreenMobileWeb", SectionArguments::none },
        { DesktopRouter::rewardsRoute, "RewardsScreenMobileWeb", SectionArguments::none },
        { DesktopRouter::ideasAndIssuesRoute, "IdeasAndIssuesScreenMobileWeb", SectionArguments::none },
        { DesktopRouter::webHistoryRoute, "MobileWebHistoryView", SectionArguments::none },
        { DesktopRouter::surveysRoute, "SurveysScreenMobileWeb", SectionArguments::none },
        { DesktopRouter::learningCardsRoute, "LearningCardsScreenMobileWeb", SectionArguments::none },
        { DesktopRouter::accountSettingsRoute, "AccountSettingsScreenMobileWeb",
            SectionArguments::generalSettings },
        { DesktopRouter::modeRulesRoute, "ModeRulesView", SectionArguments::none },
        { DesktopRouter::eventsRoute, "EventsScreenMobileWeb", SectionArguments::section },
        { DesktopRouter::dailySummariesRoute, "DailySummariesScreenMobileWeb", SectionArguments::none },
    } };
    return rows;
}

} // namespace

SectionSwitch::Choice SectionSwitch::screenFor(
    const QString& path, const DocumentMap& arguments, const std::optional<QString>& parentHomeAvatarId)
{
    for (const SectionRow& row : sectionTable()) {
        if (row.path != path)
            continue;
        switch (row.arguments) {
        case SectionArguments::none:
            return Choice { QString::fromLatin1(row.screen), {} };
        case SectionArguments::section:
            return Choice { QString::fromLatin1(row.screen), arguments };
        case SectionArguments::generalSettings:
            return Choice { QString::fromLatin1(row.screen),
                DocumentMap { { settingsViewArgument, QStringLiteral("GENERAL") } } };
        }
    }
    DocumentMap home;
    if (parentHomeAvatarId)
        home.insert(avatarIdArgument, *parentHomeAvatarId);
    return Choice { parentHome, home };
}

} // namespace zentavo
