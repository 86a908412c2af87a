#pragma once

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>
#include <vector>

namespace zentavo {

// The open state of the navigation drawers, drawer key to open flag. The map is replaced
// whole and never changed in place, and every assignment tells the listeners, even of an
// equal map: a side bar that asks to open an open drawer still hears back.
class DrawerState {
public:
    using Map = QMap<QString, bool>;
    using Listener = std::function<void(const Map&)>;

    const Map& value() const { return value_; }
    void setValue(Map value);

    quint64 addListener(Listener listener);
    void removeListener(quint64 id);

private:
    Map value_;
    std::vector<std::pair<quint64, Listener>> listeners_;
    quint64 lastId_ = 0;
};

} // namespace zentavo
