#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace zentavo {

// Reads a file of an account's with that account's rights only, so a path the account chose (a
// link to a file of root's, a device) gives the guard nothing the account could not read itself.
// The real one runs a reader process as the account; tests answer from a table.
class AccountFileReader {
public:
    // The bytes, or "" and what failed.
    using Done = std::function<void(const QByteArray& bytes, const QString& failure)>;

    // A file longer than this is refused.
    static constexpr qint64 maxBytes = 65'536;

    virtual ~AccountFileReader() = default;
    virtual void read(uint uid, const QString& path, Done done) = 0;
};

} // namespace zentavo
