/*
 * Presents the PIN pad to Qt's accessibility as an editable password field. Once install has
 * registered the factory, Qt asks it for an interface when a tool inspects a widget, and the
 * answers are read live from the pad, with no copy kept here.
 */
#include "widgets/pin/pin_pad_accessible.h"

#include "widgets/pin/mobile_pin_verify_view.h"

namespace zentavo {

namespace {

QAccessibleInterface* pinPadFactory(const QString& className, QObject* object)
{
    // Null means "not mine" and lets Qt try other factories.
    if (className != QLatin1String(MobilePinVerifyView::staticMetaObject.className()))
        return nullptr;
    if (auto* pad = qobject_cast<MobilePinVerifyView*>(object))
        return new PinPadAccessible(pad);
    return nullptr;
}

} // namespace

PinPadAccessible::PinPadAccessible(MobilePinVerifyView* pad)
    : QAccessibleWidget(pad, QAccessible::EditableText)
{
}

void PinPadAccessible::install()
{
    // The static's initialiser runs on the first call only, so later pads add no second
    // registration.
    static const bool installed = [] {
        QAccessible::installFactory(pinPadFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

MobilePinVerifyView* PinPadAccessible::pad() const
{
    // The cast holds because the constructor accepts no other widget type.
    return static_cast<MobilePinVerifyView*>(widget());
}

QString PinPadAccessible::text(QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name:
        return pad()->accessibleName().isEmpty() ? pad()->title() : pad()->accessibleName();
    case QAccessible::Description:
        return pad()->warning().value_or(QAccessibleWidget::text(type));
    case QAccessible::Value:
        // Three typed digits give three bullets, none gives an empty text.
        return QString(pad()->typedCount(), QChar(0x2022));
    default:
        return QAccessibleWidget::text(type);
    }
}

QAccessible::State PinPadAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.passwordEdit = true;
    state.editable = true;
    return state;
}

} // namespace zentavo
