#include "support/foundation/fake_clock.h"
#include "support/foundation/fake_url_opener.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/badges/app_category_tag.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/buttons/icon_button_dropdown.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/mv_button_icon.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/styled_section_button.h"
#include "widgets/layout/dashed_line.h"
#include "widgets/layout/horizontal_or_line.h"
#include "widgets/layout/mv_card.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/text/advanced_tooltip.h"
#include "widgets/text/link.h"
#include "widgets/theme/animated_icon_widget.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/material_icon_font.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

Q_DECLARE_METATYPE(QList<QLineF>)

class TestDisplayItems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dashesStepFromTheTopAndAreCutAtTheBottom_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<QLineF>>("dashes");
        const auto dash = [](double from, double to) { return QLineF(1, from, 1, to); };
        QTest::newRow("20 high") << 20 << QList<QLineF> { dash(0, 3), dash(11, 14) };
        QTest::newRow("22 high") << 22 << QList<QLineF> { dash(0, 3), dash(11, 14) };
        QTest::newRow("23 high, a dash cut to one pixel")
            << 23 << QList<QLineF> { dash(0, 3), dash(11, 14), dash(22, 23) };
        QTest::newRow("25 high") << 25 << QList<QLineF> { dash(0, 3), dash(11, 14), dash(22, 25) };
    }

    void dashesStepFromTheTopAndAreCutAtTheBottom()
    {
        QFETCH(int, height);
        QFETCH(QList<QLineF>, dashes);
        DashedLine line;
        line.resize(DashedLine::stripWidth, height);
        QCOMPARE(line.width(), 2);
        QCOMPARE(line.painter().segments(line.width(), line.height()), dashes);
    }

    void theDashedLineRepaintsOnlyForANewValue()
    {
        DashedLine line;
        line.setPainter(DashedLinePainter {});
        QCOMPARE(line.repaintRequests(), 0);
        DashedLinePainter longer;
        longer.dashLength = 5;
        line.setPainter(longer);
        QCOMPARE(line.repaintRequests(), 1);
        line.setPainter(longer);
        QCOMPARE(line.repaintRequests(), 1);
        QCOMPARE(line.painter().color, QColor::fromRgba(0xFF9CA3AF));
    }

    void theIconsTransformIsAFunctionOfThePhase_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("dy");
        const double pi = std::acos(-1.0);
        QTest::newRow("rotation 0") << 0 << 0.0 << 0.0 << 1.0 << 1.0 << 0.0;
        QTest::newRow("rotation 0.25") << 0 << 0.25 << pi / 2 << 1.0 << 1.0 << 0.0;
        QTest::newRow("rotation 0.5") << 0 << 0.5 << pi << 1.0 << 1.0 << 0.0;
        QTest::newRow("pulse 0") << 1 << 0.0 << 0.0 << 1.0 << 0.8 << 0.0;
        QTest::newRow("pulse 0.125, the widest") << 1 << 0.125 << 0.0 << 1.1 << 1.0 << 0.0;
        QTest::newRow("pulse 0.25") << 1 << 0.25 << 0.0 << 1.0 << 0.8 << 0.0;
        QTest::newRow("pulse 0.5") << 1 << 0.5 << 0.0 << 1.0 << 0.8 << 0.0;
        QTest::newRow("bounce 0") << 2 << 0.0 << 0.0 << 1.0 << 1.0 << 0.0;
        QTest::newRow("bounce 0.25, up first") << 2 << 0.25 << 0.0 << 1.0 << 1.0 << -4.0;
        QTest::newRow("bounce 0.5") << 2 << 0.5 << 0.0 << 1.0 << 1.0 << 0.0;
    }

    void theIconsTransformIsAFunctionOfThePhase()
    {
        QFETCH(int, type);
        QFETCH(double, v);
        QFETCH(double, rotation);
        QFETCH(double, scale);
        QFETCH(double, opacity);
        QFETCH(double, dy);
        const auto t = AnimatedIconWidget::transformAt(static_cast<IconAnimationType>(type), v);
        QVERIFY(std::abs(t.rotationRadians - rotation) < 1e-9);
        QVERIFY(std::abs(t.scale - scale) < 1e-9);
        QVERIFY(std::abs(t.opacity - opacity) < 1e-9);
        QVERIFY(std::abs(t.dy - dy) < 1e-9);
    }

    void theIconTurnsOncePerPeriodWhileShown()
    {
        FakeClock clock;
        clock.setNow(1'000'000);
        WidgetTestWindow window;
        auto* icon = new AnimatedIconWidget(
            MaterialGlyph::accessTime, Qt::red, 24, IconAnimationType::rotation, 3000, window.page());
        QCOMPARE(icon->phase(), 0.0);
        icon->show();
        QVERIFY(icon->isAnimating());
        clock.advance(750);
        QCOMPARE(icon->phase(), 0.25);
        clock.advance(2250);
        QCOMPARE(icon->phase(), 0.0);
        icon->hide();
        QVERIFY(!icon->isAnimating());
        delete icon;
        QCOMPARE(clock.pendingTimers(), qsizetype(0));
    }

    void aCategoryTagDrawsNoSymbolForTheWebButKeepsTheGap()
    {
        AppCategoryTag web(PlatformEnum::WEB, 12, QColor::fromRgba(0xFF19B24A));
        QCOMPARE(web.symbol()->size(), QSize(0, 0));
        QCOMPARE(web.countLabel()->text(), QStringLiteral("12"));
        QCOMPARE(web.layout()->spacing(), 8);
        QColor tint = QColor::fromRgba(0xFF19B24A);
        tint.setAlphaF(0.1f);
        QCOMPARE(web.fill(), tint);
        AppCategoryTag android(PlatformEnum::ANDROID, 3);
        QCOMPARE(android.symbol()->size(), QSize(16, 16));
        // Without colours: white symbol and count on a transparent pill.
        QCOMPARE(android.foreground(), QColor(Qt::white));
        QCOMPARE(android.fill().alpha(), 0);
        QCOMPARE(android.countLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        AppCategoryTag onGround(PlatformEnum::WINDOWS, 1, Qt::red, Qt::blue);
        QCOMPARE(onGround.fill(), QColor(Qt::blue));
    }

    void aFilterChipPadsItsLabelOnlyWhenAlone_data()
    {
        QTest::addColumn<bool>("withCount");
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<int>("labelLeft");
        // 8 of the chip's padding, then 20 + 4 for the count, or the icon's 16 + 4, or 4 alone.
        QTest::newRow("count") << true << false << 8 + 20 + 4;
        QTest::newRow("icon") << false << true << 8 + 16 + 4;
        QTest::newRow("neither") << false << false << 8 + 4;
    }

    void aFilterChipPadsItsLabelOnlyWhenAlone()
    {
        QFETCH(bool, withCount);
        QFETCH(bool, withIcon);
        QFETCH(int, labelLeft);
        QWidget* icon = nullptr;
        if (withIcon) {
            icon = new QWidget;
            icon->setFixedSize(16, 16);
        }
        int taps = 0;
        NumberedOutlinedButtonNew chip({ .onTap = [&taps] { ++taps; },
            .color = QColor::fromRgba(0xFF008CEA),
            .icon = icon,
            .selected = false,
            .count = withCount ? std::optional<int>(7) : std::nullopt,
            .text = QStringLiteral("Done") });
        chip.show();
        QCoreApplication::processEvents();
        QCOMPARE(chip.label()->mapTo(&chip, QPoint(0, 0)).x(), labelLeft);
        QCOMPARE(chip.countLabel() != nullptr, withCount);
        if (withCount)
            QCOMPARE(chip.countLabel()->text(), QStringLiteral("7"));
        // Not selected: grey border and no tint, whatever the colour.
        QCOMPARE(chip.borderColour(), QColor::fromRgba(0xFFE5E7EB));
        QCOMPARE(chip.tint().alpha(), 0);
        QCOMPARE(chip.fill(), QColor(Qt::white));
        QTest::mouseClick(chip.tapArea(), Qt::LeftButton);
        QCOMPARE(taps, 1);
        NumberedOutlinedButtonNew selected(
            { .color = Qt::red, .selected = true, .text = QStringLiteral("On") });
        QCOMPARE(selected.borderColour(), QColor(Qt::red));
        QCOMPARE(qRound(selected.tint().alphaF() * 100), 10);
    }

    void aSectionButtonWithoutATapShowsNoChevron()
    {
        StyledSectionButton inert({ .id = QStringLiteral("tid_section"),
            .icon = MaterialGlyph::settings,
            .children = { new QLabel(QStringLiteral("Title")) } });
        QVERIFY(!inert.chevron());
        QVERIFY(!inert.card()->isTappable());
        QCOMPARE(inert.card()->objectName(), QStringLiteral("tid_section"));
        QCOMPARE(inert.tileColour(), QColor::fromRgba(0xFF3DACF2));
        int taps = 0;
        StyledSectionButton tappable({ .fallbackIconColor = Qt::green,
            .children = { new QLabel(QStringLiteral("Title")) },
            .footer = new QLabel(QStringLiteral("Footer")),
            .onTap = [&taps] { ++taps; } });
        tappable.show();
        QVERIFY(tappable.chevron() && tappable.chevron()->isVisible());
        QCOMPARE(tappable.tileColour(), QColor(Qt::green));
        QTest::mouseClick(tappable.card(), Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    void aDropdownListsItsItemsAndCallsTheChosenOne()
    {
        WidgetTestWindow window;
        QStringList called;
        QList<IconButtonDropdownItem> items;
        for (const QString& name :
            { QStringLiteral("shutdown"), QStringLiteral("restart"), QStringLiteral("sleep") })
            items.append({ .id = QStringLiteral("tid_power_") + name,
                .title = name,
                .icon = MaterialGlyph::powerSettingsNew,
                .onTap = [&called, name] { called.append(name); } });
        auto* dropdown = new IconButtonDropdown(
            { .tooltip = QStringLiteral("Power"), .iconColor = Qt::white, .iconSize = 32, .items = items },
            window.page());
        dropdown->move(20, 20);
        dropdown->show();
        WidgetTestWindow::click(dropdown->menu()->anchor());
        const QList<PopupMenuEntry*> entries = dropdown->menu()->entries();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(dropdown->menu()->dividers().size(), 2);
        QCOMPARE(static_cast<PopupMenuItemT<int>*>(entries.at(1))->value(), 1);
        QVERIFY(window.find(QStringLiteral("tid_power_restart")));
        WidgetTestWindow::click(entries.at(1));
        QCOMPARE(called, QStringList { QStringLiteral("restart") });
        // Escape and a tap outside call nothing.
        WidgetTestWindow::click(dropdown->menu()->anchor());
        QTest::keyClick(window.find(QStringLiteral("popup_menu_panel")), Qt::Key_Escape);
        WidgetTestWindow::settle();
        QVERIFY(!dropdown->menu()->isOpen());
        WidgetTestWindow::click(dropdown->menu()->anchor());
        WidgetTestWindow::click(window.find(QStringLiteral("custom_menu_entry")), QPoint(700, 500));
        QVERIFY(!dropdown->menu()->isOpen());
        QCOMPARE(called.size(), 1);
    }

    void aLinkOpensThroughTheSafeOpenerAndShowsNothing()
    {
        WidgetTestWindow window;
        FakeUrlOpener opener;
        opener.answers = { false, true };
        ScopedSharedUrlOpener installed(opener);
        auto* link = new Link(QStringLiteral("Privacy"), QStringLiteral("https://example.org/privacy"),
            std::nullopt, window.page());
        link->show();
        QSignalSpy finished(link, &Link::openFinished);
        WidgetTestWindow::click(link);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(opener.opened.size(), 2);
        QVERIFY(window.host()->popups().isEmpty());
        // A refused scheme is not handed on.
        auto* local = new Link(
            QStringLiteral("Local"), QStringLiteral("file:///etc/hosts"), std::nullopt, window.page());
        local->show();
        QSignalSpy refused(local, &Link::openFinished);
        WidgetTestWindow::click(local);
        QTRY_COMPARE(refused.size(), 1);
        QCOMPARE(refused.first().first().toBool(), false);
        QCOMPARE(opener.opened.size(), 2);
        // Underlined in the primary colour without a style.
        QVERIFY(link->font().underline());
    }

    void metaCCopiesTheShownText()
    {
        Link link(QStringLiteral("Our terms"), QStringLiteral("https://example.org/terms"));
        link.show();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(&link, Qt::Key_C, Qt::MetaModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Our terms"));
    }

    void smallItemsTakeTheirTaps()
    {
        int taps = 0;
        MVCard card({ .child = new QLabel(QStringLiteral("08:00")), .onTap = [&taps] { ++taps; } });
        card.show();
        QTest::mouseClick(card.findChild<InkWellT*>(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(taps, 1);
        MVButtonIcon button(
            { .icon = MaterialGlyph::edit, .margin = QMargins(4, 4, 4, 4), .onTap = [&taps] { ++taps; } });
        button.show();
        QCOMPARE(button.size(), QSize(32, 32));
        QCOMPARE(button.glyphSize(), 24 * 0.7);
        QTest::mouseClick(button.findChild<InkWellT*>(), Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(taps, 2);
        HorizontalOrLine or_(QStringLiteral("or"));
        or_.resize(300, 30);
        or_.show();
        QCoreApplication::processEvents();
        QCOMPARE(or_.label()->x() - (or_.leftLine()->x() + or_.leftLine()->width()), 10);
        QCOMPARE(or_.rightLine()->x() - (or_.label()->x() + or_.label()->width()), 10);
        QCOMPARE(or_.leftLine()->height(), 1);
    }

    // A form on a dark page gives the divider a light label; a style sheet of the enclosing
    // scrolling form must not turn it back to the default grey.
    void anOrLineKeepsItsStyleInsideAStyledForm()
    {
        QWidget form;
        form.setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
        auto* line
            = new HorizontalOrLine(QStringLiteral("OR"), 1, KitTextStyle::boldFace(20, Qt::red), &form);
        line->resize(300, 40);
        form.show();
        QCoreApplication::processEvents();
        QImage image(line->label()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        line->label()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        bool red = false;
        for (int y = 0; y < image.height() && !red; ++y)
            for (int x = 0; x < image.width() && !red; ++x)
                red = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 90;
        QVERIFY(red);
    }

    void aHelpTooltipTakesItsIconAndOpensOnTap()
    {
        AdvancedTooltip help(
            { .message = QStringLiteral("What this does"), .id = QStringLiteral("tid_help") });
        QCOMPARE(help.objectName(), QStringLiteral("tid_help"));
        QVERIFY(!help.icon().isNull());
        QVERIFY(help.toolTip().contains(QStringLiteral("What this does")));
        QCOMPARE(help.toolTipDuration(), 3000);
        help.show();
        QTest::mouseClick(&help, Qt::LeftButton);
        QVERIFY(help.tooltipShown());
        const QIcon own = KitIcons::icon(KitIcons::Kind::Lock, Qt::red);
        AdvancedTooltip withIcon(
            { .message = QStringLiteral("Locked"), .icon = own, .showDurationMs = 5000 });
        QCOMPARE(withIcon.icon().cacheKey(), own.cacheKey());
        QCOMPARE(withIcon.toolTipDuration(), 5000);
    }
};

QTEST_MAIN(TestDisplayItems)
#include "test_display_items.moc"
