/*
 * Answers open requests from a scripted queue, and swaps the shared opener for a scope, putting
 * the earlier pointer back afterwards.
 */
#include "support/foundation/fake_url_opener.h"

namespace zentavo {

QCoro::Task<bool> FakeUrlOpener::openUrl(QUrl url)
{
    opened.append(url);
    co_return answers.isEmpty() ? accepts : answers.takeFirst();
}

ScopedSharedUrlOpener::ScopedSharedUrlOpener(UrlOpener& opener)
    : previous_(UrlOpener::shared())
{
    UrlOpener::setShared(&opener);
}

ScopedSharedUrlOpener::~ScopedSharedUrlOpener()
{
    UrlOpener::setShared(previous_);
}

} // namespace zentavo
