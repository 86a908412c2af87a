#pragma once

#include <QList>
#include <QMetaType>

namespace zentavo {

// A kind of link the connectivity facility reports; a report is a list of them.
enum class ConnectionType { mobile, wifi, ethernet, vpn, bluetooth, other, none };

using ConnectionTypes = QList<ConnectionType>;

} // namespace zentavo

Q_DECLARE_METATYPE(zentavo::ConnectionType)
