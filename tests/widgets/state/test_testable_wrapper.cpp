/*
 * Checks what TestableWrapper does with a test id under each build type, and how it looks for an
 * error below a widget. Wrapping feeds one of two process-wide receivers: the installed
 * ClickAnalytics, which gets clicks, or the AutomationRegistry, which offers readers and setters
 * by id. The init slot empties both records before each test, but the build type and the
 * automation flag carry over, so a test that depends on them sets them before it wraps a widget.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/document_value.h"
#include "support/foundation/fake_clock.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/platform/click_analytics.h"
#include "widgets/state/automation_registry.h"
#include "widgets/state/testable.h"
#include "widgets/state/testable_wrapper.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;

namespace {
// Keeps events in call order in memory, so a test can check both how many clicks were logged and
// what each one carried.
class RecordingAnalytics : public ClickAnalytics {
public:
    void logEvent(GaEvents event, const DocumentMap& parameters) override
    {
        events.append({ event, parameters });
    }
    QList<std::pair<GaEvents, DocumentMap>> events;
};

// A kit field that reports an error.
class FailingField : public QLabel, public Testable {
public:
    std::optional<QString> testError() const override { return QStringLiteral("too short"); }
};

// `depth` single-child levels above a FailingField.
QWidget* nested(int depth)
{
    // Built from the inside out: depth 0 returns the FailingField itself, depth 3 returns a plain
    // widget with two more plain widgets and then the field below it.
    QWidget* inner = new FailingField;
    for (int i = 0; i < depth; ++i) {
        auto* outer = new QWidget;
        auto* layout = new QVBoxLayout(outer);
        // The layout is already installed on outer, so this also makes inner a child of outer.
        // Deleting the returned root therefore deletes the whole chain, and the caller owns only
        // that root.
        layout->addWidget(inner);
        inner = outer;
    }
    return inner;
}

void setBuildType(const QString& type)
{
    AppSharedPreferences::setEnvForTesting(DocumentMap { { QStringLiteral("buildType"), type } });
}
} // namespace

class TestTestableWrapper : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes QtTest skip the test functions, so none of them runs with settings
        // that have no directory.
        QVERIFY(dir_.isValid());
        AppSharedPreferences::instance().initialize(dir_.path());
        ClickAnalytics::install(&analytics_);
    }

    void cleanupTestCase()
    {
        // analytics_ dies with the test object, so the global pointer to it is withdrawn first.
        ClickAnalytics::install(nullptr);
        setBuildType(QStringLiteral("local"));
    }

    void init()
    {
        // QtTest calls init before every data row as well, so the click counts below start from
        // zero for each row.
        analytics_.events.clear();
        AutomationRegistry::instance().clear();
    }

    void buildTypesDecideWhatTheIdDoes_data()
    {
        QTest::addColumn<QString>("buildType");
        QTest::addColumn<bool>("automation");
        QTest::addColumn<bool>("logsClicks");
        QTest::addColumn<bool>("registered");
        // Clicks are logged in prod only, whatever the automation flag says. Registration needs
        // both local and automation on, and stage does neither.
        QTest::newRow("prod, automation off") << "prod" << false << true << false;
        QTest::newRow("prod ignores automation") << "prod" << true << true << false;
        QTest::newRow("stage, automation on") << "stage" << true << false << false;
        QTest::newRow("stage, automation off") << "stage" << false << false << false;
        QTest::newRow("local, automation off") << "local" << false << false << false;
        QTest::newRow("local, automation on") << "local" << true << false << true;
    }

    void buildTypesDecideWhatTheIdDoes()
    {
        QFETCH(QString, buildType);
        QFETCH(bool, automation);
        QFETCH(bool, logsClicks);
        QFETCH(bool, registered);
        setBuildType(buildType);
        // waitFor spins the event loop until the task ends, so the flag is in place before the
        // button is wrapped.
        QVERIFY(QCoro::waitFor(AppSharedPreferences::instance().setAutomation(automation)));
        QPushButton button(QStringLiteral("Close"));
        QCOMPARE(TestableWrapper::wrapTestable(&button, QStringLiteral("tid_close")), &button);
        // The id is the object name in every build.
        QCOMPARE(button.objectName(), QStringLiteral("tid_close"));
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(analytics_.events.size(), logsClicks ? 1 : 0);
        QCOMPARE(AutomationRegistry::instance().find(QStringLiteral("tid_close")).has_value(), registered);
    }

    void noIdOrWrapOffLeavesTheWidgetAlone()
    {
        // Prod is the build that logs clicks, so an empty event list at the end shows that neither
        // call hooked into the button.
        setBuildType(QStringLiteral("prod"));
        QPushButton button;
        button.setObjectName(QStringLiteral("own"));
        QCOMPARE(TestableWrapper::wrapTestable(&button, std::nullopt), &button);
        QCOMPARE(TestableWrapper::wrapTestable(&button, QStringLiteral("tid_x"), { .wrap = false }), &button);
        QCOMPARE(button.objectName(), QStringLiteral("own"));
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(analytics_.events.isEmpty());
    }

    void productionClickLogsOnceAndTheButtonStillActs()
    {
        setBuildType(QStringLiteral("prod"));
        // Declared before the button, whose callback holds a reference to it, so it outlives the
        // button.
        int presses = 0;
        ProgressButton button({ .id = QStringLiteral("tid_close"),
            .onPressed = [&presses] { ++presses; },
            .text = QStringLiteral("Close") });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(presses, 1);
        QCOMPARE(analytics_.events.size(), 1);
        QCOMPARE(analytics_.events.first().first, GaEvents::UI_ELEMENT_CLICK);
        QCOMPARE(analytics_.events.first().second.find(QStringLiteral("element_id"))->toText(),
            QStringLiteral("tid_close"));
        // Without an installed analytics service nothing is logged and nothing fails.
        ClickAnalytics::install(nullptr);
        // The press count goes from 1 to 2 while the event count stays at 1.
        QTest::mouseClick(&button, Qt::LeftButton);
        ClickAnalytics::install(&analytics_);
        QCOMPARE(presses, 2);
        QCOMPARE(analytics_.events.size(), 1);
    }

    void automationReadsAndSetsKitWidgets()
    {
        setBuildType(QStringLiteral("local"));
        QVERIFY(QCoro::waitFor(AppSharedPreferences::instance().setAutomation(true)));
        QString changed;
        InputField field({ .id = QStringLiteral("tid_name"),
            .value = QStringLiteral("Anna"),
            .onChanged = [&changed](const QString& text) { changed = text; } });
        // No wrapTestable call is made here: giving the field an id is enough to get it
        // registered.
        const auto entry = AutomationRegistry::instance().find(QStringLiteral("tid_name"));
        QVERIFY(entry);
        QCOMPARE(entry->readValue(), std::optional<QString>(QStringLiteral("Anna")));
        // Setting through the entry acts like an edit: the text goes from "Anna" to "Bea" and
        // onChanged runs too.
        entry->setValue(QStringLiteral("Bea"));
        QCOMPARE(field.text(), QStringLiteral("Bea"));
        QCOMPARE(changed, QStringLiteral("Bea"));
        // A plain Qt widget has no reader and a setter that does nothing.
        QLabel label(QStringLiteral("plain"));
        TestableWrapper::wrapTestable(
            &label, QStringLiteral("tid_label"), { .scrollableId = QStringLiteral("list_view_bonus") });
        const auto plain = AutomationRegistry::instance().find(QStringLiteral("tid_label"));
        QCOMPARE(plain->readValue(), std::nullopt);
        plain->setValue(QStringLiteral("ignored"));
        QCOMPARE(label.text(), QStringLiteral("plain"));
        QCOMPARE(plain->scrollableId, std::optional<QString>(QStringLiteral("list_view_bonus")));
        // The flag outlives this test, so it is switched off again for the tests that follow.
        QVERIFY(QCoro::waitFor(AppSharedPreferences::instance().setAutomation(false)));
    }

    void errorSearchGoesFourSingleChildLevelsDown_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("found");
        QTest::newRow("the widget itself") << 0 << true;
        QTest::newRow("three levels below") << 3 << true;
        // The limit lies between this row and the next: a field four levels below the root is
        // found, one at five is not.
        QTest::newRow("four levels below") << 4 << true;
        QTest::newRow("five levels below") << 5 << false;
        QTest::newRow("six levels below") << 6 << false;
    }

    void errorSearchGoesFourSingleChildLevelsDown()
    {
        QFETCH(int, depth);
        std::unique_ptr<QWidget> root(nested(depth));
        QTEST(TestableWrapper::errorOf(root.get()).has_value(), "found");
    }

    void errorSearchStopsAtTwoChildren()
    {
        QWidget root;
        auto* layout = new QVBoxLayout(&root);
        // The field sits two levels below root, well within reach, so only the second child added
        // next can make the search give up.
        layout->addWidget(nested(1));
        layout->addWidget(new QLabel);
        QCOMPARE(TestableWrapper::errorOf(&root), std::nullopt);
    }

    void givenErrorReaderAndSetterWin()
    {
        setBuildType(QStringLiteral("local"));
        QVERIFY(QCoro::waitFor(AppSharedPreferences::instance().setAutomation(true)));
        QVariant set;
        // This tree has an error of its own, "too short", which a search would find. Reading
        // "custom" below therefore proves that the given reader takes precedence.
        std::unique_ptr<QWidget> root(nested(1));
        TestableWrapper::wrapTestable(root.get(), QStringLiteral("tid_form"),
            { .onRequestError = [] { return std::optional<QString>(QStringLiteral("custom")); },
                .onSetValue = [&set](const QVariant& v) { set = v; } });
        const auto entry = AutomationRegistry::instance().find(QStringLiteral("tid_form"));
        QCOMPARE(entry->readError(), std::optional<QString>(QStringLiteral("custom")));
        entry->setValue(7);
        QCOMPARE(set.toInt(), 7);
        QVERIFY(QCoro::waitFor(AppSharedPreferences::instance().setAutomation(false)));
    }

private:
    // Removes the settings directory when the test object is destroyed.
    QTemporaryDir dir_;
    RecordingAnalytics analytics_;
};

// The tests create real widgets, which need the QApplication that this macro sets up.
QTEST_MAIN(TestTestableWrapper)
#include "test_testable_wrapper.moc"
