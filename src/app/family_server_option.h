#pragma once

#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QCommandLineOption>
#include <QString>
#include <QUrl>

#include <optional>

class QCommandLineParser;

namespace zentavo {

// Which family's server a program is the client of: "--server <url>" on its command line,
// else the setting "familyServerUrl"; neither (or an empty one) is the embedded default.
class FamilyServerOption {
public:
    static inline const QString settingKey = QStringLiteral("familyServerUrl");

    FamilyServerOption();

    void addTo(QCommandLineParser& parser) const;
    // What --server gave, or "".
    QString given(const QCommandLineParser& parser) const;

    // The server's address from the command line's text over the settings' one; none for the
    // embedded default; "invalid-argument" for what is no https address of a server.
    [[nodiscard]] static Outcome<std::optional<QUrl>> chosen(
        const QString& given, const DocumentMap& settings);

private:
    QCommandLineOption server_;
};

} // namespace zentavo
