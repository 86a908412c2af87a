#pragma once

#include <QColor>
#include <QString>

class QAbstractScrollArea;
class QApplication;
class QScrollArea;

namespace zentavo {

// The kit's scroll bars: a thin rounded handle without arrows or a track, in place of the
// platform's bar, over a ground of the caller's choice.
class KitScrollStyle {
public:
    KitScrollStyle() = delete;

    // The style sheet of a scroll area whose viewport is `ground` (transparent: the ground of
    // whatever lies under it) with a handle of `handle`.
    static QString styleSheet(const QColor& ground, const QColor& handle);
    // The kit's handle on a light ground.
    static QColor lightHandle();
    // The handle on the program's dark blue grounds (the screens before the main screen).
    static QColor onDarkHandle();
    // Styles `area`.
    static void apply(QAbstractScrollArea* area, const QColor& ground, const QColor& handle);
    // Lets the ground under `area` show through it: neither its viewport nor the widget it
    // scrolls fills a background (as the sheet "QScrollArea, QScrollArea > QWidget > QWidget
    // { background: transparent; }" did, without sending what scrolls through the style-sheet
    // style). Called after the area is given its widget, which the area makes fill.
    static void seeThrough(QScrollArea* area);
    // The rules of the bars alone, with a handle of `handle`.
    static QString barRules(const QColor& handle);
    // Gives every scroll bar of `application` made from now on the kit's look with the light
    // handle, also in lists, text boxes and areas that a screen never styled; an area styled
    // with apply() keeps its own handle. Calling it again changes nothing.
    static void applyToApplication(QApplication* application);
    // Stops that for bars made from now on.
    static void removeFromApplication(QApplication* application);
};

} // namespace zentavo
