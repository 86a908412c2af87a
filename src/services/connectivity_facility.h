#pragma once

#include "services/connection_type.h"

#include <QObject>

#include <functional>

namespace zentavo {

// Where the program learns which links the machine has. Answers and reports arrive
// asynchronously, in either order; a facility reports a changed list only, never the same
// list twice in a row.
class ConnectivityFacility : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(const ConnectionTypes&)>;

    using QObject::QObject;
    ~ConnectivityFacility() override = default;

    // Asks once for the current list; `answer` is called later on the UI thread.
    virtual void checkConnectivity(Answer answer) = 0;

Q_SIGNALS:
    void connectivityChanged(const zentavo::ConnectionTypes& types);
};

} // namespace zentavo
