/*
 * Shows the always-allowed dialog in a popup of a test window and checks it with and without its
 * category in the hub. Each run gets its own AppCategoriesRig from init(), and cleanup() destroys
 * it, so no state passes between tests. A test first prepares the rig, then calls open(), presses
 * widgets found by object name and waits for closed_, which the popup's continuation sets. What
 * was saved is then read back through the rig.
 */
#include "services/learning_cards_service.h"
#include "support/ui/app_categories_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/app_categories/always_allowed_app_category_dialog.h"
#include "widgets/app_lists/platform_app_lists.h"
#include "widgets/buttons/styled_section_button.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/theme/kit_palette.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The always-allowed apps dialog: read once from the hub, green, and without a category a
// short explanation with nothing to press.
class TestAlwaysAllowedAppCategoryDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<AppCategoriesRig> rig_;
    AlwaysAllowedAppCategoryDialog* dialog_ = nullptr;
    bool closed_ = false;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // One Windows app is enough: it gives the dialog a label whose colour can be checked and a
    // list that can be cleared.
    static AppCategory always()
    {
        AppCategory::Fields fields;
        fields.defaultAppCategory = AppCategory::alwaysAllowed;
        fields.windowsApps = { AppIdentifier("calc.exe", QStringLiteral("Calculator"), std::nullopt) };
        return AppCategoriesRig::category(QStringLiteral("always"), QStringLiteral("Always allowed"), fields);
    }
    void open()
    {
        // Reset before the popup is shown, so that a true value can come only from this dialog's
        // continuation.
        closed_ = false;
        dialog_ = new AlwaysAllowedAppCategoryDialog(*rig_->services);
        WidgetExtension::showInPopup(window().page(), dialog_).then([this](const std::optional<QVariant>&) {
            closed_ = true;
        });
        WidgetTestWindow::settle();
    }
    QStringList actions()
    {
        QStringList labels;
        for (QWidget* widget : dialog_->findChildren<QWidget*>()) {
            // The prefix is 22 characters long, so mid(22) turns "bar_right_side_action_Export"
            // into "Export". Hidden buttons are left out, as a user could not press them.
            if (widget->isVisible()
                && widget->objectName().startsWith(QStringLiteral("bar_right_side_action_")))
                labels.append(widget->objectName().mid(22));
        }
        return labels;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<AppCategoriesRig>();
        rig_->screen.pinEnglish();
    }
    void cleanup()
    {
        dialog_ = nullptr;
        rig_.reset();
    }

    // Without an always-allowed category: the explanation and the close icon, nothing else.
    void withoutTheCategoryNothingToPress()
    {
        open();
        QVERIFY(find(QStringLiteral("tid_always_allowed_missing")));
        QVERIFY(!find(QStringLiteral("tid_dialog_submit")));
        QVERIFY(!find(QStringLiteral("tid_manage_windows_apps")));
        QVERIFY(actions().isEmpty());
        WidgetTestWindow::click(find(QStringLiteral("tid_close")));
        QVERIFY(rig_->settle([this] { return closed_; }));
    }

    // The learning card's action is there when the card exists; staff also get export and
    // import. The lists are green, and saving writes the working copy.
    void greenListsAndTheirActions_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<int>("extra");
        QTest::newRow("parent") << false << 0;
        QTest::newRow("staff") << true << 2;
    }
    void greenListsAndTheirActions()
    {
        QFETCH(bool, staff);
        QFETCH(int, extra);
        // The staff flag and the category have to be set before open(), because a later change
        // would not reach a dialog that reads the hub once.
        rig_->setSuperAdmin(staff);
        rig_->putCategory(always());
        open();
        const bool card
            = LearningCardsService::getCardById(AlwaysAllowedAppCategoryDialog::learningCardId).has_value();
        // With a card, a parent sees 0 + 1 actions and staff 2 + 1; without one, 0 and 2.
        QCOMPARE(actions().size(), extra + (card ? 1 : 0));
        QWidget* row = find(QStringLiteral("tid_manage_windows_apps"));
        QVERIFY(row);
        // Stays false when no label reads "Calculator", so an absent label fails the test just as
        // a wrong colour does.
        bool green = false;
        for (QLabel* label : row->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Calculator"))
                green = label->styleSheet().contains(KitPalette::color(KitPalette::switchGreen).name());
        }
        QVERIFY(green);
        WidgetTestWindow::click(find(QStringLiteral("tid_clear_apps_WINDOWS")));
        WidgetTestWindow::click(find(QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig_->settle([this] { return closed_; }));
        // The category was put in with one Windows app, so an empty list here proves that the
        // cleared copy was written.
        QVERIFY(rig_->stored(QStringLiteral("always"))->fields().windowsApps.isEmpty());
    }
};

QTEST_MAIN(TestAlwaysAllowedAppCategoryDialog)
#include "test_always_allowed_app_category_dialog.moc"
