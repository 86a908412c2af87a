#include "support/foundation/fake_file_chooser.h"

namespace zentavo {

QCoro::Task<Outcome<bool>> FakeFileChooser::saveBytes(
    QString title, QByteArray bytes, QString suggestedName, QString filter)
{
    saves.append(SaveRequest { title, bytes, suggestedName, filter });
    if (saveFailure) {
        co_return Outcome<bool>(*saveFailure);
    }
    co_return Outcome<bool>(!saveCancelled);
}

QCoro::Task<std::optional<QString>> FakeFileChooser::openFile(QString title, QString filter)
{
    opens.append(OpenRequest { title, filter });
    co_return openAnswer;
}

} // namespace zentavo
