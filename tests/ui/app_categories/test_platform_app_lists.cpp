#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/app_categories_rig.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/app_lists/platform_app_lists.h"
#include "widgets/app_lists/select_apps_dialog.h"
#include "widgets/badges/status_badge.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/images/android_app_icon.h"
#include "widgets/theme/kit_palette.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

AppIdentifier app(const QString& identifier, std::optional<QString> name = std::nullopt)
{
    return AppIdentifier(identifier, std::move(name), std::nullopt);
}

ManualApp manual(const QString& identifier, const QString& platform)
{
    return ManualApp(identifier, std::nullopt, platform);
}

QStringList labelTexts(QWidget* widget)
{
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->isVisibleTo(widget))
            texts.append(label->text());
    }
    return texts;
}

} // namespace

// The per-platform app lists: which rows are live, what they summarise, what a press opens and
// what the clear link and a picker hand back to the owner.
class TestPlatformAppLists : public QObject {
    Q_OBJECT

    std::unique_ptr<AppCategoriesRig> rig_;
    PlatformAppLists* lists_ = nullptr;
    QList<AppCategory> commits_;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    void open(const AppCategory& category, bool showIcons = true)
    {
        lists_ = new PlatformAppLists(rig_->services->lists,
            PlatformAppLists::Binding {
                .accent = KitPalette::color(KitPalette::switchGreen),
                .rowIds = { QStringLiteral("row_ios"), QStringLiteral("row_android"),
                    QStringLiteral("row_windows"), QStringLiteral("row_macos") },
                .showIcons = showIcons,
                .iosLimitWarning = true,
            },
            category);
        commits_.clear();
        connect(
            lists_, &PlatformAppLists::committed, this, [this](const AppCategory& c) { commits_.append(c); });
        rig_->screen.show(lists_, 600);
        WidgetTestWindow::settle();
    }
    AppCategory lastCommit() const { return commits_.last(); }
    QWidget* row(const QString& id) { return find(id); }
    MobileConfirmDialog* information()
    {
        for (auto* dialog : window().window()->findChildren<MobileConfirmDialog*>()) {
            if (dialog->isVisible()
                && dialog->property("noticeId").toString() == QStringLiteral("app_lists_information"))
                return dialog;
        }
        return nullptr;
    }
    // The texts of the information dialog a row press opened, then closes it.
    QStringList pressAndReadInformation(const QString& rowId)
    {
        WidgetTestWindow::click(row(rowId));
        if (!rig_->settle([this] { return information() != nullptr; }))
            return {};
        MobileConfirmDialog* dialog = information();
        const QStringList texts = labelTexts(dialog);
        WidgetTestWindow::click(dialog->confirmButton());
        rig_->settle([this] { return information() == nullptr; });
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<AppCategoriesRig>();
        rig_->screen.pinEnglish();
    }
    void cleanup()
    {
        commits_.clear();
        lists_ = nullptr;
        rig_.reset();
    }

    // With only this PC the Windows row is live; the others are grey, say where nobody signed
    // in, and pressing them explains that the platform has no device.
    void onlyThePcMakesItsRowLive_data()
    {
        QTest::addColumn<QString>("rowId");
        QTest::addColumn<QString>("platform");
        QTest::newRow("iOS") << "row_ios"
                             << "iOS";
        QTest::newRow("Android") << "row_android"
                                 << "Android";
        QTest::newRow("macOS") << "row_macos"
                               << "macOS";
    }
    void onlyThePcMakesItsRowLive()
    {
        QFETCH(QString, rowId);
        QFETCH(QString, platform);
        open(AppCategoriesRig::category(QStringLiteral("c1"), QStringLiteral("Games")));
        QVERIFY(lists_->isWindowsDevices());
        QVERIFY(!lists_->isIosDevices() && !lists_->isAndroidDevices() && !lists_->isMacosDevices());
        QVERIFY(labelTexts(row(rowId))
                    .contains(QStringLiteral("You have not signed in on %1 yet").arg(platform)));
        QVERIFY(
            !labelTexts(row(QStringLiteral("row_windows"))).join(' ').contains(QStringLiteral("signed in")));
        const QStringList shown = pressAndReadInformation(rowId);
        QVERIFY2(shown.contains(QStringLiteral("No %1 device").arg(platform)), qPrintable(shown.join('|')));
        QVERIFY(shown.join(' ').contains(
            QStringLiteral("no %1 device yet. Install Zentavo on a %1 device").arg(platform)));
        QCOMPARE(commits_.size(), 0);
    }

    // An iOS device makes its row show the summary and a clear link; pressing it here explains
    // that iOS apps are chosen on the iPhone, while clearing still works.
    void anIosDeviceShowsTheSummaryAndOnlyExplains()
    {
        rig_->putDevice(AppCategoriesRig::iphone, QStringLiteral("Kim's iPhone"), QStringLiteral("ios"));
        AppCategory::Fields fields;
        fields.iosApps = { app("t1"), app("t2"), app("t3"), app("ZtCategory__c"), app("ZtWebDomain__d") };
        open(AppCategoriesRig::category(QStringLiteral("c1"), QStringLiteral("Games"), fields));
        auto* summary = find<QLabel>(QStringLiteral("tid_ios_summary"));
        QVERIFY(summary);
        // One category and one website are named in the singular.
        QCOMPARE(summary->text(), QStringLiteral("3 apps, 1 category, 1 website"));
        const QStringList texts = pressAndReadInformation(QStringLiteral("row_ios"));
        QVERIFY2(
            texts.contains(QStringLiteral("Choose iOS apps on your iPhone")), qPrintable(texts.join('|')));
        QCOMPARE(commits_.size(), 0);
        WidgetTestWindow::click(find(QStringLiteral("tid_clear_apps_IOS")));
        QCOMPARE(commits_.size(), 1);
        QVERIFY(lastCommit().fields().iosApps.isEmpty());
    }

    // The one-line summary: "0 apps", one or two names (the identifier of a nameless entry), or
    // two names and a badge for the rest; Android names carry their icons.
    void drawAppNamesSummarises_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("badge");
        QTest::newRow("none") << 0 << QStringList { "0 apps" } << QString();
        QTest::newRow("one without name") << 1 << QStringList { "app0.exe" } << QString();
        QTest::newRow("two") << 2 << QStringList { "app0.exe,", "Second" } << QString();
        QTest::newRow("three") << 3 << QStringList { "app0.exe,", "Second" } << "+1 more";
    }
    void drawAppNamesSummarises()
    {
        QFETCH(int, count);
        QFETCH(QStringList, names);
        QFETCH(QString, badge);
        open(AppCategoriesRig::category(QStringLiteral("c1"), QStringLiteral("Games")));
        QList<AppIdentifier> apps;
        for (int i = 0; i < count; ++i)
            apps.append(
                i == 0 ? app(QStringLiteral("app0.exe")) : app(QStringLiteral("app%1").arg(i), "Second"));
        for (bool icons : { false, true }) {
            std::unique_ptr<QWidget> summary(lists_->drawAppNames(apps, Qt::red, icons));
            QStringList shown;
            for (QLabel* label : summary->findChildren<QLabel*>()) {
                if (!qobject_cast<StatusBadge*>(label))
                    shown.append(label->text());
            }
            QCOMPARE(shown, names);
            auto* more = summary->findChild<StatusBadge*>();
            QCOMPARE(more ? more->text() : QString(), badge);
            QCOMPARE(summary->findChildren<AndroidAppIcon*>().size(), icons ? std::min(count, 2) : 0);
        }
    }

    // Clearing a list empties only that list, at once and without asking; the manual apps of
    // every platform stay. An empty list has no link.
    void clearingKeepsManualApps()
    {
        AppCategory::Fields fields;
        fields.windowsApps = { app("a.exe", "A") };
        fields.androidApps = { app("com.a") };
        fields.manualApps = { manual("m.exe", "Win32"), manual("com.m", "Android") };
        open(AppCategoriesRig::category(QStringLiteral("c1"), QStringLiteral("Games"), fields));
        QVERIFY(!find(QStringLiteral("tid_clear_apps_MACOS")));
        WidgetTestWindow::click(find(QStringLiteral("tid_clear_apps_WINDOWS")));
        QCOMPARE(commits_.size(), 1);
        const AppCategory cleared = lastCommit();
        QVERIFY(cleared.fields().windowsApps.isEmpty());
        QCOMPARE(cleared.fields().androidApps, fields.androidApps);
        QCOMPARE(cleared.fields().manualApps, fields.manualApps);
    }

    // What a picker returns replaces the platform's list; the other platforms' manual apps (and
    // those of an unknown platform word) keep their order ahead of the returned ones, which are
    // tagged with the platform's word. A manual app of another word is never offered.
    void pickedAppsReplaceOnlyThatPlatform()
    {
        AppCategory::Fields fields;
        fields.windowsApps = { app("old.exe", "Old") };
        fields.manualApps = { manual("com.m", "Android"), manual("w1.exe", "Win32"),
            manual("mac.app", "Darwin"), manual("box", "Linux") };
        const AppCategory category
            = AppCategoriesRig::category(QStringLiteral("c1"), QStringLiteral("Games"), fields);
        open(category);
        WidgetTestWindow::click(row(QStringLiteral("row_windows")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("SelectAppsDialog")) != nullptr; }));
        auto* picker = find<SelectAppsDialog>(QStringLiteral("SelectAppsDialog"));
        QCOMPARE(picker->manualApps(), QList<ManualApp> { manual("w1.exe", "Win32") });
        QCOMPARE(picker->selectedApps(), fields.windowsApps);

        const AppCategory result = PlatformAppLists::picked(category, PlatformEnum::WINDOWS,
            SelectAppsResult { { app("new.exe", "New") }, { manual("n1.exe", ""), manual("n2.exe", "") } });
        QCOMPARE(result.fields().windowsApps, QList<AppIdentifier> { app("new.exe", "New") });
        QCOMPARE(result.fields().manualApps,
            (QList<ManualApp> { manual("com.m", "Android"), manual("mac.app", "Darwin"),
                manual("box", "Linux"), manual("n1.exe", "Win32"), manual("n2.exe", "Win32") }));

        WidgetTestWindow::click(picker->findChild<QWidget*>(QStringLiteral("global::cancel")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("SelectAppsDialog")) == nullptr; }));
        QCOMPARE(commits_.size(), 0);
    }
};

QTEST_MAIN(TestPlatformAppLists)
#include "test_platform_app_lists.moc"
