#pragma once

#include <memory>

namespace zentavo {

class DocumentDatabase;

// The handle to the document database that the root provider creates once and hands to the
// stores; they take their collection and document references from it.
class FirestoreProvider {
public:
    virtual ~FirestoreProvider() = default;

    // The program's handle on the store (its principal follows sign-in).
    virtual std::shared_ptr<DocumentDatabase> firestore() const = 0;
};

} // namespace zentavo
