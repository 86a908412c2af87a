/*
 * Opens the survey editor in a test window and drives it as a person would, by typing a key and
 * clicking the submit button. The key decides the rest: its form is checked first, then the text
 * found under it feeds the preview and has its options counted. The tests read the outcome from
 * the widgets found by name, from validate() and from the saved signal. The rig and the dialog are
 * made afresh for a test, and a dialog has to be open before the typing helpers are used.
 */
#include "support/ui/shared_boards_rig.h"
#include "ui/surveys/survey_dialog.h"
#include "widgets/fields/input_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// Staff's survey editor: the key of the survey's text, its preview and the checks on saving.
class TestSurveyDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<SharedBoardsRig> rig_;
    // Owned by the test: cleanup deletes it, and a test that opens a second dialog deletes the
    // first itself.
    SurveyDialog* dialog_ = nullptr;

    template <class T = QWidget> T* find(const QString& name)
    {
        return rig_->screens.pins.window->find<T>(name);
    }
    void open(std::optional<Survey> survey = std::nullopt)
    {
        dialog_ = new SurveyDialog(
            std::move(survey), []() -> QCoro::Task<bool> { co_return true; }, &rig_->screens.pins.holder());
        rig_->show(dialog_, 620);
        // The form is filled in some time after it is shown, so the helpers may look for its
        // fields once initialised() is true.
        QVERIFY(rig_->screens.settle([this] { return dialog_->initialised(); }));
    }
    void typeKey(const QString& key)
    {
        auto* field = find<InputField>(QStringLiteral("super_admin::localisation_name"));
        QVERIFY(field);
        // With the old text selected, the first key typed replaces it. An empty key has nothing to
        // type, so Backspace removes the selection instead.
        field->lineEdit()->selectAll();
        if (key.isEmpty())
            QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        else
            QTest::keyClicks(field->lineEdit(), key);
        WidgetTestWindow::settle();
    }
    // "(none)" tells a missing label from one that is there with an empty text.
    QString errorShown()
    {
        auto* label = find<QLabel>(QStringLiteral("tid_survey_error"));
        return label ? label->text() : QStringLiteral("(none)");
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<SharedBoardsRig>();
        rig_->screens.pinEnglish();
    }
    void cleanup()
    {
        // The dialog was given the rig's holder, so it goes before the rig does.
        delete dialog_;
        dialog_ = nullptr;
        rig_.reset();
    }

    void mapKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("valid");
        QTest::newRow("page and key") << "a::b" << true;
        QTest::newRow("blanks around") << " a::b " << true;
        QTest::newRow("twice") << "a::b::c" << false;
        QTest::newRow("no page") << "::b" << false;
        // A part made of blanks counts as empty, while blanks around a whole key are accepted.
        QTest::newRow("blank key") << "a:: " << false;
        QTest::newRow("no separator") << "ab" << false;
    }
    void mapKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, valid);
        QCOMPARE(SurveyDialog::hasValidMapKey(key), valid);
    }

    // The key is stored trimmed; a text with two options or more may be saved.
    void aTranslatedKeyShowsItsPreviewAndSaves()
    {
        open();
        QSignalSpy saved(dialog_, &SurveyDialog::saved);
        typeKey(QStringLiteral("  surveys::feature_priority "));
        QCOMPARE(dialog_->survey().mapKey(), QStringLiteral("surveys::feature_priority"));
        QVERIFY(find(QStringLiteral("survey_preview")));
        // The expected words are those of the shipped English text, which is why init pins the
        // language.
        QCOMPARE(find<QLabel>(QStringLiteral("tid_preview_option_0"))->text(),
            QStringLiteral("A weekly summary by e-mail"));
        QVERIFY(!find(QStringLiteral("tid_survey_error")));
        WidgetTestWindow::click(find(QStringLiteral("survey_dialog_submit")));
        QVERIFY(rig_->screens.settle([&] { return saved.size() == 1; }));
        QCOMPARE(saved.first().first().value<Survey>().mapKey(), QStringLiteral("surveys::feature_priority"));
    }

    // A valid key without a text shows so, and cannot be saved: its fallback has no options.
    // An invalid key refuses saving and leaves whatever message was there.
    void untranslatedAndInvalidKeys()
    {
        open();
        QSignalSpy saved(dialog_, &SurveyDialog::saved);
        typeKey(QStringLiteral("ab"));
        // "ab" has no separator, so it is not reported as a key whose text is missing; validate()
        // refuses it without a message.
        QVERIFY(!find(QStringLiteral("survey_preview_missing")));
        QVERIFY(!dialog_->validate());
        QVERIFY(!find(QStringLiteral("tid_survey_error")));
        typeKey(QStringLiteral("surveys::nothing_here"));
        QVERIFY(find(QStringLiteral("survey_preview_missing")));
        // The message is there after typing, with no further call of validate().
        QCOMPARE(errorShown(),
            QStringLiteral("The survey's text needs at least two option lines (\"- option\")."));
        typeKey(QStringLiteral("surveys::"));
        QCOMPARE(errorShown(),
            QStringLiteral("The survey's text needs at least two option lines (\"- option\")."));
        WidgetTestWindow::click(find(QStringLiteral("survey_dialog_submit")));
        // Gives work started by the click its turn, so that a late saved signal would be counted
        // below.
        rig_->screens.pins.hub.pump();
        QCOMPARE(saved.size(), 0);
    }

    void optionCounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("saves");
        QTest::newRow("one option") << "Which?\n- Only" << false;
        // Lines that begin with a dash and with a star both count, so this text has two options.
        QTest::newRow("two options") << "Which?\n- One\n* Two" << true;
    }
    void optionCounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, saves);
        // The text is in place before the key is typed, so the editor finds it under
        // "surveys::test_question".
        rig_->screens.texts.setSelected(
            { { QStringLiteral("surveys"), QStringLiteral("test_question"), text } }, LangEnum::EN);
        open();
        typeKey(QStringLiteral("surveys::test_question"));
        QCOMPARE(dialog_->validate(), saves);
    }

    void deleteOnlyWhenEditing()
    {
        open();
        QVERIFY(!find(QStringLiteral("bar_right_side_action_Delete")));
        QVERIFY(dialog_->isNew());
        // Both dialogs use the same widget names, so the first has to be gone before the second is
        // searched.
        delete dialog_;
        open(Survey(Survey::Fields {
            .id = QStringLiteral("s1"), .mapKey = QStringLiteral("surveys::feature_priority") }));
        QVERIFY(!dialog_->isNew());
        QVERIFY(find(QStringLiteral("bar_right_side_action_Delete")));
    }
};

QTEST_MAIN(TestSurveyDialog)
#include "test_survey_dialog.moc"
