#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace zentavo {

// Keeps the keyboard focus through a rebuild of a part of a window. A screen that builds its
// widgets again drops the one that holds the focus, and Qt hands the focus on to the next
// widget in the chain or to nobody, so whatever a person goes on typing lands elsewhere or
// nowhere. The keeper notes where the focus is before the rebuild (the focused widget's place,
// by the object names of its ancestors up to the rebuilt part, and its text cursor) and, when
// that widget is gone or hidden afterwards, puts the focus and the cursor on its counterpart
// in the new widgets, at once, so that no key typed meanwhile finds no focus; a counterpart kept
// hidden is opened through the nearest ancestor that takes the focus (a markdown field's
// preview). A focus that stayed where it was, or a part that held none, is left alone.
class FocusKeeper {
public:
    // Notes the focus inside `root`, when it is there.
    explicit FocusKeeper(QWidget* root);

    // After the rebuild: gives the focus back when it was lost; true when it did.
    bool restore();

    // Whether a focus was noted.
    bool noted() const { return place_.has_value(); }

    // Gives `widget`, built anew inside `root`, the focus at once: its new ancestors are shown
    // first (Qt would show them on the next turn). False when one of them is kept hidden.
    static bool focusShown(QWidget* root, QWidget* widget);

private:
    struct Place {
        QString className;
        QString name;
        // Names of the named ancestors, nearest first, up to the root.
        QStringList ancestors;
        // Among widgets of the same class, name and ancestors, in tree order.
        int ordinal = 0;
        int cursor = -1;
        int anchor = -1;
    };

    static Place placeOf(QWidget* root, QWidget* focused);
    // Shows what is not shown yet from `root` down to `widget`; false when something on the way
    // is kept hidden.
    static bool showAlong(QWidget* root, QWidget* widget);
    static QStringList namedAncestors(QWidget* root, QWidget* widget);
    QList<QWidget*> candidates() const;

    QPointer<QWidget> root_;
    QPointer<QWidget> focused_;
    std::optional<Place> place_;
};

} // namespace zentavo
