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
    // A copy: QCoro's co_return takes a named member by forwarding reference and moves from
    // it, which emptied the answer after the first open.
    const std::optional<QString> answer = openAnswer;
    co_return answer;
}

} // namespace zentavo
