// A mailed action link as a person pastes it (sign-in and password links, also one carried
// encoded inside another address): the sign-in test and the code reader answer the same
// each time, and a code read is one the link holds.

#include "fuzz/fuzz_target.h"

#include "cloud/firebase_auth.h"

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(email_action_link)
{
    const QString link = fuzz::text(data, size);
    const bool signIn = FirebaseAuth::isSignInWithEmailLink(link);
    ZENTAVO_FUZZ_CHECK(signIn == FirebaseAuth::isSignInWithEmailLink(link));
    const QString code = FirebaseAuth::actionCodeOf(link);
    ZENTAVO_FUZZ_CHECK(code.isEmpty() || link.contains(code));
    return 0;
}
