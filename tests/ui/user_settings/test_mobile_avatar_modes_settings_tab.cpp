#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/email_service.h"
#include "support/foundation/finish_task.h"
#include "support/ui/modes_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/user_settings/mobile_avatar_modes_settings_tab.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/fields/switch_field.h"
#include "widgets/layout/lazy_card_column.h"
#include "widgets/mode/mode_order_proxy.h"

#include <QPointer>
#include <QScrollBar>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// A member's modes tab: the first and later orders, the switch's write beside other links,
// a blocked mode, and a long list built only near the view.
class TestMobileAvatarModesSettingsTab : public QObject {
    Q_OBJECT

    std::unique_ptr<ModesRig> rig_;
    std::unique_ptr<EmailService> emails_;
    std::unique_ptr<UserSettingsServices> services_;
    MobileAvatarModesSettingsTab* tab_ = nullptr;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    void open(const QString& avatarId, int height = 0)
    {
        FeatureScreenRig& screen = rig_->screen;
        emails_ = std::make_unique<EmailService>(
            screen.pins.hub.http, QUrl(QStringLiteral("https://dns.test")), LogService::instance());
        services_ = std::make_unique<UserSettingsServices>(UserSettingsServices {
            .hub = screen.hub(),
            .holder = screen.pins.holder(),
            .time = screen.pins.time(),
            .users = *screen.pins.hub.users,
            .avatars = *screen.pins.hub.avatars,
            .profiles = *screen.pins.hub.profiles,
            .actions = *screen.pins.hub.actions,
            .store = screen.pins.hub.provider,
            .preferences = screen.pins.preferences(),
            .log = LogService::instance(),
            .auth = *screen.pins.authService,
            .emails = *emails_,
        });
        tab_ = new MobileAvatarModesSettingsTab(*services_, avatarId);
        if (height > 0)
            tab_->setFixedHeight(height);
        screen.show(tab_, 700);
        QTRY_VERIFY(tab_->order().rowCount() > 0);
        WidgetTestWindow::settle();
    }
    QStringList names() const
    {
        QStringList shown;
        for (int row = 0; row < tab_->order().rowCount(); ++row)
            shown.append(tab_->order().mode(row).displayName());
        return shown;
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<ModesRig>(); }
    void cleanup()
    {
        tab_ = nullptr;
        services_.reset();
        emails_.reset();
        rig_.reset();
    }

    // First list: linked first, each group in code-unit order (capitals first); a switch
    // moves no card, and a new mode comes on top.
    void ordering()
    {
        rig_->putMode(ModesRig::mode(QStringLiteral("m-lower"), QStringLiteral("art"), {}));
        open(PinFamily::secondKid);
        QCOMPARE(names(), (QStringList { "Evening", "Games", "School", "art" }));
        QVERIFY(finish(tab_->setLinked(ModesRig::school, true)).ok());
        QVERIFY(rig_->settle(
            [this] { return rig_->listed(ModesRig::school)->isAvatarRegistered(PinFamily::secondKid); }));
        QCOMPARE(names(), (QStringList { "Evening", "Games", "School", "art" }));
        rig_->putMode(ModesRig::mode(QStringLiteral("m-new"), QStringLiteral("Bedtime"), {}));
        QTRY_COMPARE(names().first(), QStringLiteral("Bedtime"));
    }

    // Switching on beside the account's id adds only the member's id; off removes only it.
    void switchBesideAccountLink()
    {
        rig_->putMode(ModesRig::mode(QStringLiteral("m-family"), QStringLiteral("Family"),
            { QStringLiteral("acc_") + PinFamily::account }));
        open(PinFamily::kid);
        auto* toggle = find<SwitchField>(QStringLiteral("tid_switch_mode_Family_for_Sam"));
        QVERIFY(toggle);
        QVERIFY(!toggle->value());
        QVERIFY(finish(tab_->setLinked(QStringLiteral("m-family"), true)).ok());
        QCOMPARE(rig_->storedMode(QStringLiteral("m-family"))->linkedSmartIds(),
            (QStringList {
                QStringLiteral("acc_") + PinFamily::account, QStringLiteral("avat_") + PinFamily::kid }));
        // The cards are built again from the stored mode and show in a later turn.
        QTRY_VERIFY([this] {
            auto* shown = find<SwitchField>(QStringLiteral("tid_switch_mode_Family_for_Sam"));
            return shown && shown->value();
        }());
        QVERIFY(finish(tab_->setLinked(QStringLiteral("m-family"), false)).ok());
        QCOMPARE(rig_->storedMode(QStringLiteral("m-family"))->linkedSmartIds(),
            (QStringList { QStringLiteral("acc_") + PinFamily::account }));
    }

    // A blocked mode's switch does not move; a tap on its row says why.
    void blockedMode()
    {
        rig_->putMode(rig_->listed(ModesRig::games)->copyWith(Profile::Changes { .blocked = true }));
        open(PinFamily::kid);
        auto* toggle = find<SwitchField>(QStringLiteral("tid_switch_mode_Games_for_Sam"));
        QVERIFY(toggle);
        QVERIFY(!toggle->isEnabled());
        WidgetTestWindow::click(toggle->parentWidget());
        QTRY_VERIFY(
            rig_->screen.toasts.shown.contains(QStringLiteral("WARNING global::message_mode_disabled")));
    }

    // Fifteen modes in a 500 px tab: the cards in and near the view are built, scrolling to
    // the end builds the last and keeps the first; a delivery that renames one mode builds
    // only its card again, and expanding a card only that one.
    void longListBuildsOnlyNearTheView()
    {
        for (int i = 0; i < 12; ++i) {
            const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            rig_->putMode(
                ModesRig::mode(QStringLiteral("m-extra") + number, QStringLiteral("Extra ") + number, {}));
        }
        open(PinFamily::kid, 500);
        LazyCardColumn& cards = tab_->cards();
        QCOMPARE(tab_->order().rowCount(), 15);
        QCOMPARE(tab_->order().shownIds().last(), ModesRig::games);
        QVERIFY(find<SwitchField>(QStringLiteral("tid_switch_mode_School_for_Sam")));
        QVERIFY(cards.builtCount() >= 2);
        QVERIFY2(cards.builtCount() <= 5, qPrintable(QString::number(cards.builtCount())));
        QVERIFY(!cards.card(ModesRig::games));
        QPointer<QWidget> school = cards.card(ModesRig::school);
        QPointer<QWidget> evening = cards.card(ModesRig::evening);
        QVERIFY(school && evening);

        cards.verticalScrollBar()->setValue(cards.verticalScrollBar()->maximum());
        WidgetTestWindow::settle();
        QTRY_VERIFY(find<SwitchField>(QStringLiteral("tid_switch_mode_Games_for_Sam")));
        QVERIFY(cards.builtCount() < 15);
        QVERIFY(school);
        QPointer<QWidget> games = cards.card(ModesRig::games);

        rig_->putMode(
            rig_->listed(ModesRig::evening)->copyWith(Profile::Changes { .name = QStringLiteral("Night") }));
        QTRY_VERIFY(!evening);
        QVERIFY(school);
        QVERIFY(games);
        QCOMPARE(tab_->order().shownIds().at(1), ModesRig::evening);

        tab_->expand(ModesRig::games);
        WidgetTestWindow::settle();
        QVERIFY(!games);
        QVERIFY(school);
        QTRY_VERIFY(find(QStringLiteral("tid_mode_Games_day_mon")));
        QVERIFY(find(QStringLiteral("tid_mode_Games_day_sun")));
    }
};

QTEST_MAIN(TestMobileAvatarModesSettingsTab)
#include "test_mobile_avatar_modes_settings_tab.moc"
