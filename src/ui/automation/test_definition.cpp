/*
 * Converts a stored test document into a TestDefinition and back into its exported map. Reading
 * sorts bad input three ways: a test without a name or steps gives nothing, a field of an unusable
 * kind throws, and a doubtful version, flag or timestamp falls back to a default. The helpers each
 * read one field, and fromDynamic puts their results together.
 */
#include "ui/automation/test_definition.h"

#include "foundation/format_error.h"
#include "services/uuid_service.h"

#include <cmath>

namespace zentavo {

namespace {

// The value must not be a null pointer; callers test for missing and null values first.
QString definitionText(const DocumentValue* value, const QString& field)
{
    if (!value->isText())
        throw FormatError(QStringLiteral("\"%1\" is not a text").arg(field));
    return value->toText();
}

qint64 definitionVersion(const DocumentValue* value)
{
    if (!value)
        return 1;
    if (value->isInteger())
        return value->toInteger();
    if (value->isDouble()) {
        // Beyond 2^53 a double no longer holds every whole number.
        const double number = value->toDouble();
        // Only whole numbers count: 3.0 gives 3, while 3.5 falls through to the default of 1.
        if (std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 9.0e15)
            return static_cast<qint64>(number);
    }
    if (value->isText()) {
        bool ok = false;
        // Whole numbers only, with spaces around them allowed: " 7 " gives 7, but "7.5" gives 1.
        const qint64 number = value->toText().trimmed().toLongLong(&ok);
        if (ok)
            return number;
    }
    return 1;
}

bool definitionActive(const DocumentValue* value)
{
    if (!value)
        return true;
    if (value->isBool())
        return value->toBool();
    if (value->isText()) {
        // The text is not trimmed, so "YES" is true but " yes " is false, as is the text "1".
        const QString text = value->toText().toLower();
        return text == QLatin1String("true") || text == QLatin1String("yes");
    }
    // Any other value that is present reads as false, an explicit null included; only an absent
    // field means true.
    return value->isInteger() && value->toInteger() == 1;
}

// The index counts from zero, so an error about "Step 0" means the first step. Null arguments or a
// null image are treated as absent.
TestDefinitionStep definitionStep(const DocumentValue& value, qsizetype index)
{
    if (!value.isMap())
        throw FormatError(QStringLiteral("Step %1 is not an object").arg(index));
    const DocumentMap& step = value.toMap();
    TestDefinitionStep read;
    const DocumentValue* id = step.find(QStringLiteral("id"));
    read.id = id && !id->isNull() ? definitionText(id, QStringLiteral("id")) : UUIDService::instance().v4();
    if (const DocumentValue* values = step.find(QStringLiteral("values")); values && !values->isNull()) {
        if (!values->isMap())
            throw FormatError(QStringLiteral("The values of step %1 are not an object").arg(index));
        read.values = values->toMap();
    }
    if (const DocumentValue* image = step.find(QStringLiteral("image")); image && !image->isNull())
        read.image = definitionText(image, QStringLiteral("image"));
    return read;
}

} // namespace

std::optional<TestDefinition> TestDefinition::fromDynamic(const DocumentMap& data, qint64 loadTimeMs)
{
    const DocumentValue* name = data.find(QStringLiteral("name"));
    const DocumentValue* steps = data.find(QStringLiteral("steps"));
    // Comes before the kind checks, so a document lacking either field is passed over quietly even
    // if the other one is malformed.
    if (!name || name->isNull() || !steps || steps->isNull())
        return std::nullopt;
    TestDefinition test;
    test.name = definitionText(name, QStringLiteral("name"));
    if (!steps->isList())
        throw FormatError(QStringLiteral("\"steps\" is not a list"));
    // Emptiness is tested after the kinds, so an empty name beside a "steps" that is not a list
    // throws instead of giving nothing.
    if (test.name.isEmpty() || steps->toList().isEmpty())
        return std::nullopt;
    if (const DocumentValue* suite = data.find(QStringLiteral("suiteName")); suite && !suite->isNull())
        test.suiteName = definitionText(suite, QStringLiteral("suiteName"));
    test.version = definitionVersion(data.find(QStringLiteral("version")));
    test.active = definitionActive(data.find(QStringLiteral("active")));
    const DocumentValue* timestamp = data.find(QStringLiteral("timestamp"));
    // A timestamp that is not an integer, numeric text included, is replaced by the load time
    // without an error.
    test.timestamp = timestamp && timestamp->isInteger() ? timestamp->toInteger() : loadTimeMs;
    qsizetype index = 0;
    // One unreadable step throws out of the loop, so a test is never returned with some of its
    // steps left out.
    for (const DocumentValue& step : steps->toList())
        test.steps.append(definitionStep(step, index++));
    return test;
}

DocumentMap TestDefinition::toExportJson() const
{
    DocumentList exported;
    for (const TestDefinitionStep& step : steps) {
        DocumentMap form { { QStringLiteral("id"), step.id } };
        if (step.image)
            form.insert(QStringLiteral("image"), *step.image);
        if (!step.values.isEmpty())
            form.insert(QStringLiteral("values"), step.values);
        exported.append(form);
    }
    // A missing suite is written as null, which fromDynamic reads back as none; likewise,
    // arguments left out above come back as an empty map.
    return DocumentMap {
        { QStringLiteral("active"), active },
        { QStringLiteral("name"), name },
        { QStringLiteral("steps"), DocumentValue(exported) },
        { QStringLiteral("suiteName"), suiteName ? DocumentValue(*suiteName) : DocumentValue() },
        { QStringLiteral("timestamp"), timestamp },
        { QStringLiteral("version"), version },
    };
}

} // namespace zentavo
