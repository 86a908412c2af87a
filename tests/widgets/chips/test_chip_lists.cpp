#include "support/foundation/scoped_localisations.h"
#include "support/widgets/recording_screen_openers.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/chips/avatar_selector_row_widget.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/chips/devices_text_widget.h"
#include "widgets/chips/modes_text_widget.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;
using zentavo::testing::WidgetTestWindow;

namespace {
Avatar chipAvatar(const QString& id, const QString& name, UserType type = UserType::CHILD)
{
    Avatar::Fields f;
    f.name = name;
    f.userType = type;
    return Avatar(id, f);
}

Profile chipMode(const QString& id, const QString& name, const QString& localizedName = {})
{
    Profile::Fields f;
    f.name = name;
    f.localizedName = localizedName;
    f.bgColor = 0xFF7B61FF;
    return Profile(id, f);
}

Device chipDevice(const QString& id, const QString& name, const QString& platform = QStringLiteral("win32"))
{
    Device::Fields f;
    f.platform = platform;
    return Device(id, name, f);
}

// The chips of a list: its tap areas, or, for chips that cannot be tapped, the plain rows.
QList<QWidget*> chipsOf(QWidget* list)
{
    QList<QWidget*> chips;
    for (int i = 0; i < list->layout()->count(); ++i)
        chips.append(list->layout()->itemAt(i)->widget());
    return chips;
}

QString chipText(QWidget* chip)
{
    QStringList texts;
    for (QLabel* label : chip->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts.append(label->text());
    return texts.join(QLatin1Char('|'));
}
} // namespace

class TestChipLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anEmptyListShowsADashInItsKindsFont_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("bold");
        QTest::newRow("avatars") << 0 << true;
        QTest::newRow("modes") << 1 << true;
        QTest::newRow("devices") << 2 << false;
        QTest::newRow("avatars, single(none)") << 3 << true;
        QTest::newRow("modes, single(none)") << 4 << true;
        QTest::newRow("devices, single(none)") << 5 << false;
    }

    void anEmptyListShowsADashInItsKindsFont()
    {
        QFETCH(int, kind);
        QFETCH(bool, bold);
        WidgetTestWindow window;
        QWidget* list = nullptr;
        switch (kind) {
        case 0:
            list = new AvatarsTextWidget({}, 0, window.page());
            break;
        case 1:
            list = new ModesTextWidget({}, window.page());
            break;
        case 2:
            list = new DevicesTextWidget({}, window.page());
            break;
        case 3:
            list = AvatarsTextWidget::single(std::nullopt, window.page());
            break;
        case 4:
            list = ModesTextWidget::single(std::nullopt, window.page());
            break;
        default:
            list = DevicesTextWidget::single(std::nullopt, window.page());
            break;
        }
        list->show();
        auto* dash = window.find<QLabel>(QStringLiteral("chip_list_empty"));
        QVERIFY(dash);
        QCOMPARE(dash->text(), QStringLiteral("\u2014"));
        QCOMPARE(dash->font().pixelSize(), 14);
        QCOMPARE(dash->font().family(), bold ? Theme::boldFamily : Theme::regularFamily);
        QCOMPARE(dash->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF1F2A37));
    }

    void avatarChipsOpenTheSettingsViewButNotForTheSystem()
    {
        RecordingScreenOpeners openers;
        WidgetTestWindow window;
        auto* list
            = new AvatarsTextWidget({ chipAvatar(QStringLiteral("a1"), QStringLiteral("Anna")),
                                        chipAvatar(QStringLiteral("SYSTEM_USER"), QStringLiteral("System")) },
                2, window.page());
        list->show();
        WidgetTestWindow::settle();
        const QList<QWidget*> chips = chipsOf(list);
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chipText(chips.at(0)), QStringLiteral("Anna"));
        QCOMPARE(chips.at(0)->findChildren<AvatarImageWidgetNew*>().size(), 1);
        QCOMPARE(chips.at(0)->findChild<AvatarImageWidgetNew*>()->params().size, 20.0);
        QVERIFY(qobject_cast<InkWellT*>(chips.at(0)));
        // The system's chip: the name alone, no picture, no tap.
        QCOMPARE(chipText(chips.at(1)), QStringLiteral("System"));
        QVERIFY(chips.at(1)->findChildren<AvatarImageWidgetNew*>().isEmpty());
        QVERIFY(!qobject_cast<InkWellT*>(chips.at(1)));
        WidgetTestWindow::click(chips.at(1));
        QVERIFY(openers.calls.isEmpty());
        WidgetTestWindow::click(chips.at(0));
        QCOMPARE(openers.calls, QStringList { QStringLiteral("MobileAvatarSettingsView 2 a1") });
        // single() opens on the first tab.
        auto* one = AvatarsTextWidget::single(
            chipAvatar(QStringLiteral("b2"), QStringLiteral("Ben")), window.page());
        one->move(0, 100);
        one->show();
        WidgetTestWindow::settle();
        WidgetTestWindow::click(chipsOf(one).at(0));
        QCOMPARE(openers.calls.last(), QStringLiteral("MobileAvatarSettingsView 0 b2"));
    }

    void modeChipsShowTheLocalisedNameAndOpenTheModeView()
    {
        ScopedLocalisations texts(
            { { QStringLiteral("modes"), QStringLiteral("school"), QStringLiteral("School") } });
        RecordingScreenOpeners openers;
        WidgetTestWindow window;
        auto* list = new ModesTextWidget(
            { chipMode(QStringLiteral("m1"), QStringLiteral("  Games ")),
                chipMode(QStringLiteral("m2"), QString(), QStringLiteral("modes::school")) },
            window.page());
        list->show();
        WidgetTestWindow::settle();
        const QList<QWidget*> chips = chipsOf(list);
        QCOMPARE(chips.size(), 2);
        QVERIFY(chipText(chips.at(0)).endsWith(QStringLiteral("Games")));
        QVERIFY(chipText(chips.at(1)).endsWith(QStringLiteral("School")));
        auto* name = chips.at(1)->findChildren<QLabel*>().last();
        QCOMPARE(name->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF7B61FF));
        QCOMPARE(dynamic_cast<FlowLayout*>(list->layout())->horizontalSpacing(), 8);
        QCOMPARE(dynamic_cast<FlowLayout*>(list->layout())->verticalSpacing(), 4);
        WidgetTestWindow::click(chips.at(1));
        QCOMPARE(openers.calls, QStringList { QStringLiteral("MobileModeView m2 0") });
    }

    void deviceChipsOpenTheDetailInAPopupAndWrap()
    {
        RecordingScreenOpeners openers;
        WidgetTestWindow window;
        QList<Device> devices;
        for (int i = 0; i < 10; ++i)
            devices.append(chipDevice(QStringLiteral("d%1").arg(i), QStringLiteral("Laptop number %1").arg(i),
                i % 2 ? QStringLiteral("win32") : QStringLiteral("linux")));
        auto* list = new DevicesTextWidget(devices, window.page());
        list->setFixedWidth(160);
        list->show();
        WidgetTestWindow::settle();
        auto* flow = dynamic_cast<FlowLayout*>(list->layout());
        QVERIFY(flow);
        QCOMPARE(flow->count(), 10);
        // Each chip is wider than half the width: one per line.
        QCOMPARE(flow->lineCount(), 10);
        list->setFixedWidth(1400);
        WidgetTestWindow::settle();
        QVERIFY(flow->lineCount() < 10);
        // Both kinds of symbol: the platform picture and the device-hub glyph.
        QCOMPARE(list->findChildren<QLabel*>(QStringLiteral("os_image")).size(), 10);
        WidgetTestWindow::click(chipsOf(list).at(3));
        QCOMPARE(openers.calls, QStringList { QStringLiteral("MobileDeviceDetailScreen d3 false") });
    }

    void theSelectorRowShowsTheRoleButNotForOther()
    {
        ScopedLocalisations texts(
            { { QStringLiteral("page_splash"), QStringLiteral("other"), QStringLiteral("Other") },
                { QStringLiteral("user_type"), QStringLiteral("trusted_child"),
                    QStringLiteral("Trusted child") } });
        WidgetTestWindow window;
        int taps = 0;
        auto* row = new AvatarSelectorRowWidget(
            { .id = QStringLiteral("tid_user_a1"),
                .avatar = chipAvatar(QStringLiteral("a1"), QStringLiteral("Anna"), UserType::TRUSTED_CHILD),
                .onTap = [&taps] { ++taps; } },
            window.page());
        row->resize(400, 80);
        row->show();
        WidgetTestWindow::settle();
        QVERIFY(row->showsRole());
        QCOMPARE(
            window.find<QLabel>(QStringLiteral("user_selector_name_Anna"))->text(), QStringLiteral("Anna"));
        auto* role = window.find<QLabel>(QStringLiteral("user_selector_type_Anna_UserType.TRUSTED_CHILD"));
        QVERIFY(role);
        QCOMPARE(role->text(), QStringLiteral("Trusted child"));
        WidgetTestWindow::click(window.find(QStringLiteral("tid_user_a1")));
        QCOMPARE(taps, 1);

        auto* other = new AvatarSelectorRowWidget(
            { .id = QStringLiteral("tid_user_other"),
                .avatar = chipAvatar(QStringLiteral("o"), QStringLiteral("Other")) },
            window.page());
        other->move(0, 100);
        other->show();
        WidgetTestWindow::settle();
        QVERIFY(!other->showsRole());
        QVERIFY(window.find(QStringLiteral("user_selector_name_Other")));
        QVERIFY(!window.find(QStringLiteral("user_selector_type_Other_UserType.CHILD")));
        QVERIFY(window.find(QStringLiteral("tid_user_other")));
    }
};

QTEST_MAIN(TestChipLists)
#include "test_chip_lists.moc"
