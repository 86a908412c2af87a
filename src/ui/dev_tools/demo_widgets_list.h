#pragma once

#include "model/quiz_question.h"
#include "widgets/state/base_state.h"

#include <QList>
#include <QPointer>

class QVBoxLayout;

namespace zentavo {

struct DemoWidgetsServices;

// The staff console's showcase of the kit's controls with sample values, so that new or changed
// controls can be reviewed side by side: one random public quiz question in the quiz editor and
// the quiz player (made by name, with the question's id), then switches with and without an
// asynchronous check, collapsible text, input, time and duration fields, switches, check boxes
// and radios, buttons in three states and tag suggestions. It writes nothing of its own.
class DemoWidgetsList : public BaseState {
    Q_OBJECT

public:
    static constexpr qint64 checkPauseMs = 1000;
    static constexpr int playerPauseAfterAnswerMs = 500;

    explicit DemoWidgetsList(const DemoWidgetsServices& services, QWidget* parent = nullptr);
    ~DemoWidgetsList() override;

    // The page's header text.
    static QString header();
    // 50 words drawn at random from the sample's five, joined by single spaces.
    static QString randomText();

    const QList<QuizQuestion>& questions() const { return questions_; }
    // The embedded quiz editor (none until a question is loaded) and the player.
    QWidget* quizEditor() const { return editor_; }
    QWidget* quizPlayer() const { return player_; }
    // The expandable sample's text of the last build.
    const QString& expandableText() const { return expandableText_; }

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* drawItem(const QString& description, QWidget* sample, const QString& id);
    QWidget* drawSwitchField();
    QWidget* drawExpandable();
    QWidget* drawInputField();
    QWidget* drawTimeField();
    QWidget* drawDurationField();
    QWidget* drawSwitcherCheckbox();
    QWidget* drawButtons();
    QWidget* drawTagSuggestions();
    void placeQuizSamples();

    const DemoWidgetsServices& s_;
    QList<QuizQuestion> questions_;
    QString shownQuestionsKey_;
    bool quizShown_ = false;
    QVBoxLayout* list_ = nullptr;
    QVBoxLayout* quizSlot_ = nullptr;
    QVBoxLayout* expandableSlot_ = nullptr;
    QPointer<QWidget> editor_;
    QPointer<QWidget> player_;
    QString expandableText_;
};

} // namespace zentavo
