#include "hub/desktop_app_restriction.h"

#include "foundation/loc_key.h"
#include "model/app_category.h"
#include "model/avatar.h"
#include "model/profile.h"

#include <QSet>

namespace zentavo {

namespace {

// The process names of the categories that pass, each once, in first-seen order.
template <class Pick> void appendNames(QStringList& names, const QList<AppCategory>& categories, Pick pick)
{
    QSet<QString> seen(names.begin(), names.end());
    for (const AppCategory& category : categories) {
        if (!pick(category))
            continue;
        for (const AppIdentifier& app : category.fields().windowsApps) {
            if (!seen.contains(app.identifier())) {
                seen.insert(app.identifier());
                names.append(app.identifier());
            }
        }
    }
}

void appendMissing(QStringList& names, const QStringList& more)
{
    for (const QString& name : more) {
        if (!names.contains(name))
            names.append(name);
    }
}

QStringList without(const QStringList& names, const QStringList& removed)
{
    const QSet<QString> drop(removed.begin(), removed.end());
    QStringList kept;
    for (const QString& name : names) {
        if (!drop.contains(name))
            kept.append(name);
    }
    return kept;
}

} // namespace

AppsManageMode DesktopAppRestriction::appsManageMode(const Profile& mode)
{
    const Profile::Fields& f = mode.fields();
    if (f.simpleRestrictApps)
        return AppsManageMode::RESTRICT_SOME_APPS;
    if (f.simpleAllowApps)
        return AppsManageMode::ALLOW_SOME_APPS;
    if (f.restrictApps)
        return AppsManageMode::RESTRICT_SOME_APP_CATEGORIES;
    if (f.allowApps)
        return AppsManageMode::ALLOW_SOME_APP_CATEGORIES;
    return AppsManageMode::ALL_APPS_ALLOWED;
}

DesktopAppRestriction::Lists DesktopAppRestriction::compute(
    const Avatar& avatar, const Profile& mode, const QList<AppCategory>& categories, const Texts& texts)
{
    const bool child = !avatar.isAdmin();
    const QStringList childRestricted = child ? texts.childRestricted : QStringList {};
    const QString blockedAppsId = mode.id() + QStringLiteral("_blocked_apps");
    const QString allowedAppsId = mode.id() + QStringLiteral("_allowed_apps");
    const QStringList& blockedCategories = mode.fields().blockedCategories;
    const QStringList& allowedCategories = mode.fields().allowedCategories;

    Lists lists;
    const auto allowList = [&](auto pickOwn) {
        appendNames(
            lists.allowed, categories, [](const AppCategory& c) { return c.isAlwaysAllowedCategory(); });
        appendNames(lists.allowed, categories, pickOwn);
        appendMissing(lists.allowed, texts.exceptions);
        lists.allowed = without(lists.allowed, childRestricted);
        // Never an allow list without this program: it would end the enforcement itself.
        appendMissing(lists.allowed, texts.builtInMinimum);
    };
    switch (appsManageMode(mode)) {
    case AppsManageMode::ALL_APPS_ALLOWED:
        lists.blocked = childRestricted;
        break;
    case AppsManageMode::RESTRICT_SOME_APPS:
        appendNames(lists.blocked, categories, [&](const AppCategory& c) { return c.id() == blockedAppsId; });
        lists.blocked.append(childRestricted);
        break;
    case AppsManageMode::RESTRICT_SOME_APP_CATEGORIES:
        appendNames(lists.blocked, categories,
            [&](const AppCategory& c) { return blockedCategories.contains(c.id()); });
        lists.blocked.append(childRestricted);
        break;
    case AppsManageMode::ALLOW_SOME_APPS:
        allowList([&](const AppCategory& c) { return c.id() == allowedAppsId; });
        break;
    case AppsManageMode::ALLOW_SOME_APP_CATEGORIES:
        allowList([&](const AppCategory& c) { return allowedCategories.contains(c.id()); });
        break;
    }
    return lists;
}

DesktopAppRestriction::Texts DesktopAppRestriction::configuredTexts(const QStringList& builtInMinimum)
{
    return Texts { .childRestricted = configuredList(QStringLiteral("windows_apps_child_restricted")),
        .exceptions = configuredList(QStringLiteral("windows_apps_exceptions")),
        .builtInMinimum = builtInMinimum };
}

QStringList DesktopAppRestriction::configuredList(const QString& key)
{
    const LocKey text(QStringLiteral("global"), key);
    if (text.text() == text.joinedKey())
        return {};
    return text.array();
}

} // namespace zentavo
