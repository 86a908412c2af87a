#pragma once

#include <QtGlobal>

#include <memory>

namespace zentavo {

class DocumentStore;

// The handle of an open listener: remove() stops it, dropping deliveries already queued.
// Copies refer to the same listener; removing twice is harmless.
class ListenerRegistration {
public:
    ListenerRegistration() = default;
    ListenerRegistration(std::weak_ptr<DocumentStore> store, quint64 id);

    void remove() const;
    quint64 id() const { return id_; }

private:
    std::weak_ptr<DocumentStore> store_;
    quint64 id_ = 0;
};

} // namespace zentavo
