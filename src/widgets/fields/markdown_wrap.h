#pragma once

#include <QString>

namespace zentavo {

// The editor's marker wrapping, as one pure function over a text and its selection.
namespace MarkdownWrap {

struct Edit {
    QString text;
    int selectionStart = -1;
    int selectionEnd = -1;
    bool operator==(const Edit&) const = default;
};

// Wraps the selection of `edit` in `left` and `right`:
// - an invalid selection (an end below 0) counts as a cursor at the end of the text;
// - the selected text becomes left + selected + right;
// - a selection within one line that already starts with `left` and ends with `right` loses
//   them instead;
// - a selection over several lines has each non-blank line wrapped (or unwrapped) on its own;
// - afterwards a former range stays selected over the new text, and a former cursor sits after
//   the left marker (between the two markers, since nothing was selected).
Edit wrap(const Edit& edit, const QString& left, const QString& right);

} // namespace MarkdownWrap

} // namespace zentavo
