#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace zentavo {

// Which running programs the apps blocker ends and the text telling the child. Names are compared normalised
// (lower case, every ".exe" removed) through hash sets, so a pass over hundreds of processes stays cheap.
//
// Some programs are never ended whatever the lists say: this program itself and the
// session's essentials (`protectedNames`). A block list naming them, or an allow list
// that leaves them out (for instance because its text is missing), must not take the
// desktop or the enforcement itself down.
class AppsBlockerRules {
public:
    // A supervision pass every 3 s; the installed-application sync on every 22nd.
    static constexpr int syncEveryPasses = 22;

    AppsBlockerRules(
        const QStringList& blocked, const QStringList& allowed, const QStringList& protectedNames);

    static QString normalizeAppName(const QString& name);

    bool isEmpty() const { return blocked_.isEmpty() && allowed_.isEmpty(); }
    // The running names to end, in the host's order and exactly as the host gave them: those
    // the block list names, or, with an allow list, those it does not name.
    QStringList offending(const QStringList& running) const;

    // "game is blocked", "game, chrome are blocked": the normalised names.
    static QString blockedNotificationBody(const QStringList& offending);
    // The pass counter after a pass: it counts up to 21 and starts again at 0.
    static int nextPassCounter(int passCounter);

private:
    QSet<QString> blocked_;
    QSet<QString> allowed_;
    QSet<QString> protected_;
};

} // namespace zentavo
