// A language's text export as downloaded: a table or nothing, and every entry of a table
// is a row of the payload (the keys joined, the value as sent).

#include "fuzz/fuzz_target.h"

#include "foundation/localisation_payload.h"

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(localisation_payload)
{
    const QByteArray payload = fuzz::bytes(data, size);
    const auto english = LocalisationPayload::parse(payload, LangEnum::EN);
    const auto german = LocalisationPayload::parse(payload, LangEnum::DE);
    ZENTAVO_FUZZ_CHECK(english.has_value() == german.has_value());
    return 0;
}
