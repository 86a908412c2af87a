/*
 * Runs the actions on a click and keeps the button's look in step with its state. The setters
 * change params_ and call refresh(), which rebuilds style, enabled state, icon and text from it.
 * Loading has two sources: params_.isLoading, set by the owner, and loading_, held from a press
 * until the asynchronous action completes.
 */
#include "widgets/progress_button.h"

#include "widgets/kit_icons.h"
#include "widgets/testable_wrapper.h"

#include <algorithm>

namespace zentavo {

ProgressButton::ProgressButton(Params params, QWidget* parent)
    : QPushButton(parent)
    , params_(std::move(params))
    , size_(params_.height.value_or(46))
{
    setFixedHeight(size_);
    if (params_.width)
        setFixedWidth(*params_.width);
    if (params_.tooltip)
        setToolTip(*params_.tooltip);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &ProgressButton::press);
    TestableWrapper::wrapTestable(this, params_.id);
    refresh();
}

double ProgressButton::labelFontSize() const
{
    if (params_.keepFontSize)
        return params_.styles.labelSize;
    // Low buttons get smaller text: a height of 46 allows up to 46 / 2.875 = 16, a height of 23 up
    // to 8. A smaller size in the style wins.
    return std::min(size_ / 2.875, params_.styles.labelSize);
}

void ProgressButton::setLoading(bool loading)
{
    params_.isLoading = loading;
    refresh();
}

void ProgressButton::setLabel(const QString& text)
{
    params_.text = text;
    refresh();
}

void ProgressButton::setStyles(const ButtonStylePair& styles)
{
    params_.styles = styles;
    refresh();
}

void ProgressButton::setActions(std::function<void()> onPressed, AsyncAction onPressedAsync)
{
    params_.onPressed = std::move(onPressed);
    params_.onPressedAsync = std::move(onPressedAsync);
    refresh();
}

void ProgressButton::refresh()
{
    // Adjusted on a copy, so params_ keeps the sizes it was given and the next refresh starts from
    // them again.
    ButtonStylePair look = params_.styles;
    look.labelSize = labelFontSize();
    // A pill: Qt draws square corners for a radius beyond half the button's height.
    look.radius = std::min(look.radius, size_ / 2.0);
    setStyleSheet(look.styleSheet());
    // Loading does not disable the button; press() turns the clicks away instead.
    setEnabled(params_.onPressed || params_.onPressedAsync);
    const QColor labelColour = params_.spinnerColor.value_or(params_.styles.labelColour);
    setIconSize(QSize(params_.iconSize, params_.iconSize));
    if (isLoadingShown()) {
        setIcon(QIcon(KitIcons::spinner(labelColour, params_.iconSize)));
        setText(params_.loadingText.value_or(params_.text.value_or(QString())));
    } else {
        setIcon(params_.icon.value_or(QIcon()));
        setText(params_.text.value_or(QString()));
    }
}

void ProgressButton::press()
{
    if (isLoadingShown())
        return;
    if (params_.onPressedAsync) {
        // Set before the action starts, so that an action completing at once still leaves the flag
        // false.
        loading_ = true;
        refresh();
        runAsyncActionFor(this, params_.onPressedAsync, [this](const Outcome<void>& outcome) {
            loading_ = false;
            lastOutcome_ = outcome;
            refresh();
            Q_EMIT asyncFinished(outcome);
        });
    }
    // With both actions set, this one runs right after the asynchronous one was started, without
    // waiting for its outcome.
    if (params_.onPressed)
        params_.onPressed();
}

} // namespace zentavo
