#pragma once

#include <QAccessibleWidget>

namespace zentavo {

class CustomMenu;

// What assistive tools see of the kit's menu trigger: a menu button named by its accessible
// name, else by the texts its trigger shows, else by its tooltip; pressing it opens or closes
// the menu as a click does.
class CustomMenuAccessible : public QAccessibleWidget {
public:
    explicit CustomMenuAccessible(CustomMenu* menu);

    // Registers the interface with Qt's accessibility once; every menu calls it.
    static void install();

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    CustomMenu* menu() const;
};

} // namespace zentavo
