/*
 * Walks a parent through the app categories pages and checks what gets stored or shown. One test
 * enters a Windows app by hand and reads the saved category back from the store; the other changes
 * the model of the rig's device and looks at the labels. Each starts its own rig and family, so
 * neither depends on what the other left behind. Results that may arrive late are polled with
 * waitFor.
 */
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query_snapshot.h"
#include "hub/global_data_holder.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "widgets/fields/input_field.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zentavo;

namespace {

// Sends key presses to the line edit inside the field. They add to whatever text is already there,
// so the callers use it on fresh fields. False means that the control did not appear or is not an
// InputField.
bool typeInto(ProgramRig& rig, const QString& id, const QString& text)
{
    auto* field = qobject_cast<InputField*>(rig.waitForControl(id));
    if (!field)
        return false;
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), text);
    return true;
}

// The stored category of that name, as (its id, its manual apps' identifiers).
std::optional<std::pair<QString, QStringList>> storedCategory(ProgramRig& rig, const QString& name)
{
    const QString account
        = rig.services().get<GlobalDataHolder>().accountId().currentValue().value_or(QString());
    const Outcome<QuerySnapshot> categories
        = finish(rig.store()
                     ->collection(QStringLiteral("accounts/") + account + QStringLiteral("/app_categories"))
                     .get());
    // A failed read looks the same to the caller as a category that is not there, so a polling
    // caller simply tries again.
    if (!categories.ok())
        return std::nullopt;
    for (const DocumentSnapshot& category : categories.value().documents()) {
        if (category.data().value(QStringLiteral("name")).toText() != name)
            continue;
        // Each app becomes one string of identifier, space and platform, such as "notepad.exe
        // Win32", so a single comparison checks both.
        QStringList manual;
        for (const DocumentValue& app : category.data().value(QStringLiteral("manualApps")).toList())
            manual.append(app.toMap().value(QStringLiteral("identifier")).toText() + QLatin1Char(' ')
                + app.toMap().value(QStringLiteral("platform")).toText());
        return std::make_pair(category.id(), manual);
    }
    return std::nullopt;
}

} // namespace

// From the parent's home through the side menu to the app categories, where a category with a
// Windows app typed in by hand is made.
class TestAppCategoriesRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theParentMakesACategoryWithAManualApp()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("drawer_mobile::menu_app_categories")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("page_app_categories::add_new_app_category")));
        QVERIFY(typeInto(
            rig, QStringLiteral("page_app_categories::app_category_name"), QStringLiteral("Homework")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_manage_windows_apps")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_add_manual_app")));
        // The identifier is typed with a space on either side; the control id and the stored value
        // expected below have none, so the test also covers the trimming.
        QVERIFY(typeInto(rig, QStringLiteral("page_app_categories::manual_app_identifier"),
            QStringLiteral(" notepad.exe ")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("app_manual_edit_dialog_dialog_submit")));
        // The new entry has to show up in the list before the choice is applied, and the store is
        // read only after the last submit.
        QVERIFY(rig.waitFor([&rig] { return rig.find(QStringLiteral("tid_edit_notepad.exe")) != nullptr; }));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::apply")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig.waitFor([&rig] { return storedCategory(rig, QStringLiteral("Homework")).has_value(); }));
        const auto stored = storedCategory(rig, QStringLiteral("Homework"));
        // The whole list is compared, so an extra or repeated app fails as well.
        QCOMPARE(stored->second, QStringList { "notepad.exe Win32" });
        // The control's id contains the document's id, which the test learns only from the stored
        // category.
        QVERIFY(rig.waitForControl(
            QStringLiteral("tid_app_category_") + stored->first + QStringLiteral("_name")));
    }

    // Every PC carries the Windows platform value; one that runs Linux (its product name says
    // so) is shown as Linux in the app lists and their picker.
    void aLinuxPcIsNamedForWhatItRuns()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        const QString device
            = rig.services().get<GlobalDataHolder>().deviceId().currentValue().value_or(QString());
        // An empty id would leave the path below without a document name.
        QVERIFY(!device.isEmpty());
        // Only the model is changed; the platform is left out of the update, as the label has to
        // follow from the product name.
        QVERIFY(finish(
            rig.store()
                ->doc(QStringLiteral("devices/") + device)
                .update(DocumentMap { { QStringLiteral("model"), QStringLiteral("Ubuntu 24.04 LTS") } }))
                    .ok());
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("drawer_mobile::menu_app_categories")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("page_app_categories::add_new_app_category")));
        // A control that is not there yet gives an empty list, which lets the wait below go on.
        // The check that "Windows" is absent would also pass on an empty list, so it comes after
        // "Linux" has been seen.
        const auto labelsOf = [&rig](const QString& id) {
            QStringList texts;
            if (QWidget* control = rig.find(id))
                for (const QLabel* label : control->findChildren<QLabel*>())
                    texts.append(label->text());
            return texts;
        };
        QVERIFY(rig.waitFor(
            [&] { return labelsOf(QStringLiteral("tid_manage_windows_apps")).contains("Linux"); }));
        QVERIFY(!labelsOf(QStringLiteral("tid_manage_windows_apps")).contains("Windows"));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_manage_windows_apps")));
        // The heading is searched for in every top-level window, and a label counts only while it
        // is visible.
        QVERIFY(rig.waitFor([] {
            for (QWidget* window : QApplication::topLevelWidgets())
                for (const QLabel* label : window->findChildren<QLabel*>())
                    if (label->isVisible() && label->text() == QLatin1String("Linux apps"))
                        return true;
            return false;
        }));
    }
};

QTEST_MAIN(TestAppCategoriesRoad)
#include "test_app_categories_road.moc"
