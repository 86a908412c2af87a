/*
 * Runs the web build as a member of staff through three separate roads: suspending and deleting a
 * family, approving an activity inside a family, and editing a shipped text. Each test starts a
 * rig of its own and signs in through ProgramRoads before it does anything else. Records that the
 * road needs but the interface does not create are written straight into the rig's store by the
 * helpers at the top. From there the test clicks controls by their ids and polls the store or the
 * widgets until the effect shows, because both change some time after a click.
 */
#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "backend/sample_data_seeder.h"
#include "cloud/document_database.h"
#include "foundation/lang_enum.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/finish_task.h"
#include "ui/localisation/localisation_edit_dialog.h"
#include "ui/localisation/localisation_view.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/fields/month_grid.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace zentavo;

namespace {

const QString staffEmail = QStringLiteral("staff@example.com");
// Id of the family written by hand; it forms every path to that family below. The staff member's
// family gets its id from the sign-in road instead and is kept as own.
const QString family = QStringLiteral("acc-nordic");
const QString familyName = QStringLiteral("Nordic family");

// Returns only when the write has ended, so the steps after it can count on the document; false
// means the store reported a failure.
bool put(ProgramRig& rig, const QString& path, const DocumentMap& data)
{
    return StoreFixture::await(rig.store()->doc(path).set(data)).ok();
}

// Builds a complete account record: lists and maps with nothing in them are still written as empty
// values, so their fields exist. The creation time is the rig's default start time, not the
// machine's.
DocumentMap accountOf(const QString& name)
{
    return DocumentMap { { QStringLiteral("accountManagers"), DocumentValue(DocumentList {}) },
        { QStringLiteral("featuresEnabled"), DocumentValue(DocumentList {}) },
        { QStringLiteral("googleIds"), DocumentValue(DocumentList {}) },
        { QStringLiteral("activityTemplatesMap"), DocumentValue(DocumentMap {}) },
        { QStringLiteral("groupsMap"), DocumentValue(DocumentMap {}) },
        { QStringLiteral("rateOptions"),
            DocumentValue(DocumentMap { { QStringLiteral("tokensIntoOneGem"), DocumentValue(10) },
                { QStringLiteral("gemsIntoOneMoney"), DocumentValue(3) } }) },
        { QStringLiteral("releaseGroup"), DocumentValue(DocumentList {}) },
        { QStringLiteral("verified"), DocumentValue(true) }, { QStringLiteral("name"), DocumentValue(name) },
        { QStringLiteral("createdAt"),
            DocumentValue(Timestamp::fromMillisecondsSinceEpoch(ProgramRig::defaultNowMs)) } };
}

DocumentMap userOf(const QString& name, const QStringList& accounts)
{
    DocumentMap families;
    // Each account id is both key and value. The keys are what the deletion test compares at its
    // end.
    for (const QString& account : accounts)
        families.insert(account, DocumentValue(account));
    return DocumentMap { { QStringLiteral("name"), DocumentValue(name) },
        { QStringLiteral("email"), DocumentValue(name.toLower() + QStringLiteral("@example.com")) },
        { QStringLiteral("accountsMap"), DocumentValue(families) },
        { QStringLiteral("avatarsMap"), DocumentValue(DocumentMap {}) } };
}

// A child of the family and an activity the child has just completed, waiting for a parent.
bool putChildWithActivityToApprove(ProgramRig& rig, const QString& account)
{
    const QString base = QStringLiteral("accounts/") + account;
    Avatar::Fields child;
    child.userType = UserType::CHILD;
    child.name = QStringLiteral("Mia");
    child.userId = QStringLiteral("u-mia");
    // The avatar is written before the activity that refers to it, and a failure here ends the
    // helper, so no activity is left pointing at a child that was not stored.
    if (!put(rig, base + QStringLiteral("/avatars/av-mia"),
            Avatar(QStringLiteral("av-mia"), child).forRequest()))
        return false;
    ActivityInstance::Fields instance;
    instance.name = QStringLiteral("Feed the cat");
    Activity::Fields fields;
    fields.instance = ActivityInstance(instance);
    // The activity is tied to the child through the avatar's id, in two spellings: with the prefix
    // avat_ in this list, and bare, as av-mia, for the key of both avatar maps.
    fields.belongSmartIds = { QStringLiteral("avat_av-mia") };
    fields.avatarMap = DocumentMap { { QStringLiteral("av-mia"), QStringLiteral("Mia") } };
    fields.initialAvatarMap = fields.avatarMap;
    // One reading of the rig's clock serves all three times, so the activity was created, modified
    // and completed at the same moment.
    const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
    fields.createdAt = now;
    fields.lastModifyAt = now;
    fields.completedAt = now;
    fields.status = ActivityStatusEnum::approval_required;
    fields.reward = ActivityReward(0, 2, 0, 10);
    return put(rig, base + QStringLiteral("/activities/road-1"),
        Activity(QStringLiteral("road-1"), fields).forRequest());
}

} // namespace

// The staff console in the web build: from the splash to the families, a family suspended
// from tomorrow, then deleted with what belongs to it alone.
class TestConsoleRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void staffSuspendAndDeleteAFamily()
    {
        ProgramRig rig(ProgramRig::Build::web);
        QVERIFY(rig.start());
        // The road returns the id of the staff member's own family, and an empty string when it
        // did not get through.
        const QString own = ProgramRoads::newStaffToConsole(rig, staffEmail);
        QVERIFY(!own.isEmpty());

        // Another family: a record of its own, a member of it alone (with a sign-in) and one
        // who also belongs to the staff member's family.
        QVERIFY(put(rig, QStringLiteral("accounts/") + family, accountOf(familyName)));
        QVERIFY(put(rig, QStringLiteral("accounts/") + family + QStringLiteral("/profiles/m1"),
            DocumentMap { { QStringLiteral("name"), DocumentValue("Free time") } }));
        // Ola belongs to the doomed family alone and has to go with it; Bo also belongs to own and
        // has to survive with that one entry.
        QVERIFY(put(rig, QStringLiteral("users/u-ola"), userOf(QStringLiteral("Ola"), { family })));
        QVERIFY(put(rig, QStringLiteral("users/u-both"), userOf(QStringLiteral("Bo"), { family, own })));
        // Ola's sign-in, made for the user that exists.
        IdentityRegistry& identities = rig.startup()->cloud()->backend().identities();
        // The last argument gives the sign-in the id of Ola's users document. The lookup by uid
        // after the deletion therefore asks for this same identity.
        QVERIFY(finish(identities.create(QStringLiteral("ola@example.com"), QStringLiteral("Secret-123"),
                           QStringLiteral("password"), QStringLiteral("u-ola")))
                    .ok());
        // The family's row, active, suspended from tomorrow.
        const QString suspend = QStringLiteral("tid_suspend_Nordic\u00A0family");
        // A miss only logs the ids on screen, as a help in reading the failure; the click after it
        // is what fails the test.
        if (!rig.waitForControl(suspend, 30'000))
            qWarning() << rig.visibleTestIds();
        QVERIFY(ProgramRoads::clickOrTell(rig, suspend));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_suspend_date")));
        auto* grid = qobject_cast<MonthGrid*>(rig.waitForControl(QStringLiteral("date_picker_grid")));
        QVERIFY(grid);
        // Counted from the rig's clock and in UTC, so the day picked does not depend on the date
        // or time zone of the machine.
        const QDate tomorrow
            = QDateTime::fromMSecsSinceEpoch(rig.clock().nowMs(), QTimeZone::utc()).date().addDays(1);
        // Tomorrow can fall outside the month on show: on 31 March it is 1 April. One click on the
        // next arrow is enough, as tomorrow is at most one month ahead.
        if (!grid->dayRect(tomorrow).isValid())
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->nextRect().center());
        // The rectangle is asked for again here, because turning the page changes where the day
        // lies.
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->dayRect(tomorrow).center());
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::ok")));
        // The date picker and the time picker are both confirmed by a button of the same id.
        // Waiting for the time field first keeps the second press from landing on the date picker.
        QVERIFY(rig.waitForControl(QStringLiteral("time_picker_edit")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::ok")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig.waitFor([&rig] {
            const std::optional<DocumentMap> account = rig.document(QStringLiteral("accounts/") + family);
            return account && account->value(QStringLiteral("suspendedAt")).isTimestamp();
        }));
        // Every status shown; the list of the same length comes after the table's pause.
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("filter_tag_remove_Status_Active")));
        rig.fastForward(10'000);
        // The label is looked up anew on each poll, since a table that rebuilds its rows would
        // leave a kept pointer dangling.
        QVERIFY(rig.waitFor([&rig] {
            auto* status
                = qobject_cast<QLabel*>(rig.find(QStringLiteral("tid_account_status_Nordic family")));
            return status && status->text() == QStringLiteral("Will pause");
        }));

        // Deleted for good: the backend takes what belonged to it alone.
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_hard_delete_Nordic\u00A0family")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_dialog_submit")));
        // Each thing the family owned is awaited on its own, because the account's record can
        // vanish before its profile and its member do.
        QVERIFY(rig.waitFor([&rig] { return !rig.document(QStringLiteral("accounts/") + family); }));
        QVERIFY(rig.waitFor([&rig] {
            return !rig.document(QStringLiteral("accounts/") + family + QStringLiteral("/profiles/m1"));
        }));
        QVERIFY(rig.waitFor([&rig] { return !rig.document(QStringLiteral("users/u-ola")); }));
        // Asked once, without waiting, so it holds only if the sign-in is gone no later than the
        // document awaited just above.
        QVERIFY(!identities.byUid(QStringLiteral("u-ola")));
        const std::optional<DocumentMap> both = rig.document(QStringLiteral("users/u-both"));
        QVERIFY(both);
        // The whole key list is compared: Bo began with the family and own, and exactly own must
        // remain, neither more nor less.
        QCOMPARE(both->value(QStringLiteral("accountsMap")).toMap().keys(), QStringList { own });
    }

    // A family opened from the families, its map on (the phones' stays in): the approval card
    // of the child's completed activity stays within reach, the map under it.
    void staffApproveInAFamilyWithItsMap()
    {
        ProgramRig rig(ProgramRig::Build::web);
        QVERIFY(rig.start());
        const QString own = ProgramRoads::newStaffToConsole(rig, staffEmail);
        QVERIFY(!own.isEmpty());
        // The child and the activity go into the staff member's own family, the one the seeder
        // fills next and the first row then opens.
        QVERIFY(putChildWithActivityToApprove(rig, own));
        SampleDataSeeder seeder(rig.store());
        QVERIFY(finish(seeder.seedAll(own, rig.clock().nowMs())).ok());

        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("item_0")));
        QVERIFY(rig.waitFor([&rig] {
            QWidget* map = rig.find(QStringLiteral("FamilyMapView"));
            return map && map->isVisible();
        }));
        // The card's buttons are drawn whole, and the map lies elsewhere.
        QWidget* approve = rig.waitForControl(QStringLiteral("global::approve"));
        QVERIFY(approve);
        // The visible region leaves out what a parent clips, so it equals the button's full
        // rectangle only once the button is wholly in view. It is polled because the layout may
        // still be moving.
        QVERIFY(
            rig.waitFor([approve] { return approve->visibleRegion().boundingRect() == approve->rect(); }));
        QWidget* map = rig.find(QStringLiteral("FamilyMapView"));
        // Both rectangles are mapped to window coordinates; taken from the widgets themselves,
        // each would start at its own parent's corner and the two could not be compared.
        const QRect mapArea(map->mapTo(map->window(), QPoint(0, 0)), map->size());
        const QRect buttonArea(approve->mapTo(approve->window(), QPoint(0, 0)), approve->size());
        QVERIFY(!mapArea.intersects(buttonArea));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::approve")));
        // The press reached the card: its approval goes on in the bonus chooser.
        QVERIFY(rig.waitForControl(QStringLiteral("ChooseBonusesView")));
    }

    // The localisation page lists the texts the program ships; one opened from its key is
    // edited, and the table shows the edit in its place.
    void staffEditAShippedText()
    {
        ProgramRig rig(ProgramRig::Build::web);
        QVERIFY(rig.start());
        QVERIFY(!ProgramRoads::newStaffToConsole(rig, staffEmail).isEmpty());
        QVERIFY(ProgramRoads::openConsolePage(rig, QStringLiteral("/localisation")));
        auto* page = qobject_cast<LocalisationView*>(rig.find(QStringLiteral("LocalisationView")));
        QVERIFY(page);
        // Reads the text the table holds right now. It is empty while there is no table, while the
        // rows have not arrived, or when no row matches, so one lambda serves both the waits and
        // the comparison.
        const auto shown = [page](const QString& textKey) -> std::optional<QString> {
            AdvancedTableWidget<LocalisationNew>* table = page->table();
            if (!table || !table->state().rows())
                return std::nullopt;
            for (const LocalisationNew& entry : *table->state().rows()) {
                // Page and text key are compared together, as a text key by itself need not be
                // unique across pages.
                if (entry.pageKey() == QLatin1String("page_super_admin") && entry.textKey() == textKey)
                    return entry.value();
            }
            return std::nullopt;
        };
        QVERIFY(rig.waitFor([&shown] { return shown(QStringLiteral("localisation_title")).has_value(); }));
        QCOMPARE(*shown(QStringLiteral("localisation_title")), QStringLiteral("Localisation"));

        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("table_widget::search")));
        // The keys go to whichever widget has the focus, so this relies on the click before it
        // having put the focus into the search field.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("localisation_title"));
        QVERIFY(ProgramRoads::clickOrTell(
            rig, QStringLiteral("tid_text_key_page_super_admin_localisation_title")));
        auto* dialog = qobject_cast<LocalisationEditDialog*>(
            rig.waitForControl(QStringLiteral("LocalisationEditDialog")));
        QVERIFY(dialog);
        MarkdownFormFieldNew* english = nullptr;
        // The lambda fills the pointer declared outside it, and resets it to null while the dialog
        // is loading. When the wait succeeds, the pointer is the field that was found visible.
        QVERIFY(rig.waitFor([dialog, &english] {
            english = dialog->isLoading()
                ? nullptr
                : dialog->findChild<MarkdownFormFieldNew*>(QStringLiteral("en_local_value"));
            return english && english->isVisible();
        }));
        QCOMPARE(dialog->value(LangEnum::EN), QStringLiteral("Localisation"));
        // Editing is started before the editor is touched, and the old text is selected so that
        // the keys replace it; unselected, "Localisation" would stay and "Texts" be added to it.
        english->startEditing();
        english->editor()->selectAll();
        QTest::keyClicks(english->editor(), QStringLiteral("Texts"));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_btn_save")));
        // The language is part of the collection's name, and the document's id joins page key and
        // text key with an underscore, the same joined name the row's id ends in.
        QVERIFY(rig.waitFor([&rig] {
            const std::optional<DocumentMap> stored
                = rig.document(QStringLiteral("localisations_en/page_super_admin_localisation_title"));
            return stored && stored->value(QStringLiteral("value")).toText() == QLatin1String("Texts");
        }));
        // An empty optional never equals a string, so a table that is reloading just keeps the
        // wait going.
        QVERIFY(rig.waitFor(
            [&shown] { return shown(QStringLiteral("localisation_title")) == QStringLiteral("Texts"); }));
    }
};

QTEST_MAIN(TestConsoleRoad)
#include "test_console_road.moc"
