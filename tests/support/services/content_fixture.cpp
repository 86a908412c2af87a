#include "support/services/content_fixture.h"

namespace zentavo {

ContentFixture::ContentFixture(qint64 nowMs)
    : ClockedPreferences(nowMs)
    , database_(store.admin)
{
}

} // namespace zentavo
