/*
 * Checks the texts and picture names shown in the interface against small translation tables set
 * up by each test. A label function looks up a page and a key; with no entry loaded it returns
 * both joined by "::", which lets the tests see which entry a label uses. Confirmation texts go
 * one step further and put a second label into a template. The remaining tests cover the weekday
 * list, the popup height and the built-in pictures, which must be readable files.
 */
#include "foundation/app_constants.h"
#include "foundation/button_text.h"
#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/dialog_title.h"
#include "foundation/error_messages.h"
#include "foundation/field_placeholder.h"
#include "foundation/image_file_name.h"
#include "foundation/session_status.h"
#include "foundation/table_label.h"
#include "foundation/tooltips.h"
#include "support/foundation/scoped_localisations.h"

#include <QFile>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;

class TestLabels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unloadedLabelsShowTheirJoinedKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Must exist before the rows are built: the label functions run here, while the table is
        // filled, and not in the test that compares them. Empty tables make each one return its
        // joined key.
        ScopedLocalisations tables;
        QTest::newRow("table label") << TableLabel::USER() << "global::user";
        QTest::newRow("table label, own key and page")
            << TableLabel::EMAIL() << "page_group_view::email_field_name";
        QTest::newRow("table label, two words")
            << TableLabel::COUNT_OF_SESSIONS() << "global::count_of_sessions";
        QTest::newRow("error message")
            << ErrorMessages::REQUIRED() << "app_constants::error_message_required";
        QTest::newRow("placeholder on a shared page")
            << FieldPlaceholder::VERSION() << "page_super_admin::version";
        QTest::newRow("mode rule dialog")
            << DialogTitle::MODE_RULE_EDIT() << "page_mode_rule::edit_mode_rule";
        QTest::newRow("session status") << SessionStatus::LIVE() << "session_status::live";
        QTest::newRow("tooltip") << Tooltips::MINUTES_PER_TOKEN() << "app_constants::min_per_token";
        QTest::newRow("button on its own page") << ButtonText::LOGOUT() << "app_constants::logout";
        QTest::newRow("reward message")
            << ConfirmationMessage::REWARD() << "global::confirm_will_no_longer_appear";
    }

    void unloadedLabelsShowTheirJoinedKeys()
    {
        QFETCH(QString, text);
        // QTEST fetches the "expected" column of the current row itself, so only the text needs a
        // QFETCH.
        QTEST(text, "expected");
    }

    void languageSwitchShowsAtTheNextRead()
    {
        ScopedLocalisations tables({ { "global", "user", "User" } }, { { "global", "user", "User" } });
        QCOMPARE(TableLabel::USER(), QStringLiteral("User"));
        // Changes the tables while the test runs. A label that kept its first result, for instance
        // in a static variable, would still say "User" below.
        tables.setSelected({ { "global", "user", "Usuario" } }, LangEnum::ES);
        QCOMPARE(TableLabel::USER(), QStringLiteral("Usuario"));
    }

    void confirmationsFillTheItemName()
    {
        // Both templates hold {} where the item's name goes. "Delete {}?" and the loaded name
        // "Template" give "Delete template?". An activity takes its name from the title of another
        // page, mobile_preview_activity, which is why that entry is loaded too.
        ScopedLocalisations tables({ { "app_constants", "delete_confirmation_title", "Delete {}?" },
            { "app_constants", "delete_confirmation_msg", "The {} will be deleted" },
            { "global", "activity_template", "Template" },
            { "mobile_preview_activity", "page_title", "Activity" }, { "global", "bonus", "Bonus" } });
        // The name stands inside the sentence: in lower case, in the title as in the message.
        QCOMPARE(ConfirmationTitle::ACTIVITY_TEMPLATE(), QStringLiteral("Delete template?"));
        QCOMPARE(ConfirmationMessage::ACTIVITY_TEMPLATE(), QStringLiteral("The template will be deleted"));
        QCOMPARE(ConfirmationTitle::ACTIVITY(), QStringLiteral("Delete activity?"));
        QCOMPARE(ConfirmationMessage::ACTIVITY(), QStringLiteral("The activity will be deleted"));
        QCOMPARE(ConfirmationTitle::BONUS(), QStringLiteral("Delete bonus?"));
        // A name that is not loaded is filled in as its joined key.
        QCOMPARE(ConfirmationMessage::SURVEY(), QStringLiteral("The global::survey will be deleted"));
    }

    void titleTemplateWithoutPlaceholderStaysAsIs()
    {
        // Without {} there is no place for the name, so the template comes back unchanged and
        // nothing is appended to it.
        ScopedLocalisations tables({ { "app_constants", "delete_confirmation_title", "Delete this item" } });
        QCOMPARE(ConfirmationTitle::GOAL(), QStringLiteral("Delete this item"));
    }

    void monthPlaceholderIsCapitalised()
    {
        // The table holds the word in lower case; the placeholder raises its first letter.
        ScopedLocalisations tables({ { "data_time_extensions", "month", "month" } });
        QCOMPARE(FieldPlaceholder::MONTH(), QStringLiteral("Month"));
    }

    void weekdaysStartOnMonday()
    {
        // Only the two ends of the week are loaded. The days between show their joined keys, so
        // position 1 can still be recognised as Tuesday.
        ScopedLocalisations tables(
            { { "app_constants", "monday", "Monday" }, { "app_constants", "sunday", "Sunday" } });
        const QStringList days = AppConstants::DAYS_FULL_MODES();
        QCOMPARE(days.size(), 7);
        QCOMPARE(days.first(), QStringLiteral("Monday"));
        QCOMPARE(days.at(1), QStringLiteral("app_constants::tuesday"));
        QCOMPARE(days.last(), QStringLiteral("Sunday"));
    }

    void popupHeightIsAShareOfTheWindow()
    {
        // The share is 0.57 when the second argument is left out and 0.7 when it is false: 570 and
        // 700 of a height of 1000. QCOMPARE allows doubles a small rounding difference.
        QCOMPARE(AppConstants::MAX_DESKTOP_POPUP_CONTENT_HEIGHT(1000), 570.0);
        QCOMPARE(AppConstants::MAX_DESKTOP_POPUP_CONTENT_HEIGHT(1000, false), 700.0);
    }

    void pictureValuesNameTheBuiltInPictures_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("activityPicture");
        QTest::addColumn<bool>("avatarPicture");
        // The same picture has two spellings, and the folder prefix alone decides which list it
        // belongs to. No value may be in both.
        QTest::newRow("activity picture") << "avatars/_CAU_007.png" << true << false;
        QTest::newRow("avatar picture") << "_CAU_007.png" << false << true;
        // The sets end at 024, so this is the first number past them.
        QTest::newRow("beyond the set") << "_CAU_025.png" << false << false;
        // Ends in a valid picture name but is still refused, because the whole string has to
        // match.
        QTest::newRow("web address") << "https://example.com/_CAU_007.png" << false << false;
    }

    void pictureValuesNameTheBuiltInPictures()
    {
        QFETCH(QString, value);
        QTEST(ImageFileName::IN_APP_IMAGES().contains(value), "activityPicture");
        QTEST(ImageFileName::AVATAR_PICTURES().contains(value), "avatarPicture");
    }

    void everyBuiltInPictureShipsOnce()
    {
        const QStringList activityPictures = ImageFileName::IN_APP_IMAGES();
        const QStringList avatarPictures = ImageFileName::AVATAR_PICTURES();
        QCOMPARE(activityPictures.size(), 24);
        QCOMPARE(activityPictures.first(), QStringLiteral("avatars/_CAU_001.png"));
        QCOMPARE(avatarPictures.last(), QStringLiteral("_CAU_024.png"));
        // The two lists run in parallel: entry i of each must lead to the same file. A picture
        // added to one list has to be added at the same place in the other.
        for (qsizetype i = 0; i < activityPictures.size(); ++i) {
            const QString path = ImageFileName::getInAppImage(activityPictures.at(i));
            QCOMPARE(ImageFileName::AVATAR_PICTURE(avatarPictures.at(i)), path);
            QFile picture(path);
            QVERIFY2(picture.open(QIODevice::ReadOnly), qPrintable(path));
            // A PNG file starts with an eight-byte signature, whose first four bytes are 0x89 and
            // "PNG". An empty file or one of another format fails here even though it opens.
            QVERIFY(picture.read(8).startsWith("\x89PNG"));
        }
        // The icons are SVG files, so only their presence is checked.
        for (const char* icon : { "child_style/token.svg", "child_style/gem.svg" })
            QVERIFY2(QFile::exists(ImageFileName::getSVG(QString::fromLatin1(icon))), icon);
    }
};

QTEST_GUILESS_MAIN(TestLabels)
#include "test_labels.moc"
