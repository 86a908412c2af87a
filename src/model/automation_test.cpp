#include "model/automation_test.h"

#include "model/record_reading.h"

namespace zentavo {

using RecordReading::optionalOf;

AutomationTest::AutomationTest(Fields fields)
    : fields_(std::move(fields))
{
}

AutomationTest AutomationTest::fromDocumentSnapshot(const QString& id, const DocumentMap& data)
{
    return AutomationTest(Fields {
        .id = id,
        .name = optionalOf<QString>(data, QStringLiteral("name")).value_or(QString()),
        .suiteName = optionalOf<QString>(data, QStringLiteral("suiteName")).value_or(QString()),
        .runOnCI = optionalOf<bool>(data, QStringLiteral("runOnCI")).value_or(false),
        .active = optionalOf<bool>(data, QStringLiteral("active")).value_or(false),
        .version = optionalOf<qint64>(data, QStringLiteral("version")).value_or(0),
        .timestamp = optionalOf<qint64>(data, QStringLiteral("timestamp")).value_or(0),
        .steps = optionalOf<DocumentList>(data, QStringLiteral("steps")).value_or(DocumentList()),
        .status = optionalOf<QString>(data, QStringLiteral("status")).value_or(QStringLiteral("PENDING")),
    });
}

DocumentMap AutomationTest::toJson() const
{
    return DocumentMap {
        { QStringLiteral("name"), fields_.name },
        { QStringLiteral("suiteName"), fields_.suiteName },
        { QStringLiteral("runOnCI"), fields_.runOnCI },
        { QStringLiteral("active"), fields_.active },
        { QStringLiteral("version"), fields_.version },
        { QStringLiteral("timestamp"), fields_.timestamp },
        { QStringLiteral("steps"), DocumentValue(fields_.steps) },
        { QStringLiteral("status"), fields_.status },
    };
}

} // namespace zentavo
