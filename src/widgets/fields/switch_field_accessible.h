#pragma once

#include <QAccessibleWidget>

namespace zentavo {

class SwitchField;

// What assistive tools see of the kit's switch: a check box, checked while it is on, named by
// its accessible name (the row's title) or else by the texts beside it, whose toggle and press
// actions work it as a click does. Without it the switch is an unnamed "client" with no state.
class SwitchFieldAccessible : public QAccessibleWidget {
public:
    explicit SwitchFieldAccessible(SwitchField* field);

    // Registers the interface with Qt's accessibility once; every switch calls it.
    static void install();

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    SwitchField* field() const;
};

} // namespace zentavo
