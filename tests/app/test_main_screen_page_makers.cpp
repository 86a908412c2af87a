/*
 * Registers a maker under a view name in a local set of openers, asks the function from
 * mainShellViews() for that view with document values, and compares what the maker received with
 * plain QVariants. The data rows supply one argument in different shapes, while a fixed text
 * argument travels beside it in each run. The local openers have to be the shared ones during the
 * call, since that is where the lookup finds the maker.
 */
#include "app/main_screen_page_makers.h"
#include "app/service_registry.h"
#include "foundation/document_value.h"
#include "widgets/navigation/page_screen_openers.h"

#include <QTest>
#include <QWidget>

using namespace zentavo;

// The views the parent's shells show by name, as a feature registered them.
class TestMainScreenPageMakers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSectionsArgumentsReachTheRegisteredMakerAsPlainValues_data()
    {
        QTest::addColumn<DocumentValue>("given");
        QTest::addColumn<QVariant>("seen");
        QTest::newRow("a list of names")
            << DocumentValue(DocumentList { QStringLiteral("OFFLINE"), QStringLiteral("UNHEALTHY") })
            << QVariant(QVariantList { QStringLiteral("OFFLINE"), QStringLiteral("UNHEALTHY") });
        QTest::newRow("an empty list") << DocumentValue(DocumentList {}) << QVariant(QVariantList {});
        // The conversion has to go down into nested values: [[1, true], 2.5] must arrive as a
        // QVariantList whose first item is itself a QVariantList.
        QTest::newRow("a list of lists and numbers")
            << DocumentValue(DocumentList { DocumentList { qint64(1), true }, 2.5 })
            << QVariant(QVariantList { QVariantList { qint64(1), true }, 2.5 });
        QTest::newRow("a map") << DocumentValue(DocumentMap { { QStringLiteral("from"), qint64(3) } })
                               << QVariant(QVariantMap { { QStringLiteral("from"), qint64(3) } });
        QTest::newRow("a text") << DocumentValue(QStringLiteral("a1")) << QVariant(QStringLiteral("a1"));
    }
    void aSectionsArgumentsReachTheRegisteredMakerAsPlainValues()
    {
        QFETCH(DocumentValue, given);
        QFETCH(QVariant, seen);
        PageScreenOpeners openers { ScreenPages {} };
        ScreenOpeners::setShared(&openers);
        // Stays empty until the maker runs, so a maker that was not called differs from one called
        // with an empty map.
        std::optional<QVariantMap> received;
        openers.setNamedView(QStringLiteral("ApprovalCard"), [&received](const QVariantMap& arguments) {
            received = arguments;
            return std::make_unique<QWidget>();
        });
        const std::unique_ptr<QWidget> view = mainShellViews()(QStringLiteral("ApprovalCard"),
            DocumentMap {
                { QStringLiteral("value"), given }, { QStringLiteral("avatarId"), QStringLiteral("c1") } },
            false);
        // Reset before the checks, because a failing QVERIFY returns at once and would leave the
        // shared pointer on a destroyed local.
        ScreenOpeners::setShared(nullptr);
        QVERIFY(view);
        QVERIFY(received);
        QCOMPARE(received->value(QStringLiteral("value")), seen);
        QCOMPARE(received->value(QStringLiteral("avatarId")), QVariant(QStringLiteral("c1")));
    }
};

QTEST_MAIN(TestMainScreenPageMakers)
#include "test_main_screen_page_makers.moc"
