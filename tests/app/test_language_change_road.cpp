#include "foundation/lang_enum.h"
#include "hub/global_data_holder.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "ui/main/dashboard_screen_new.h"
#include "ui/web_main/web_main_screen.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/navigation/desktop_router.h"

#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

const QString languageField = QStringLiteral("page_account_settings::language");

// Chooses Spanish in the account settings, as the parent would, and waits until the family's
// record holds it.
bool chooseSpanish(ProgramRig& rig)
{
    auto* field = dynamic_cast<InputDropdownFieldBase*>(rig.waitForControl(languageField));
    if (!field || !rig.click(languageField) || !field->setTestValue(title(LangEnum::ES)))
        return false;
    const QString account
        = rig.services().get<GlobalDataHolder>().accountId().currentValue().value_or(QString());
    return rig.waitFor([&rig, &account] {
        const std::optional<DocumentMap> stored = rig.document(QStringLiteral("accounts/") + account);
        return stored && stored->value(QStringLiteral("lang")).toText() == QLatin1String("es");
    });
}

} // namespace

// A language chosen in the account settings builds every screen again in it, and the parent is
// back on the account settings, not on the home.
class TestLanguageChangeRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onThePcTheParentStaysOnTheSettings()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(rig.click(QStringLiteral("drawer_mobile::menu_account_settings")));
        QVERIFY(chooseSpanish(rig));
        QVERIFY(rig.waitFor([&rig] {
            auto* shell = qobject_cast<DashboardScreenNew*>(rig.find(QStringLiteral("DashboardScreenNew")));
            return shell && rig.find(QStringLiteral("MaterialDesktopApp_es"))
                && rig.route() == DesktopRouter::mainRoute;
        }));
        rig.wait(1'000);
        auto* shell = qobject_cast<DashboardScreenNew*>(rig.find(QStringLiteral("DashboardScreenNew")));
        QVERIFY(shell);
        QCOMPARE(shell->section().first(), DesktopRouter::accountSettingsRoute);
        QVERIFY(rig.waitForControl(languageField));
    }

    void onTheWebTheParentStaysOnTheSettings()
    {
        ProgramRig rig(ProgramRig::Build::web);
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToWebConsole(rig));
        QVERIFY(rig.click(QStringLiteral("drawer_mobile::menu_account_settings")));
        const QPointer<QWidget> before = rig.find(QStringLiteral("WebMainScreen"));
        QVERIFY(before);
        QVERIFY(chooseSpanish(rig));
        // The screens are built again: a new console, on the settings.
        QVERIFY(rig.waitFor([&rig, &before] {
            auto* console = qobject_cast<WebMainScreen*>(rig.find(QStringLiteral("WebMainScreen")));
            return !before && console && console->section().first() == DesktopRouter::accountSettingsRoute
                && rig.find(languageField);
        }));
    }
};

QTEST_MAIN(TestLanguageChangeRoad)
#include "test_language_change_road.moc"
