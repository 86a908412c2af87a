#pragma once

#include <QAccessible>
#include <QString>

namespace zentavo {

// Registers, once, the accessible interface a kit widget class is read through: Qt asks the
// factory for every class of a widget's ancestry, so subclasses of `Widget` are read through
// `Interface` too.
template <typename Widget, typename Interface> class AccessibleFactory {
public:
    static void install()
    {
        static const bool installed = [] {
            QAccessible::installFactory(&make);
            return true;
        }();
        Q_UNUSED(installed);
    }

private:
    static QAccessibleInterface* make(const QString& className, QObject* object)
    {
        if (className != QLatin1String(Widget::staticMetaObject.className()))
            return nullptr;
        if (auto* widget = qobject_cast<Widget*>(object))
            return new Interface(widget);
        return nullptr;
    }
};

} // namespace zentavo
