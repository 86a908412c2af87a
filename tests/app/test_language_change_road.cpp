#include "foundation/lang_enum.h"
#include "foundation/language_state.h"
#include "foundation/localisation_payload.h"
#include "hub/global_data_holder.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/app/shown_texts_walk.h"
#include "ui/main/dashboard_screen_new.h"
#include "ui/web_main/web_main_screen.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/navigation/desktop_router.h"

#include <QApplication>
#include <QMultiHash>
#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

const QString languageField = QStringLiteral("page_account_settings::language");

// Chooses the language in the account settings, as the parent would, and waits until the
// family's record holds it.
bool chooseLanguage(ProgramRig& rig, LangEnum language)
{
    auto* field = dynamic_cast<InputDropdownFieldBase*>(rig.waitForControl(languageField));
    if (!field || !rig.click(languageField) || !field->setTestValue(title(language)))
        return false;
    const QString account
        = rig.services().get<GlobalDataHolder>().accountId().currentValue().value_or(QString());
    return rig.waitFor([&rig, &account, language] {
        const std::optional<DocumentMap> stored = rig.document(QStringLiteral("accounts/") + account);
        return stored && stored->value(QStringLiteral("lang")).toText() == code(language);
    });
}

bool chooseSpanish(ProgramRig& rig)
{
    return chooseLanguage(rig, LangEnum::ES);
}

// The texts the windows show that are the English text of a key the language has a text of its
// own for (and no text of the language's): what a person reads in English though a
// translation exists.
QStringList englishWhereTranslated(LangEnum language)
{
    const LocalisationTable english
        = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN)
              .value_or(LocalisationTable());
    const LocalisationTable translated
        = LocalisationPayload::parse(LocalisationPayload::bundledPayload(language), language)
              .value_or(LocalisationTable());
    QMultiHash<QString, QString> keysOfEnglish;
    for (auto it = english.constBegin(); it != english.constEnd(); ++it)
        keysOfEnglish.insert(it->value(), it.key());
    QSet<QString> ownTexts;
    for (const LocalisationNew& entry : translated)
        ownTexts.insert(entry.value());
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown += ShownTextsWalk::textsOf(window);
    }
    QStringList faults;
    for (const QString& text : shown) {
        if (ownTexts.contains(text))
            continue;
        for (const QString& key : keysOfEnglish.values(text)) {
            const auto own = translated.constFind(key);
            if (own != translated.constEnd() && own->value() != text) {
                faults.append(key + QStringLiteral(": ") + text);
                break;
            }
        }
    }
    return faults;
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

    // The parent's screens in French, then in Japanese: the language's export, published at the
    // first start beside the English one, is downloaded, and no English text shows where the
    // language has its own.
    void theShippedTranslationsReplaceEveryEnglishText()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(englishWhereTranslated(LangEnum::FR).size() > 0);
        for (const LangEnum language : { LangEnum::FR, LangEnum::JA }) {
            QVERIFY(LocalisationPayload::bundledLanguages().contains(language));
            QVERIFY(rig.click(QStringLiteral("drawer_mobile::menu_account_settings")));
            QVERIFY(chooseLanguage(rig, language));
            const LocalisationTable translated
                = *LocalisationPayload::parse(LocalisationPayload::bundledPayload(language), language);
            const QString yes = translated.constFind(QStringLiteral("global::yes"))->value();
            QVERIFY(rig.waitFor([&rig, &yes, language] {
                const LocalisationTable& selected = LanguageState::selectedLocalisations();
                const auto loaded = selected.constFind(QStringLiteral("global::yes"));
                return rig.find(QStringLiteral("MaterialDesktopApp_") + code(language))
                    && rig.find(languageField) && loaded != selected.constEnd() && loaded->value() == yes;
            }));
            ShownTextsWalk walk(rig);
            walk.settle(3'000);
            const QStringList english = englishWhereTranslated(language);
            QVERIFY2(english.isEmpty(),
                qPrintable(code(language) + QStringLiteral(":\n") + english.join(QLatin1Char('\n'))));
        }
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
