#pragma once

#include <QString>

#include <functional>

class QVBoxLayout;

namespace zentavo {

// The head the activity's editors share: the title in bold, the close button (its test id
// given) and a divider under them.
class ActivityDialogHead {
public:
    static void addTo(
        QVBoxLayout* column, const QString& title, const QString& closeId, std::function<void()> onClose);
};

} // namespace zentavo
