#pragma once

#include "guard/account_file_reader.h"
#include "guard/account_process.h"

namespace zentavo {

// Reads as the account: the guard's own executable, started with the account's user, group
// and groups (dropped before it runs) and "--read-file <path>", writes the file's bytes to its
// output (see readFileMain). A guard that is not root reads only for its own account.
class AccountReaderProcess : public AccountProcess, public AccountFileReader {
    Q_OBJECT
public:
    static inline const QString readFileOption = QStringLiteral("--read-file");

    // The program started as the reader: by default this executable.
    explicit AccountReaderProcess(QString program = {}, QObject* parent = nullptr);
    ~AccountReaderProcess() override;

    void read(uint uid, const QString& path, Done done) override;

    // The reader's side: a regular file of at most maxBytes written to the output; the exit
    // code of the process.
    static int readFileMain(const QString& path);
};

} // namespace zentavo
