/*
 * Drives the dialog for choosing a new password against a fake sign-in service, from the check of
 * the link's code to the reset. open() builds the dialog on the calls of `reset_`, shows it in a
 * popup and notes in `shown_` when that popup has ended. Tests prepare failures or delays in
 * `reset_` before open(), then type, press Save and look at the recorded calls, the toasts and
 * `shown_->closed`. The calls read `reset_` when they run, so an answer can also be changed while
 * the dialog is open. init() and cleanup() renew everything around each test.
 */
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/gate.h"
#include "support/foundation/scoped_localisations.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_reset_password_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/overlay/widget_extension.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

// Object names of the two fields. The eye button of a field has the same name with "_eye" added.
const QString passwordId = QStringLiteral("page_login::hint_password_text");
const QString confirmId = QStringLiteral("page_login::hint_confirm_password_text");

// A sign-in service stand-in: the code check answers with `email` or fails with `checkError`;
// the reset fails with `resetError` when one is set. Both can be held at a gate.
struct FakeReset {
    // The address given for a code that passes; when empty, the check fails for every code.
    std::optional<QString> email = QStringLiteral("parent@example.org");
    QString checkError = QStringLiteral("The reset link has expired");
    std::optional<QString> resetError;
    // Not owned. Null lets the check answer at once; a gate set here has to live until the waiting
    // check has passed it.
    Gate* checkGate = nullptr;
    QStringList checkedCodes;
    QList<std::pair<QString, QString>> resets;

    // Both lambdas hold `this`, so the object must stay where it is and outlive the dialog. They
    // are coroutines that reach `this` through the lambda object, so the returned Calls must also
    // be kept while one of them is running.
    MobileResetPasswordDialog::Calls calls()
    {
        return {
            .getResetEmail = [this](QString code) -> QCoro::Task<Outcome<QString>> {
                // Noted before the wait at the gate, so the list holds the checks that were
                // started, answered or not.
                checkedCodes << code;
                if (checkGate)
                    co_await checkGate->passage();
                // An empty code fails even while `email` is set, which is how a link without a
                // code is refused.
                if (email && !code.isEmpty())
                    co_return *email;
                // The second argument is the message, and that is the text the tests expect in the
                // toast.
                co_return Error(QStringLiteral("expired-action-code"), checkError);
            },
            .resetPassword = [this](QString password, QString code) -> QCoro::Task<Outcome<bool>> {
                // Noted before the outcome is decided, so failed attempts count too: one refusal
                // and one success make two entries.
                resets.append({ password, code });
                if (resetError)
                    co_return Error(QStringLiteral("weak-password"), *resetError);
                co_return true;
            },
        };
    }
};

// What is known of the popup: `closed` turns true when its task ends, whatever value it ends with.
struct Shown {
    bool closed = false;
    std::optional<QCoro::Task<void>> task;
};

// Searches the whole window and not the dialog, so a toast can still be read after the dialog has
// closed.
QStringList toastTexts(const WidgetTestWindow& w)
{
    QStringList texts;
    for (DismissibleToast* toast : w.window()->findChildren<DismissibleToast*>())
        texts << toast->text();
    return texts;
}

} // namespace

class TestMobileResetPasswordDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ClockedPreferences> clocked_;
    // Built on the time and preferences of `clocked_`, so it has to be released before that.
    std::unique_ptr<GlobalDataHolder> holder_;
    std::unique_ptr<WidgetTestWindow> window_;
    // The dialog's calls point into this object. It is a plain member, replaced in place by
    // init(), so its address stays the same for all tests.
    FakeReset reset_;
    std::shared_ptr<Shown> shown_;

    // Shows the dialog for the code from a link; std::nullopt stands for a link without one. Set
    // `reset_` up before calling this, since the code check starts here. Use the returned pointer
    // only while the popup is open.
    MobileResetPasswordDialog* open(std::optional<QString> code)
    {
        auto* dialog = new MobileResetPasswordDialog(std::move(code), reset_.calls(), holder_.get());
        shown_ = std::make_shared<Shown>();
        shown_->task.emplace(WidgetExtension::showInPopup(window_->window(), dialog)
                                 .then([weak = std::weak_ptr<Shown>(shown_)](std::optional<QVariant>) {
                                     // `shown_` holds this task, so a strong pointer would keep
                                     // both alive forever. If cleanup() has already dropped
                                     // `shown_`, the end of the popup is ignored.
                                     if (const auto alive = weak.lock())
                                         alive->closed = true;
                                 }));
        WidgetTestWindow::settle();
        return dialog;
    }

    // Null while the code is still being checked, because the fields are not there yet; tests use
    // this to tell the two states apart.
    InputField* field(const QString& id) const { return window_->find<InputField>(id); }
    ProgressButton* save() const
    {
        return window_->find<ProgressButton>(QStringLiteral("tid_dialog_submit"));
    }

    // Adds to what the field already holds, so clear the field first to replace its text. Settling
    // lets Save and the error message catch up with the new text.
    void type(const QString& id, const QString& text)
    {
        QTest::keyClicks(field(id)->lineEdit(), text);
        WidgetTestWindow::settle();
    }

private Q_SLOTS:
    void init()
    {
        clocked_ = std::make_unique<ClockedPreferences>(1'700'000'000'000);
        holder_ = std::make_unique<GlobalDataHolder>(clocked_->time, clocked_->prefs);
        window_ = std::make_unique<WidgetTestWindow>(QSize(900, 800));
        // Drops the errors, the gate pointer and the recorded calls of the test before.
        reset_ = FakeReset();
    }
    void cleanup()
    {
        // The window goes first, as it holds the dialog that uses the holder and the calls. The
        // holder then goes before the clock and preferences it was built on.
        window_.reset();
        shown_.reset();
        holder_.reset();
        clocked_.reset();
    }

    void spinnerUntilTheCodeIsCheckedThenTheAddress()
    {
        // Holds the check half-way, so the state before the answer can be looked at: a spinner and
        // no fields.
        Gate gate;
        reset_.checkGate = &gate;
        open(QStringLiteral("oob-1"));
        QVERIFY(window_->find<QLabel>(QStringLiteral("reset_password_spinner")));
        QVERIFY(!field(passwordId));
        gate.open();
        WidgetTestWindow::settle();
        // The code went to the service exactly once.
        QCOMPARE(reset_.checkedCodes, QStringList { QStringLiteral("oob-1") });
        QVERIFY(!window_->find<QLabel>(QStringLiteral("reset_password_spinner")));
        QCOMPARE(window_->find<QLabel>(QStringLiteral("reset_password_email"))->text(),
            QStringLiteral("for parent@example.org"));
        QVERIFY(field(passwordId) && field(confirmId));
        QVERIFY(!shown_->closed);
        window_->window()->grab().save(QStringLiteral("/tmp/reset_password_dialog.png"));
    }

    // The welcome mail's link opens this dialog for a new parent: every text it shows comes
    // from the shipped English export, none as a bare key.
    void itsTextsAreInTheShippedExport()
    {
        // Without loaded texts a label shows its bare key, as the toast in
        // aResetCompletesThenToastsAndCloses() does, so the rows of the shipped export are read in
        // first.
        testing::ScopedLocalisations::Rows rows;
        QFile file(QStringLiteral(":/localisations/en.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const QJsonValue& item :
            QJsonDocument::fromJson(file.readAll()).object().value("items").toArray()) {
            const QJsonArray row = item.toArray();
            rows.append({ row.at(0).toString(), row.at(1).toString(), row.at(2).toString() });
        }
        // Made before open(), so the dialog is built with these texts, and kept in a named
        // variable so that they stay for the whole test.
        const testing::ScopedLocalisations texts(rows);
        MobileResetPasswordDialog* dialog = open(QStringLiteral("oob-1"));
        QVERIFY(field(passwordId) && field(confirmId));
        QStringList shown;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            shown << label->text();
        for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            shown << edit->placeholderText();
        // "::" joins the two halves of a key, so a text containing it was not found in the export.
        for (const QString& text : shown)
            QVERIFY2(!text.contains(QStringLiteral("::")), qPrintable(text));
        // The loop above would also pass on an empty list; this shows that real texts were
        // gathered.
        QVERIFY(shown.contains(QStringLiteral("Choose your password")));
    }

    void aFailedCodeCheckClosesTheDialog_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("no code in the link") << std::optional<QString>() << QStringLiteral("Missing code")
                                             << QStringList { QStringLiteral("Missing code") };
        // A message of nothing but spaces closes the dialog without a toast.
        QTest::newRow("expired code, blank message")
            << std::optional<QString>(QStringLiteral("old")) << QStringLiteral("  ") << QStringList();
    }
    void aFailedCodeCheckClosesTheDialog()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(QString, message);
        QFETCH(QStringList, toasts);
        reset_.checkError = message;
        // With a code, the address has to be taken away to make the check fail. Without one the
        // fake refuses anyway, so `email` stays set.
        if (code)
            reset_.email.reset();
        open(code);
        QTRY_VERIFY(shown_->closed);
        // A missing code is still sent to the check, as an empty string.
        QCOMPARE(reset_.checkedCodes, QStringList { code.value_or(QString()) });
        QCOMPARE(toastTexts(*window_), toasts);
    }

    void saveFollowsTheTwoFields_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("enabled");
        // Two empty fields are equal too, yet Save stays off: it needs equal and non-empty
        // passwords.
        QTest::newRow("nothing typed") << QString() << QString() << false;
        QTest::newRow("different") << QStringLiteral("Abcdefg1") << QStringLiteral("Abcdefg2") << false;
        QTest::newRow("confirmation only") << QString() << QStringLiteral("Abcdefg1") << false;
        QTest::newRow("equal") << QStringLiteral("Abcdefg1") << QStringLiteral("Abcdefg1") << true;
    }
    void saveFollowsTheTwoFields()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, enabled);
        open(QStringLiteral("oob-1"));
        type(passwordId, password);
        type(confirmId, confirmation);
        QCOMPARE(save()->isEnabled(), enabled);
        // The click is sent in every row; where Save is off it must not start a reset.
        WidgetTestWindow::click(save());
        if (!enabled)
            QVERIFY(reset_.resets.isEmpty());
    }

    // A Save that stays off says why: the repetition that differs is marked as it is typed.
    void aDifferentRepetitionSaysSo_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("said");
        // The message appears once the repetition can no longer grow into the password. "Abcd" is
        // the beginning of "Abcdefg1" and stays quiet, while "Abcdefg2" and the longer "Abcdefg12"
        // are marked. With an empty password any repetition differs.
        QTest::newRow("different") << QStringLiteral("Abcdefg1") << QStringLiteral("Abcdefg2") << true;
        QTest::newRow("longer") << QStringLiteral("Abcdefg1") << QStringLiteral("Abcdefg12") << true;
        QTest::newRow("confirmation only") << QString() << QStringLiteral("Abcdefg1") << true;
        QTest::newRow("still being typed") << QStringLiteral("Abcdefg1") << QStringLiteral("Abcd") << false;
        QTest::newRow("equal") << QStringLiteral("Abcdefg1") << QStringLiteral("Abcdefg1") << false;
    }
    void aDifferentRepetitionSaysSo()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, said);
        open(QStringLiteral("oob-1"));
        type(passwordId, password);
        type(confirmId, confirmation);
        const QString notMatching
            = LocKey(QStringLiteral("app_constants"), QStringLiteral("error_message_password_not_match"))
                  .text();
        QCOMPARE(field(confirmId)->errorLabel()->isVisible(), said);
        if (said)
            QCOMPARE(field(confirmId)->errorLabel()->text(), notMatching);
        // Mending the repetition takes the message away.
        field(confirmId)->lineEdit()->clear();
        type(confirmId, password);
        QVERIFY(!field(confirmId)->errorLabel()->isVisible());
    }

    void equalShortPasswordsShowTheLengthMessageAndDoNotReset()
    {
        open(QStringLiteral("oob-1"));
        // Seven characters: equal, so Save is on, but the length is looked at when it is pressed
        // and no reset is sent. The eight of "Abcdefg1" pass in the other tests.
        type(passwordId, QStringLiteral("Abcdef1"));
        type(confirmId, QStringLiteral("Abcdef1"));
        QVERIFY(save()->isEnabled());
        WidgetTestWindow::click(save());
        QVERIFY(reset_.resets.isEmpty());
        for (const QString& id : { passwordId, confirmId }) {
            QVERIFY(field(id)->currentError());
            QVERIFY(field(id)->errorLabel()->isVisible());
        }
        QVERIFY(!shown_->closed);
        // Freed for another try.
        QVERIFY(!save()->isLoadingShown());
    }

    // The two eyes share one state: the first eye shows both passwords, and the eye of the other
    // field hides both again.
    void oneEyeShowsBothPasswords()
    {
        open(QStringLiteral("oob-1"));
        type(passwordId, QStringLiteral("secret"));
        for (const QString& id : { passwordId, confirmId })
            QCOMPARE(field(id)->lineEdit()->echoMode(), QLineEdit::Password);
        WidgetTestWindow::click(window_->find<QWidget>(passwordId + QStringLiteral("_eye")));
        for (const QString& id : { passwordId, confirmId })
            QCOMPARE(field(id)->lineEdit()->echoMode(), QLineEdit::Normal);
        WidgetTestWindow::click(window_->find<QWidget>(confirmId + QStringLiteral("_eye")));
        for (const QString& id : { passwordId, confirmId })
            QCOMPARE(field(id)->lineEdit()->echoMode(), QLineEdit::Password);
        // The typed text survives the switches.
        QCOMPARE(field(passwordId)->text(), QStringLiteral("secret"));
    }

    void aResetCompletesThenToastsAndCloses()
    {
        open(QStringLiteral("oob-1"));
        type(passwordId, QStringLiteral("Abcdefg1"));
        type(confirmId, QStringLiteral("Abcdefg1"));
        WidgetTestWindow::click(save());
        QTRY_VERIFY(shown_->closed);
        QCOMPARE(reset_.resets.size(), 1);
        // The password comes first and then the code from the link, unchanged.
        QCOMPARE(reset_.resets.first(), std::make_pair(QStringLiteral("Abcdefg1"), QStringLiteral("oob-1")));
        QCOMPARE(toastTexts(*window_), QStringList { QStringLiteral("page_login::toast_set_new_password") });
    }

    void aFailedResetKeepsTheDialogOpenAndSaysWhy()
    {
        reset_.resetError = QStringLiteral("The password is too weak");
        open(QStringLiteral("oob-1"));
        type(passwordId, QStringLiteral("Abcdefg1"));
        type(confirmId, QStringLiteral("Abcdefg1"));
        WidgetTestWindow::click(save());
        // The dialog is expected to stay, so there is no closing to wait for; settling gives the
        // refused reset time to finish.
        WidgetTestWindow::settle();
        QCOMPARE(reset_.resets.size(), 1);
        QVERIFY(!shown_->closed);
        const QList<DismissibleToast*> toasts = window_->window()->findChildren<DismissibleToast*>();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first()->text(), *reset_.resetError);
        QCOMPARE(toasts.first()->type(), ToastType::ERROR);
        QVERIFY(save()->isEnabled());
        QVERIFY(!save()->isLoadingShown());

        // The open dialog calls into `reset_`, so its next attempt succeeds. Nothing is typed
        // again: the fields have kept both passwords.
        reset_.resetError.reset();
        WidgetTestWindow::click(save());
        QTRY_VERIFY(shown_->closed);
        QCOMPARE(reset_.resets.size(), 2);
    }
};

QTEST_MAIN(TestMobileResetPasswordDialog)
#include "test_mobile_reset_password_dialog.moc"
