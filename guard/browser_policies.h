#pragma once

#include <QString>
#include <QStringList>

namespace zentavo {

// The machine-wide browser policy files that turn the browsers' own DNS over HTTPS off and
// lock it (the Chromium-based browsers that read managed policies from a folder of their own:
// Chromium, Chrome, Brave, Edge and Vivaldi; and Firefox), so their lookups go through the
// accounts' resolvers. Written while an account is enrolled, removed when none is; a Firefox
// policy file of someone else is left as it is (and reported). scripts/install-guard.sh makes
// the folders and removes the files again.
class BrowserPolicies {
public:
    // `root` stands for "/" (tests use a folder of their own).
    explicit BrowserPolicies(QString root = QStringLiteral("/"));

    // Writes or removes the files; gives what could not be done, one line each.
    QStringList apply(bool wanted) const;
    QStringList paths() const;
    // The folders, below the root, where the files go (the Chromium-based browsers' and Firefox's).
    static const QStringList& folders();

private:
    QString root_;
};

} // namespace zentavo
