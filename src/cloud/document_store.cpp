#include "cloud/document_store.h"

namespace zentavo {

DocumentStore::~DocumentStore() = default;

} // namespace zentavo

#include "moc_document_store.cpp"
