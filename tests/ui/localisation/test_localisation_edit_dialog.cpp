/*
 * Runs LocalisationEditDialog in a popup against the rig's store, one document per language for
 * each text, and checks both the dialog and the stored documents. A test usually fills the store
 * with putEverywhere(), calls open(), edits through real key presses and clicks, and ends with
 * saved(), which waits for the popup's result. Open and result state are shared through dialog_
 * and result_, so open() must come before any helper that searches the dialog. Failures are set on
 * the rig ahead of the read or write they are meant to hit.
 */
#include "cloud/fault_injector.h"
#include "support/ui/staff_console_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/localisation/localisation_edit_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/overlay/widget_extension.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// The loops below write and check exactly these languages. One that the dialog handles but this
// list lacks would be neither filled in nor checked.
const QList<LangEnum> allLanguages { LangEnum::EN, LangEnum::UK, LangEnum::ES, LangEnum::PT, LangEnum::DE,
    LangEnum::FR, LangEnum::FI, LangEnum::JA };

} // namespace

// The edit dialog of one text: what it reads from the eight languages, what its save and
// delete write, its machine translation, and what it keeps when a write fails.
class TestLocalisationEditDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<StaffConsoleRig> rig_;
    // Set by open() and not deleted by this class. It is of use while the popup is open; after a
    // save or delete the tests look at the store instead.
    LocalisationEditDialog* dialog_ = nullptr;
    // The outer optional is empty until the popup ends, so has_value() means "closed". The inner
    // one is what the popup ended with, and it may hold nothing.
    std::optional<std::optional<QVariant>> result_;

    // Returns the first visible match, so null means either absent or hidden. The tests rely on
    // this when they check that a button is not offered.
    template <class T = QWidget> T* find(const QString& name)
    {
        for (T* widget : dialog_->findChildren<T*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    // Shows the dialog and returns when loading has ended and the English field is visible.
    // Without an entry the dialog starts a new text; the prefill can then supply keys.
    void open(std::optional<LocalisationNew> entry, LocalisationEditDialog::Prefill prefill = {})
    {
        WidgetTestWindow::settle();
        // A test may open a second dialog, and the first one's result would otherwise pass for the
        // new one's.
        result_.reset();
        dialog_ = new LocalisationEditDialog(*rig_->texts, std::move(entry), prefill);
        WidgetExtension::showInPopup(rig_->screens.pins.window->page(), dialog_)
            .then([this](const std::optional<QVariant>& result) { result_ = result; });
        QVERIFY(
            rig_->settle([this] { return !dialog_->isLoading() && find(QStringLiteral("en_local_value")); }));
    }
    void press(const QString& id)
    {
        QWidget* control = find(id);
        QVERIFY2(control, qPrintable(id));
        WidgetTestWindow::click(control);
    }
    // Selects the old text first so that the typed keys replace it instead of adding to it.
    void retype(const QString& id, const QString& text)
    {
        auto* field = find<InputField>(id);
        QVERIFY2(field, qPrintable(id));
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }
    void typeValue(LangEnum language, const QString& text)
    {
        auto* field = find<MarkdownFormFieldNew>(code(language) + QStringLiteral("_local_value"));
        QVERIFY(field);
        // The field has to be put into editing before its editor is typed into. Its name is built
        // from the language code, such as "fr_local_value".
        field->startEditing();
        field->editor()->selectAll();
        QTest::keyClicks(field->editor(), text);
    }
    // Stores the entry in every language, with these values (English's comment).
    void putEverywhere(const QString& page, const QString& key, const QHash<LangEnum, QString>& values,
        std::optional<QString> comment = std::nullopt)
    {
        // A language missing from the values is still stored, with an empty text, because
        // QHash::value() gives a default QString for an unknown key.
        for (const LangEnum language : allLanguages)
            rig_->putEntry(LocalisationNew(page, key, values.value(language), language, comment));
    }
    // "(none)" stands for a missing document, so that it can't be confused with a document whose
    // value is empty.
    QString storedValue(LangEnum language, const QString& id)
    {
        const std::optional<DocumentMap> data = rig_->storedEntry(language, id);
        return data ? data->value(QStringLiteral("value")).toText() : QStringLiteral("(none)");
    }
    // Presses save and waits for the popup to end. The result must be true, so a dialog that
    // closed without saving fails here.
    void saved()
    {
        press(QStringLiteral("tid_btn_save"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE(*result_, std::optional<QVariant>(QVariant(true)));
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<StaffConsoleRig>(); }
    void cleanup()
    {
        // Cleared before the rig goes, since the window that shows the dialog goes with it and the
        // pointer would dangle.
        dialog_ = nullptr;
        rig_.reset();
    }

    // A new text with English only writes eight documents under the normalised id, the keys as
    // typed, seven of them empty.
    void aNewTextWritesEightDocuments()
    {
        open(std::nullopt);
        QVERIFY(!find(QStringLiteral("bar_right_side_action_global::delete")));
        retype(QStringLiteral("page_super_admin::localisation_page_key"), QStringLiteral("Page One"));
        retype(QStringLiteral("page_super_admin::localisation_text_key"), QStringLiteral("Title "));
        typeValue(LangEnum::EN, QStringLiteral("Hello"));
        saved();
        for (const LangEnum language : allLanguages) {
            // The id comes from both keys, trimmed, in lower case and joined by underscores: "Page
            // One" and "Title " give page_one_title. The stored keys below keep their capitals and
            // the trailing space.
            const std::optional<DocumentMap> data
                = rig_->storedEntry(language, QStringLiteral("page_one_title"));
            QVERIFY2(data, qPrintable(code(language)));
            QCOMPARE(data->value(QStringLiteral("pageKey")).toText(), QStringLiteral("Page One"));
            QCOMPARE(data->value(QStringLiteral("textKey")).toText(), QStringLiteral("Title "));
            QCOMPARE(data->value(QStringLiteral("value")).toText(),
                language == LangEnum::EN ? QStringLiteral("Hello") : QString());
            // The English document has a comment field even though no comment was typed; the other
            // seven have none.
            QCOMPARE(data->contains(QStringLiteral("comment")), language == LangEnum::EN);
        }
        // Eight writes, but a single message.
        QCOMPARE(rig_->screens.toasts.shown, QStringList { "SUCCESS global::snackbar_saved" });
    }

    // Blank keys stop the save with their message; nothing is written.
    void blankKeysAreRequired()
    {
        open(std::nullopt);
        typeValue(LangEnum::EN, QStringLiteral("Hello"));
        press(QStringLiteral("tid_btn_save"));
        WidgetTestWindow::settle();
        QCOMPARE(find<InputField>(QStringLiteral("page_super_admin::localisation_page_key"))->shownError(),
            std::optional<QString>(QStringLiteral("app_constants::error_message_required")));
        QVERIFY(rig_->storedEntries(LangEnum::EN).isEmpty());
        // No result means that the dialog is still open for the keys to be filled in.
        QVERIFY(!result_.has_value());
    }

    // A changed key moves the text to its new id in all eight and deletes the old id there;
    // a change of case alone keeps the id and deletes nothing.
    void aNewKeyMovesTheText()
    {
        putEverywhere(QStringLiteral("home"), QStringLiteral("title"),
            { { LangEnum::EN, QStringLiteral("Home") }, { LangEnum::FR, QStringLiteral("Accueil") } });
        open(LocalisationNew(
            QStringLiteral("home"), QStringLiteral("title"), QStringLiteral("Accueil"), LangEnum::FR));
        // The entry passed in holds the French text alone, so the English one must have been read
        // from the store.
        QCOMPARE(dialog_->value(LangEnum::EN), QStringLiteral("Home"));
        QCOMPARE(dialog_->value(LangEnum::FR), QStringLiteral("Accueil"));
        retype(QStringLiteral("page_super_admin::localisation_text_key"), QStringLiteral("heading"));
        saved();
        for (const LangEnum language : allLanguages) {
            QVERIFY2(!rig_->storedEntry(language, QStringLiteral("home_title")), qPrintable(code(language)));
            QVERIFY2(rig_->storedEntry(language, QStringLiteral("home_heading")), qPrintable(code(language)));
        }
        QCOMPARE(storedValue(LangEnum::FR, QStringLiteral("home_heading")), QStringLiteral("Accueil"));

        open(LocalisationNew(
            QStringLiteral("home"), QStringLiteral("heading"), QStringLiteral("Home"), LangEnum::EN));
        // "heading" and "Heading" both give the id home_heading. If the save treated this as a
        // move and deleted the old id, it would delete the text it had just written; the count of
        // one document per language below rules that out.
        retype(QStringLiteral("page_super_admin::localisation_text_key"), QStringLiteral("Heading"));
        saved();
        for (const LangEnum language : allLanguages)
            QCOMPARE(rig_->storedEntries(language).size(), 1);
        QCOMPARE(rig_->storedEntry(LangEnum::EN, QStringLiteral("home_heading"))
                     ->value(QStringLiteral("textKey"))
                     .toText(),
            QStringLiteral("Heading"));
    }

    // Only English documents carry the comment: opened from the French table, the dialog shows
    // and keeps the English one.
    void theEnglishCommentStays()
    {
        putEverywhere(QStringLiteral("home"), QStringLiteral("title"),
            { { LangEnum::EN, QStringLiteral("Home") }, { LangEnum::FR, QStringLiteral("Accueil") } },
            QStringLiteral("The home page's title"));
        open(LocalisationNew(
            QStringLiteral("home"), QStringLiteral("title"), QStringLiteral("Accueil"), LangEnum::FR));
        QCOMPARE(dialog_->comment(), QStringLiteral("The home page's title"));
        // Changes another language, so the save has to carry the English comment along untouched.
        typeValue(LangEnum::FR, QStringLiteral("Maison"));
        saved();
        const std::optional<DocumentMap> english
            = rig_->storedEntry(LangEnum::EN, QStringLiteral("home_title"));
        QCOMPARE(english->value(QStringLiteral("comment")).toText(), QStringLiteral("The home page's title"));
        QCOMPARE(storedValue(LangEnum::FR, QStringLiteral("home_title")), QStringLiteral("Maison"));
    }

    // A copy starts as a new text: the keys given, no comment, no values, no delete.
    void aCopyStartsEmpty()
    {
        // The original is stored with a value and a comment so that the empty fields below show
        // that the copy takes neither of them.
        putEverywhere(QStringLiteral("home"), QStringLiteral("title"),
            { { LangEnum::EN, QStringLiteral("Home") } }, QStringLiteral("note"));
        open(std::nullopt,
            LocalisationEditDialog::Prefill {
                .pageKey = QStringLiteral("home"), .textKey = QStringLiteral("title_copy") });
        QCOMPARE(dialog_->pageKey(), QStringLiteral("home"));
        QCOMPARE(dialog_->textKey(), QStringLiteral("title_copy"));
        QCOMPARE(dialog_->comment(), QString());
        QCOMPARE(dialog_->value(LangEnum::EN), QString());
        QVERIFY(!find(QStringLiteral("bar_right_side_action_global::delete")));
    }

    // A language's button puts the server's answer in that field alone; no answer (no server,
    // or no translation) leaves the field as it was. The buttons show while English has a text.
    void translationFillsThePressedLanguage()
    {
        // An answer is set up for French alone; the German request further down gets no
        // translation.
        rig_->translates(QStringLiteral("fr"), QStringLiteral("Bonjour"));
        open(std::nullopt);
        QVERIFY(!find(QStringLiteral("tid_translate_fr")));
        typeValue(LangEnum::EN, QStringLiteral("  Hello "));
        QVERIFY(find(QStringLiteral("tid_translate_fr")));
        // English is the source text, so it has no button of its own.
        QVERIFY(!find(QStringLiteral("tid_translate_en")));
        typeValue(LangEnum::DE, QStringLiteral("Hallo?"));
        press(QStringLiteral("tid_translate_fr"));
        QVERIFY(rig_->settle([this] { return dialog_->value(LangEnum::FR) == QStringLiteral("Bonjour"); }));
        press(QStringLiteral("tid_translate_de"));
        // Waits until the German request is finished and its reply handled. Checked earlier, the
        // field would look unchanged simply because no answer had come yet.
        QVERIFY(rig_->settle([this] { return rig_->screens.pins.hub.http.pendingCount() == 0; }));
        WidgetTestWindow::settle();
        QCOMPARE(dialog_->value(LangEnum::DE), QStringLiteral("Hallo?"));
        QCOMPARE(dialog_->value(LangEnum::ES), QString());
        // The text was typed as "  Hello " and is sent trimmed.
        const QByteArray asked = rig_->screens.pins.hub.http.requests().first().body;
        QVERIFY2(asked.contains("\"q\":\"Hello\""), asked.constData());
        // A single space counts as no text, so the buttons go away again.
        typeValue(LangEnum::EN, QStringLiteral(" "));
        QVERIFY(!find(QStringLiteral("tid_translate_fr")));
    }

    // A failed write ends the busy state with an error and keeps the dialog and what was typed;
    // the next save goes through.
    void aFailedWriteKeepsTheDialog()
    {
        open(std::nullopt);
        retype(QStringLiteral("page_super_admin::localisation_page_key"), QStringLiteral("home"));
        retype(QStringLiteral("page_super_admin::localisation_text_key"), QStringLiteral("title"));
        typeValue(LangEnum::EN, QStringLiteral("Home"));
        // Makes just the next write to the French collection fail, which is why the second save
        // can succeed without any further setup.
        rig_->failNextWrite(QStringLiteral("localisations_fr"));
        press(QStringLiteral("tid_btn_save"));
        // Waits for both signs, as the end of the busy state and the error message need not come
        // together.
        QVERIFY(
            rig_->settle([this] { return !dialog_->isSaving() && !rig_->screens.toasts.shown.isEmpty(); }));
        QVERIFY(rig_->screens.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QVERIFY(!result_.has_value());
        QCOMPARE(dialog_->value(LangEnum::EN), QStringLiteral("Home"));
        QVERIFY(find(QStringLiteral("tid_btn_save")));
        saved();
        // An empty string proves that the French document now exists; a missing one would read
        // "(none)".
        QCOMPARE(storedValue(LangEnum::FR, QStringLiteral("home_title")), QString());
    }

    // A language that could not be read is not saved over: the error is told and save stays off.
    void aFailedReadKeepsSaveOff()
    {
        putEverywhere(
            QStringLiteral("home"), QStringLiteral("title"), { { LangEnum::EN, QStringLiteral("Home") } });
        // Set before open(), because the dialog reads the languages while it opens.
        rig_->screens.pins.hub.store.store->faults().failNext(
            FaultInjector::Operation::Get, QStringLiteral("localisations_de"), QStringLiteral("unavailable"));
        open(LocalisationNew(
            QStringLiteral("home"), QStringLiteral("title"), QStringLiteral("Home"), LangEnum::EN));
        // Loading has ended, or open() would not have returned, but it did not succeed: isLoaded()
        // is separate from isLoading().
        QVERIFY(!dialog_->isLoaded());
        QVERIFY(rig_->screens.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        // The button is still visible, since find() returns it, but it can't be pressed.
        QVERIFY(!find<ProgressButton>(QStringLiteral("tid_btn_save"))->isEnabled());
    }

    // Delete asks nothing and removes the id from all eight.
    void deleteRemovesEveryLanguage()
    {
        putEverywhere(
            QStringLiteral("home"), QStringLiteral("title"), { { LangEnum::EN, QStringLiteral("Home") } });
        open(LocalisationNew(
            QStringLiteral("home"), QStringLiteral("title"), QStringLiteral("Home"), LangEnum::EN));
        press(QStringLiteral("bar_right_side_action_global::delete"));
        // Nothing is pressed between the delete button and the result, so a confirmation step
        // would make this wait fail.
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        for (const LangEnum language : allLanguages)
            QVERIFY(rig_->storedEntries(language).isEmpty());
        QCOMPARE(rig_->screens.toasts.shown, QStringList { "SUCCESS global::snackbar_deleted" });
    }
};

QTEST_MAIN(TestLocalisationEditDialog)
#include "test_localisation_edit_dialog.moc"
