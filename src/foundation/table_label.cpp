/*
 * Looks up the translated column headers. Each method builds a LocKey from a page key and a text
 * key through _loc() and returns its text(), keeping no copy between calls. Most methods name the
 * page "global"; four name another page, and four leave it out and so fall to "app_constants". The
 * method's own name plays no part in the lookup, so renaming a method leaves its text as it is.
 */
#include "foundation/table_label.h"

#include "foundation/loc_key.h"

namespace zentavo {

namespace {

// The arguments run in the opposite order to LocKey's: text key first here, page first there. That
// lets the page be left out, but two swapped strings still compile and ask for a different entry.
LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("app_constants"))
{
    return LocKey(pageKey, key);
}

} // namespace

QString TableLabel::ACCOUNTS()
{
    return _loc(QStringLiteral("accounts"), QStringLiteral("global")).text();
}

QString TableLabel::ACTION()
{
    return _loc(QStringLiteral("action"), QStringLiteral("global")).text();
}

QString TableLabel::AVATARS()
{
    return _loc(QStringLiteral("avatars"), QStringLiteral("global")).text();
}

QString TableLabel::COUNTED()
{
    return _loc(QStringLiteral("counted"), QStringLiteral("global")).text();
}

QString TableLabel::COUNT_OF_SESSIONS()
{
    return _loc(QStringLiteral("count_of_sessions"), QStringLiteral("global")).text();
}

QString TableLabel::CREATED()
{
    return _loc(QStringLiteral("created"), QStringLiteral("global")).text();
}

QString TableLabel::DATE()
{
    return _loc(QStringLiteral("date"), QStringLiteral("global")).text();
}

QString TableLabel::DESCRIPTION()
{
    return _loc(QStringLiteral("description"), QStringLiteral("global")).text();
}

QString TableLabel::DEVICE()
{
    return _loc(QStringLiteral("device"), QStringLiteral("global")).text();
}

// Takes the plural from "page_devices", whereas DEVICE() reads "global"; moving this one to
// "global" would ask for a different entry.
QString TableLabel::DEVICES()
{
    return _loc(QStringLiteral("devices"), QStringLiteral("page_devices")).text();
}

QString TableLabel::DISCOUNT()
{
    return _loc(QStringLiteral("discount"), QStringLiteral("global")).text();
}

QString TableLabel::DURATION()
{
    return _loc(QStringLiteral("duration"), QStringLiteral("global")).text();
}

QString TableLabel::EARNED()
{
    return _loc(QStringLiteral("earned"), QStringLiteral("global")).text();
}

// Both keys differ from what the name suggests: "email_field_name" on "page_group_view".
// EMAIL_VERIFIED() is back on "global".
QString TableLabel::EMAIL()
{
    return _loc(QStringLiteral("email_field_name"), QStringLiteral("page_group_view")).text();
}

QString TableLabel::EMAIL_VERIFIED()
{
    return _loc(QStringLiteral("email_verified"), QStringLiteral("global")).text();
}

QString TableLabel::ENABLE()
{
    return _loc(QStringLiteral("enable"), QStringLiteral("global")).text();
}

QString TableLabel::END()
{
    return _loc(QStringLiteral("end"), QStringLiteral("global")).text();
}

QString TableLabel::END_DATE()
{
    return _loc(QStringLiteral("end_date"), QStringLiteral("global")).text();
}

// No page is passed, so the default applies and the lookup is "force_update" on "app_constants".
QString TableLabel::FORCE_UPDATE()
{
    return _loc(QStringLiteral("force_update")).text();
}

QString TableLabel::FREE()
{
    return _loc(QStringLiteral("free"), QStringLiteral("global")).text();
}

// The key is "time_allowance", so searching the code for "free_time" does not lead here; FREE()
// has its own key, "free".
QString TableLabel::FREE_TIME()
{
    return _loc(QStringLiteral("time_allowance"), QStringLiteral("global")).text();
}

QString TableLabel::GEMS()
{
    return _loc(QStringLiteral("gems"), QStringLiteral("global")).text();
}

QString TableLabel::MODE()
{
    return _loc(QStringLiteral("mode"), QStringLiteral("global")).text();
}

// Reads "modes" from "page_device_view", while MODE() reads "mode" from "global", so the two
// headers do not share a page.
QString TableLabel::MODES()
{
    return _loc(QStringLiteral("modes"), QStringLiteral("page_device_view")).text();
}

QString TableLabel::MULTIPLIERS()
{
    return _loc(QStringLiteral("multipliers"), QStringLiteral("global")).text();
}

QString TableLabel::NAME()
{
    return _loc(QStringLiteral("name"), QStringLiteral("global")).text();
}

QString TableLabel::NOTE()
{
    return _loc(QStringLiteral("note"), QStringLiteral("global")).text();
}

QString TableLabel::PIN_DEFINED()
{
    return _loc(QStringLiteral("pin_defined"), QStringLiteral("global")).text();
}

// The key is the shorter "platform", on the default page.
QString TableLabel::PLATFORM_NAME()
{
    return _loc(QStringLiteral("platform")).text();
}

QString TableLabel::POCKET_MONEY()
{
    return _loc(QStringLiteral("pocket_money"), QStringLiteral("global")).text();
}

// Looks up "release_preamble" on the default page; a plain "preamble" would be a different key.
QString TableLabel::PREAMBLE()
{
    return _loc(QStringLiteral("release_preamble")).text();
}

// The one header taken from "page_settings".
QString TableLabel::RELEASE_GROUPS()
{
    return _loc(QStringLiteral("release_groups"), QStringLiteral("page_settings")).text();
}

QString TableLabel::RESULT()
{
    return _loc(QStringLiteral("result"), QStringLiteral("global")).text();
}

QString TableLabel::SCHEDULES()
{
    return _loc(QStringLiteral("schedules"), QStringLiteral("global")).text();
}

QString TableLabel::SPENT()
{
    return _loc(QStringLiteral("spent"), QStringLiteral("global")).text();
}

QString TableLabel::START()
{
    return _loc(QStringLiteral("start"), QStringLiteral("global")).text();
}

QString TableLabel::START_DATE()
{
    return _loc(QStringLiteral("start_date"), QStringLiteral("global")).text();
}

QString TableLabel::STATUS()
{
    return _loc(QStringLiteral("status"), QStringLiteral("global")).text();
}

QString TableLabel::TIME_USED()
{
    return _loc(QStringLiteral("time_used"), QStringLiteral("global")).text();
}

QString TableLabel::TOKENS()
{
    return _loc(QStringLiteral("tokens"), QStringLiteral("global")).text();
}

QString TableLabel::TOKEN_TIME()
{
    return _loc(QStringLiteral("token_time"), QStringLiteral("global")).text();
}

QString TableLabel::TOKEN_USED()
{
    return _loc(QStringLiteral("token_used"), QStringLiteral("global")).text();
}

QString TableLabel::TYPE()
{
    return _loc(QStringLiteral("type"), QStringLiteral("global")).text();
}

QString TableLabel::USER()
{
    return _loc(QStringLiteral("user"), QStringLiteral("global")).text();
}

// The key is "version_build", without the "and" of the method name, and the page is the default
// one.
QString TableLabel::VERSION_AND_BUILD()
{
    return _loc(QStringLiteral("version_build")).text();
}

QString TableLabel::WHEN()
{
    return _loc(QStringLiteral("when"), QStringLiteral("global")).text();
}

} // namespace zentavo
