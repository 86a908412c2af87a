#pragma once

#include "foundation/outcome.h"
#include "model/avatar.h"
#include "model/goal.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;

namespace zentavo {

class BasicDialogHead;
class InputField;
class MarkdownFormFieldNew;
class ZtIconButton;
struct GoalsServices;
template <class T> class MultiDropdownField;

// The parent's editor of one goal, new or stored: picture, name and description (staff also set
// their localisation keys), the children it is offered to, its cost in gems and how many times
// it can still be unlocked, on a working copy. Save checks name, uniqueness, children and cost in
// that order, writes the whole goal and closes with true only once it is stored; a stored goal
// is deleted after a confirmation. A failed write shows its error and keeps what was typed.
class GoalDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 costMinimum = 1;
    static constexpr qint64 costMaximum = 1000;
    static constexpr qint64 amountMaximum = 99;
    // The goals learning card a new goal's title bar offers.
    static inline const QString learningCardId = QStringLiteral("0.25");

    // Without a goal a new one, from emptyGoal().
    GoalDialog(const GoalsServices& services, std::optional<Goal> goal, QWidget* parent = nullptr);
    ~GoalDialog() override;

    // No id, no texts, no children, cost 0, one unlock.
    static Goal emptyGoal();
    // The id of the children selector's entry for every child.
    static QString allChildrenId();

    const Goal& goal() const { return goal_; }
    bool isNew() const { return !given_.id().has_value(); }
    // The checks of a save, in order; the first failure is shown and answers false.
    bool isValidForm();
    // Only while the goal has no picture: the gallery picture its text matches best.
    QCoro::Task<void> findMatchedPicture(QString text);

    BasicDialogHead* frame() const { return frame_; }
    MarkdownFormFieldNew* nameField() const { return name_; }
    InputField* costField() const { return cost_; }
    MultiDropdownField<Avatar>* childrenField() const { return children_; }
    ZtIconButton* minusButton() const { return minus_; }
    ZtIconButton* plusButton() const { return plus_; }
    const std::optional<QString>& nameError() const { return nameError_; }
    const std::optional<QString>& assignError() const { return assignError_; }

Q_SIGNALS:
    void saved(const Goal& goal);

private:
    QWidget* scrolledBody();
    QWidget* buildBody();
    QWidget* pictureBlock();
    QWidget* childrenBlock();
    QWidget* amountBlock();
    void change(const Goal& goal);
    void setAvatars(const QList<Avatar>& avatars);
    void refreshChildren();
    void refreshAmount();
    void refreshMarkers();
    QCoro::Task<Outcome<void>> onPressedSaveGoal();
    QCoro::Task<void> onDeleteGoal();
    QCoro::Task<void> onEditPicture();
    QCoro::Task<void> openLearningCard();

    const GoalsServices& s_;
    const Goal given_;
    Goal goal_;
    const bool superAdmin_;
    QList<Avatar> avatars_;
    QList<Goal> goals_;
    std::optional<QString> nameError_;
    std::optional<QString> assignError_;
    bool settingText_ = false;

    BasicDialogHead* frame_ = nullptr;
    MarkdownFormFieldNew* name_ = nullptr;
    MarkdownFormFieldNew* description_ = nullptr;
    InputField* cost_ = nullptr;
    QWidget* childrenHolder_ = nullptr;
    MultiDropdownField<Avatar>* children_ = nullptr;
    QLabel* amount_ = nullptr;
    ZtIconButton* minus_ = nullptr;
    ZtIconButton* plus_ = nullptr;
    QWidget* picture_ = nullptr;
    QWidget* pictureHolder_ = nullptr;
    QWidget* nameMarker_ = nullptr;
    QWidget* descriptionMarker_ = nullptr;
};

} // namespace zentavo
