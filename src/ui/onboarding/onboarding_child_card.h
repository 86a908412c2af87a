#pragma once

#include "model/onboarding_child_entity.h"

#include <QWidget>

class QLabel;

namespace zentavo {

class DurationField;
class InputDropdownFieldBase;
class InputField;
class StatusBadge;
class TextButtonT;
template <class T> class InputDropdownField;

// One child on the children step: name and age, the daily free and token time (weekdays and
// weekends alike), their sum, the badge when the sum passes a day, and the link that removes
// the child. Its fields are keyed by the child's id, so they keep their own text when children
// are added above or removed.
class OnboardingChildCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int ageWidth = 92;
    static constexpr int durationWidth = 100;

    OnboardingChildCard(const OnboardingChildEntity& child, int index, QWidget* parent = nullptr);

    const QString& childId() const { return childId_; }
    // The child's latest values and place in the list.
    void update(const OnboardingChildEntity& child, int index);

    InputField* nameField() const { return name_; }
    InputDropdownFieldBase* ageField() const { return age_; }
    DurationField* freeTimeField() const { return freeTime_; }
    DurationField* tokenTimeField() const { return tokenTime_; }
    QLabel* maxForDay() const { return maxForDay_; }

Q_SIGNALS:
    // The card's child, by id (its place may have changed since).
    void nameChanged(const QString& childId, const QString& text);
    void ageChanged(const QString& childId, qint64 age);
    void freeTimeChanged(const QString& childId, qint64 seconds);
    void tokenTimeChanged(const QString& childId, qint64 seconds);
    void removeRequested(const QString& childId);

private:
    QString childId_;
    InputField* name_ = nullptr;
    InputDropdownField<qint64>* age_ = nullptr;
    DurationField* freeTime_ = nullptr;
    DurationField* tokenTime_ = nullptr;
    QLabel* maxForDay_ = nullptr;
    StatusBadge* error_ = nullptr;
    TextButtonT* remove_ = nullptr;
};

} // namespace zentavo
