#pragma once

#include "foundation/document_map.h"

namespace zentavo {

class FirebaseStorage;

// What staff publish in the share drive when the program is served from elsewhere, published
// by the backend that serves it (the embedded one at a program's first start, a family's
// server at its start): the texts the program ships, so it loads them as it loads any export,
// the web-block catalogue and the companion browser's download manifests, each only when its
// setting names it. What is published already is left alone; a failure is logged.
class DistributionSeeder {
public:
    static void publish(const FirebaseStorage& shareDrive, const DocumentMap& settings);
};

} // namespace zentavo
