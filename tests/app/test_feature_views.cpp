#include "app/app_startup.h"
#include "app/globals_provider.h"
#include "app/service_registry.h"
#include "app/web_page_makers.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "hub/global_data_holder.h"
#include "support/foundation/finish_task.h"
#include "support/host/fake_native_host.h"
#include "ui/activities/dialogs/create_activity_child_style_dialog.h"
#include "ui/activities/dialogs/create_activity_dialog.h"
#include "ui/activities/dialogs/mobile_preview_activity.h"
#include "ui/child_dashboard/child_dashboard_services.h"
#include "ui/maps/family_map_view.h"
#include "ui/super_admin/super_admin_dashboard_view.h"
#include "widgets/navigation/page_route.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/navigation/route_settings.h"
#include "widgets/navigation/web_router.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zentavo;

namespace {

// Views the screens open by name that are not built yet: the openers show a placeholder for
// them. A view that lands is registered in feature_views.cpp and leaves this list.
const QSet<QString> knownPlaceholders {};

QString sourceRoot()
{
    const QString root = qEnvironmentVariable("ZENTAVO_SOURCE_DIR");
    return root.isEmpty() ? QStringLiteral(".") : root;
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text between the parenthesis that opens at `from` and the one that closes it.
QString argumentsAt(const QString& text, qsizetype from)
{
    int depth = 1;
    qsizetype at = from;
    while (depth > 0 && at < text.size()) {
        if (text.at(at) == QLatin1Char('('))
            ++depth;
        else if (text.at(at) == QLatin1Char(')'))
            --depth;
        ++at;
    }
    return text.mid(from, at - from);
}

// Every view name the screens (src/ui, src/widgets) open or make by name, with a file that
// names it: the names given to a call of an opener (openView, makeView, openDialog and the
// screens' own open… helpers), to a variable named view, name or screen, and in a table of
// names handed to makeView.
QHash<QString, QString> namesTheScreensOpen()
{
    static const QRegularExpression literal(
        QStringLiteral(R"re(QStringLiteral\("([A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*)"\))re"));
    static const QRegularExpression call(QStringLiteral(R"re(\b(\w*[Oo]pen\w*|makeView)\s*\()re"));
    static const QRegularExpression variable(QStringLiteral(R"re(\b(?:view|name|screen)\s*=\s*([^;]+);)re"));
    static const QRegularExpression tableEntry(
        QStringLiteral(R"re((?<!QStringLiteral\()"([A-Z][a-z0-9]+[A-Z][A-Za-z0-9]*)")re"));
    QHash<QString, QString> names;
    const auto collect = [&names](const QString& text, const QString& file) {
        for (const QRegularExpressionMatch& match : literal.globalMatch(text))
            names.insert(match.captured(1), file);
    };
    for (const QString& folder : { QStringLiteral("src/ui"), QStringLiteral("src/widgets") }) {
        QDirIterator files(sourceRoot() + QLatin1Char('/') + folder, { QStringLiteral("*.cpp") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString text = readAll(path);
            const QString file = path.mid(sourceRoot().size() + 1);
            for (const QRegularExpressionMatch& match : call.globalMatch(text)) {
                // The base openers' log of a view they cannot open names no view to register.
                if (match.captured(1).endsWith(QLatin1String("NotOpened")))
                    continue;
                collect(argumentsAt(text, match.capturedEnd()), file);
            }
            for (const QRegularExpressionMatch& match : variable.globalMatch(text))
                collect(match.captured(1), file);
            if (text.contains(QLatin1String("makeView(QString::fromLatin1("))) {
                for (const QRegularExpressionMatch& match : tableEntry.globalMatch(text))
                    names.insert(match.captured(1), file);
            }
        }
    }
    return names;
}

// The classes declared in the screens' and the kit's headers.
QSet<QString> landedClasses()
{
    static const QRegularExpression declared(
        QStringLiteral(R"(^class\s+(\w+)\b[^;\n]*$)"), QRegularExpression::MultilineOption);
    QSet<QString> classes;
    for (const QString& folder : { QStringLiteral("src/ui"), QStringLiteral("src/widgets") }) {
        QDirIterator files(sourceRoot() + QLatin1Char('/') + folder, { QStringLiteral("*.h") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            for (const QRegularExpressionMatch& match : declared.globalMatch(readAll(files.next())))
                classes.insert(match.captured(1));
        }
    }
    return classes;
}

} // namespace

class TestFeatureViews : public QObject {
    Q_OBJECT

private:
    SecurePlatform::ScopedOverride platform_ { SecurePlatform::Kind::Linux };
    QTemporaryDir dir_;
    FakeNativeHost host_;
    std::unique_ptr<AppStartup> startup_;

    PageScreenOpeners& openers() { return startup_->root()->services().get<PageScreenOpeners>(); }

private Q_SLOTS:
    void initTestCase()
    {
        AppSharedPreferences::setEnvForTesting(AppSharedPreferences::env());
        startup_ = std::make_unique<AppStartup>(AppStartup::Options {
            .dataFolder = dir_.path(), .host = &host_, .serveLoopback = false, .showWindow = false });
        QVERIFY(finish(startup_->run(), 30'000).ok());
        QVERIFY(startup_->root());
    }

    void cleanupTestCase()
    {
        startup_.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    // A view that exists is registered wherever a screen opens it by name; only views not
    // built yet may show a placeholder, and the list of those holds no registered view.
    void everyViewTheScreensOpenByNameIsRegisteredOrNotBuiltYet()
    {
        const QHash<QString, QString> opened = namesTheScreensOpen();
        QVERIFY2(opened.contains(QStringLiteral("MobileSwitchUserView")), "the name scan finds nothing");
        const QStringList names = openers().namedViews();
        const QSet<QString> registered(names.cbegin(), names.cend());
        const QSet<QString> classes = landedClasses();
        QStringList faults;
        for (auto it = opened.cbegin(); it != opened.cend(); ++it) {
            if (registered.contains(it.key()))
                continue;
            if (classes.contains(it.key()))
                faults.append(it.key() + QStringLiteral(" (") + it.value()
                    + QStringLiteral("): built, not registered"));
            else if (!knownPlaceholders.contains(it.key()))
                faults.append(it.key() + QStringLiteral(" (") + it.value()
                    + QStringLiteral("): not registered, not a known placeholder"));
        }
        for (const QString& placeholder : knownPlaceholders) {
            if (registered.contains(placeholder) || classes.contains(placeholder))
                faults.append(placeholder + QStringLiteral(": built, still listed as a placeholder"));
        }
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Each registered name makes its own view; those that read a selected family's records, or
    // are handed the records they work on, make nothing without them (their own tests make them).
    void aRegisteredNameMakesItsView()
    {
        const QSet<QString> needAFamily { QStringLiteral("StepsWidget"), QStringLiteral("BlockUserDialog"),
            QStringLiteral("AccessPassUserDialog"), QStringLiteral("ManageActivityScheduleDialog"),
            QStringLiteral("DeleteScheduledActivityDialog"), QStringLiteral("BonusDialog"),
            QStringLiteral("GoalPreview"), QStringLiteral("UnlockGoalConfirmationDialog"),
            QStringLiteral("UnlockedGoalCard") };
        for (const QString& name : openers().namedViews()) {
            if (needAFamily.contains(name))
                continue;
            std::unique_ptr<QWidget> view = openers().makeView(name, {});
            QVERIFY2(view, qPrintable(name));
            QCOMPARE(
                QString::fromLatin1(view->metaObject()->className()).section(QStringLiteral("::"), -1), name);
        }
    }

    // The family map as the parent home places it (the card) and as a full view.
    void theFamilyMapTakesItsType()
    {
        for (const auto& [type, expected] : { std::pair { "COMPACT", FamilyMapViewType::COMPACT },
                 std::pair { "FULL", FamilyMapViewType::FULL } }) {
            std::unique_ptr<QWidget> view
                = openers().makeView(QStringLiteral("FamilyMapView"), QVariantMap { { "type", type } });
            auto* map = qobject_cast<FamilyMapView*>(view.get());
            QVERIFY(map);
            QCOMPARE(map->type(), expected);
        }
    }

    // The sessions views with the arguments their callers give (the section's none, a child's
    // tab, the child's sheet, a row, the device health panel, a card's status).
    void theSessionsViewsOpenWithTheirCallersArguments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::newRow("section") << QStringLiteral("SessionsScreenMobileWeb") << QVariantMap {};
        QTest::newRow("child's tab") << QStringLiteral("SessionsScreenMobileWeb")
                                     << QVariantMap { { "avatarId", "c1" }, { "filterType", "DATA_GRID" } };
        QTest::newRow("manual for a child")
            << QStringLiteral("AddManualSessionDialog") << QVariantMap { { "avatarId", "c1" } };
        QTest::newRow("manual") << QStringLiteral("AddManualSessionDialog") << QVariantMap {};
        QTest::newRow("detail") << QStringLiteral("SessionDetailDialog")
                                << QVariantMap { { "sessionId", "s1" } };
        QTest::newRow("device sheet")
            << QStringLiteral("MobileDeviceSessionsOverlay") << QVariantMap { { "deviceId", "pc" } };
        QTest::newRow("status") << QStringLiteral("DeviceStatusIcon") << QVariantMap { { "status", "LIVE" } };
    }
    void theSessionsViewsOpenWithTheirCallersArguments()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, arguments);
        std::unique_ptr<QWidget> view = openers().makeView(name, arguments);
        QVERIFY(view);
        QCOMPARE(
            QString::fromLatin1(view->metaObject()->className()).section(QStringLiteral("::"), -1), name);
    }

    // The goal and bonus views with their callers' arguments: a goal or bonus the hub does not
    // list makes no view; the notice and a new bonus need nothing.
    void theGoalAndBonusViewsOpenWithTheirCallersArguments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<bool>("made");
        QTest::newRow("preview of an unlisted goal")
            << QStringLiteral("GoalPreview") << QVariantMap { { "goalId", "gone" }, { "avatarId", "c1" } }
            << false;
        QTest::newRow("confirmation of an unlisted goal")
            << QStringLiteral("UnlockGoalConfirmationDialog")
            << QVariantMap { { "goalId", "gone" }, { "gemsLeft", 3.0 } } << false;
        QTest::newRow("notice") << QStringLiteral("UnlockedGoalSentDialog") << QVariantMap {} << true;
        QTest::newRow("new bonus") << QStringLiteral("BonusDialog") << QVariantMap { { "saveAction", "add" } }
                                   << true;
        QTest::newRow("unlisted bonus")
            << QStringLiteral("BonusDialog")
            << QVariantMap { { "saveAction", "update" }, { "bonusId", "gone" } } << false;
        QTest::newRow("goals section on the requests tab")
            << QStringLiteral("GoalsScreenMobileWeb") << QVariantMap { { "initialInnerTabIndex", "1" } }
            << true;
        QTest::newRow("card of an unlisted request")
            << QStringLiteral("UnlockedGoalCard") << QVariantMap { { "unlockedGoalId", "gone" } } << false;
    }
    void theGoalAndBonusViewsOpenWithTheirCallersArguments()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, arguments);
        QFETCH(bool, made);
        std::unique_ptr<QWidget> view = openers().makeView(name, arguments);
        QCOMPARE(view != nullptr, made);
        if (view)
            QCOMPARE(
                QString::fromLatin1(view->metaObject()->className()).section(QStringLiteral("::"), -1), name);
    }

    // The activity views by name with their callers' arguments, and the child dashboard's two
    // pages: the real views. An occurrence of a schedule comes as the record (it has no id).
    void theActivityViewsOpenWithTheirCallersArguments()
    {
        Activity::Fields fields;
        fields.parentScheduleId = QStringLiteral("s1");
        const Activity occurrence(std::nullopt, fields);
        std::unique_ptr<QWidget> preview = openers().makeView(QStringLiteral("MobilePreviewActivity"),
            { { QStringLiteral("activity"), QVariant::fromValue(occurrence) },
                { QStringLiteral("showAssignees"), true } });
        auto* shown = qobject_cast<MobilePreviewActivity*>(preview.get());
        QVERIFY(shown);
        QCOMPARE(shown->shownActivity(), std::optional<Activity>(occurrence));
        QVERIFY(qobject_cast<CreateActivityDialog*>(
            openers()
                .makeView(QStringLiteral("CreateActivityDialog"),
                    { { QStringLiteral("avatarId"), QStringLiteral("c1") } })
                .get()));
        ChildDashboardPages& pages = startup_->root()->services().get<ChildDashboardServices>().pages;
        QVERIFY(qobject_cast<MobilePreviewActivity*>(pages.mobilePreviewActivity(occurrence).get()));
        QVERIFY(qobject_cast<CreateActivityChildStyleDialog*>(
            pages.createActivityChildStyleDialog(QStringLiteral("c1")).get()));
    }

    // The web build's page makers build the console's one frame for each of its routes.
    void everyConsoleRouteBuildsTheConsoleFrame()
    {
        ServiceRegistry& services = startup_->root()->services();
        WebRouter router(
            services.get<GlobalDataHolder>(), webPageMakers(services), [] { return Principal::admin(); },
            LogService::instance());
        for (const QString& route : WebRouter::superAdminRoutes()) {
            const std::unique_ptr<PageRoute> made = router.generateRoute(RouteSettings { route, {} });
            const std::unique_ptr<QWidget> page = made->buildPage();
            const bool frame = qobject_cast<SuperAdminDashboardView*>(page.get())
                || page->findChild<SuperAdminDashboardView*>();
            QVERIFY2(frame, qPrintable(route));
        }
    }

    // The child card opens a session's details through the typed opener: the real dialog.
    void theTypedSessionDetailOpensTheDialog()
    {
        QWidget context;
        context.show();
        [](PageScreenOpeners& openers, QWidget* on) -> QCoro::Task<void> {
            co_await openers.openSessionDetailDialog(on, QStringLiteral("s1"));
        }(openers(), &context);
        bool found = false;
        for (QWidget* widget : QApplication::allWidgets())
            found = found
                || QString::fromLatin1(widget->metaObject()->className())
                       .endsWith(QLatin1String("SessionDetailDialog"));
        QVERIFY(found);
    }
};

QTEST_MAIN(TestFeatureViews)
#include "test_feature_views.moc"
