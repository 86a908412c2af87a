#pragma once

#include "model/survey.h"
#include "widgets/state/base_state.h"

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class InputField;

// Staff's editor of one survey: which localised text it shows (its map key) and whether
// families may answer it, with a preview of the question and options that text gives. It
// writes nothing: a valid save hands the survey to its caller (`saved`), and deletion goes to
// the caller's handler.
class SurveyDialog : public BaseState {
    Q_OBJECT

public:
    // Answers whether the survey was deleted.
    using DeleteHandler = std::function<QCoro::Task<bool>()>;

    explicit SurveyDialog(std::optional<Survey> survey = std::nullopt, DeleteHandler onDelete = {},
        GlobalDataHolder* holder = nullptr, QWidget* parent = nullptr);

    // Exactly two parts around "::", neither blank.
    static bool hasValidMapKey(const QString& mapKey);

    bool isNew() const { return !given_ || given_->id().isEmpty(); }
    const Survey& survey() const { return survey_; }
    std::optional<QString> errorText() const { return error_; }
    // Whether the survey may be saved; sets or clears the message (an invalid key leaves it).
    bool validate();

Q_SIGNALS:
    void saved(const Survey& survey);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void onLocKeyChanged(const QString& text);
    QCoro::Task<void> onDeleteSurvey();
    void drawPreview();

    std::optional<Survey> given_;
    DeleteHandler onDelete_;
    Survey survey_;
    std::optional<QString> error_;
    QVBoxLayout* preview_ = nullptr;
    QLabel* errorLabel_ = nullptr;
};

} // namespace zentavo
