/*
 * Edits copies of the modes the rig's hub has delivered, as each data row asks, and compares the
 * ids of the avatars the controller reports with the expected ones. The copies stay local and are
 * never written back, so an answer can depend on them only through the lists passed in affected(),
 * which builds a controller on the rig's services and reduces its result to ids. Joining names and
 * building messages are tested through static calls, the messages with a template that the test
 * first installs in the rig's texts.
 */
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/mode_rule_service.h"
#include "services/profile_service.h"
#include "support/ui/modes_rig.h"
#include "ui/modes/last_mode_check_controller.h"

#include <QTest>

using namespace zentavo;

namespace {

const QString kidId = PinFamily::kid;
const QString parentId = PinFamily::parent;

// The id is the name in lower case, so "Sam" becomes the avatar "sam". Such avatars exist in
// memory alone and are not put into the hub.
Avatar avatarNamed(const QString& name)
{
    Avatar::Fields fields;
    fields.name = name;
    return Avatar(name.toLower(), fields);
}

} // namespace

// Who would be left without a mode, and how the warning names them.
class TestLastModeCheckController : public QObject {
    Q_OBJECT

    std::unique_ptr<ModesRig> rig_;

    // Looks the mode up by id in the list the row has edited, not in the hub, so its links and its
    // blocking agree with the other modes passed along. The list must not be empty, because its
    // first entry is the starting value; an id that is not listed leaves that entry in place.
    QStringList affected(const QString& modeId, const QList<Profile>& modes, const QList<ModeRule>& rules,
        const std::optional<QString>& avatarId = std::nullopt)
    {
        const LastModeCheckController controller(rig_->services->profiles, rig_->services->modeRules);
        Profile mode = modes.first();
        for (const Profile& each : modes) {
            if (each.id() == modeId)
                mode = each;
        }
        QStringList ids;
        // The stream's value is dereferenced without a check, which relies on the hub having
        // delivered its avatars by the time the rig is built.
        for (const Avatar& avatar : controller.getAffectedAvatars(mode, std::nullopt,
                 *rig_->screen.hub().streams().listOfAvatars.currentValue(), rules, modes, avatarId))
            ids.append(avatar.id());
        return ids;
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<ModesRig>(); }
    void cleanup() { rig_.reset(); }

    // Affected: exactly one available mode, and it is this one. Rules count when enabled and
    // allowing; parents count like children.
    void affectedAvatarsHaveOnlyThisMode_data()
    {
        // An empty rule column adds no rule. An empty onlyAvatar column is passed on as nullopt,
        // not as an empty id.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("parentLinks");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("onlyAvatar");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("the only mode") << ModesRig::school << QStringList {} << ""
                                       << "" << QStringList { kidId };
        // The rule gives the child every mode, so School is no longer the only one he has and
        // nobody is affected.
        QTest::newRow("a second mode through an allowing rule over every mode")
            << ModesRig::school << QStringList {} << "enabled"
            << "" << QStringList {};
        QTest::newRow("a disabled rule does not count") << ModesRig::school << QStringList {} << "disabled"
                                                        << "" << QStringList { kidId };
        QTest::newRow("two modes: nobody") << ModesRig::games << QStringList {} << ""
                                           << "" << QStringList {};
        QTest::newRow("no mode at all is not one mode") << ModesRig::evening << QStringList {} << ""
                                                        << "" << QStringList {};
        QTest::newRow("unlink looks at one avatar")
            << ModesRig::school << QStringList { ModesRig::school } << "" << kidId << QStringList { kidId };
        // The parent stands first here, but the order within a row does not matter: the test sorts
        // the ids by the hub's list before it compares.
        QTest::newRow("a parent counts too") << ModesRig::school << QStringList { ModesRig::school } << ""
                                             << "" << QStringList { parentId, kidId };
    }
    void affectedAvatarsHaveOnlyThisMode()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, parentLinks);
        QFETCH(QString, rule);
        QFETCH(QString, onlyAvatar);
        QFETCH(QStringList, expected);
        QList<Profile> modes = *rig_->screen.hub().streams().listOfProfiles.currentValue();
        for (Profile& each : modes) {
            // The parent's link is appended to the links already there, so School keeps the child
            // and both of them can be reported.
            if (parentLinks.contains(each.id()))
                each = each.copyWith(Profile::Changes {
                    .linkedSmartIds = each.linkedSmartIds() + QStringList { Avatar::getSmartId(parentId) } });
        }
        // Evening leaves the second child with one mode less; blocking both of hers leaves none.
        if (mode == ModesRig::evening) {
            for (Profile& each : modes) {
                if (each.id() == ModesRig::games)
                    each = each.copyWith(Profile::Changes { .blocked = true });
                if (each.id() == ModesRig::evening)
                    each = each.copyWith(Profile::Changes { .blocked = true });
            }
        }
        QList<ModeRule> rules;
        if (!rule.isEmpty()) {
            ModeRule::Fields fields = ModeRule::instance().fields();
            fields.name = QStringLiteral("Extra");
            fields.ruleType = ModeRuleType::ALLOWED;
            fields.modes = { ModeRule::all };
            fields.avatars = { kidId };
            fields.devices = { ModeRule::all };
            // Any text but "enabled" gives a rule that is in the list yet switched off, which is
            // what the "disabled" row needs.
            fields.enabled = rule == QStringLiteral("enabled");
            rules.append(ModeRule(fields));
        }
        const std::optional<QString> only
            = onlyAvatar.isEmpty() ? std::nullopt : std::optional<QString>(onlyAvatar);
        // In the order of the hub's avatars.
        QStringList inOrder;
        // Comparing string lists depends on their order, so the expected ids are collected again
        // by walking the avatars as the hub lists them.
        for (const Avatar& avatar : *rig_->screen.hub().streams().listOfAvatars.currentValue()) {
            if (expected.contains(avatar.id()))
                inOrder.append(avatar.id());
        }
        QCOMPARE(affected(mode, modes, rules, only), inOrder);
    }

    void namesJoinWithCommasAndAnAmpersand_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("joined");
        QTest::newRow("one") << QStringList { "Sam" } << "Sam";
        QTest::newRow("two") << QStringList { "Sam", "Robin" } << "Sam & Robin";
        QTest::newRow("three") << QStringList { "Sam", "Robin", "Alex" } << "Sam, Robin & Alex";
    }
    void namesJoinWithCommasAndAnAmpersand()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, joined);
        QCOMPARE(LastModeCheckController::joinNames(names), joined);
    }

    // Texts read "page::key" in the tests: each "{}" is filled in the order of the action.
    void messagesFillTheirPlaces_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("template_");
        QTest::addColumn<QString>("expected");
        QTest::newRow("delete") << int(LastModeAction::DELETE) << "{} then {}"
                                << "School then Sam & Robin";
        QTest::newRow("disable") << int(LastModeAction::DISABLE) << "{} then {}"
                                 << "School then Sam & Robin";
        // Three places instead of two: the names come first, then the mode, then the names once
        // more.
        QTest::newRow("unlink") << int(LastModeAction::UNLINK) << "{}/{}/{}"
                                << "Sam & Robin/School/Sam & Robin";
    }
    void messagesFillTheirPlaces()
    {
        QFETCH(int, action);
        QFETCH(QString, template_);
        QFETCH(QString, expected);
        // The template is installed under the key of the row's action alone, so a message looked
        // up under another action's key would not give the expected text.
        const QString key = action == int(LastModeAction::DELETE) ? QStringLiteral("warning_delete")
            : action == int(LastModeAction::DISABLE)              ? QStringLiteral("warning_disable")
                                                                  : QStringLiteral("warning_unlink");
        rig_->screen.texts.setDefault({ { QStringLiteral("last_mode_check"), key, template_ } });
        QCOMPARE(LastModeCheckController::buildMessage(LastModeAction(action), QStringLiteral("School"),
                     { avatarNamed(QStringLiteral("Sam")), avatarNamed(QStringLiteral("Robin")) }),
            expected);
    }
};

QTEST_MAIN(TestLastModeCheckController)
#include "test_last_mode_check_controller.moc"
