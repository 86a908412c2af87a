#include "model/session_info.h"

#include "foundation/document_cast.h"
#include "foundation/parsing_utils.h"
#include "foundation/text_form.h"

namespace zentavo {

namespace {
const QString kProfile = QStringLiteral("profileMplr");
const QString kConcurrency = QStringLiteral("concurrencyMplr");
const QString sessionInfoIllegal = QStringLiteral("illegalTimeMplr");
const QString sessionInfoNote = QStringLiteral("note");
} // namespace

SessionInfo::SessionInfo(
    double profileMplr, double concurrencyMplr, double illegalTimeMplr, std::optional<QString> note)
    : profileMplr_(profileMplr)
    , concurrencyMplr_(concurrencyMplr)
    , illegalTimeMplr_(illegalTimeMplr)
    , note_(std::move(note))
{
}

SessionInfo SessionInfo::fromJson(const DocumentMap& map)
{
    return SessionInfo(ParsingUtils::parseDouble(map, kProfile, 1.0),
        ParsingUtils::parseDouble(map, kConcurrency, 1.0),
        ParsingUtils::parseDouble(map, sessionInfoIllegal, 1.0),
        ParsingUtils::parseStringNullable(map, sessionInfoNote));
}

DocumentMap SessionInfo::toMap() const
{
    return DocumentMap { { kProfile, profileMplr_ }, { kConcurrency, concurrencyMplr_ },
        { sessionInfoIllegal, illegalTimeMplr_ }, { sessionInfoNote, toDocumentValue(note_) } };
}

SessionInfo SessionInfo::copyWith(Changes changes) const
{
    return SessionInfo(changes.profileMplr.value_or(profileMplr_),
        changes.concurrencyMplr.value_or(concurrencyMplr_),
        changes.illegalTimeMplr.value_or(illegalTimeMplr_), changes.note ? changes.note : note_);
}

QString SessionInfo::toString() const
{
    return QStringLiteral("SessionInfo{profileMplr: %1, concurrencyMplr: %2, illegalTimeMplr: %3, note: %4}")
        .arg(textFormOf(profileMplr_), textFormOf(concurrencyMplr_), textFormOf(illegalTimeMplr_),
            textFormOf(note_));
}

} // namespace zentavo
