#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zentavo {

// Where the parent dashboard's first-run tour points, shared by the shell, the learning-card
// strip and the tour: the strip's first card, the shell's AI help button, and a counter the
// strip raises once its first card is laid out. Each raise makes the shell try the tour again.
// The targets are weak: a target that goes away is simply no longer there.
class DashboardCoachMarkTargets : public QObject {
    Q_OBJECT

public:
    static DashboardCoachMarkTargets& instance();

    QWidget* learningCards() const { return learningCards_; }
    void setLearningCards(QWidget* widget) { learningCards_ = widget; }
    QWidget* aiChatButton() const { return aiChatButton_; }
    void setAiChatButton(QWidget* widget) { aiChatButton_ = widget; }

    int learningCardReady() const { return learningCardReady_; }
    void raiseLearningCardReady();

    // Shown in its window with a width and a height above 0.
    static bool isRendered(const QWidget* widget);

Q_SIGNALS:
    void learningCardReadyChanged(int value);

private:
    DashboardCoachMarkTargets() = default;

    QPointer<QWidget> learningCards_;
    QPointer<QWidget> aiChatButton_;
    int learningCardReady_ = 0;
};

} // namespace zentavo
