/*
 * Drives LocalisationView inside a StaffConsoleRig that is built afresh for every test and data
 * row. A test first fills the rig: putEntry() stores an entry as staff would have written it, and
 * programHasEnglish() sets the program's own texts. It then calls open(), which shows the view and
 * waits for an expected number of rows. From there the test works by object name through find(),
 * press() and editor(), and checks the table, the stored documents, or the files and toasts the
 * rig recorded. Loading and saving finish later than the call that starts them, so results are
 * awaited with settle() before they are compared.
 */
#include "support/foundation/build_settings_choice.h"
#include "support/ui/staff_console_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/localisation/localisation_csv.h"
#include "ui/localisation/localisation_edit_dialog.h"
#include "ui/localisation/localisation_view.h"
#include "ui/localisation/select_language_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/markdown_text.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

using namespace zentavo;
using testing::WidgetTestWindow;

// The localisation editor's screen: the table of the shown language, the copy buttons, the
// export of chosen languages and the import of a file of the export's layout.
class TestLocalisationView : public QObject {
    Q_OBJECT

    std::unique_ptr<StaffConsoleRig> rig_;
    // Null until open() creates the view and null again after cleanup() deletes it. Call open()
    // once per test, since a second call would overwrite this pointer.
    LocalisationView* view_ = nullptr;

    WidgetTestWindow& window() { return *rig_->screens.pins.window; }
    // Searches the whole test window, not just view_, so dialogs are found the same way as table
    // cells. The result is null when no widget has the name, and several tests rely on that to
    // show that something is absent.
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // `rows` is the number of entries expected for the language shown first. Entries and program
    // texts belong before this call, because it waits until the table holds exactly that many.
    void open(qsizetype rows)
    {
        view_ = new LocalisationView(*rig_->texts);
        rig_->show(view_, 1200);
        QVERIFY(rig_->settle([this, rows] { return shownRows() == rows; }));
        WidgetTestWindow::settle();
    }
    qsizetype shownRows()
    {
        // -1 stands for "no table or no rows loaded yet", which keeps it apart from a loaded table
        // with 0 rows. Thus open(0) really waits for the load and doesn't pass at once.
        return view_->table() && view_->table()->state().rows() ? view_->table()->state().rows()->size() : -1;
    }
    void press(const QString& id)
    {
        // Waits for the widget before clicking, as a dialog's buttons may appear some time after
        // the click that opened it. The id is the failure message, so a missing button is named in
        // the test log.
        QVERIFY2(rig_->settle([this, &id] { return find(id) != nullptr; }), qPrintable(id));
        WidgetTestWindow::click(find(id));
    }
    // The program's own English texts, as the table lists them under the stored entries.
    void programHasEnglish(const QList<LocalisationNew>& texts)
    {
        LocalisationTable table;
        // Keys have the form page::text, so page "home" and text "title" give "home::title".
        for (const LocalisationNew& text : texts)
            table.insert(text.pageKey() + QStringLiteral("::") + text.textKey(), text);
        // The table is captured by value because this function is called long after
        // programHasEnglish() has returned. Languages other than English get an empty table, so
        // their rows can come only from stored entries.
        rig_->texts->programTexts
            = [table](LangEnum language) { return language == LangEnum::EN ? table : LocalisationTable(); };
    }
    // Gives one string per row, such as "home/title=Start", in the table's order, so a comparison
    // checks sorting as well as content. The rows must have loaded, because the pointer is
    // followed without a check.
    QStringList shownValues()
    {
        QStringList values;
        for (const LocalisationNew& entry : *view_->table()->state().rows())
            values.append(
                entry.pageKey() + QLatin1Char('/') + entry.textKey() + QLatin1Char('=') + entry.value());
        return values;
    }
    LocalisationEditDialog* editor()
    {
        // The result of this wait can be ignored: if the dialog never came, the lookup below gives
        // null and so does the method.
        rig_->settle([this] { return find(QStringLiteral("LocalisationEditDialog")) != nullptr; });
        auto* dialog = find<LocalisationEditDialog>(QStringLiteral("LocalisationEditDialog"));
        // A dialog is handed out only once it has finished loading, so callers can read its keys
        // and values at once. One that never finishes gives null, which callers catch with
        // QVERIFY.
        return dialog && rig_->settle([dialog] { return !dialog->isLoading(); }) ? dialog : nullptr;
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<StaffConsoleRig>(); }
    void cleanup()
    {
        // The view goes before the rig because it was built on the rig's texts and shown in the
        // rig's window.
        delete view_;
        view_ = nullptr;
        rig_.reset();
        // Set back here and not at the end of the production test, since a failed check leaves a
        // test function early while cleanup() still runs. Otherwise the production choice would
        // leak into later tests.
        BuildSettingsChoice::useDevelopment();
    }

    // The shown language's entries; another language is a new table of its own.
    void theTableFollowsTheShownLanguage()
    {
        // Two of the three entries are English, so open(2) succeeds only if the French title is
        // left out. The French one has the same keys, which shows that language alone separates
        // them.
        rig_->putEntry(
            LocalisationNew("home", "title", "Home", LangEnum::EN, QStringLiteral("On the home page")));
        rig_->putEntry(LocalisationNew("home", "sub", "Welcome", LangEnum::EN));
        rig_->putEntry(LocalisationNew("home", "title", "Accueil", LangEnum::FR));
        open(2);
        QCOMPARE(view_->shownLanguage(), LangEnum::EN);
        // Only an entry with a comment gets this marker: "title" has one, "sub" has none.
        QVERIFY(find(QStringLiteral("tid_comment_home_title")));
        QVERIFY(!find(QStringLiteral("tid_comment_home_sub")));
        QVERIFY(find(QStringLiteral("tid_lang_badge_en")));
        // Kept only to compare addresses after the switch; it must not be followed then, as the
        // old table may be gone.
        auto* before = view_->table();
        auto* picker
            = find<InputDropdownFieldBase>(QStringLiteral("page_super_admin::select_languages_to_download"));
        QVERIFY(picker);
        // Position 5 in the picker is French, as the next check confirms. A change to the order of
        // languages would need a new number here and in the test below.
        picker->choose(5);
        QCOMPARE(view_->shownLanguage(), LangEnum::FR);
        QVERIFY(rig_->settle([this] { return shownRows() == 1; }));
        QVERIFY(view_->table() != before);
        QCOMPARE(view_->table()->state().rows()->first().value(), QStringLiteral("Accueil"));
    }

    // Every text the program has is listed, the stored entry in its place where staff wrote
    // one; a language the program has no texts in lists what is stored.
    void theProgramsTextsAreListedWithTheStoredOnes()
    {
        // Three program texts and two stored English entries share one key, home/title, so 3 + 2 -
        // 1 = 4 rows are expected.
        programHasEnglish({ LocalisationNew("home", "title", "Home", LangEnum::EN),
            LocalisationNew("home", "sub", "Welcome", LangEnum::EN),
            LocalisationNew("menu", "help", "Help", LangEnum::EN) });
        rig_->putEntry(
            LocalisationNew("home", "title", "Start", LangEnum::EN, QStringLiteral("On the home page")));
        rig_->putEntry(LocalisationNew("quiz", "new", "New quiz", LangEnum::EN));
        rig_->putEntry(LocalisationNew("home", "title", "Accueil", LangEnum::FR));
        open(4);
        // The rows are sorted by page key and then text key, whichever source they come from:
        // "sub" precedes "title" though it was given after it, and the stored quiz entry falls in
        // last.
        QCOMPARE(shownValues(),
            (QStringList { "home/sub=Welcome", "home/title=Start", "menu/help=Help", "quiz/new=New quiz" }));
        QVERIFY(find(QStringLiteral("tid_comment_home_title")));
        auto* picker
            = find<InputDropdownFieldBase>(QStringLiteral("page_super_admin::select_languages_to_download"));
        QVERIFY(picker);
        picker->choose(5);
        QVERIFY(rig_->settle([this] { return shownRows() == 1; }));
        QCOMPARE(shownValues(), QStringList { "home/title=Accueil" });
    }

    // A row opens on a tap on any of its texts: the keys (selectable) and a value shown as
    // markdown keep their clicks, and still the row opens; a drag that selects opens nothing.
    void aTapOnARowsTextOpensIt_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("page key") << QStringLiteral("page");
        QTest::newRow("text key") << QStringLiteral("key");
        QTest::newRow("markdown value") << QStringLiteral("value");
    }
    void aTapOnARowsTextOpensIt()
    {
        QFETCH(QString, part);
        // The asterisks make the value markdown, which is shown in a QTextBrowser; the "value"
        // case looks for that browser.
        rig_->putEntry(LocalisationNew("home", "title", "**Home** page", LangEnum::EN));
        open(1);
        QWidget* row = find(QStringLiteral("item_0"));
        QVERIFY(row);
        QWidget* target = nullptr;
        if (part == QLatin1String("value")) {
            auto* browser = row->findChild<QTextBrowser*>();
            QVERIFY(browser);
            // In a QTextBrowser the viewport receives the mouse events, so the click has to be
            // sent there and not to the browser itself.
            target = browser->viewport();
        } else {
            const QString text
                = part == QLatin1String("page") ? QStringLiteral("home") : QStringLiteral("title");
            for (QLabel* label : row->findChildren<QLabel*>()) {
                if (label->text() == text)
                    target = label;
            }
        }
        QVERIFY(target);
        // Clicks 4 pixels from the left edge at half height, so that the click lands on the text
        // and not in the empty space a wide cell leaves to its right.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
        LocalisationEditDialog* dialog = editor();
        QVERIFY(dialog);
        QVERIFY(!dialog->isNew());
        QCOMPARE(dialog->textKey(), QStringLiteral("title"));
    }

    // An edit shows in the table over the program's text; deleting it brings the program's
    // text back.
    void anEditWinsOverTheProgramsTextUntilDeleted()
    {
        // Nothing is stored, so the single row comes from the program alone and the test can
        // follow it through edit and delete.
        programHasEnglish({ LocalisationNew("home", "title", "Home", LangEnum::EN) });
        open(1);
        QTest::mouseClick(find(QStringLiteral("item_0")), Qt::LeftButton, {}, QPoint(2, 2));
        LocalisationEditDialog* dialog = editor();
        QVERIFY(dialog);
        QCOMPARE(dialog->value(LangEnum::EN), QStringLiteral("Home"));
        // Nothing stored yet: nothing to delete.
        QVERIFY(!dialog->isStored());
        QVERIFY(!find(QStringLiteral("bar_right_side_action_global::delete")));
        MarkdownFormFieldNew* english = nullptr;
        // The field is looked up again on every try, as it may be created or shown only after the
        // dialog has loaded. The last try leaves it in `english`, which is used after the wait.
        QVERIFY(rig_->settle([dialog, &english] {
            english = dialog->findChild<MarkdownFormFieldNew*>(QStringLiteral("en_local_value"));
            return english && english->isVisible();
        }));
        english->startEditing();
        // With everything selected, typing replaces "Home"; without it the new letters would be
        // added to the old text.
        english->editor()->selectAll();
        QTest::keyClicks(english->editor(), QStringLiteral("Start"));
        press(QStringLiteral("tid_btn_save"));
        QVERIFY(rig_->settle([this] { return shownValues() == QStringList { "home/title=Start" }; }));
        // The document's id joins the keys with an underscore, "home_title", unlike the "::" of
        // the program's table.
        QCOMPARE(rig_->storedEntry(LangEnum::EN, QStringLiteral("home_title"))
                     ->value(QStringLiteral("value"))
                     .toText(),
            QStringLiteral("Start"));

        QTest::mouseClick(find(QStringLiteral("item_0")), Qt::LeftButton, {}, QPoint(2, 2));
        dialog = editor();
        QVERIFY(dialog);
        QVERIFY(dialog->isStored());
        QCOMPARE(dialog->value(LangEnum::EN), QStringLiteral("Start"));
        press(QStringLiteral("bar_right_side_action_global::delete"));
        // The row count stays 1 throughout, so the wait compares the value: "Start" has to turn
        // back into "Home" without the row vanishing.
        QVERIFY(rig_->settle([this] { return shownValues() == QStringList { "home/title=Home" }; }));
        QVERIFY(!rig_->storedEntry(LangEnum::EN, QStringLiteral("home_title")));
    }

    void aLongValueIsCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("shown");
        // The two sides of the limit: 200 characters are shown whole, while 201 are cut to the
        // first 200 plus "...", 203 characters in all.
        QTest::newRow("200") << 200 << QString(200, QLatin1Char('a'));
        QTest::newRow("201") << 201 << QString(200, QLatin1Char('a')) + QStringLiteral("...");
    }
    void aLongValueIsCut()
    {
        QFETCH(int, length);
        QFETCH(QString, shown);
        rig_->putEntry(LocalisationNew("home", "long", QString(length, QLatin1Char('a')), LangEnum::EN));
        open(1);
        auto* value = find<MarkdownText>(QStringLiteral("tid_localisation_value"));
        QVERIFY(value);
        // The letters hold no markdown, so the text is read from a plain label, checked here
        // before it is followed.
        QVERIFY(value->label());
        QCOMPARE(value->label()->text(), shown);
    }

    // The page key's copy prefills the page key; the text key's the page key and the text key
    // with "_copy". Both work in production builds, where Add is not offered.
    void copiesMakeNewEntries()
    {
        // Chosen before open(), so that the view is built under the production choice.
        BuildSettingsChoice::useProduction();
        rig_->putEntry(LocalisationNew("home", "title", "Home", LangEnum::EN));
        open(1);
        QVERIFY(!find(QStringLiteral("global::btn_add_localisation")));
        QVERIFY(find(QStringLiteral("global::btn_download")));
        press(QStringLiteral("tid_copy_text_key_home_title"));
        LocalisationEditDialog* dialog = editor();
        QVERIFY(dialog);
        QVERIFY(dialog->isNew());
        QCOMPARE(dialog->pageKey(), QStringLiteral("home"));
        QCOMPARE(dialog->textKey(), QStringLiteral("title_copy"));
        // Only the keys are copied: the value "Home" does not come along.
        QCOMPARE(dialog->value(LangEnum::EN), QString());
        // The first dialog is closed before the second copy, because editor() finds dialogs by a
        // name both share and could return the old one.
        press(QStringLiteral("tid_btn_cancel"));
        WidgetTestWindow::settle();
        press(QStringLiteral("tid_copy_page_key_home_title"));
        dialog = editor();
        QVERIFY(dialog);
        QCOMPARE(dialog->pageKey(), QStringLiteral("home"));
        QCOMPARE(dialog->textKey(), QString());
    }
    void developmentBuildsOfferAdd()
    {
        open(0);
        press(QStringLiteral("global::btn_add_localisation"));
        QVERIFY(editor());
        QVERIFY(editor()->isNew());
    }

    // The export lists the languages in the order they were ticked, after one header row, in
    // the order each read gives; the file is named after them and the day.
    void exportInTheTickedOrder()
    {
        rig_->putEntry(
            LocalisationNew("home", "title", "Home", LangEnum::EN, QStringLiteral("not exported")));
        // The comma in this value and the leading space in the next are there to make the export
        // put quotes around them.
        rig_->putEntry(LocalisationNew("home", "title", "Accueil, maison", LangEnum::FR));
        rig_->putEntry(LocalisationNew("home", "sub", " Bienvenue", LangEnum::FR));
        open(1);
        // The spy has to exist before the click, or a finished() sent early would be missed and
        // the wait below would time out.
        QSignalSpy done(view_, &LocalisationView::finished);
        press(QStringLiteral("global::btn_download"));
        auto* dialog = find<SelectLanguageDialog>(QStringLiteral("SelectLanguageDialog"));
        QVERIFY(dialog);
        QVERIFY(!dialog->downloadButton()->isEnabled());
        press(QStringLiteral("tid_language_fr"));
        press(QStringLiteral("tid_language_en"));
        // German is ticked and then unticked, so it must appear neither in the list nor in the
        // file's name.
        press(QStringLiteral("tid_language_de"));
        press(QStringLiteral("tid_language_de"));
        QCOMPARE(dialog->ticked(), (QList<LangEnum> { LangEnum::FR, LangEnum::EN }));
        WidgetTestWindow::click(dialog->downloadButton());
        QVERIFY(rig_->settle([&done] { return done.size() == 1; }));
        QCOMPARE(rig_->screens.files.saves.size(), 1);
        const FakeFileChooser::SaveRequest& saved = rig_->screens.files.saves.first();
        QCOMPARE(saved.suggestedName, QStringLiteral("localisations_fr_en_2026-01-02.csv"));
        // Rows are parted by CRLF with none after the last. "Home" stays unquoted, the header
        // holds untranslated text keys, and the English comment "not exported" is nowhere. Within
        // French, "sub" comes before "title" although it was stored later.
        QCOMPARE(saved.bytes,
            QString("page_super_admin::label_locale_key,page_super_admin::localisation_page_key,"
                    "page_super_admin::localisation_text_key,page_super_admin::label_locale_value\r\n"
                    "fr,home,sub,\" Bienvenue\"\r\nfr,home,title,\"Accueil, maison\"\r\nen,home,title,Home")
                .toUtf8());
    }
    // The export holds the program's texts too, an edit in place of the program's text.
    void theExportHoldsTheProgramsTexts()
    {
        programHasEnglish({ LocalisationNew("home", "title", "Home", LangEnum::EN),
            LocalisationNew("home", "sub", "Welcome", LangEnum::EN) });
        rig_->putEntry(LocalisationNew("home", "title", "Start", LangEnum::EN));
        open(2);
        QSignalSpy done(view_, &LocalisationView::finished);
        press(QStringLiteral("global::btn_download"));
        auto* dialog = find<SelectLanguageDialog>(QStringLiteral("SelectLanguageDialog"));
        QVERIFY(dialog);
        press(QStringLiteral("tid_language_en"));
        WidgetTestWindow::click(dialog->downloadButton());
        QVERIFY(rig_->settle([&done] { return done.size() == 1; }));
        QCOMPARE(rig_->screens.files.saves.size(), 1);
        // The leading CRLF pins the first row to the start of a line, so these two are the last
        // rows and the program's "Home" is not listed between them.
        QVERIFY(rig_->screens.files.saves.first().bytes.endsWith(
            QByteArray("\r\nen,home,sub,Welcome\r\nen,home,title,Start")));
    }
    void aCancelledExportWritesNoFile()
    {
        open(0);
        press(QStringLiteral("global::btn_download"));
        press(QStringLiteral("tid_btn_cancel"));
        // Gives a save that was wrongly started the time to show up before the list is checked for
        // being empty.
        WidgetTestWindow::settle();
        QVERIFY(rig_->screens.files.saves.isEmpty());
    }

    // An export's file imports its values, each into its language's document (the English
    // comment kept); a file with a bad row writes nothing and says which row.
    void importOfAnExport()
    {
        rig_->putEntry(
            LocalisationNew("home", "title", "Home", LangEnum::EN, QStringLiteral("On the home page")));
        open(1);
        QSignalSpy done(view_, &LocalisationView::finished);
        // The chooser's answer must be in place before the upload button is pressed. The file is
        // made with the export's own encoder and covers a changed value, a new language with a
        // comma and quotes, and a value that starts with a dash.
        rig_->screens.files.openAnswer = rig_->file(QStringLiteral("texts.csv"),
            LocalisationCsv::encode({ LocalisationCsv::header(), { "en", "home", "title", "Home!" },
                { "fi", "home", "title", "Koti, \"uusi\"" }, { "en", "home", "sub", "- Welcome" } }));
        press(QStringLiteral("global::btn_upload"));
        QVERIFY(rig_->settle([&done] { return done.size() == 1; }));
        QCOMPARE(rig_->screens.toasts.shown, QStringList { "SUCCESS page_super_admin::import_done" });
        const std::optional<DocumentMap> english
            = rig_->storedEntry(LangEnum::EN, QStringLiteral("home_title"));
        QCOMPARE(english->value(QStringLiteral("value")).toText(), QStringLiteral("Home!"));
        QCOMPARE(english->value(QStringLiteral("comment")).toText(), QStringLiteral("On the home page"));
        QCOMPARE(rig_->storedEntry(LangEnum::FI, QStringLiteral("home_title"))
                     ->value(QStringLiteral("value"))
                     .toText(),
            QStringLiteral("Koti, \"uusi\""));
        QCOMPARE(rig_->storedEntry(LangEnum::EN, QStringLiteral("home_sub"))
                     ->value(QStringLiteral("value"))
                     .toText(),
            QStringLiteral("- Welcome"));
        // English now has "title" and the new "sub"; the Finnish entry is stored but not counted,
        // as English is still shown.
        QVERIFY(rig_->settle([this] { return shownRows() == 2; }));

        // The first row is valid and only the second lacks a value. "Home!" must survive below,
        // which shows that the good row isn't written when a later one fails. This file also
        // starts without a header row.
        rig_->screens.files.openAnswer
            = rig_->file(QStringLiteral("bad.csv"), QByteArray("en,home,title,Changed\r\nen,home,sub"));
        press(QStringLiteral("global::btn_upload"));
        // The spy is still counting from the first import, so 2 means one more finished(), sent
        // for a failed import too.
        QVERIFY(rig_->settle([&done] { return done.size() == 2; }));
        QCOMPARE(
            rig_->screens.toasts.shown.last(), QStringLiteral("ERROR page_super_admin::import_row_fields"));
        QCOMPARE(rig_->storedEntry(LangEnum::EN, QStringLiteral("home_title"))
                     ->value(QStringLiteral("value"))
                     .toText(),
            QStringLiteral("Home!"));
        QVERIFY(!view_->isUploading());
    }
};

// Supplies main(). The .moc include below is needed because a class with Q_OBJECT is declared in a
// .cpp file.
QTEST_MAIN(TestLocalisationView)
#include "test_localisation_view.moc"
