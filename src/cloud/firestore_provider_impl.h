#pragma once

#include "cloud/firestore_provider.h"

namespace zentavo {

// Gives the program's handle on the store it was built with. Start-up opens the store file
// (its path is a setting) and builds this around the handle.
class FirestoreProviderImpl : public FirestoreProvider {
public:
    explicit FirestoreProviderImpl(std::shared_ptr<DocumentDatabase> database);

    std::shared_ptr<DocumentDatabase> firestore() const override;

private:
    std::shared_ptr<DocumentDatabase> database_;
};

} // namespace zentavo
