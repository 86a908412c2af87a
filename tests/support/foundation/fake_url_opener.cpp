#include "support/foundation/fake_url_opener.h"

namespace zentavo {

QCoro::Task<bool> FakeUrlOpener::openUrl(QUrl url)
{
    opened.append(url);
    co_return accepts;
}

} // namespace zentavo
