/*
 * Drives a MobileNewTopBarBalance with an EconomyRig and checks the figures it writes, its label
 * ids and its size. Each test gets a fresh rig, puts a header into the rig's window with show(),
 * then changes the stored balance or a hub stream and reads the header's own accessors back. The
 * header is mostly built before the value changes, so the tests also cover how it follows the live
 * streams. The rig has to outlive the header, which is built on the rig's hub.
 */
#include "foundation/currency_enum.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/economy_rig.h"
#include "ui/economy/mobile_new_top_bar_balance.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

// The balance header: the child's live balance in short figures, with ids made of the figures.
class TestMobileNewTopBarBalance : public QObject {
    Q_OBJECT

    std::unique_ptr<EconomyRig> rig_;
    // Goes null by itself once the header is destroyed, so cleanup() can delete whatever it holds,
    // null included.
    QPointer<MobileNewTopBarBalance> header_;

    // Overwrites header_ without deleting the header before it, so a test that wants a second one
    // deletes the first itself, as absentChildOrBalance() does.
    MobileNewTopBarBalance& show(const QString& avatarId, TopBarStyle style = TopBarStyle::USER_DETAIL)
    {
        header_ = new MobileNewTopBarBalance(rig_->hub(), avatarId, style);
        rig_->show(header_, 400);
        return *header_;
    }

    // The three figures' ids.
    QStringList ids() const
    {
        // Keeps the order of findChildren(); absentChildOrBalance() compares the whole list, so
        // tokens, gems, money is part of what is tested.
        QStringList names;
        for (const QLabel* label : header_->findChildren<QLabel*>())
            if (label->objectName().startsWith(QLatin1String("tid_balance_")))
                names.append(label->objectName());
        return names;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<EconomyRig>();
        rig_->start();
    }
    void cleanup()
    {
        delete header_.data();
        rig_.reset();
    }

    // Token and gem figures are short: one decimal only below 10, rounded down from 10 up.
    void pointsInShortFigures_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fraction") << 7.5 << "7.5";
        QTest::newRow("hundreds") << 125.7 << "125";
        // 1999 / 1000 is 1.999, cut to 1.9 and not rounded to 2.0.
        QTest::newRow("thousands") << 1999.0 << "1.9K";
        // Down means towards minus infinity: -12.3 gives -13, where cutting off the decimals would
        // give -12.
        QTest::newRow("negative, no mark") << -12.3 << "-13";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void pointsInShortFigures()
    {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        show(PinFamily::kid);
        // The second argument holds gems, the third money and the fourth tokens; one amount for
        // both gives the two figures the same text.
        rig_->setStored(PinFamily::kid, ActivityReward(0, amount, 0, amount));
        QCOMPARE(header_->tokensText(), shown);
        QCOMPARE(header_->gemsText(), shown);
        QVERIFY(ids().contains(QStringLiteral("tid_balance_tokens_") + shown));
        QVERIFY(ids().contains(QStringLiteral("tid_balance_gems_") + shown));
    }

    // Money in the family's currency, read at each build.
    void moneyInTheFamilysCurrency_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        // Cents show at 4.50 and are gone at 250, while 12500 / 1000 gives 12.5K with the symbol
        // still in front.
        QTest::newRow("small") << 4.5 << "€4.50";
        QTest::newRow("whole") << 250.0 << "€250";
        QTest::newRow("negative, sign first") << -3.0 << "-€3.00";
        QTest::newRow("thousands") << 12500.0 << "€12.5K";
    }
    void moneyInTheFamilysCurrency()
    {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        rig_->setAccountField(QStringLiteral("currency"), QStringLiteral("EUR"),
            [](const Account& account) { return account.currency() == CurrencyEnum::EUR; });
        show(PinFamily::kid);
        rig_->setStored(PinFamily::kid, ActivityReward(0, 0, amount, 0));
        QCOMPARE(header_->moneyText(), shown);
        QVERIFY(ids().contains(QStringLiteral("tid_balance_money_") + shown));
    }

    // Without an account the money is in dollars.
    void dollarsWithoutAnAccount()
    {
        show(PinFamily::kid);
        QCOMPARE(header_->moneyText(), QStringLiteral("$13"));
        HubStreams& streams = rig_->hub().streams();
        const std::optional<Account> account = streams.selectedAccount.currentValue();
        streams.selectedAccount.setCurrentValue(std::nullopt);
        // A new balance makes the header write its money again, this time with no account to take
        // a currency from.
        rig_->setStored(PinFamily::kid, ActivityReward(0, 0, 3, 0));
        QCOMPARE(header_->moneyText(), QStringLiteral("$3.00"));
        streams.selectedAccount.setCurrentValue(account);
    }

    // A child that is not (or no longer) in the family shows nothing at all; without a balance
    // the icons stay with empty figures and "null" ids.
    void absentChildOrBalance()
    {
        show(QStringLiteral("nobody"));
        QCOMPARE(header_->sizeHint(), QSize(0, 0));
        QCOMPARE(header_->height(), 0);

        delete header_.data();
        show(PinFamily::kid);
        QVERIFY(header_->height() > 0);
        HubStreams& streams = rig_->hub().streams();
        QHash<QString, ActivityReward> balances = streams.avatarsBalances.currentValue().value();
        balances.remove(PinFamily::kid);
        // The edited hash is a copy, so it has to go back through the stream before the header can
        // notice the missing balance.
        streams.avatarsBalances.add(balances);
        QCOMPARE(header_->tokensText(), QString());
        QCOMPARE(ids(),
            (QStringList { "tid_balance_tokens_null", "tid_balance_gems_null", "tid_balance_money_null" }));
        QVERIFY(header_->height() > 0);

        QList<Avatar> avatars = streams.listOfAvatars.currentValue().value();
        avatars.removeIf([](const Avatar& avatar) { return avatar.id() == PinFamily::kid; });
        streams.listOfAvatars.add(avatars);
        QCOMPARE(header_->sizeHint(), QSize(0, 0));
    }

    // Handed another child, the header shows it at once from the hub's current values.
    void anotherChildAtOnce()
    {
        show(PinFamily::kid);
        QCOMPARE(header_->tokensText(), QStringLiteral("30"));
        header_->setAvatarId(PinFamily::secondKid);
        // Nothing settles or waits in between, so setAvatarId() has to update the figures before
        // it returns.
        QCOMPARE(header_->tokensText(), QStringLiteral("10"));
        QCOMPARE(header_->moneyText(), QStringLiteral("$2.00"));
        QCOMPARE(header_->avatar()->id(), PinFamily::secondKid);
    }
};

QTEST_MAIN(TestMobileNewTopBarBalance)
#include "test_mobile_new_top_bar_balance.moc"
