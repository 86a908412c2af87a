/*
 * Resolves each caption by pairing a page key with a text key in a LocKey and asking it for the
 * text on every call. Nothing is stored between calls.
 */
#include "foundation/button_text.h"

#include "foundation/loc_key.h"

namespace zentavo {

namespace {

// Takes the text key first, the reverse of LocKey's order, so that the page can default; LOGOUT()
// relies on that default, while the other captions name "global".
LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("app_constants"))
{
    return LocKey(pageKey, key);
}

} // namespace

QString ButtonText::DELETE()
{
    return _loc(QStringLiteral("delete"), QStringLiteral("global")).text();
}

QString ButtonText::NO()
{
    return _loc(QStringLiteral("no_button"), QStringLiteral("global")).text();
}

QString ButtonText::OK()
{
    return _loc(QStringLiteral("btn_big_ok"), QStringLiteral("global")).text();
}

QString ButtonText::REQUEST_INDIVIDUAL()
{
    return _loc(QStringLiteral("request_individual"), QStringLiteral("global")).text();
}

QString ButtonText::SEND()
{
    return _loc(QStringLiteral("send"), QStringLiteral("global")).text();
}

QString ButtonText::YES()
{
    return _loc(QStringLiteral("button_yes"), QStringLiteral("global")).text();
}

QString ButtonText::LOGOUT()
{
    return _loc(QStringLiteral("logout")).text();
}

} // namespace zentavo
