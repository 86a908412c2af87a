#pragma once

#include "widgets/buttons/button_styles.h"
#include "widgets/state/async_action.h"

#include <QWidget>
#include <optional>

namespace zentavo {

class ProgressButton;

// The older dialog frame without close button: an optional title row, scrolling content and a
// bar whose buttons a caller-controlled spinner can replace. Saving works as in
// BasicDialogHeadlessNew; the button shows its own spinner only when the caller passes no
// loading state.
class BasicDialogHeadless : public QWidget {
    Q_OBJECT

public:
    struct Params {
        std::optional<QString> title {};
        QWidget* child = nullptr;
        AsyncAction onSave {};
        std::function<bool()> validation {};
        std::optional<bool> isLoading {};
        std::optional<QString> saveText {};
        ButtonStylePair saveButtonStyle = ButtonStyles::PRIMARY();
        std::optional<QString> cancelText {};
        QWidget* titleTrailing = nullptr;
        std::optional<QString> id {};
        bool showCancel = false;
        std::optional<int> maxHeight {};
        std::optional<int> maxWidth {};
    };

    explicit BasicDialogHeadless(Params params, QWidget* parent = nullptr);

    bool isSaving() const { return saving_; }
    ProgressButton* saveButton() const { return save_; }
    ProgressButton* cancelButton() const { return cancel_; }
    // The spinner shown instead of the buttons while the caller says it is loading.
    QWidget* loadingSpinner() const { return spinner_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pressSave();

    Params params_;
    QWidget* body_ = nullptr;
    QWidget* content_ = nullptr;
    ProgressButton* save_ = nullptr;
    ProgressButton* cancel_ = nullptr;
    QWidget* spinner_ = nullptr;
    bool saving_ = false;
};

} // namespace zentavo
