/*
 * Drives the localised-text lookup through LocKey and the row type LocalisationNew, with small
 * tables installed by ScopedLocalisations instead of the shipped exports. A LocKey holds a page
 * and a key; its text comes from the tables in force when it is read, so each lookup test sets up
 * its tables first and reads afterwards. The counting tests add the choice of a plural form on top
 * of that lookup. The remaining tests cover how a LocKey is split from a joined key and how a
 * LocalisationNew is identified, written, read and copied.
 */
#include "foundation/loc_key.h"
#include "foundation/localisation_new.h"
#include "foundation/type_error.h"
#include "support/foundation/scoped_localisations.h"

#include <QtTest>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;

namespace {

// Tables given as "page|key|value" rows; "-" for no table entry.
ScopedLocalisations::Rows rows(const QString& row)
{
    // "-" has to be told apart from a row with an empty value: "-" gives a table without rows,
    // while "global|ok|" gives a row whose text is "".
    if (row == QLatin1String("-"))
        return {};
    // Empty parts are kept by this split, so "global|ok|" still yields three parts. A row with
    // fewer than two bars would make at(2) run out of range, and a bar inside the value would cut
    // the value short.
    const QStringList parts = row.split(QLatin1Char('|'));
    return { { parts.at(0), parts.at(1), parts.at(2) } };
}

} // namespace

// Qt Test calls the private slots by itself and runs a test once for each row of the slot with the
// same name plus "_data". As the class with Q_OBJECT sits in a .cpp file, its generated .moc file
// has to be included at the end.
class TestLocKey : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textFallsBackFromSelectedToDefaultToJoinedKey_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("defaultRow");
        QTest::addColumn<QString>("selectedRow");
        QTest::addColumn<QString>("expected");

        // With no text in either table the reader sees page and key joined by "::", which makes a
        // missing text recognisable on screen.
        QTest::newRow("both tables empty") << "global"
                                           << "-"
                                           << "-"
                                           << "global::ok";
        // An empty text in the selected language counts as not translated, so the lookup goes on
        // to the default table.
        QTest::newRow("empty selected value falls back") << "global"
                                                         << "global|ok|Hello"
                                                         << "global|ok|"
                                                         << "Hello";
        // The default table is the last one asked, so its empty text is a real answer: the result
        // is "" and not "global::ok".
        QTest::newRow("empty default value is kept") << "global"
                                                     << "global|ok|"
                                                     << "-"
                                                     << "";
        QTest::newRow("selected wins") << "global"
                                       << "global|ok|Hello"
                                       << "global|ok|Hola"
                                       << "Hola";
        QTest::newRow("selected wins over missing default") << "global"
                                                            << "-"
                                                            << "global|ok|Hola"
                                                            << "Hola";
        // "Global" matches no row in either table, and the joined key keeps the spelling of the
        // caller.
        QTest::newRow("page compared with case") << "Global"
                                                 << "global|ok|Hello"
                                                 << "global|ok|Hola"
                                                 << "Global::ok";
    }

    void textFallsBackFromSelectedToDefaultToJoinedKey()
    {
        QFETCH(QString, page);
        QFETCH(QString, defaultRow);
        QFETCH(QString, selectedRow);
        QFETCH(QString, expected);
        // A named local lives until the end of the function, so the tables are still in place when
        // text() is read below.
        ScopedLocalisations tables(rows(defaultRow), rows(selectedRow), LangEnum::ES);
        QCOMPARE(LocKey(page, QStringLiteral("ok")).text(), expected);
    }

    void languageSwitchShowsAtNextRead()
    {
        ScopedLocalisations tables({ { "global", "ok", "OK" } }, { { "global", "ok", "OK" } });
        // This one object is read before and after the switch. A LocKey that stored its text when
        // it was built would still say "OK" at the second read.
        const LocKey ok(QStringLiteral("global"), QStringLiteral("ok"));
        QCOMPARE(ok.text(), QStringLiteral("OK"));
        tables.setSelected({ { "global", "ok", "Гаразд" } }, LangEnum::UK);
        QCOMPARE(ok.text(), QStringLiteral("Гаразд"));
        // Setting the selected rows also changes the language itself, not just the texts.
        QCOMPARE(LanguageState::localeCode(), QStringLiteral("uk"));
    }

    void countTextNamesOneThingInTheSingular_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("singular");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << qint64(1) << "{} member"
                             << "1 member";
        // Zero is not singular in English: 0 takes "{} members".
        QTest::newRow("none takes the plural") << qint64(0) << "{} member"
                                               << "0 members";
        QTest::newRow("two") << qint64(2) << "{} member"
                             << "2 members";
        // The sign is left out when the form is chosen but is kept in the shown number, hence "-1
        // member".
        QTest::newRow("minus one is one too") << qint64(-1) << "{} member"
                                              << "-1 member";
        // "-" leaves out the "users_one" row, so the count of 1 falls back to the plural text
        // under the key itself.
        QTest::newRow("one without a singular text") << qint64(1) << "-"
                                                     << "1 members";
    }
    void countTextNamesOneThingInTheSingular()
    {
        QFETCH(qint64, count);
        QFETCH(QString, singular);
        QFETCH(QString, expected);
        // The plural row is present in each case; the singular is added only when the data row has
        // one. This local hides the helper function rows() within the test.
        ScopedLocalisations::Rows rows { { "page", "users", "{} members" } };
        if (singular != QLatin1String("-"))
            rows.append({ "page", "users_one", singular });
        ScopedLocalisations tables(rows);
        QCOMPARE(LocKey(QStringLiteral("page"), QStringLiteral("users")).countText(count), expected);
    }

    void aSingularTextOfTheSelectedLanguageIsTaken()
    {
        // The default language has no singular; the selected one has.
        ScopedLocalisations tables({ { "page", "users", "{} members" } },
            { { "page", "users", "{} miembros" }, { "page", "users_one", "{} miembro" } }, LangEnum::ES);
        const LocKey users(QStringLiteral("page"), QStringLiteral("users"));
        // Both texts must come from the selected table: the default has only "{} members", so a
        // singular looked up there would not be found.
        QCOMPARE(users.countText(1), QStringLiteral("1 miembro"));
        QCOMPARE(users.countText(3), QStringLiteral("3 miembros"));

        // A language without the singular keeps its own plural, not the default's singular.
        tables.setDefault({ { "page", "users", "{} members" }, { "page", "users_one", "{} member" } });
        tables.setSelected({ { "page", "users", "{} miembros" } }, LangEnum::ES);
        // The language is settled before the form: Spanish has "users", so its plural is used for
        // 1 although the default table now offers "{} member".
        QCOMPARE(users.countText(1), QStringLiteral("1 miembros"));
    }

    // Each language's counting text in its forms, as the exports carry them: the form for
    // "other" under the key, the others under "_one", "_few", "_many".
    void countTextTakesTheFormOfTheLanguagesPluralCategory_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        const QString uk = QStringLiteral("uk");
        // Ukrainian goes by the last digits: 1 is "one", 2 to 4 are "few", and the rest, 0
        // included, are "many".
        QTest::newRow("uk 0 many") << uk << qint64(0) << "0 файлів";
        QTest::newRow("uk 1 one") << uk << qint64(1) << "1 файл";
        QTest::newRow("uk 2 few") << uk << qint64(2) << "2 файли";
        QTest::newRow("uk 5 many") << uk << qint64(5) << "5 файлів";
        // 11 ends in 1 but is "many", so a rule that looked at the last digit alone would wrongly
        // give "11 файл". 21 in the next row does follow its last digit.
        QTest::newRow("uk 11 many") << uk << qint64(11) << "11 файлів";
        QTest::newRow("uk 21 one") << uk << qint64(21) << "21 файл";
        QTest::newRow("uk 22 few") << uk << qint64(22) << "22 файли";
        QTest::newRow("uk 25 many") << uk << qint64(25) << "25 файлів";
        // French counts 0 as singular where English, further down, takes the plural, so the rule
        // must be that of the language of the text.
        QTest::newRow("fr 0 one") << QStringLiteral("fr") << qint64(0) << "0 fichier";
        QTest::newRow("fr 1 one") << QStringLiteral("fr") << qint64(1) << "1 fichier";
        QTest::newRow("fr 2 other") << QStringLiteral("fr") << qint64(2) << "2 fichiers";
        QTest::newRow("en 0 other") << QStringLiteral("en") << qint64(0) << "0 files";
        QTest::newRow("en 1 one") << QStringLiteral("en") << qint64(1) << "1 file";
        QTest::newRow("en 2 other") << QStringLiteral("en") << qint64(2) << "2 files";
        QTest::newRow("en minus one is one") << QStringLiteral("en") << qint64(-1) << "-1 file";
        // Japanese has the one form "other": its "_one" row is never read, whatever it says.
        QTest::newRow("ja 1 other") << QStringLiteral("ja") << qint64(1) << "ファイル 1 件";
        QTest::newRow("ja 2 other") << QStringLiteral("ja") << qint64(2) << "ファイル 2 件";
    }
    void countTextTakesTheFormOfTheLanguagesPluralCategory()
    {
        QFETCH(QString, language);
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        // The Ukrainian text under the plain key, "{} файла", is expected by no row of the data.
        // If it shows up, a whole number was put in the category "other" or its own form was not
        // found.
        const QHash<LangEnum, ScopedLocalisations::Rows> forms {
            { LangEnum::EN, { { "page", "files", "{} files" }, { "page", "files_one", "{} file" } } },
            { LangEnum::UK,
                { { "page", "files", "{} файла" }, { "page", "files_one", "{} файл" },
                    { "page", "files_few", "{} файли" }, { "page", "files_many", "{} файлів" } } },
            { LangEnum::FR, { { "page", "files", "{} fichiers" }, { "page", "files_one", "{} fichier" } } },
            { LangEnum::JA,
                { { "page", "files", "ファイル {} 件" }, { "page", "files_one", "ファイル一つ" } } },
        };
        const LangEnum selected = fromLanguageCode(language);
        // English is the default table for each row. For the "en" rows the same texts serve as
        // default and as selected table.
        ScopedLocalisations tables(forms.value(LangEnum::EN), forms.value(selected), selected);
        QCOMPARE(LocKey(QStringLiteral("page"), QStringLiteral("files")).countText(count), expected);
    }

    void aMissingFormFallsBackToTheTextOfItsOwnLanguage()
    {
        // Ukrainian without its "_few" row: 2 takes the key's own text, not a form of English.
        ScopedLocalisations tables({ { "page", "files", "{} files" }, { "page", "files_one", "{} file" } },
            { { "page", "files", "{} файла" }, { "page", "files_one", "{} файл" },
                { "page", "files_many", "{} файлів" } },
            LangEnum::UK);
        const LocKey files(QStringLiteral("page"), QStringLiteral("files"));
        // 2 is "few", and that row is absent, so the plain key answers with "{} файла". 5 still
        // finds its "_many" row.
        QCOMPARE(files.countText(2), QStringLiteral("2 файла"));
        QCOMPARE(files.countText(5), QStringLiteral("5 файлів"));
        // A fraction is "other" in Ukrainian.
        QCOMPARE(files.amountText(2.5, QStringLiteral("2.5")), QStringLiteral("2.5 файла"));

        // A text the language lacks is shown in English and counted by English rules.
        tables.setSelected({ { "page", "other", "x" } }, LangEnum::UK);
        // The selected table is not empty but has no "files" row, so the lookup goes to English
        // for this one key.
        QCOMPARE(files.countText(1), QStringLiteral("1 file"));
        QCOMPARE(files.countText(2), QStringLiteral("2 files"));
        // 21 tells the two rule sets apart: by Ukrainian rules it would be "one" and give "21
        // file".
        QCOMPARE(files.countText(21), QStringLiteral("21 files"));
    }

    void arraySplitsTrimsAndDropsEmptyParts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");
        // Split at the commas, the value gives " a", " b ", "" and " c "; trimming and dropping
        // the empty part leaves three.
        QTest::newRow("blanks and empty parts") << " a, b ,, c " << QStringList { "a", "b", "c" };
        QTest::newRow("empty text") << "" << QStringList {};
        // Parts made of blanks alone are dropped too, so the test for emptiness has to come after
        // the trimming.
        QTest::newRow("only commas") << " , ," << QStringList {};
        QTest::newRow("one part") << "chrome" << QStringList { "chrome" };
    }

    void arraySplitsTrimsAndDropsEmptyParts()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        ScopedLocalisations tables({ { "global", "apps", value } });
        QCOMPARE(LocKey(QStringLiteral("global"), QStringLiteral("apps")).array(), expected);
    }

    void arrayOfMissingTextIsTheJoinedKey()
    {
        // No rows at all, so text() gives the joined key; it holds no comma and comes back as a
        // list of one. A caller therefore does not get an empty list for a missing text.
        ScopedLocalisations tables;
        QCOMPARE(
            LocKey(QStringLiteral("global"), QStringLiteral("ok")).array(), QStringList { "global::ok" });
    }

    void fromMapKeySplitsAtDoubleColon_data()
    {
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("key");
        QTest::newRow("page and key") << "page_a::title"
                                      << "page_a"
                                      << "title";
        // Without "::" the whole input becomes the page and the key stays empty; nothing is
        // thrown.
        QTest::newRow("no separator") << "title"
                                      << "title"
                                      << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // The third part is lost, so joining page and key again does not give back such an input.
        QTest::newRow("extra parts ignored") << "a::b::c"
                                             << "a"
                                             << "b";
        QTest::newRow("single colon is not a separator") << "a:b"
                                                         << "a:b"
                                                         << "";
    }

    void fromMapKeySplitsAtDoubleColon()
    {
        QFETCH(QString, joined);
        const LocKey key = LocKey::fromMapKey(joined);
        // QTEST compares with the data column of the given name, which is why page and key are not
        // fetched above.
        QTEST(key.pageKey(), "page");
        QTEST(key.key(), "key");
    }

    void idNormalisesBothKeys_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        // Blanks at the ends are cut, inner ones become "_" and letters become lower case; then
        // the two are joined by "_": "page_home" and "title_x".
        QTest::newRow("spaces and case") << "Page Home"
                                         << " Title X"
                                         << "page_home_title_x";
        QTest::newRow("a trailing blank") << "Page One"
                                          << "Title "
                                          << "page_one_title";
        // Each inner blank gives its own "_", so two blanks give "a__b" and are not merged into
        // one.
        QTest::newRow("inner blanks each") << "a  b"
                                           << "c"
                                           << "a__b_c";
        QTest::newRow("already an id") << "home"
                                       << "title"
                                       << "home_title";
    }
    void idNormalisesBothKeys()
    {
        QFETCH(QString, page);
        QFETCH(QString, text);
        const LocalisationNew entry(page, text, QString(), LangEnum::EN);
        QTEST(entry.id(), "id");
    }

    void toJsonWritesCommentForEnglishOnly()
    {
        const LocalisationNew ukrainian(QStringLiteral("p"), QStringLiteral("k"), QStringLiteral("v"),
            LangEnum::UK, QStringLiteral("ignored"));
        // The comment is dropped for Ukrainian although the entry carries one. The list also fixes
        // the order of the keys, which is not alphabetical.
        QCOMPARE(ukrainian.toJson().keys(), (QStringList { "pageKey", "textKey", "value" }));

        const LocalisationNew english(
            QStringLiteral("p"), QStringLiteral("k"), QStringLiteral("v"), LangEnum::EN);
        const DocumentMap englishJson = english.toJson();
        QCOMPARE(englishJson.keys(), (QStringList { "pageKey", "textKey", "value", "comment" }));
        // English writes the key even without a comment, with a null value. The key list checked
        // just above is what proves that the key is present.
        QVERIFY(englishJson.value(QStringLiteral("comment")).isNull());

        const LocalisationNew commented = english.copyWith({}, {}, {}, {}, std::optional<QString>("note"));
        QCOMPARE(commented.toJson().value(QStringLiteral("comment")), DocumentValue("note"));
    }

    void fromJsonReadsTheDocumentOfItsCollection()
    {
        // The comment is a number on purpose: for French it is not looked at, so it neither raises
        // an error nor reaches the entry.
        const DocumentMap data { { "pageKey", "global" }, { "textKey", "ok" }, { "value", "Bien" },
            { "comment", 5 } };
        const LocalisationNew entry = LocalisationNew::fromJson(LangEnum::FR, data);
        QCOMPARE(entry,
            LocalisationNew(
                QStringLiteral("global"), QStringLiteral("ok"), QStringLiteral("Bien"), LangEnum::FR));
        // An English entry keeps its comment through toJson and fromJson. The language is not in
        // the document, so it has to be passed in again.
        QCOMPARE(LocalisationNew::fromJson(LangEnum::EN,
                     entry.copyWith({}, {}, {}, LangEnum::EN, std::optional<QString>("c")).toJson())
                     .comment(),
            std::optional<QString>("c"));
    }

    void fromJsonRefusesMissingOrNonTextFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("remove");
        QTest::newRow("pageKey missing") << "pageKey" << true;
        QTest::newRow("textKey number") << "textKey" << false;
        QTest::newRow("value missing") << "value" << true;
        QTest::newRow("value number") << "value" << false;
    }

    void fromJsonRefusesMissingOrNonTextFields()
    {
        QFETCH(QString, field);
        QFETCH(bool, remove);
        DocumentMap data { { "pageKey", "global" }, { "textKey", "ok" }, { "value", "OK" } };
        // Each field is spoilt in one of two ways: taken out, or replaced by the number 3. The
        // other two stay valid, so the error can come only from the field named.
        if (remove)
            data.remove(field);
        else
            data.insert(field, 3);
        QVERIFY_THROWS_EXCEPTION(TypeError, LocalisationNew::fromJson(LangEnum::EN, data));
    }

    void copyWithReplacesOrClearsFields()
    {
        const LocalisationNew entry(QStringLiteral("p"), QStringLiteral("k"), QStringLiteral("v"),
            LangEnum::EN, QStringLiteral("note"));
        QCOMPARE(entry.copyWith(), entry);
        QCOMPARE(entry.copyWith(QStringLiteral("q")).pageKey(), QStringLiteral("q"));
        // An empty std::optional<QString> given explicitly clears the comment, while leaving the
        // argument out, as in the first comparison, keeps it.
        QCOMPARE(entry.copyWith({}, {}, {}, {}, std::optional<QString>()).comment(), std::nullopt);
    }

    void textFormNamesTheLanguage()
    {
        const LocalisationNew entry(
            QStringLiteral("p"), QStringLiteral("k"), QStringLiteral("v"), LangEnum::EN);
        // A comment that is not set is written as the bare word null, and the language with its
        // type name in front.
        QCOMPARE(entry.toString(),
            QStringLiteral(
                "LocalisationNew{pageKey: p, textKey: k, value: v, locale: LangEnum.EN, comment: null}"));
    }
};

// The guiless main starts a core application without a window system, so the test can run where
// there is no display.
QTEST_GUILESS_MAIN(TestLocKey)
#include "test_loc_key.moc"
