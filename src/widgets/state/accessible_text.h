#pragma once

#include <QString>

class QWidget;

namespace zentavo::AccessibleText {

// What a person reads on `root` and its shown children, in the order they were made, joined by ", ": the
// labels' whole texts (an elided label's full text, rich text as plain), buttons' texts and
// one-line markdown, without the icon-font glyphs (they name no thing). A child with an
// accessible name of its own gives that name instead of its texts. Empty when nothing shows.
QString shownText(const QWidget* root);

// The name assistive tools read for a control: its accessible name, else the texts it shows,
// else its tooltip.
QString nameOf(const QWidget* control);

} // namespace zentavo::AccessibleText
