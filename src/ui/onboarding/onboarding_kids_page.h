#pragma once

#include "model/onboarding_entity.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class OnboardingChildCard;
class ProgressButton;

// The children step: the button that adds a child at the top (with the first child's daily
// limits) and one card per child, newest first, or a line saying there is none. Cards live as
// long as their child: adding or removing one leaves the others and their fields alone.
class OnboardingKidsPage : public QWidget {
    Q_OBJECT

public:
    explicit OnboardingKidsPage(const OnboardingEntity& record, QWidget* parent = nullptr);

    // The wizard's record after an edit.
    void sync(const OnboardingEntity& record);
    OnboardingChildCard* card(const QString& childId) const { return cards_.value(childId); }
    QList<OnboardingChildCard*> cards() const;

Q_SIGNALS:
    void addChildRequested();
    void nameChanged(const QString& childId, const QString& text);
    void ageChanged(const QString& childId, qint64 age);
    void freeTimeChanged(const QString& childId, qint64 seconds);
    void tokenTimeChanged(const QString& childId, qint64 seconds);
    void removeRequested(const QString& childId);

private:
    QVBoxLayout* list_ = nullptr;
    QLabel* noKids_ = nullptr;
    QHash<QString, OnboardingChildCard*> cards_;
};

} // namespace zentavo
