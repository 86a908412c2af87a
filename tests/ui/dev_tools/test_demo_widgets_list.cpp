#include "model/quiz_question.h"
#include "support/ui/testing_rig.h"
#include "ui/dev_tools/demo_widgets_list.h"
#include "widgets/fields/switch_field.h"

#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The component demo: the quiz samples made by name with the loaded question's id, and the
// sample switches' asynchronous checks on the clock.
class TestDemoWidgetsList : public QObject {
    Q_OBJECT

    std::unique_ptr<TestingRig> rig_;
    DemoWidgetsList* page_ = nullptr;

    void open()
    {
        page_ = new DemoWidgetsList(*rig_->demo);
        rig_->show(page_, 1280);
        QVERIFY(rig_->screens.settle([this] { return page_->initialised(); }));
    }
    SwitchField* sample(const char* check) const
    {
        return rig_->screens.pins.window->find<SwitchField>(QStringLiteral("tid_demo_switch_") + check);
    }
    void putPublicQuestion(const QString& id)
    {
        QuizQuestion::Fields f;
        f.publishedTo = { QStringLiteral("PUBLIC") };
        f.questionText = QStringLiteral("How many legs has a spider?");
        f.mediaFile = QStringLiteral("https://example.com/own.png");
        f.random = QHash<QString, QString> { { "0", "M5d1" }, { "1", "q0Xz" } };
        rig_->screens.pins.hub.put(QStringLiteral("quizzes_questions/") + id, QuizQuestion(f).forRequest());
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<TestingRig>();
        rig_->screens.pinEnglish();
    }
    void cleanup()
    {
        delete page_;
        page_ = nullptr;
        rig_.reset();
    }

    // Without a public question there is no editor, and the player is made with no ids.
    void withoutAPublicQuestionOnlyAnEmptyPlayer()
    {
        open();
        QVERIFY(page_->questions().isEmpty());
        QCOMPARE(rig_->screens.openers.made,
            QStringList { QStringLiteral("PlayQuizDialog pauseAfterAnswerMs=500 questionIds=") });
        QVERIFY(!page_->quizEditor());
        QVERIFY(page_->quizPlayer());
    }

    // The loaded question goes to the editor, and the player is made anew with it; the sample
    // picture of the settings stands in for the question's own.
    void theLoadedQuestionGoesToTheEditorAndANewPlayer()
    {
        putPublicQuestion(QStringLiteral("q1"));
        rig_->demo->sampleMediaUrl = QStringLiteral("https://example.com/sample.gif");
        open();
        QVERIFY(rig_->screens.settle([this] { return page_->quizEditor() != nullptr; }));
        QCOMPARE(page_->questions().size(), qsizetype(1));
        QCOMPARE(rig_->screens.openers.made,
            (QStringList {
                QStringLiteral(
                    "PlayQuizDialog mediaFile=https://example.com/sample.gif pauseAfterAnswerMs=500 "
                    "questionIds="),
                QStringLiteral("EditQuizDialog mediaFile=https://example.com/sample.gif questionId=q1"),
                QStringLiteral(
                    "PlayQuizDialog mediaFile=https://example.com/sample.gif pauseAfterAnswerMs=500 "
                    "questionIds=q1"),
            }));
        QCOMPARE(page_->quizPlayer()->property("key").toString(), QStringLiteral("qq_[q1]"));
        // A redraw with the same question makes nothing again.
        page_->updState();
        QCOMPARE(rig_->screens.openers.made.size(), qsizetype(3));
    }

    void theSwitchesAsyncCheck_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("asyncValidation=true changes")
            << "true" << false << QStringList { "INFO 1 sec validation", "INFO false" };
        QTest::newRow("asyncValidation=false stays")
            << "false" << true << QStringList { "INFO 1 sec validation" };
        QTest::newRow("asyncValidation=null at once") << "null" << false << QStringList { "INFO false" };
    }
    void theSwitchesAsyncCheck()
    {
        QFETCH(QString, check);
        QFETCH(bool, after);
        QFETCH(QStringList, toasts);
        open();
        SwitchField* toggle = sample(check.toLatin1().constData());
        QVERIFY(toggle);
        QVERIFY(toggle->value());
        WidgetTestWindow::click(toggle);
        if (check != QStringLiteral("null")) {
            QCOMPARE(rig_->screens.toasts.shown, QStringList { "INFO 1 sec validation" });
            rig_->screens.clock().advance(DemoWidgetsList::checkPauseMs - 1);
            WidgetTestWindow::settle();
            QVERIFY(toggle->value());
            rig_->screens.clock().advance(1);
            WidgetTestWindow::settle();
        }
        QCOMPARE(toggle->value(), after);
        QCOMPARE(rig_->screens.toasts.shown, toasts);
    }

    // The collapsible text is drawn anew at every build.
    void theExpandableTextDiffersAtEveryBuild()
    {
        open();
        const QString first = page_->expandableText();
        QCOMPARE(first.split(QLatin1Char(' ')).size(), qsizetype(50));
        page_->updState();
        WidgetTestWindow::settle();
        QVERIFY(page_->expandableText() != first);
        for (const QString& word : page_->expandableText().split(QLatin1Char(' ')))
            QVERIFY2(
                QStringList({ "a", "**how**", "about", "**am**", "run" }).contains(word), qPrintable(word));
    }
};

QTEST_MAIN(TestDemoWidgetsList)
#include "test_demo_widgets_list.moc"
