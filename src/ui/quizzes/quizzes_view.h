#pragma once

#include "model/quiz_question.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

namespace zentavo {

class ScreenFrame;

struct QuizzesServices;
class MaterialTabsNew;
template <class T> class AdvancedTableWidget;

// The staff's quiz bank: every question of the shared bank in three tabs, one table per
// audience (public, community proposals, families' accounts), where staff write, edit, try
// and delete questions and approve or reject the community's proposals. Every write is awaited
// before its toast says it is done.
class QuizzesView : public BaseState {
    Q_OBJECT

public:
    explicit QuizzesView(const QuizzesServices& services, QWidget* parent = nullptr);
    ~QuizzesView() override;

    static constexpr int playPauseMs = 500;

    MaterialTabsNew* tabs() const { return tabs_; }
    // The shown tab's table; null before the content is built.
    AdvancedTableWidget<QuizQuestion>* table() const;

    // What the row buttons and header actions run.
    QCoro::Task<void> addQuiz();
    QCoro::Task<void> showEditDialog(QuizQuestion question);
    QCoro::Task<void> deleteQuiz(QuizQuestion question);
    QCoro::Task<void> playQuiz(QuizQuestion question);
    QCoro::Task<void> playRandomQuiz();
    // The proposal copied to the public pool as a new question, then taken out of the
    // community's tab; nothing more after a failed copy.
    QCoro::Task<void> approveCommunity(QuizQuestion question);
    QCoro::Task<void> rejectCommunity(QuizQuestion question);

Q_SIGNALS:
    // A write of the screen ended (with its toast).
    void written();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* drawSuperView();
    QWidget* drawTable(QuizPublishOption audience);
    QList<QWidget*> row(const QuizQuestion& question, QWidget* parent);
    QWidget* actions(const QuizQuestion& question, QWidget* parent);
    QWidget* headerActions(QWidget* parent);
    QCoro::Task<void> play(QList<QuizQuestion> questions);

    const QuizzesServices& s_;
    ScreenFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    MaterialTabsNew* tabs_ = nullptr;
    QPointer<QWidget> table_;
};

} // namespace zentavo
