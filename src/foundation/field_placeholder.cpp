#include "foundation/field_placeholder.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("app_constants"))
{
    return LocKey(pageKey, key);
}

} // namespace

QString FieldPlaceholder::ALLOW_CONCURRENCY()
{
    return _loc(QStringLiteral("allow_concurrency"), QStringLiteral("modes_dialog")).text();
}

QString FieldPlaceholder::BUILD_NUMBER()
{
    return _loc(QStringLiteral("build_number"), QStringLiteral("global")).text();
}

QString FieldPlaceholder::BUILD_URL()
{
    return _loc(QStringLiteral("build_url"), QStringLiteral("global")).text();
}

QString FieldPlaceholder::MAX_ALLOWED_TIME()
{
    return _loc(QStringLiteral("max_allowed_time_all_modes")).text();
}

QString FieldPlaceholder::MONTH()
{
    return StringExtensions::toCapitalize(
        _loc(QStringLiteral("month"), QStringLiteral("data_time_extensions")).text());
}

QString FieldPlaceholder::MULTIPLIER()
{
    return _loc(QStringLiteral("multiplier")).text();
}

QString FieldPlaceholder::NAME()
{
    return _loc(QStringLiteral("name")).text();
}

QString FieldPlaceholder::RECURRENCE()
{
    return _loc(QStringLiteral("recurrence"), QStringLiteral("global")).text();
}

QString FieldPlaceholder::RELEASE_NOTE_ITEMS()
{
    return _loc(QStringLiteral("release_note_items")).text();
}

QString FieldPlaceholder::RELEASE_NOTE_POSTSCRIPT()
{
    return _loc(QStringLiteral("release_note_postscript")).text();
}

QString FieldPlaceholder::RELEASE_NOTE_PREAMBLE()
{
    return _loc(QStringLiteral("release_note_preamble")).text();
}

QString FieldPlaceholder::SURNAME()
{
    return _loc(QStringLiteral("surname_group_name")).text();
}

QString FieldPlaceholder::TITLE_OPTIONAL()
{
    return _loc(QStringLiteral("title_optional")).text();
}

QString FieldPlaceholder::UN_ALLOWED_MULTIPLIER()
{
    return _loc(QStringLiteral("unallowed_multiplier")).text();
}

QString FieldPlaceholder::USER_BASE_TIME()
{
    return _loc(QStringLiteral("user_free_time")).text();
}

QString FieldPlaceholder::VALIDATION()
{
    return _loc(QStringLiteral("validation")).text();
}

QString FieldPlaceholder::VERSION()
{
    return _loc(QStringLiteral("version"), QStringLiteral("page_super_admin")).text();
}

QString FieldPlaceholder::WARNING()
{
    return _loc(QStringLiteral("warning"), QStringLiteral("global")).text();
}

} // namespace zentavo
