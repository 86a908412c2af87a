/*
 * Converts a localised text to and from its document form and derives its document id. The
 * language is not written to the document, so fromJson has to be given the one of the collection
 * it reads. Objects are not changed in place: copyWith builds a new one through the constructor.
 */
#include "foundation/localisation_new.h"

#include "foundation/type_error.h"

namespace zentavo {

namespace {

// Trimming comes before the replacement, so outer spaces vanish while each inner one becomes "_":
// " Home  Page " gives "home__page".
QString normalised(const QString& text)
{
    return text.toLower().trimmed().replace(QLatin1Char(' '), QLatin1Char('_'));
}

// A missing field, a null and a value of another type all throw; an empty text passes.
QString localisationNewRequiredText(const DocumentMap& data, const QString& field)
{
    const DocumentValue* value = data.find(field);
    if (value == nullptr || !value->isText())
        throw TypeError(QStringLiteral("LocalisationNew: \"%1\" must be a text").arg(field));
    return value->toText();
}

} // namespace

LocalisationNew::LocalisationNew(
    QString pageKey, QString textKey, QString value, LangEnum locale, std::optional<QString> comment)
    : pageKey_(std::move(pageKey))
    , textKey_(std::move(textKey))
    , value_(std::move(value))
    , locale_(locale)
    , comment_(std::move(comment))
{
}

QString LocalisationNew::id() const
{
    return normalised(pageKey_) + QLatin1Char('_') + normalised(textKey_);
}

DocumentMap LocalisationNew::toJson() const
{
    DocumentMap data { { QStringLiteral("pageKey"), pageKey_ }, { QStringLiteral("textKey"), textKey_ },
        { QStringLiteral("value"), value_ } };
    if (locale_ == LangEnum::EN)
        data.insert(QStringLiteral("comment"), comment_ ? DocumentValue(*comment_) : DocumentValue());
    return data;
}

LocalisationNew LocalisationNew::fromJson(LangEnum locale, const DocumentMap& data)
{
    // Read for any language, but toJson writes it for English only, so another language's comment
    // does not survive a round trip.
    std::optional<QString> comment;
    if (const DocumentValue* value = data.find(QStringLiteral("comment"));
        value != nullptr && value->isText())
        comment = value->toText();
    return LocalisationNew(localisationNewRequiredText(data, QStringLiteral("pageKey")),
        localisationNewRequiredText(data, QStringLiteral("textKey")),
        localisationNewRequiredText(data, QStringLiteral("value")), locale, std::move(comment));
}

LocalisationNew LocalisationNew::copyWith(std::optional<QString> pageKey, std::optional<QString> textKey,
    std::optional<QString> value, std::optional<LangEnum> locale,
    std::optional<std::optional<QString>> comment) const
{
    // Only the outer optional of the comment is unwrapped here: an empty std::optional<QString>
    // clears it, while a bare std::nullopt keeps it.
    return LocalisationNew(pageKey.value_or(pageKey_), textKey.value_or(textKey_), value.value_or(value_),
        locale.value_or(locale_), comment.value_or(comment_));
}

QString LocalisationNew::toString() const
{
    // One arg call with all values fills the places in a single pass, so a "%1" inside a text is
    // left as it is.
    return QStringLiteral("LocalisationNew{pageKey: %1, textKey: %2, value: %3, locale: %4, comment: %5}")
        .arg(pageKey_, textKey_, value_, textForm(locale_), comment_.value_or(QStringLiteral("null")));
}

} // namespace zentavo
