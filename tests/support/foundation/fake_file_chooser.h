#pragma once

#include "foundation/error.h"
#include "foundation/file_chooser.h"

#include <QList>

#include <optional>

namespace zentavo {

// Records every request and answers at once with what the test set: saves succeed unless
// `saveCancelled` or `saveFailure` is set; an open gives `openAnswer`. Nothing touches the
// file system: the saved bytes are kept in the request.
class FakeFileChooser : public FileChooser {
public:
    struct SaveRequest {
        QString title;
        QByteArray bytes;
        QString suggestedName;
        QString filter;
    };
    struct OpenRequest {
        QString title;
        QString filter;
    };

    QCoro::Task<Outcome<bool>> saveBytes(
        QString title, QByteArray bytes, QString suggestedName, QString filter) override;
    QCoro::Task<std::optional<QString>> openFile(QString title, QString filter) override;

    QList<SaveRequest> saves;
    QList<OpenRequest> opens;
    bool saveCancelled = false;
    std::optional<Error> saveFailure;
    std::optional<QString> openAnswer;
};

} // namespace zentavo
