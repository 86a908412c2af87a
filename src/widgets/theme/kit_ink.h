#pragma once

#include <QColor>

class QWidget;

namespace zentavo {

// The colour a widget writes its text in, set through its palette (window text, text and button
// text), as a sheet's "color: …" set it, but without sending the widget and everything inside it
// through the style-sheet style.
class KitInk {
public:
    KitInk() = delete;

    static void apply(QWidget* widget, const QColor& ink);
};

} // namespace zentavo
