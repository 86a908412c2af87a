#include "foundation/type_error.h"
#include "widgets/navigation/material_route.h"
#include "widgets/navigation/navigator.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

// Routes "/a", "/b", "/c" show a page named after the route and its arguments; "/int"
// takes a whole number.
std::unique_ptr<PageRoute> routes(const RouteSettings& settings)
{
    if (settings.name == QLatin1String("/int"))
        return materialRoute<int>(settings, [](const int& n) {
            auto page = std::make_unique<QWidget>();
            page->setObjectName(QString::number(n));
            return page;
        });
    if (!QStringList { QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c") }.contains(
            settings.name))
        return nullptr;
    return materialRoute<QVariant>(settings, [name = settings.name](const QVariant& arguments) {
        auto page = std::make_unique<QWidget>();
        page->setObjectName(name + QLatin1Char(' ') + arguments.toString());
        return page;
    });
}

QString top(const Navigator& navigator)
{
    return navigator.currentPage() ? navigator.currentPage()->objectName() : QStringLiteral("<none>");
}

} // namespace

class TestNavigator : public QObject {
    Q_OBJECT

private slots:
    void pushShowsTheNewPageOnTop();
    void unknownNameOrFailingBuilderLeavesTheStack();
    void popHandsItsResultAndKeepsTheLastRoute();
    void pushAndRemoveAllAndPopUntilFirst();
    void replacementTakesTheTopsPlaceAndLeavesItUnshown();
};

void TestNavigator::pushShowsTheNewPageOnTop()
{
    Navigator navigator(routes);
    QVERIFY(!navigator.currentRouteSettings());
    QCOMPARE(top(navigator), QStringLiteral("<none>"));
    QSignalSpy changed(&navigator, &Navigator::routeChanged);
    navigator.pushNamed(QStringLiteral("/a"), QStringLiteral("x"));
    navigator.pushNamed(QStringLiteral("/int"), 7);
    QCOMPARE(top(navigator), QStringLiteral("7"));
    QCOMPARE(navigator.currentWidget(), navigator.currentPage());
    QCOMPARE(navigator.currentRouteSettings(),
        std::optional<RouteSettings>(RouteSettings { QStringLiteral("/int"), 7 }));
    QCOMPARE(navigator.depth(), 2);
    QCOMPARE(changed.size(), 2);
}

void TestNavigator::unknownNameOrFailingBuilderLeavesTheStack()
{
    Navigator navigator(routes);
    navigator.pushNamed(QStringLiteral("/a"));
    QVERIFY(!navigator.pushNamed(QStringLiteral("/zzz")));
    QVERIFY(!navigator.pushNamedAndRemoveAll(QStringLiteral("/zzz")));
    QVERIFY_THROWS_EXCEPTION(
        TypeError, navigator.pushNamedAndRemoveAll(QStringLiteral("/int"), QStringLiteral("seven")));
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(top(navigator), QStringLiteral("/a "));
}

void TestNavigator::popHandsItsResultAndKeepsTheLastRoute()
{
    Navigator navigator(routes);
    navigator.pushNamed(QStringLiteral("/a"));
    PageRoute* b = navigator.pushNamed(QStringLiteral("/b"));
    QSignalSpy removed(b, &PageRoute::removed);
    QVERIFY(navigator.pop(QStringLiteral("done")));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(0), QVariant(QStringLiteral("done")));
    QCOMPARE(top(navigator), QStringLiteral("/a "));
    QVERIFY(!navigator.pop());
    QCOMPARE(navigator.depth(), 1);
}

void TestNavigator::pushAndRemoveAllAndPopUntilFirst()
{
    Navigator navigator(routes);
    PageRoute* a = navigator.pushNamed(QStringLiteral("/a"));
    QSignalSpy aRemoved(a, &PageRoute::removed);
    navigator.pushNamed(QStringLiteral("/b"));
    navigator.pushNamed(QStringLiteral("/c"));
    navigator.popUntilFirst();
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(top(navigator), QStringLiteral("/a "));
    QCOMPARE(aRemoved.size(), 0);
    navigator.pushNamed(QStringLiteral("/b"));
    navigator.pushNamedAndRemoveAll(QStringLiteral("/c"), 1);
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(aRemoved.size(), 1);
    QCOMPARE(top(navigator), QStringLiteral("/c 1"));
    QCOMPARE(navigator.count(), 1);
}

void TestNavigator::replacementTakesTheTopsPlaceAndLeavesItUnshown()
{
    Navigator navigator(routes);
    navigator.pushNamed(QStringLiteral("/a"));
    PageRoute* b = navigator.pushNamed(QStringLiteral("/b"));
    QSignalSpy bRemoved(b, &PageRoute::removed);
    QPointer<QWidget> bPage = navigator.currentPage();
    auto* inside = new QWidget(bPage);
    QCOMPARE(Navigator::of(inside), &navigator);
    QVERIFY(Navigator::isShown(bPage) && Navigator::isShown(inside));

    navigator.pushReplacementNamed(QStringLiteral("/c"), 2);
    QCOMPARE(navigator.depth(), 2);
    QCOMPARE(bRemoved.size(), 1);
    QCOMPARE(top(navigator), QStringLiteral("/c 2"));
    // Until its deferred deletion the old page still exists, but is no longer shown.
    QVERIFY(bPage);
    QVERIFY(!Navigator::isShown(bPage));
    QVERIFY(!Navigator::isShown(inside));
    QVERIFY(navigator.pop());
    QCOMPARE(top(navigator), QStringLiteral("/a "));

    QWidget loose;
    QVERIFY(Navigator::isShown(&loose));
    QVERIFY(!Navigator::isShown(nullptr));
}

QTEST_MAIN(TestNavigator)
#include "test_navigator.moc"
