/*
 * Fills in the manual app form and checks which errors it shows, what it hands back and when its
 * delete button closes it. open() connects the form's saved signal to saved_ and the popup's end
 * to closed_, so a test can tell a refused save from an accepted one. save() presses the button,
 * waits for either outcome and returns the error texts. The duplicate test and the delete action
 * are supplied by each test through Params, so no category is stored here.
 */
#include "support/ui/app_categories_rig.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/app_lists/manual_app_edit_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QPointer>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The manual app form: its checks, run on save only, and what it hands back.
class TestManualAppEditDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<AppCategoriesRig> rig_;
    ManualAppEditDialog* dialog_ = nullptr;
    std::optional<ManualApp> saved_;
    bool closed_ = false;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }
    // Builds the field's object name from its key; the result is null once the form is gone, which
    // save() has to allow for.
    InputField* field(const char* key)
    {
        return find<InputField>(QStringLiteral("page_app_categories::") + QString::fromLatin1(key));
    }
    void open(ManualAppEditDialog::Params params)
    {
        // Both results are reset before the form exists, so a test that opens a form never sees
        // the outcome of an earlier one.
        saved_.reset();
        closed_ = false;
        dialog_ = new ManualAppEditDialog(std::move(params));
        // The app is copied into saved_, because the signal's argument need not outlive the call.
        // An empty saved_ therefore means that the form handed nothing back.
        connect(dialog_, &ManualAppEditDialog::saved, this, [this](const ManualApp& app) { saved_ = app; });
        WidgetExtension::showInPopup(window().page(), dialog_).then([this](const std::optional<QVariant>&) {
            closed_ = true;
        });
        WidgetTestWindow::settle();
        QVERIFY(find(QStringLiteral("ManualAppEditDialog")));
    }
    // Presses save; gives the errors shown under the name and the identifier ("" when none,
    // or when the form closed).
    std::pair<QString, QString> save()
    {
        // An accepted save can destroy the form together with its fields. QPointer then turns
        // null, and the error lambda returns an empty text instead of touching a deleted field.
        QPointer<InputField> name = field("manual_app_name");
        QPointer<InputField> identifier = field("manual_app_identifier");
        WidgetTestWindow::click(find(QStringLiteral("app_manual_edit_dialog_dialog_submit")));
        const auto error = [](const QPointer<InputField>& f) {
            return f && f->isVisible() ? f->shownError().value_or(QString()) : QString();
        };
        // The form closes, or stays open with what is wrong shown under its fields.
        rig_->settle([&] { return closed_ || !error(name).isEmpty() || !error(identifier).isEmpty(); });
        return { error(name), error(identifier) };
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

    // The identifier: taken (tested without the blanks around it) before empty, before the
    // platform's exception list in any letter case; a name only against that list. iOS has none.
    void checksRunInOrder_data()
    {
        QTest::addColumn<PlatformEnum>("platform");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("identifierError");
        QTest::addColumn<bool>("blankTaken");
        const QString taken = QStringLiteral("This app is already in the list");
        const QString notAllowed = QStringLiteral("This app cannot be added");
        const QString android = QStringLiteral("This app cannot be blocked or allowed");
        // "  " is trimmed to an empty identifier, which the duplicate test takes as taken in this
        // row. The form must then report the duplicate and not the empty field.
        QTest::newRow("duplicate before required")
            << PlatformEnum::WINDOWS << QString() << "  " << QString() << taken << true;
        QTest::newRow("duplicate trimmed")
            << PlatformEnum::WINDOWS << QString() << " taken.exe " << QString() << taken << false;
        // A tab counts as blank too. With blankTaken false the duplicate test passes, and the
        // check for an empty identifier is the one that speaks.
        QTest::newRow("blank") << PlatformEnum::WINDOWS << QString() << "\t" << QString()
                               << QStringLiteral("Please enter the program name or package") << false;
        // Both fields are wrong here and both errors are expected, so the name and the identifier
        // are checked apart from each other and the first error does not hide the second.
        QTest::newRow("windows list") << PlatformEnum::WINDOWS << "  task MANAGER "
                                      << " ZENTAVO " << notAllowed << notAllowed << false;
        QTest::newRow("macOS list") << PlatformEnum::MACOS << " finder"
                                    << "dock " << notAllowed << notAllowed << false;
        QTest::newRow("android list") << PlatformEnum::ANDROID << "COM.ANDROID.SETTINGS"
                                      << " com.android.systemui" << android << android << false;
        // "Zentavo" is refused on Windows two rows of lists earlier but passes here, as no list
        // applies to iOS.
        QTest::newRow("iOS has none") << PlatformEnum::IOS << "Zentavo"
                                      << "Zentavo" << QString() << QString() << false;
        // A macOS name and an Android identifier are accepted on Windows, so each platform looks
        // at its own list only.
        QTest::newRow("other platform's list") << PlatformEnum::WINDOWS << "Finder"
                                               << "com.android.settings" << QString() << QString() << false;
    }
    void checksRunInOrder()
    {
        QFETCH(PlatformEnum, platform);
        QFETCH(QString, name);
        QFETCH(QString, identifier);
        QFETCH(QString, nameError);
        QFETCH(QString, identifierError);
        QFETCH(bool, blankTaken);
        open(ManualAppEditDialog::Params {
            .platform = platform,
            .isDuplicate =
                [blankTaken](const ManualApp& app) {
                    // Compares without trimming on purpose of the rule under test: " taken.exe "
                    // matches only if the form trims the identifier before it asks.
                    return app.identifier() == QStringLiteral("taken.exe")
                        || (blankTaken && app.identifier().isEmpty());
                },
        });
        field("manual_app_name")->setText(name);
        field("manual_app_identifier")->setText(identifier);
        // Nothing is checked while typing.
        QVERIFY(!field("manual_app_identifier")->shownError());
        // Empty texts for both errors mean that the form closed or had nothing to object to; the
        // saved_ check below tells that the app was really handed back.
        const auto [shownNameError, shownIdentifierError] = save();
        QCOMPARE(shownNameError, nameError);
        QCOMPARE(shownIdentifierError, identifierError);
        // The app is handed back exactly when neither field has an error, so one bad field is
        // enough to hold it back.
        QCOMPARE(saved_.has_value(), nameError.isEmpty() && identifierError.isEmpty());
    }

    // Saving hands back the texts without the blanks typed around them, the platform of the
    // edited app kept; keeping an edited app's own identifier is allowed by the caller's test.
    void savedAppIsTrimmed()
    {
        // "Win32" has no field that this test fills in, so finding it in the result shows that it
        // was carried over from the edited app.
        const ManualApp edited("notepad.exe", QStringLiteral("Notepad"), QStringLiteral("Win32"));
        open(ManualAppEditDialog::Params {
            .app = edited,
            .platform = PlatformEnum::WINDOWS,
            .isDuplicate
            = [](const ManualApp& app) { return app.identifier() != QStringLiteral("notepad.exe"); },
        });
        QCOMPARE(field("manual_app_identifier")->text(), QStringLiteral("notepad.exe"));
        field("manual_app_name")->setText(QStringLiteral("  Notes "));
        field("manual_app_identifier")->setText(QStringLiteral(" notepad.exe  "));
        // The error texts are not needed, as closed_ and saved_ tell whether the save went
        // through.
        static_cast<void>(save());
        QVERIFY(closed_);
        QVERIFY(saved_);
        QCOMPARE(*saved_, ManualApp("notepad.exe", QStringLiteral("Notes"), QStringLiteral("Win32")));
    }

    // The delete button closes the form only when the action answers true.
    void deleteClosesOnlyOnTrue_data()
    {
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::newRow("true") << std::optional<bool>(true);
        QTest::newRow("false") << std::optional<bool>(false);
        // An action may end without an answer, which must count as "do not close", like false.
        QTest::newRow("nothing") << std::optional<bool>();
    }
    void deleteClosesOnlyOnTrue()
    {
        QFETCH(std::optional<bool>, answer);
        int asked = 0;
        // The counter is captured by reference and the answer by value; the counter lives in this
        // function until all checks are done.
        open(ManualAppEditDialog::Params {
            .app = ManualApp("a.exe", std::nullopt, QStringLiteral("Win32")),
            .onDelete = [&asked, answer]() -> QCoro::Task<std::optional<bool>> {
                ++asked;
                co_return answer;
            },
        });
        WidgetTestWindow::click(find(QStringLiteral("global::delete")));
        rig_->settle([&asked] { return asked == 1; });
        // For false and for no answer nothing happens that could be waited for, so the form gets a
        // moment in which a wrong close would show.
        WidgetTestWindow::settle();
        QCOMPARE(asked, 1);
        QCOMPARE(closed_, answer.value_or(false));
        // Deleting is not saving: the saved signal stays silent whatever the answer was.
        QVERIFY(!saved_);
    }
};

QTEST_MAIN(TestManualAppEditDialog)
#include "test_manual_app_edit_dialog.moc"
