/*
 * Builds the web app over a signed-out principal and named stub pages, then checks its title, its
 * first page and how it rebuilds itself when the language changes. The fixture sets the language
 * before the app exists, and the tests later change it through the same two calls: one sets the
 * locale and the other announces it on the stream. Language and navigation context are shared by
 * the whole process, so a test that switches language has to switch it back.
 */
#include "app/web_app.h"
#include "foundation/lang_enum.h"
#include "foundation/language_state.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "support/app/named_web_pages.h"
#include "support/foundation/fake_clock.h"
#include "support/widgets/navigation_fixture.h"
#include "widgets/layout/in_app_browser_banner.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"

#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

// The app is declared last and so destroyed first, while the holder and the log it was given by
// reference are still alive.
struct AppFixture {
    AppFixture()
        : log([] { return nullptr; })
    {
        // Set before the app is built, because the app's key contains the language, as in
        // MaterialWebApp_en_k1.
        LanguageState::setSelectedAppLocale(LangEnum::EN);
        LanguageState::selectedLangStreamController().add(LangEnum::EN);
        app = std::make_unique<WebApp>(WebApp::Dependencies {
            *nav.holder,
            {},
            [] { return Principal::signedOut(); },
            log,
            namedWebPages(),
            QStringLiteral("k1"),
        });
    }

    QString top() const
    {
        // No page gives an empty name, so a comparison fails instead of reading through null.
        const QWidget* page = app->navigator()->currentPage();
        return page ? page->objectName() : QString();
    }

    FakeClock clock;
    NavigationFixture nav;
    LogService log;
    std::unique_ptr<WebApp> app;
};

} // namespace

class TestWebApp : public QObject {
    Q_OBJECT

private slots:
    void title_data();
    void title();
    void startsAtTheSplashInsideTheBanner();
    void languageChangeRebuildsFromTheFirstRoute();
    void eightLanguagesInOrder();
};

void TestWebApp::title_data()
{
    QTest::addColumn<QString>("buildType");
    QTest::addColumn<QString>("title");
    QTest::newRow("stage") << "stage"
                           << "STAGE: Zentavo";
    QTest::newRow("prod") << "prod"
                          << "Zentavo";
    QTest::newRow("local") << "local"
                           << "DEV: Zentavo";
}

void TestWebApp::title()
{
    QFETCH(QString, buildType);
    QFETCH(QString, title);
    QCOMPARE(WebApp::titleFor(buildType), title);
}

void TestWebApp::startsAtTheSplashInsideTheBanner()
{
    AppFixture f;
    QCOMPARE(f.top(), QStringLiteral("/splash"));
    QCOMPARE(f.app->navigator()->depth(), 1);
    // The navigator sits inside the banner, which is there even while it shows nothing.
    QCOMPARE(f.app->banner()->child(), f.app->navigator());
    QVERIFY(!f.app->banner()->bannerShown());
    QCOMPARE(f.app->store().page(), QStringLiteral("/splash"));
    // Code without a screen reaches this navigator.
    QCOMPARE(NavigationService::instance().context(), f.app->navigator());
    QCOMPARE(f.app->appKey(), QStringLiteral("MaterialWebApp_en_k1"));
}

void TestWebApp::languageChangeRebuildsFromTheFirstRoute()
{
    AppFixture f;
    f.app->navigator()->pushNamed(QStringLiteral("/devices?redirectDeviceId=d1"));
    QCOMPARE(f.top(), QStringLiteral("WebMainScreen"));
    // A QPointer turns null when its object is destroyed, which tells a replaced navigator from
    // one that was kept.
    const QPointer<Navigator> first = f.app->navigator();

    // The same language again changes nothing.
    LanguageState::selectedLangStreamController().add(LangEnum::EN);
    // Gives a rebuild put off to the event loop its chance to run before the test claims that none
    // happened.
    QCoreApplication::processEvents();
    QVERIFY(first);
    QCOMPARE(f.app->navigator(), first.data());

    // The old pages go after the turn that told the change.
    LanguageState::setSelectedAppLocale(LangEnum::DE);
    LanguageState::selectedLangStreamController().add(LangEnum::DE);
    // The old navigator outlives the call that announced the change, so code still running in it
    // is not cut off.
    QVERIFY(first);
    // Turns the event loop until the old navigator is really gone.
    QTRY_VERIFY(!first);
    QCOMPARE(f.app->appKey(), QStringLiteral("MaterialWebApp_de_k1"));
    // The pushed devices page is not carried over: the new navigator holds the splash alone.
    QCOMPARE(f.app->navigator()->depth(), 1);
    QCOMPARE(f.top(), QStringLiteral("/splash"));
    QCOMPARE(NavigationService::instance().context(), f.app->navigator());
    // The locale is process-wide, so it is put back for whatever runs next.
    LanguageState::setSelectedAppLocale(LangEnum::EN);
}

void TestWebApp::eightLanguagesInOrder()
{
    QStringList names;
    // Only the language part of a name such as en_US is kept, so the check covers order and
    // language but not the country.
    for (const QLocale& locale : WebApp::supportedLocales())
        names.append(locale.name().left(2));
    QCOMPARE(names.join(QLatin1Char(' ')), QStringLiteral("en uk es pt de fr fi ja"));
}

QTEST_MAIN(TestWebApp)
#include "test_web_app.moc"
