#include "ui/parent_menu/mobile_parent_settings_view.h"

#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/account.h"
#include "model/account_features.h"
#include "ui/parent_menu/parent_menu_services.h"
#include "widgets/badges/activities_waiting_approval_badge.h"
#include "widgets/badges/count_badge.h"
#include "widgets/badges/surveys_pending_builder.h"
#include "widgets/badges/unlocked_goals_waiting_approval_badge.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace zentavo {

namespace {

constexpr int iconSize = 24;
constexpr int badgeBoxWidth = 36;

// The glyph of the icon font, or the older one when the installed font lacks it.
char32_t glyph(char32_t wanted, char32_t fallback)
{
    if (!MaterialIconFont::ensureLoaded())
        return fallback;
    return QFontMetrics(MaterialIconFont::font(iconSize)).inFontUcs4(wanted) ? wanted : fallback;
}

enum class BadgeKind { none, activities, goals, surveys };

} // namespace

struct MobileParentSettingsView::Entry {
    QString page;
    QString key;
    // An icon-font glyph, or 0 for the goals' own mark.
    char32_t icon = 0;
    // The section path that highlights the entry; none is never highlighted.
    std::optional<QString> route;
    std::function<void()> onTap;
    bool staff = false;
    bool groupEnd = false;
    BadgeKind badge = BadgeKind::none;
};

MobileParentSettingsView::MobileParentSettingsView(const ParentMenuServices& services,
    std::optional<QString> accountId, bool isSuperAdmin, bool collapsed, QString currentRoute,
    QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , accountId_(std::move(accountId))
    , isSuperAdmin_(isSuperAdmin)
    , collapsed_(collapsed)
    , currentRoute_(std::move(currentRoute))
{
    setObjectName(QStringLiteral("MobileParentSettingsView"));
    setFixedWidth(collapsed_ ? collapsedWidth : expandedWidth);
    build();
}

QWidget* MobileParentSettingsView::drawButton(const Entry& entry, QWidget* badge)
{
    const bool selected = entry.route && *entry.route == currentRoute_;
    const QColor selectedColor
        = KitPalette::color(entry.staff ? KitPalette::staffAmber : KitPalette::brandBlue);
    const QColor ground = entry.staff ? KitPalette::withAlpha(KitPalette::staffAmber, 0.2)
                                      : KitPalette::withAlpha(KitPalette::brandBlue, 0.1);
    const QColor colour = selected ? selectedColor : KitPalette::color(KitPalette::greyText);
    const QString text = LocKey(entry.page, entry.key).text();

    auto* row = new RoundedBox(selected ? ground : QColor(Qt::transparent), std::nullopt, 8);
    row->setObjectName(QStringLiteral("menu_entry_row"));
    row->setProperty("selected", selected);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(collapsed_ ? 0 : 12, 10, collapsed_ ? 0 : 8, 10);
    line->setSpacing(12);
    auto* icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("menu_entry_icon"));
    icon->setFixedSize(iconSize, iconSize);
    icon->setPixmap(entry.icon ? MaterialIconFont::pixmap(entry.icon, colour, iconSize, devicePixelRatioF())
                               : KitIcons::icon(KitIcons::Kind::Goal, colour, iconSize).pixmap(iconSize));
    if (collapsed_) {
        line->addWidget(icon, 1, Qt::AlignCenter);
        row->setToolTip(text);
        delete badge;
    } else {
        line->addWidget(icon);
        auto* label = new PlainLabel(text, row);
        label->setObjectName(QStringLiteral("menu_entry_text"));
        KitTextStyle::boldFace(16, colour).applyTo(label);
        line->addWidget(label, 1);
        if (badge) {
            auto* box = new QWidget(row);
            box->setFixedWidth(badgeBoxWidth);
            auto* boxLine = new QHBoxLayout(box);
            boxLine->setContentsMargins(0, 0, 0, 0);
            badge->setParent(box);
            boxLine->addWidget(badge, 0, Qt::AlignCenter);
            line->addWidget(box);
        }
    }
    auto* well = new InkWellT(row, entry.onTap, entry.page + QStringLiteral("::") + entry.key);
    well->setHoverColor(ground);
    well->setBorderRadius(8);
    well->setCursor(Qt::PointingHandCursor);
    well->setProperty("selected", selected);
    if (collapsed_)
        well->setToolTip(text);
    return well;
}

void MobileParentSettingsView::build()
{
    HubStreams& streams = s_.hub.streams();
    // The account as the hub holds it now; the shell builds the menu again when it changes.
    const std::optional<Account> account = streams.selectedAccount.currentValue();
    const bool webHistory = account && account->isFeautureEnabled(AccountFeatures::WEB_BLOCKING);
    const std::optional<QString> id = accountId_;
    NavigationService& nav = NavigationService::instance();
    const auto go = [&nav, id](void (NavigationService::*operation)(const std::optional<QString>&)) {
        return [&nav, id, operation] { (nav.*operation)(id); };
    };

    QList<Entry> entries {
        { "global", "dashboard", glyph(0xe9b0, 0xe871), DesktopRouter::mainRoute,
            [&nav] { nav.navigateToDashboard(); } },
        { "global", "activities", 0xe862, DesktopRouter::activitiesRoute,
            [&nav] { nav.navigateToActivities(DocumentMap {}); }, false, false, BadgeKind::activities },
        { "global", "goals", 0, DesktopRouter::goalsRoute, [&nav] { nav.navigateToGoals(); }, false, false,
            BadgeKind::goals },
        { "global", "transactions", 0xe850, DesktopRouter::transactionsRoute,
            go(&NavigationService::navigateToTransactions) },
        { "global", "sessions", 0xe8b5, DesktopRouter::sessionsRoute,
            go(&NavigationService::navigateToSessions), false, true },
        { "drawer_mobile", "manage_users", 0xe7fd, DesktopRouter::avatarsRoute,
            go(&NavigationService::navigateToAvatars) },
        { "app_constants", "pagetitle_devices", 0xe1b1, DesktopRouter::devicesRoute,
            [&nav] { nav.navigateToDevices(); } },
        { "drawer_mobile", "tid_modes_manage", 0xe574, DesktopRouter::modesRoute,
            go(&NavigationService::navigateToModes), false, true },
        { "drawer_mobile", "manage_always_allowed_apps", 0xe86c, std::nullopt,
            [this] {
                // A popup over the current section, which stays as it is.
                [](QWidget* on) -> QCoro::Task<void> {
                    co_await ScreenOpeners::shared().openView(on,
                        QStringLiteral("AlwaysAllowedAppCategoryDialog"), {},
                        ScreenOpeners::Presentation::popup);
                }(window());
            } },
        { "drawer_mobile", "menu_app_categories", 0xe5c3, DesktopRouter::appCategoriesRoute,
            go(&NavigationService::navigateToAppCategories), false, true },
        { "drawer_mobile", "menu_bonuses", 0xe8f6, DesktopRouter::bonusesRoute,
            go(&NavigationService::navigateToBonuses) },
        { "drawer_mobile", "menu_rewards", glyph(0xea23, 0xe8d0), DesktopRouter::rewardsRoute,
            go(&NavigationService::navigateToRewards), false, true },
        { "drawer_mobile", "menu_ideas_and_issues", glyph(0xe79a, 0xe90f), DesktopRouter::ideasAndIssuesRoute,
            go(&NavigationService::navigateToIdeasAndIssues) },
    };
    if (webHistory) {
        entries.append({ "web_history", "page_title", 0xe80b, DesktopRouter::webHistoryRoute,
            go(&NavigationService::navigateToWebHistory) });
    }
    const Entry surveys { "surveys", "surveys", 0xe801, DesktopRouter::surveysRoute,
        go(&NavigationService::navigateToSurveys), isSuperAdmin_, false, BadgeKind::surveys };
    const int surveysAt = entries.size();
    entries.append({ "page_historical_learning_cards", "title", 0xe80c, DesktopRouter::learningCardsRoute,
        go(&NavigationService::navigateToLearningCards), false, true });
    // Every parent's: the rules screen is the one place to see and end the rules a block or
    // an access pass made; staff see it in their amber.
    entries.append({ "app_constants", "pagetitle_mode_rules", glyph(0xf1c2, 0xe90e),
        DesktopRouter::modeRulesRoute, go(&NavigationService::navigateToModeRules), isSuperAdmin_ });
    entries.append({ "app_constants", "pagetitle_events_log", 0xe616, DesktopRouter::eventsRoute,
        [&nav] { nav.navigateToEvents(); } });
    entries.append({ "app_constants", "pagetitle_daily_summaries", 0xe85c, DesktopRouter::dailySummariesRoute,
        go(&NavigationService::navigateToDailySummaries), false, true });
    entries.append({ "drawer_mobile", "menu_account_settings", 0xe8b8, DesktopRouter::accountSettingsRoute,
        go(&NavigationService::navigateToAccountSettings) });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("parent_menu_entries"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(collapsed_ ? 8 : 12, 8, collapsed_ ? 8 : 12, 16);
    column->setSpacing(2);

    const auto badgeOf = [&streams](BadgeKind kind) -> QWidget* {
        switch (kind) {
        case BadgeKind::activities:
            return new ActivitiesWaitingApprovalBadge(streams.todaysAvatarsAgenda);
        case BadgeKind::goals:
            return new UnlockedGoalsWaitingApprovalBadge(streams.listOfUnlockedGoals);
        default:
            return nullptr;
        }
    };
    const auto addEntry = [&](const Entry& entry) {
        column->addWidget(drawButton(entry, badgeOf(entry.badge)));
        if (entry.groupEnd) {
            column->addSpacing(6);
            auto* divider = new Divider(list);
            divider->setObjectName(QStringLiteral("menu_divider"));
            column->addWidget(divider);
            column->addSpacing(6);
        }
    };
    for (int i = 0; i < entries.size(); ++i) {
        if (i == surveysAt) {
            // Absent for a parent with nothing left to answer; always there for staff.
            auto* pending = new SurveysPendingBuilder(
                SurveysPendingBuilder::Sources::of(s_.surveys, streams, s_.holder),
                [this, surveys](int count, QWidget* parent) -> QWidget* {
                    if (!isSuperAdmin_ && count == 0)
                        return nullptr;
                    CountBadge* badge = nullptr;
                    if (!collapsed_) {
                        badge = new CountBadge;
                        badge->setObjectName(QStringLiteral("surveys_to_vote_badge"));
                        badge->setCount(count);
                    }
                    QWidget* button = drawButton(surveys, badge);
                    button->setParent(parent);
                    return button;
                },
                list);
            pending->setObjectName(QStringLiteral("surveys_pending_entry"));
            column->addWidget(pending);
        }
        addEntry(entries.at(i));
    }
    column->addSpacing(16);
    column->addStretch(1);
    scroll->setWidget(list);
    outer->addWidget(scroll);
}

} // namespace zentavo

#include "moc_mobile_parent_settings_view.cpp"
