#pragma once

#include "widgets/async_action.h"
#include "widgets/button_styles.h"

#include <QIcon>
#include <QPushButton>
#include <functional>
#include <optional>

namespace zentavo {

// The filled button that runs an action and shows a spinner until an asynchronous action
// completes. Without any action it is disabled; while loading it ignores presses.
class ProgressButton : public QPushButton {
    Q_OBJECT

public:
    struct Params {
        std::optional<QString> id {};
        std::function<void()> onPressed {};
        AsyncAction onPressedAsync {};
        ButtonStylePair styles = ButtonStyles::PRIMARY();
        std::optional<QString> text {};
        std::optional<QString> loadingText {};
        bool isLoading = false;
        std::optional<QIcon> icon {};
        std::optional<QColor> spinnerColor {};
        int iconSize = 22;
        std::optional<int> height {};
        std::optional<int> width {};
        std::optional<QString> tooltip {};
        bool keepFontSize = false;
    };

    explicit ProgressButton(Params params, QWidget* parent = nullptr);

    // Loading because it was told so or because its asynchronous action runs.
    bool isLoadingShown() const { return params_.isLoading || loading_; }
    void setLoading(bool loading);
    double labelFontSize() const;
    void setLabel(const QString& text);
    void setStyles(const ButtonStylePair& styles);
    void setActions(std::function<void()> onPressed, AsyncAction onPressedAsync);
    // The outcome of the last asynchronous action, once it completed.
    const std::optional<Outcome<void>>& lastOutcome() const { return lastOutcome_; }

Q_SIGNALS:
    // The asynchronous action started by a press completed.
    void asyncFinished(const zentavo::Outcome<void>& outcome);

private:
    void press();
    void refresh();

    Params params_;
    int size_;
    bool loading_ = false;
    std::optional<Outcome<void>> lastOutcome_;
};

} // namespace zentavo
