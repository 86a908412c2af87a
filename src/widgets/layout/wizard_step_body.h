#pragma once

#include <QStringList>
#include <QWidget>

namespace zentavo {

// The body of a wizard's dialog: the step navigator over the current step's content, which
// takes the height left (at least `minimumHeight`).
class WizardStepBody : public QWidget {
    Q_OBJECT

public:
    // Takes `content` over.
    WizardStepBody(
        QStringList titles, int step, QWidget* content, int minimumHeight, QWidget* parent = nullptr);

    // A step's content scrolling on the dialog's own ground; takes `content` over.
    static QWidget* scrolling(QWidget* content);
};

} // namespace zentavo
