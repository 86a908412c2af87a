#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace zentavo::TestableWrapper {

struct Options {
    // Reports the element's current error; without it the element is searched (errorOf).
    std::function<std::optional<QString>()> onRequestError {};
    // Applies a value a test step sets; without it the element's own Testable setter.
    std::function<void(const QVariant&)> onSetValue {};
    // The scrollable container the element lies in, so the runner can scroll it into view.
    std::optional<QString> scrollableId {};
    bool wrap = true;
};

// Gives `widget` its test id and returns it. The id is the widget's object name in every
// build. Production builds log UI_ELEMENT_CLICK {"element_id": id} on each release over the
// widget without taking part in the gesture; stage builds add nothing; other builds register
// the widget with the automation registry when automation is enabled at this moment. No id, or
// `wrap` false: the widget is returned untouched.
QWidget* wrapTestable(QWidget* widget, const std::optional<QString>& id, Options options = {});

// The error of the first Testable found at `widget` or down to four single-child levels
// below it; nothing when the search ends without one.
std::optional<QString> errorOf(const QWidget* widget);

} // namespace zentavo::TestableWrapper
