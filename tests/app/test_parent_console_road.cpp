/*
 * Drives the whole program through a rename of the family, from a new sign-up to the name shown
 * again on the parent's home. The edit goes in as key presses, with no save button pressed, so the
 * test waits for the account document in the store to carry the new name. Only after that does it
 * leave the page, and the label on the home is then checked against the same text.
 */
#include "hub/global_data_holder.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "ui/account_settings/account_settings_screen_mobile_web.h"
#include "widgets/fields/input_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zentavo;

// From the parent's home through the side menu to the account settings and back.
class TestParentConsoleRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theParentRenamesTheFamily()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("drawer_mobile::menu_account_settings")));
        const QString nameField = QStringLiteral("page_account_settings::family_name");
        QVERIFY(rig.waitForControl(nameField));
        QVERIFY(rig.click(nameField));
        auto* field = qobject_cast<InputField*>(rig.find(nameField));
        QVERIFY(field);
        // With the old text selected the first key replaces it; otherwise the keys would join
        // whatever name is already there and the exact comparisons below would fail.
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), QStringLiteral("The Smiths"));
        const QString account
            = rig.services().get<GlobalDataHolder>().accountId().currentValue().value_or(QString());
        QVERIFY(rig.waitFor([&rig, &account] {
            const std::optional<DocumentMap> stored = rig.document(QStringLiteral("accounts/") + account);
            return stored && stored->value(QStringLiteral("name")).toText() == QStringLiteral("The Smiths");
        }));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::dashboard")));
        QVERIFY(rig.waitFor([&rig] {
            auto* name = qobject_cast<QLabel*>(rig.find(QStringLiteral("tid_family_name_dashboard")));
            return name && name->isVisible() && name->text() == QStringLiteral("The Smiths");
        }));
    }
};

QTEST_MAIN(TestParentConsoleRoad)
#include "test_parent_console_road.moc"
