#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace zentavo {

// Writes a file into an account's own folders with that account's rights only, so nothing the
// account placed there (a link, a folder of someone else's) makes the guard write where the
// account itself could not. The real one runs a writer process as the account; tests record.
class AccountFileWriter {
public:
    // "" when written, else what failed.
    using Done = std::function<void(const QString& failure)>;

    virtual ~AccountFileWriter() = default;
    // Writes the bytes to the absolute path (its missing folders made, readable by the
    // account only), replacing the file whole.
    virtual void write(uint uid, const QString& path, const QByteArray& bytes, Done done) = 0;
    // Waits for the writes under way (the guard stops).
    virtual void finish() = 0;
};

} // namespace zentavo
