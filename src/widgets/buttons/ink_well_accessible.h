#pragma once

#include <QAccessibleWidget>

namespace zentavo {

class InkWellT;

// What assistive tools see of a tap area: a button named by its accessible name or else by the
// texts it shows (a member card reads as its name and role), whose press action is a tap.
// Without it a tap area is an unnamed "client" that no screen reader can press. An inert area
// (no action) is only a group of what it holds.
class InkWellAccessible : public QAccessibleWidget {
public:
    explicit InkWellAccessible(InkWellT* well);

    // Registers the interface with Qt's accessibility once; every tap area calls it.
    static void install();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    InkWellT* well() const;
};

} // namespace zentavo
