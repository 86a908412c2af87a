/*
 * Exercises the icon and colour selector inside a test window, both inline, where a tap reports at
 * once, and as a popup sheet, where only Apply reports. Cells are found by names built from their
 * icon or colour value, and the current selection is read back from a property on the cells. The
 * change callback collects the choices in a list and can be told to answer with an error.
 */
#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/editors/icon_selector_widget.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QtTest>

using namespace zentavo;
using testing::WidgetTestWindow;
using Choice = IconSelectorOverlay::Choice;

namespace {

constexpr qint64 school = 0xe80c;
constexpr qint64 cake = 0xe7e9;
// Paired with a colour that is not offered either, to check that foreign values pass through the
// sheet unharmed.
constexpr qint64 notInPalette = 0xe87d;
const QColor green = QColor::fromRgba(0xFF19B24A);
const QColor pink = QColor::fromRgba(0xFFE91C63);

template <class T = QWidget> T* visible(QWidget* root, const QString& name)
{
    // Hidden matches are skipped, so a null result can also mean that the sheet holding the cell
    // has closed.
    for (T* widget : root->findChildren<T*>(name)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

QString iconCell(qint64 icon)
{
    // Hex digits in capitals, without a prefix: 0xe80c gives tid_icon_E80C.
    return QStringLiteral("tid_icon_") + QString::number(icon, 16).toUpper();
}

QString colourCell(const QColor& colour)
{
    // rgba() includes the alpha, so the green above gives tid_icon_color_FF19B24A, with eight
    // digits.
    return QStringLiteral("tid_icon_color_") + QString::number(colour.rgba(), 16).toUpper();
}

} // namespace

class TestIconSelectorWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<WidgetTestWindow> window_;
    QList<Choice> reported_;
    // While set, the callback still records the choice and then returns this error; init() clears
    // it for the next test.
    std::optional<Error> failure_;

    IconSelectorWidget* make(qint64 icon, const QColor& bg, IconSelectorViewType type, bool showColors = true)
    {
        auto* widget = new IconSelectorWidget(
            {
                .icon = icon,
                .bgColor = bg,
                .showColors = showColors,
                .viewType = type,
                .onChanged = [this](Choice choice) -> QCoro::Task<Outcome<void>> {
                    reported_ << choice;
                    if (failure_)
                        co_return *failure_;
                    co_return Outcome<void>::success();
                },
            },
            window_->page());
        // Inline, the whole selector has to fit into the widget, so it gets 700 pixels of height;
        // in popup mode 100 are enough for the widget that opens the sheet.
        widget->resize(420, type == IconSelectorViewType::INLINE ? 700 : 100);
        widget->show();
        WidgetTestWindow::settle();
        return widget;
    }

    QWidget* openSheet(IconSelectorWidget* widget)
    {
        // The badge belongs to the widget itself here, so its rectangle is already in the
        // coordinates the click needs.
        WidgetTestWindow::click(widget, widget->badgeRect().center().toPoint());
        return visible(window_->window(), QStringLiteral("icon_selector_overlay"));
    }

    QStringList selectedCells(QWidget* root) const
    {
        QStringList names;
        for (QWidget* cell : root->findChildren<QWidget*>()) {
            // A widget without the property yields an invalid QVariant, which converts to false,
            // so labels and containers drop out without a type check.
            if (cell->isVisible() && cell->property("selected").toBool())
                names << cell->objectName();
        }
        // Sorting makes the result independent of the order of the children. Capitals sort before
        // small letters, so tid_icon_E80C comes before tid_icon_color_FF19B24A, and expected lists
        // must name the icon first.
        names.sort();
        return names;
    }

private Q_SLOTS:
    void init()
    {
        window_ = std::make_unique<WidgetTestWindow>(QSize(700, 900));
        reported_.clear();
        failure_.reset();
    }
    void cleanup() { window_.reset(); }

    void thePalettesHoldTheSymbols()
    {
        QCOMPARE(IconSelectorOverlay::iconPalette().size(), 24);
        QCOMPARE(IconSelectorOverlay::colourPalette().size(), 12);
        QCOMPARE(IconSelectorOverlay::iconPalette().first(), qint64(0xe8f6));
        QCOMPARE(IconSelectorOverlay::cellSide(420), 64);
    }

    void inlineReportsEachTapWithTheChoiceSoFar()
    {
        IconSelectorWidget* widget = make(school, green, IconSelectorViewType::INLINE);
        QWidget* selector = widget->inlineSelector();
        QCOMPARE(selectedCells(selector), (QStringList { iconCell(school), colourCell(green) }));
        WidgetTestWindow::click(visible(selector, iconCell(cake)));
        QCOMPARE(reported_.size(), 1);
        // A choice is built with the colour first and the icon second. The colour is still the
        // initial one, since only the icon was tapped.
        QCOMPARE(reported_.last(), Choice(green, cake));
        WidgetTestWindow::click(visible(selector, colourCell(pink)));
        QCOMPARE(reported_.size(), 2);
        QCOMPARE(reported_.last(), Choice(pink, cake));
        // Each group keeps exactly one selected cell: the old icon and the old colour must have
        // lost their mark.
        QCOMPARE(selectedCells(selector), (QStringList { iconCell(cake), colourCell(pink) }));
    }

    void thePopupReportsOnApplyAndClosesOnSuccess()
    {
        IconSelectorWidget* widget = make(school, green, IconSelectorViewType::POPUP);
        QWidget* selector = openSheet(widget);
        QVERIFY(selector);
        WidgetTestWindow::click(visible(selector, iconCell(cake)));
        QVERIFY(reported_.isEmpty());
        WidgetTestWindow::click(visible(window_->window(), QStringLiteral("global::apply")));
        WidgetTestWindow::settle();
        // Comparing the whole list checks the content and also that Apply reported only once.
        QCOMPARE(reported_, QList<Choice> { Choice(green, cake) });
        QVERIFY(!visible(window_->window(), QStringLiteral("icon_selector_overlay")));
    }

    void aFailingApplyKeepsTheSheetOpen()
    {
        failure_ = Error(QStringLiteral("unavailable"), QStringLiteral("The mode could not be saved"));
        IconSelectorWidget* widget = make(school, green, IconSelectorViewType::POPUP);
        openSheet(widget);
        // Nothing was changed in the sheet, yet Apply still calls the callback; the report count
        // below relies on that.
        WidgetTestWindow::click(visible(window_->window(), QStringLiteral("global::apply")));
        WidgetTestWindow::settle();
        QCOMPARE(reported_.size(), 1);
        QVERIFY(visible(window_->window(), QStringLiteral("icon_selector_overlay")));
        const QList<DismissibleToast*> toasts = window_->window()->findChildren<DismissibleToast*>();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first()->text(), QStringLiteral("The mode could not be saved"));
    }

    void cancelAndCloseReportNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("cancel") << QStringLiteral("global::cancel");
        QTest::newRow("close icon") << QStringLiteral("tid_close_edit_mode_image_overlay");
    }
    void cancelAndCloseReportNothing()
    {
        QFETCH(QString, button);
        IconSelectorWidget* widget = make(school, green, IconSelectorViewType::POPUP);
        QWidget* selector = openSheet(widget);
        // Without this tap the test could not tell a discarded change from no change at all.
        WidgetTestWindow::click(visible(selector, iconCell(cake)));
        WidgetTestWindow::click(visible(window_->window(), button));
        WidgetTestWindow::settle();
        QVERIFY(reported_.isEmpty());
        QVERIFY(!visible(window_->window(), QStringLiteral("icon_selector_overlay")));
    }

    void anIconOutsideThePaletteComesBackUnchanged()
    {
        const QColor outside = QColor::fromRgba(0xFF123456);
        IconSelectorWidget* widget = make(notInPalette, outside, IconSelectorViewType::POPUP);
        QWidget* selector = openSheet(widget);
        // Neither value has a cell, so nothing is marked, but the sheet must still open and show
        // its preview.
        QCOMPARE(selectedCells(selector), QStringList());
        QVERIFY(visible(selector, QStringLiteral("tid_icon_selector_preview")));
        WidgetTestWindow::click(visible(window_->window(), QStringLiteral("global::apply")));
        WidgetTestWindow::settle();
        // Apply hands back the values it was given instead of replacing them with the nearest or
        // first palette entry.
        QCOMPARE(reported_, QList<Choice> { Choice(outside, notInPalette) });
    }

    void withoutColoursTheFillIsHandedBackAsItWas()
    {
        // A fill the user cannot edit while the colours are hidden; the report after an icon tap
        // must still contain it.
        const QColor fill = QColor::fromRgba(0xFFF9FAFB);
        IconSelectorWidget* widget = make(school, fill, IconSelectorViewType::INLINE, false);
        QWidget* selector = widget->inlineSelector();
        // Checks each palette colour, so a single colour cell left on screen fails the test.
        for (const QColor& colour : IconSelectorOverlay::colourPalette())
            QVERIFY(!visible(selector, colourCell(colour)));
        WidgetTestWindow::click(visible(selector, iconCell(cake)));
        QCOMPARE(reported_, QList<Choice> { Choice(fill, cake) });
    }
};

QTEST_MAIN(TestIconSelectorWidget)
#include "test_icon_selector_widget.moc"
