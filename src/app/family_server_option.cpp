/*
 * Reads the --server option and settles which server address applies, with the command line ahead
 * of the settings.
 */
#include "app/family_server_option.h"

#include "cloud/server_endpoint.h"

#include <QCommandLineParser>

namespace zentavo {

FamilyServerOption::FamilyServerOption()
    : server_(QStringLiteral("server"),
        QStringLiteral("The family's server to be a client of (https://name:port); by default the "
                       "setting \"familyServerUrl\", else this machine's embedded backend."),
        QStringLiteral("url"))
{
}

void FamilyServerOption::addTo(QCommandLineParser& parser) const
{
    parser.addOption(server_);
}

QString FamilyServerOption::given(const QCommandLineParser& parser) const
{
    return parser.isSet(server_) ? parser.value(server_) : QString();
}

Outcome<std::optional<QUrl>> FamilyServerOption::chosen(const QString& given, const DocumentMap& settings)
{
    // Blank text counts as not given: "--server ' '" falls through to the setting.
    QString text = given.trimmed();
    if (text.isEmpty()) {
        const DocumentValue* setting = settings.find(settingKey);
        text = setting && setting->isText() ? setting->toText().trimmed() : QString();
    }
    // No address is a successful outcome holding an empty optional, distinct from the error
    // returned below.
    if (text.isEmpty()) {
        return std::optional<QUrl>();
    }
    const Outcome<QUrl> url = ServerEndpoint::parse(text);
    // An address that does not parse is returned as an error, so a mistyped server never turns
    // into the embedded default.
    if (!url.ok()) {
        return url.error();
    }
    return std::optional<QUrl>(url.value());
}

} // namespace zentavo
