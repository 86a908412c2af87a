#pragma once

#include "model/onboarding_entity.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace zentavo {

class CheckboxTextField;
class InputField;

// The details step: the parent's first and family name (as typed) and how they heard of the
// program, any number of answers ticked. The e-mail is not shown.
class OnboardingDetailsPage : public QWidget {
    Q_OBJECT

public:
    OnboardingDetailsPage(
        const OnboardingEntity& record, const QStringList& sources, QWidget* parent = nullptr);

    InputField* nicknameField() const { return nickname_; }
    InputField* familyNameField() const { return familyName_; }
    // The ticked answers shown, as the wizard holds them.
    void setSources(const QStringList& sources);

Q_SIGNALS:
    void nicknameChanged(const QString& text);
    void familyNameChanged(const QString& text);
    void sourceToggled(const QString& name, bool ticked);

private:
    InputField* nickname_ = nullptr;
    InputField* familyName_ = nullptr;
    QList<CheckboxTextField*> boxes_;
};

} // namespace zentavo
