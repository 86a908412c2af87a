/*
 * Checks which card header types isError() counts as errors: the lack of tokens and a disabled
 * mode do, whereas a warning, a temporary pass and the untracked state do not.
 */
#include "model/user_card_header_type.h"

#include <QTest>

using namespace zentavo;

class TestUserCardHeaderType : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerErrors_data()
    {
        // The type travels as an int, so the enum need not be known to Qt's metatype system;
        // headerErrors() casts it back.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("error");
        QTest::newRow("not enough tokens") << int(UserCardHeaderType::NOT_ENOUGH_TOKENS) << true;
        QTest::newRow("mode disabled") << int(UserCardHeaderType::MODE_DISABLED) << true;
        QTest::newRow("today ends soon") << int(UserCardHeaderType::TODAY_TIME_ENDS_SOON_WARNING) << false;
        QTest::newRow("access pass") << int(UserCardHeaderType::USER_TEMPORARY_ACCESS_PASS) << false;
        QTest::newRow("untracked") << int(UserCardHeaderType::UNTRACKED) << false;
    }

    void headerErrors()
    {
        QFETCH(int, type);
        QFETCH(bool, error);
        QCOMPARE(isError(static_cast<UserCardHeaderType>(type)), error);
    }
};

QTEST_GUILESS_MAIN(TestUserCardHeaderType)
#include "test_user_card_header_type.moc"
