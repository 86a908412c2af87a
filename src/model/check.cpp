/*
 * Creates checklist rows under a fresh key and copies them with a changed tick.
 */
#include "model/check.h"

#include "foundation/id_maker.h"
#include "foundation/text_form.h"

namespace zentavo {

Check::Check(QString name, std::optional<bool> value)
    : rowKey_(IdMaker::uuidV1())
    , name_(std::move(name))
    , value_(value)
{
}

Check Check::copyWith(const std::function<std::optional<bool>()>& value) const
{
    // Copying the object keeps the row key; the constructor would draw a new one.
    Check copy = *this;
    if (value)
        copy.value_ = value();
    return copy;
}

QString Check::toString() const
{
    return QStringLiteral("Check{rowKey: ") + rowKey_ + QStringLiteral(", name: ") + name_
        + QStringLiteral(", value: ") + textFormOf(value_) + QLatin1Char('}');
}

} // namespace zentavo
