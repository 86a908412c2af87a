#include "hub/desktop_app_restriction.h"
#include "model/app_category.h"
#include "model/avatar.h"
#include "model/profile.h"
#include "support/foundation/scoped_localisations.h"

#include <QTest>

using namespace zentavo;
using testing::ScopedLocalisations;

namespace {

AppCategory category(const QString& id, const QStringList& names, bool alwaysAllowed = false)
{
    AppCategory::Fields fields;
    fields.name = id;
    if (alwaysAllowed)
        fields.defaultAppCategory = AppCategory::alwaysAllowed;
    for (const QString& name : names)
        fields.windowsApps.append(AppIdentifier(name, std::nullopt, std::nullopt));
    return AppCategory(id, fields);
}

// The family's categories: the always-allowed one, the mode's own picks and two others.
QList<AppCategory> categories()
{
    return { category(QStringLiteral("always"), { "explorer" }, true),
        category(QStringLiteral("m1_blocked_apps"), { "game", "chat", "game" }),
        category(QStringLiteral("m1_allowed_apps"), { "notes", "regedit" }),
        category(QStringLiteral("games"), { "racer", "cmd" }),
        category(QStringLiteral("school"), { "atlas" }) };
}

Avatar avatar(UserType type)
{
    Avatar::Fields fields;
    fields.userType = type;
    return Avatar(QStringLiteral("av"), fields);
}

const DesktopAppRestriction::Texts texts { .childRestricted = { "regedit", "cmd" },
    .exceptions = { "explorer", "taskmgr" },
    .builtInMinimum = { "zentavo" } };

} // namespace

Q_DECLARE_METATYPE(Profile::Fields)
Q_DECLARE_METATYPE(DesktopAppRestriction::Lists)

class TestDesktopAppRestriction : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsFollowTheModeAndTheChild_data()
    {
        QTest::addColumn<Profile::Fields>("mode");
        QTest::addColumn<UserType>("type");
        QTest::addColumn<AppsManageMode>("appsMode");
        QTest::addColumn<DesktopAppRestriction::Lists>("lists");

        using Lists = DesktopAppRestriction::Lists;
        QTest::newRow("all apps, child: the child-restricted list")
            << Profile::Fields {} << UserType::CHILD << AppsManageMode::ALL_APPS_ALLOWED
            << Lists { {}, { "regedit", "cmd" } };
        QTest::newRow("all apps, parent: nothing") << Profile::Fields {} << UserType::ACCOUNT_MANAGER
                                                   << AppsManageMode::ALL_APPS_ALLOWED << Lists {};
        QTest::newRow("simple restrict wins over allow categories, a name listed twice once")
            << Profile::Fields { .allowApps = true, .simpleRestrictApps = true } << UserType::CHILD
            << AppsManageMode::RESTRICT_SOME_APPS << Lists { {}, { "game", "chat", "regedit", "cmd" } };
        QTest::newRow("restrict categories")
            << Profile::Fields { .restrictApps = true, .blockedCategories = { "games", "unknown" } }
            << UserType::ACCOUNT_MANAGER << AppsManageMode::RESTRICT_SOME_APP_CATEGORIES
            << Lists { {}, { "racer", "cmd" } };
        QTest::newRow("simple allow, child: restricted picks removed")
            << Profile::Fields { .simpleAllowApps = true } << UserType::CHILD
            << AppsManageMode::ALLOW_SOME_APPS << Lists { { "explorer", "notes", "taskmgr", "zentavo" }, {} };
        QTest::newRow("allow categories, parent keeps restricted names")
            << Profile::Fields { .allowApps = true, .allowedCategories = { "games", "school" } }
            << UserType::ACCOUNT_MANAGER << AppsManageMode::ALLOW_SOME_APP_CATEGORIES
            << Lists { { "explorer", "racer", "cmd", "atlas", "taskmgr", "zentavo" }, {} };
        QTest::newRow("allow categories, child loses them even from a category")
            << Profile::Fields { .allowApps = true, .allowedCategories = { "games" } } << UserType::CHILD
            << AppsManageMode::ALLOW_SOME_APP_CATEGORIES
            << Lists { { "explorer", "racer", "taskmgr", "zentavo" }, {} };
    }
    void listsFollowTheModeAndTheChild()
    {
        QFETCH(Profile::Fields, mode);
        QFETCH(UserType, type);
        QFETCH(AppsManageMode, appsMode);
        QFETCH(DesktopAppRestriction::Lists, lists);
        const Profile profile(QStringLiteral("m1"), mode);
        QCOMPARE(DesktopAppRestriction::appsManageMode(profile), appsMode);
        const DesktopAppRestriction::Lists computed
            = DesktopAppRestriction::compute(avatar(type), profile, categories(), texts);
        QCOMPARE(computed.allowed, lists.allowed);
        QCOMPARE(computed.blocked, lists.blocked);
    }

    void anAllowListAlwaysHoldsThisProgram()
    {
        // Neither the texts nor the categories name it, and a child-restricted text naming it
        // does not take it out either.
        const DesktopAppRestriction::Texts bare {
            .childRestricted = { "zentavo" }, .exceptions = {}, .builtInMinimum = { "zentavo" }
        };
        const Profile mode(QStringLiteral("m1"), Profile::Fields { .simpleAllowApps = true });
        const DesktopAppRestriction::Lists lists
            = DesktopAppRestriction::compute(avatar(UserType::CHILD), mode, {}, bare);
        QCOMPARE(lists.allowed, QStringList { "zentavo" });
    }

    void configuredListsReadMissingTextsAsEmpty_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("missing") << std::optional<QString>() << QStringList {};
        QTest::newRow("empty") << std::optional<QString>(QString()) << QStringList {};
        QTest::newRow("pieces trimmed, empty ones dropped") << std::optional<QString>(
            QStringLiteral(" explorer.exe, ,dwm.exe ")) << QStringList { "explorer.exe", "dwm.exe" };
    }
    void configuredListsReadMissingTextsAsEmpty()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QStringList, list);
        ScopedLocalisations localisations;
        if (text)
            localisations.setDefault(
                { { QStringLiteral("global"), QStringLiteral("windows_apps_exceptions"), *text } });
        QCOMPARE(DesktopAppRestriction::configuredList(QStringLiteral("windows_apps_exceptions")), list);
        QCOMPARE(DesktopAppRestriction::configuredTexts({ "zentavo" }).exceptions, list);
    }
};

QTEST_GUILESS_MAIN(TestDesktopAppRestriction)
#include "test_desktop_app_restriction.moc"
