/*
 * Qt Test cases that show AvatarsScreenMobileWeb over a FeatureScreenRig and check it from
 * outside: table rows, balance texts, mode chips and column filters. Each test starts with open(),
 * then changes data by adding values to the hub streams, by writing through rig_->putInAccount or
 * by setting table filters, and reads the screen back. Stored changes reach the screen with a
 * delay, so the checks on them wait in rig_->settle until a condition holds. init() and cleanup()
 * give each case its own rig, so data written by one case does not reach the next.
 */
#include "foundation/log_service.h"
#include "foundation/user_type.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/account.h"
#include "services/uuid_service.h"
#include "support/ui/feature_screen_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/avatars/avatars_screen_mobile_web.h"
#include "ui/avatars/avatars_services.h"
#include "widgets/chips/modes_text_widget.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The users page: every member with role, balances and own modes, live from the hub.
class TestAvatarsScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<FeatureScreenRig> rig_;
    // Declared after rig_ because its entries come from the rig: members are destroyed in reverse
    // order, so the services go before what they were built from.
    std::unique_ptr<AvatarsServices> services_;
    // Set by open(); cleanup() only clears it and does not delete the widget.
    AvatarsScreenMobileWeb* screen_ = nullptr;

    WidgetTestWindow& window() { return *rig_->pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }
    // Names in the order the table's state holds them, not read from labels. Rows that have not
    // arrived count as an empty list, so a settle condition can poll this from the start.
    QStringList shownNames()
    {
        QStringList names;
        for (const Avatar& avatar : screen_->table()->state().rows().value_or(QList<Avatar> {}))
            names.append(avatar.name());
        return names;
    }

    void open()
    {
        // Added before the start, so that the first list already has the three members the wait
        // below expects: Alex Parent, Robin and Sam.
        rig_->addSecondChild();
        rig_->startWithParent();
        // Designated initialisers must follow the struct's declaration order, so a further service
        // goes in at its own place, not at the end.
        services_ = std::make_unique<AvatarsServices>(AvatarsServices {
            .hub = rig_->hub(),
            .holder = rig_->pins.holder(),
            .time = rig_->pins.time(),
            .users = *rig_->pins.hub.users,
            .avatars = *rig_->pins.hub.avatars,
            .profiles = *rig_->pins.hub.profiles,
            .uuids = UUIDService::instance(),
            .store = rig_->pins.hub.provider,
            .log = LogService::instance(),
        });
        screen_ = new AvatarsScreenMobileWeb(*services_);
        rig_->show(screen_, 1200);
        // Tests read the rows as soon as open() returns; followsTheListByName compares them with
        // no wait of its own.
        QVERIFY(rig_->settle([this] { return shownNames().size() == 3; }));
        WidgetTestWindow::settle();
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<FeatureScreenRig>(); }
    void cleanup()
    {
        // The reverse of open(): the services hold parts taken from the rig, so the rig goes last.
        screen_ = nullptr;
        services_.reset();
        rig_.reset();
    }

    // A member without a balance entry shows three empty texts; money is in the account's
    // currency, USD without an account.
    void balances_data()
    {
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("euro");
        QTest::addColumn<bool>("account");
        QTest::addColumn<QStringList>("texts");
        // The account stays selected here, so the empty texts can only come from the missing
        // entry.
        QTest::newRow("no entry") << false << false << true << QStringList { "", "", "" };
        QTest::newRow("account currency") << true << true << true << QStringList { "12", "3", "€4.50" };
        // euro is true here as well: the EUR account is published first and then removed, so
        // "$4.50" shows that the earlier currency does not linger.
        QTest::newRow("no account") << true << true << false << QStringList { "12", "3", "$4.50" };
    }
    void balances()
    {
        QFETCH(bool, entry);
        QFETCH(bool, euro);
        QFETCH(bool, account);
        QFETCH(QStringList, texts);
        open();
        HubStreams& streams = rig_->hub().streams();
        QHash<QString, ActivityReward> balances;
        if (entry)
            balances.insert(PinFamily::kid, ActivityReward(0, 3, 4.5, 12));
        // Added without an entry too: the empty hash replaces what the stream held, so that case
        // does not depend on the rig's starting balances.
        streams.avatarsBalances.add(balances);
        if (euro) {
            // Copies the selected account and changes its currency alone. It dereferences the
            // current value, so it must run before the account is cleared below.
            Account::Fields fields = streams.selectedAccount.currentValue()->fields();
            fields.currency = CurrencyEnum::EUR;
            streams.selectedAccount.add(Account(PinFamily::account, fields));
        }
        if (!account)
            streams.selectedAccount.add(std::nullopt);
        const Avatar kid = PinFamily::kidAvatar();
        // Asked with no wait, so the texts must follow from the values just added.
        // ActivityReward(0, 3, 4.5, 12) gives "12", "3" and the money text: fourth argument,
        // second, then third.
        QCOMPARE(screen_->balanceTexts(kid), texts);
    }

    // Only modes linked by the member's own smart id are listed; an account link shows "—".
    void modesAreTheOwnLinks()
    {
        open();
        Profile::Fields family;
        family.name = QStringLiteral("Family");
        family.linkedSmartIds = { QStringLiteral("acc_") + PinFamily::account };
        rig_->putInAccount(
            QStringLiteral("profiles/m-family"), Profile(QStringLiteral("m-family"), family).forRequest());
        // Waits until the mode is in the hub's list. Otherwise the empty chips expected next could
        // pass merely because the mode had not arrived yet.
        QVERIFY(rig_->settle([this] {
            const auto modes = rig_->hub().streams().listOfProfiles.currentValue();
            return modes && std::any_of(modes->cbegin(), modes->cend(), [](const Profile& m) {
                return m.id() == "m-family";
            });
        }));
        const Avatar robin = PinFamily::secondKidAvatar();
        // The widget is looked up again at each poll and checked for null, so the wait also covers
        // a row that is not there yet.
        QVERIFY(rig_->settle([this, &robin] {
            auto* chips = find<ModesTextWidget>(QStringLiteral("tid_assigned_modes_") + robin.name());
            return chips && chips->modes().isEmpty();
        }));
        Profile::Fields own;
        own.name = QStringLiteral("Robin's");
        // Carries both kinds of link. m-family shares the "acc_" one, so a size of 1 with m-robin
        // first shows that the "avat_" link alone decides.
        own.linkedSmartIds
            = { QStringLiteral("acc_") + PinFamily::account, QStringLiteral("avat_") + robin.id() };
        rig_->putInAccount(
            QStringLiteral("profiles/m-robin"), Profile(QStringLiteral("m-robin"), own).forRequest());
        QVERIFY(rig_->settle([this, &robin] {
            auto* chips = find<ModesTextWidget>(QStringLiteral("tid_assigned_modes_") + robin.name());
            return chips && chips->modes().size() == 1
                && chips->modes().first().id() == QStringLiteral("m-robin");
        }));
        // The chip stands in the middle of its row's height, level with the member's name.
        WidgetTestWindow::settle();
        auto* chips = find<ModesTextWidget>(QStringLiteral("tid_assigned_modes_") + robin.name());
        auto* name = find<QLabel>(QStringLiteral("tid_avatar_name_") + robin.name());
        QVERIFY(chips && name);
        // The two widgets may have different parents, so both centres are mapped to the top-level
        // window before they are compared. Three pixels of difference are allowed: 100 against 103
        // passes, 100 against 104 fails.
        const int chipsMiddle = chips->mapTo(window().window(), chips->rect().center()).y();
        const int nameMiddle = name->mapTo(window().window(), name->rect().center()).y();
        QVERIFY2(std::abs(chipsMiddle - nameMiddle) <= 3,
            qPrintable(QStringLiteral("%1 vs %2").arg(chipsMiddle).arg(nameMiddle)));
    }

    // A member added elsewhere appears through the live list; the default order is by name.
    void followsTheListByName()
    {
        open();
        QCOMPARE(shownNames(), (QStringList { "Alex Parent", "Robin", "Sam" }));
        // A copy of the kid with another name, stored under a new key, so it joins the list as a
        // fourth member instead of replacing one.
        rig_->putInAccount(QStringLiteral("avatars/av-new"),
            PinFamily::kidAvatar().copyWith(Avatar::Changes { .name = QStringLiteral("Bea") }).forRequest());
        QVERIFY(rig_->settle([this] { return shownNames().size() == 4; }));
        QCOMPARE(shownNames(), (QStringList { "Alex Parent", "Bea", "Robin", "Sam" }));
        // Letter case does not change the order.
        rig_->putInAccount(QStringLiteral("avatars/av-low"),
            PinFamily::kidAvatar().copyWith(Avatar::Changes { .name = QStringLiteral("dana") }).forRequest());
        QVERIFY(rig_->settle([this] { return shownNames().size() == 5; }));
        // Plain character-code order would put the lower-case "dana" last, after "Sam"; here it
        // stands between "Bea" and "Robin".
        QCOMPARE(shownNames(), (QStringList { "Alex Parent", "Bea", "dana", "Robin", "Sam" }));
        QVERIFY(find<QLabel>(QStringLiteral("tid_avatar_name_Bea")));
        // The copy changed just the name, so the role is still the kid's.
        QCOMPARE(find<QLabel>(QStringLiteral("tid_avatar_user_type_Bea"))->text(), title(UserType::CHILD));
    }

    // Both the name and the role columns filter by value.
    void valueFilters()
    {
        open();
        AdvancedTableState<Avatar>& state = screen_->table()->state();
        const QString role = QStringLiteral("page_group_view::user_type");
        // The column id is given twice, as the key the filters are set under and inside the filter
        // itself. The value to match is the role's shown title, not the enum.
        state.setColumnFilters(role,
            QList<TableFilter> {
                TableFilter(role, FilterValue(CellValue(title(UserType::ACCOUNT_MANAGER)))) });
        QVERIFY(rig_->settle([this] { return shownNames() == QStringList { "Alex Parent" }; }));
        // Clears the role filter so that the name filter is judged on its own; Sam is not among
        // the rows the role filter let through.
        state.setColumnFilters(role, std::nullopt);
        const QString name = QStringLiteral("global::name");
        state.setColumnFilters(
            name, QList<TableFilter> { TableFilter(name, FilterValue(CellValue(QStringLiteral("Sam")))) });
        QVERIFY(rig_->settle([this] { return shownNames() == QStringList { "Sam" }; }));
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestAvatarsScreenMobileWeb)
#include "test_avatars_screen_mobile_web.moc"
