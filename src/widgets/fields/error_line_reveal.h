#pragma once

class QWidget;

namespace zentavo {

// Keeps a form's error lines in view. A message that appears in a scrolled form (most dialogs
// scroll their content) below or above the part shown was easy to miss: the form scrolls, once
// the turn that showed the messages is over, to the first of them with its field.
class ErrorLineReveal {
public:
    ErrorLineReveal() = delete;
    // Marks `line` as an error line of its field (its parent).
    static void mark(QWidget* line);
    // `line` now shows a message: the scrolled form around it brings its first message into view.
    static void shown(QWidget* line);
    // The form inside `root` is being shown anew with its messages (a failed save): each of its
    // scrolled parts brings its first message into view once the new form is laid out.
    static void revealFirstIn(QWidget* root);
    // Whether `widget` was marked.
    static bool isErrorLine(const QWidget* widget);
};

} // namespace zentavo
