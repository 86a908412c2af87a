/*
 * Checks that a living QtCatalogue keeps Qt's own texts in step with the language selected in
 * LocalisationServiceNew. The tests change that static selection and read the effect from outside,
 * through the text of a dialog's Cancel button, as well as from the catalogue's own account of
 * what it has installed.
 */
#include "app/qt_catalogue.h"
#include "cloud/localisation_service_new.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

using namespace zentavo;

// Qt's own texts (here the standard buttons of a dialog) follow the language the program
// selects, and go back to English with it.
class TestQtCatalogue : public QObject {
    Q_OBJECT

private:
    static QString cancelText()
    {
        // A new box for each reading gets its text from the translations in force now. The box
        // owns the button, so the text is copied out before both go.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    }

private Q_SLOTS:
    // Qt Test runs this after each data row too, even when a check failed halfway, so a row can't
    // leave its language to the next.
    void cleanup() { LocalisationServiceNew::setSelectedLanguage(LangEnum::EN); }

    void qtTextsFollowTheSelectedLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("fr") << "fr"
                            << "&Annuler";
        QTest::newRow("ja") << "ja"
                            << "キャンセル";
        QTest::newRow("uk") << "uk"
                            << "Скасувати";
        QTest::newRow("pt, by Qt's Brazilian catalogue") << "pt"
                                                         << "Cancelar";
        QTest::newRow("es") << "es"
                            << "Cancelar";
    }
    void qtTextsFollowTheSelectedLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, cancel);
        QtCatalogue catalogue;
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
        LocalisationServiceNew::setSelectedLanguage(fromLanguageCode(language));
        QCOMPARE(catalogue.installed(), std::optional(fromLanguageCode(language)));
        // The ampersand only marks the shortcut letter, so it is dropped on both sides: "&Annuler"
        // is compared as "Annuler".
        QCOMPARE(cancelText().remove(QLatin1Char('&')), QString(cancel).remove(QLatin1Char('&')));

        LocalisationServiceNew::setSelectedLanguage(LangEnum::EN);
        // Qt's source texts are English, so going back means no catalogue at all, not one for EN.
        QCOMPARE(catalogue.installed(), std::nullopt);
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }

    void aCatalogueStartsInTheLanguageAlreadySelected()
    {
        LocalisationServiceNew::setSelectedLanguage(LangEnum::FR);
        {
            QtCatalogue catalogue;
            QCOMPARE(catalogue.installed(), std::optional(LangEnum::FR));
            QVERIFY(cancelText() != QLatin1String("Cancel"));
        }
        // Gone with its owner.
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TestQtCatalogue)
#include "test_qt_catalogue.moc"
