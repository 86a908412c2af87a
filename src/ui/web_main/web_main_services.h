#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace zentavo {

class GlobalDataHolder;
class SelectedDependenciesService;

// What the web parent frame reads, filled by the web page makers (tests fill it from their
// rigs).
struct WebMainServices {
    // Another feature's screen or part, built by its class name with its arguments.
    using View = std::function<std::unique_ptr<QWidget>(const QString& screen, const DocumentMap& arguments)>;

    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    View view;
};

} // namespace zentavo
