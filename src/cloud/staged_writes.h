#pragma once

#include "cloud/document_reference.h"

#include <optional>

namespace zentavo {

// The writes a batch or a transaction gathers before its commit, in call order. A write
// that cannot be formed (an update with a bad field path) is kept as the first error and
// fails the commit. Each call returns the gatherer itself, so calls chain.
template <class Self> class StagedWrites {
public:
    Self& set(
        const DocumentReference& document, const DocumentMap& data, SetOptions options = SetOptions::Replace)
    {
        writes_.append(document.setOperation(data, options));
        return self();
    }

    Self& update(const DocumentReference& document, const DocumentMap& fields)
    {
        Outcome<WriteOperation> operation = document.updateOperation(fields);
        if (operation.ok()) {
            writes_.append(operation.takeValue());
        } else if (!error_) {
            error_ = operation.error();
        }
        return self();
    }

    Self& update(const DocumentReference& document, const QList<FieldUpdate>& fields)
    {
        writes_.append(document.updateOperation(fields));
        return self();
    }

    Self& create(const DocumentReference& document, const DocumentMap& data)
    {
        writes_.append(document.createOperation(data));
        return self();
    }

    Self& remove(const DocumentReference& document)
    {
        writes_.append(document.removeOperation());
        return self();
    }

    qsizetype size() const { return writes_.size(); }
    const QList<WriteOperation>& writes() const { return writes_; }
    const std::optional<Error>& error() const { return error_; }

protected:
    StagedWrites() = default;

private:
    Self& self() { return static_cast<Self&>(*this); }

    QList<WriteOperation> writes_;
    std::optional<Error> error_;
};

} // namespace zentavo
