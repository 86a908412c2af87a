#pragma once

#include <QColor>
#include <QFont>

class QFrame;
class QLabel;
class QWidget;

namespace zentavo {

// The look the report pages share: values in a monospace face, green for what passed and red
// for what failed, the status icons and the cards.
class TestReportLook {
public:
    TestReportLook() = delete;

    // "Courier New", else "monospace", else "Courier".
    static QFont monospace(double pixelSize = 14);
    static QColor passed();
    static QColor failed();
    // A green check in a circle, or a red cross.
    static QLabel* statusIcon(bool passed, int size, QWidget* parent);
    // A white card with a thin border, its content laid out by the caller.
    static QFrame* card(const QString& name, QWidget* parent);
    // The circle filled to the share that passed, around a large check when all passed, else
    // around the count that passed over the total.
    static QWidget* resultCircle(bool success, int passedCount, int total, QWidget* parent);
};

} // namespace zentavo
