/*
 * Moves an activity's content between document maps and a Fields struct that the object holds by
 * value. fromJson fills a fresh Fields and wraps it only once the reads have succeeded, so a
 * failing read leaves no half-filled instance. copyWith works on a copy in the same way, which
 * keeps the source unchanged. Name and description exist in an own and a localized form; OwnText
 * decides what copyWith stores and what the display methods show.
 */
#include "model/activity_instance.h"

#include "foundation/text_form.h"
#include "model/own_text.h"
#include "model/record_lists.h"
#include "model/record_reading.h"

namespace zentavo {

using RecordReading::optionalOf;
using RecordReading::required;

ActivityInstance::ActivityInstance(Fields fields)
    : f_(std::move(fields))
{
}

ActivityInstance ActivityInstance::fromJson(const DocumentMap& map)
{
    Fields f;
    // Both checklist forms are appended to one list without removing duplicates, so a text present
    // in both gives two entries.
    for (const auto& [text, ticked] : required<DocumentMap>(map, QStringLiteral("checklist")))
        f.checklist.append(
            CheckEntry(text, fromDocumentValue<std::optional<bool>>(&ticked, QStringLiteral("checklist"))));
    if (const auto ordered = optionalOf<QList<DocumentMap>>(map, QStringLiteral("checklistOrdered")))
        for (const DocumentMap& entry : *ordered)
            f.checklist.append(CheckEntry::fromJson(entry));
    f.autoApproval = required<bool>(map, QStringLiteral("autoApproval"));
    f.multiply = required<qint64>(map, QStringLiteral("multiply"));
    f.name = required<QString>(map, QStringLiteral("name"));
    f.quantity = required<qint64>(map, QStringLiteral("quantity"));
    f.description = optionalOf<QString>(map, QStringLiteral("description")).value_or(QString());
    f.localizedName = optionalOf<QString>(map, QStringLiteral("localizedName")).value_or(QString());
    f.localizedDescription
        = optionalOf<QString>(map, QStringLiteral("localizedDescription")).value_or(QString());
    // Unlike the texts above, img keeps its absence, so no picture and an empty picture text
    // remain different values.
    f.img = optionalOf<QString>(map, QStringLiteral("img"));
    f.requireEvidence = optionalOf<bool>(map, QStringLiteral("requireEvidence")).value_or(false);
    f.noBonus = optionalOf<bool>(map, QStringLiteral("noBonus")).value_or(false);
    return ActivityInstance(std::move(f));
}

DocumentMap ActivityInstance::forRequest() const
{
    // "checklist" goes out as an empty map because fromJson requires the key, and filling it as
    // well would double the checklist on the next read: two entries written under both keys would
    // come back as four.
    return DocumentMap {
        { QStringLiteral("autoApproval"), f_.autoApproval },
        { QStringLiteral("checklist"), DocumentMap {} },
        { QStringLiteral("checklistOrdered"), forRequestList(f_.checklist) },
        { QStringLiteral("multiply"), f_.multiply },
        { QStringLiteral("name"), f_.name },
        { QStringLiteral("description"), f_.description },
        { QStringLiteral("img"), toDocumentValue(f_.img) },
        { QStringLiteral("quantity"), f_.quantity },
        { QStringLiteral("localizedName"), f_.localizedName },
        { QStringLiteral("localizedDescription"), f_.localizedDescription },
        { QStringLiteral("requireEvidence"), f_.requireEvidence },
        { QStringLiteral("noBonus"), f_.noBonus },
    };
}

ActivityInstance ActivityInstance::copyWith(Changes c) const
{
    Fields f = f_;
    if (c.autoApproval)
        f.autoApproval = *c.autoApproval;
    if (c.checklist)
        f.checklist = *c.checklist;
    // img is tested as a callable: an empty function keeps the picture, while one returning
    // std::nullopt clears it. Calling an empty one would throw std::bad_function_call.
    if (c.img)
        f.img = c.img();
    if (c.multiply)
        f.multiply = *c.multiply;
    if (c.noBonus)
        f.noBonus = *c.noBonus;
    if (c.requireEvidence)
        f.requireEvidence = *c.requireEvidence;
    if (c.localizedName)
        f.localizedName = *c.localizedName;
    if (c.localizedDescription)
        f.localizedDescription = *c.localizedDescription;
    // These two come after the localized texts because stored() is given the copy's localizedName
    // and localizedDescription together with the old own text. Run earlier, it would be given the
    // localized texts of the previous instance.
    f.name = OwnText::stored(c.name, f_.name, f.localizedName);
    f.description = OwnText::stored(c.description, f_.description, f.localizedDescription);
    return ActivityInstance(std::move(f));
}

QString ActivityInstance::displayName() const
{
    return OwnText::display(f_.name, f_.localizedName);
}

QString ActivityInstance::displayDescription() const
{
    return OwnText::display(f_.description, f_.localizedDescription);
}

QString ActivityInstance::toString() const
{
    const QStringList parts {
        QStringLiteral("autoApproval: ") + textFormOf(f_.autoApproval),
        QStringLiteral("checklist: ") + textFormOf(f_.checklist),
        QStringLiteral("multiply: ") + QString::number(f_.multiply),
        QStringLiteral("name: ") + f_.name,
        QStringLiteral("description: ") + f_.description,
        QStringLiteral("img: ") + textFormOf(f_.img),
        QStringLiteral("quantity: ") + QString::number(f_.quantity),
        QStringLiteral("localizedName: ") + f_.localizedName,
        QStringLiteral("localizedDescription: ") + f_.localizedDescription,
        QStringLiteral("requireEvidence: ") + textFormOf(f_.requireEvidence),
        QStringLiteral("noBonus: ") + textFormOf(f_.noBonus),
    };
    return QStringLiteral("ActivityInstance{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace zentavo
