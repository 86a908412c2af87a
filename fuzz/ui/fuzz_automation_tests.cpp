// UI test records as staff import them into the testing page (a JSON file of tests), and as the
// test runner reads them back from the store: any bytes either give the tests or a FormatError
// that says why, never both; an import keeps to its limit and gives each test its text fields
// and its list of steps; a test the runner reads has a name and steps, each step either made by
// its kind or refused with a FormatError; and a test exported and read again is the same test.

#include "fuzz/fuzz_target.h"

#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "services/automation_service.h"
#include "ui/automation/test_definition.h"
#include "ui/automation/test_step.h"
#include "ui/automation/test_step_registry.h"

using namespace zentavo;

namespace {

constexpr qint64 automationFuzzNowMs = 1'767'225'600'000;

void checkImport(const QByteArray& bytes)
{
    QList<DocumentMap> tests;
    try {
        tests = AutomationService::newTestsFromUpload(bytes, automationFuzzNowMs);
    } catch (const FormatError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
        return;
    }
    ZENTAVO_FUZZ_CHECK(tests.size() <= 500);
    for (const DocumentMap& test : tests) {
        for (const char* field : { "suiteName", "name" }) {
            const DocumentValue* value = test.find(QString::fromLatin1(field));
            ZENTAVO_FUZZ_CHECK(value && value->isText());
        }
        const DocumentValue* steps = test.find(QStringLiteral("steps"));
        ZENTAVO_FUZZ_CHECK(steps && steps->isList());
    }
}

void checkRunnerRead(const DocumentValue& document, const TestStepRegistry& kinds)
{
    if (!document.isMap())
        return;
    std::optional<TestDefinition> test;
    try {
        test = TestDefinition::fromDynamic(document.toMap(), automationFuzzNowMs);
    } catch (const FormatError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
        return;
    }
    if (!test)
        return;
    ZENTAVO_FUZZ_CHECK(!test->name.isEmpty() && !test->steps.isEmpty());
    for (const TestDefinitionStep& step : test->steps) {
        try {
            ZENTAVO_FUZZ_CHECK(kinds.makeStep(step.id, step.values) != nullptr);
        } catch (const FormatError& error) {
            ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
        }
    }
    const std::optional<TestDefinition> again = TestDefinition::fromDynamic(test->toExportJson(), 0);
    ZENTAVO_FUZZ_CHECK(again && *again == *test);
}

} // namespace

ZENTAVO_FUZZ_TARGET(automation_tests)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    checkImport(bytes);
    DocumentValue parsed;
    try {
        parsed = JsonCodec::parse(bytes);
    } catch (const FormatError&) {
        return 0;
    }
    static const TestStepRegistry kinds = TestStepRegistry::withBuiltIns();
    if (parsed.isList()) {
        for (const DocumentValue& document : parsed.toList())
            checkRunnerRead(document, kinds);
    } else {
        checkRunnerRead(parsed, kinds);
    }
    return 0;
}
