#pragma once

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;

namespace zentavo {

// The folders a program opens, from its command line: "--data <folder>" (its own data: the
// sign-in, preferences and caches, and the store and backend unless a family folder is given)
// and "--family <folder>" (a family's store and backend shared with other programs of this
// machine, so that a child's PC, a second PC and a parent's web console run together).
class ProgramFolders {
public:
    explicit ProgramFolders(const QString& dataHelp);

    void addTo(QCommandLineParser& parser) const;
    // The data folder asked for, or the given default.
    QString dataFolder(const QCommandLineParser& parser, const QString& byDefault) const;
    // The family folder asked for, or "".
    QString familyFolder(const QCommandLineParser& parser) const;

private:
    QCommandLineOption data_;
    QCommandLineOption family_;
};

} // namespace zentavo
