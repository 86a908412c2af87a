#include "app/program_folders.h"

#include <QCommandLineParser>
#include <QDir>

namespace zentavo {

ProgramFolders::ProgramFolders(const QString& dataHelp)
    : data_(QStringLiteral("data"), dataHelp, QStringLiteral("folder"))
    , family_(QStringLiteral("family"),
          QStringLiteral("A family's store and backend, shared with the family's other programs on "
                         "this machine (each with its own --data)."),
          QStringLiteral("folder"))
{
}

void ProgramFolders::addTo(QCommandLineParser& parser) const
{
    parser.addOption(data_);
    parser.addOption(family_);
}

QString ProgramFolders::dataFolder(const QCommandLineParser& parser, const QString& byDefault) const
{
    return parser.isSet(data_) ? QDir(parser.value(data_)).absolutePath() : byDefault;
}

QString ProgramFolders::familyFolder(const QCommandLineParser& parser) const
{
    return parser.isSet(family_) ? QDir(parser.value(family_)).absolutePath() : QString();
}

} // namespace zentavo
