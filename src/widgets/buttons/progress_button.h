#pragma once

#include "widgets/buttons/button_styles.h"
#include "widgets/state/async_action.h"

#include <QIcon>
#include <QPushButton>
#include <functional>
#include <optional>

class QLabel;

namespace zentavo {

class SpinnerWidget;

// The filled button that runs an action and shows a spinner until an asynchronous action
// completes. Without any action it is disabled; while loading it keeps its enabled look and
// ignores presses. With both actions a press starts the asynchronous one and then runs the
// plain one at once; a failing asynchronous action only ends the loading look (the caller
// reports failures itself).
class ProgressButton : public QPushButton {
    Q_OBJECT

public:
    struct Params {
        std::optional<QString> id {};
        std::function<void()> onPressed {};
        AsyncAction onPressedAsync {};
        // Normally one of ButtonStyles; without it `style` and `textStyle`.
        std::optional<ButtonStylePair> styles {};
        std::optional<ButtonStyle> style {};
        std::optional<ButtonTextStyle> textStyle {};
        std::optional<QString> text {};
        std::optional<QString> loadingText {};
        bool isLoading = false;
        // Drawn in the label's colour (white when it has none).
        std::optional<QIcon> icon {};
        // Scaled to fit the icon square.
        std::optional<QString> imageAsset {};
        std::optional<QColor> spinnerColor {};
        int iconSize = 22;
        std::optional<int> height {};
        std::optional<int> width {};
        std::optional<QString> tooltip {};
        // Replaces the whole default content; taken over.
        QWidget* child = nullptr;
        // Replaces the content while loading; taken over.
        QWidget* loadingChild = nullptr;
        bool keepFontSize = false;
    };

    explicit ProgressButton(Params params, QWidget* parent = nullptr);

    // Loading because it was told so or because its asynchronous action runs.
    bool isLoadingShown() const { return params_.isLoading || loading_; }
    void setLoading(bool loading);
    double labelFontSize() const;
    // The label's colour: that of `styles`, else of `textStyle`; invalid when neither has one.
    QColor labelColour() const;
    // The space after the spinner, picture or icon: none without a text.
    double gap() const;
    void setLabel(const QString& text);
    void setStyles(const ButtonStylePair& styles);
    void setActions(std::function<void()> onPressed, AsyncAction onPressedAsync);
    // The outcome of the last asynchronous action, once it completed.
    const std::optional<Outcome<void>>& lastOutcome() const { return lastOutcome_; }

    // The parts of the default content; nullptr while not shown.
    SpinnerWidget* spinner() const;
    QLabel* image() const;
    QLabel* iconLabel() const;
    QLabel* label() const;
    // The empty box standing in for a missing icon, picture and text.
    QWidget* emptyBox() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The asynchronous action started by a press completed.
    void asyncFinished(const zentavo::Outcome<void>& outcome);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void press();
    void refresh();
    void rebuildContent();
    ButtonStylePair look() const;

    Params params_;
    int size_;
    bool loading_ = false;
    std::optional<Outcome<void>> lastOutcome_;
    QWidget* content_ = nullptr;
};

} // namespace zentavo
