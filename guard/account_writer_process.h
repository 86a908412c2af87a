#pragma once

#include "guard/account_file_writer.h"
#include "guard/account_process.h"

namespace zentavo {

// Writes as the account: the guard's own executable, started with the account's user, group
// and groups (dropped before it runs) and "--write-file <path>", takes the bytes on its input
// (see writeFileMain). A guard that is not root writes only for its own account.
class AccountWriterProcess : public AccountProcess, public AccountFileWriter {
    Q_OBJECT
public:
    static inline const QString writeFileOption = QStringLiteral("--write-file");

    // The program started as the writer: by default this executable.
    explicit AccountWriterProcess(QString program = {}, QObject* parent = nullptr);
    ~AccountWriterProcess() override;

    void write(uint uid, const QString& path, const QByteArray& bytes, Done done) override;
    void finish() override;

    // The writer's side: the input written whole to the path, folders made owner-only;
    // the exit code of the process.
    static int writeFileMain(const QString& path);
};

} // namespace zentavo
