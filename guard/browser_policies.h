#pragma once

#include <QString>
#include <QStringList>

namespace zentavo {

// The machine-wide browser policy files that turn the browsers' own DNS over HTTPS off
// (Chromium, Chrome and Firefox), so their lookups go through the accounts' resolvers. Written
// while an account is enrolled, removed when none is; a Firefox policy file of someone else is
// left as it is (and reported).
class BrowserPolicies {
public:
    // `root` stands for "/" (tests use a folder of their own).
    explicit BrowserPolicies(QString root = QStringLiteral("/"));

    // Writes or removes the files; gives what could not be done, one line each.
    QStringList apply(bool wanted) const;
    QStringList paths() const;

private:
    QString root_;
};

} // namespace zentavo
