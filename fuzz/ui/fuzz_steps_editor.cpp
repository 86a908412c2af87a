// The testing page's steps editor (JsonStepsEditor) over the two forms it reads: the text a
// member of staff types or pastes as a test's steps, and a stored test's steps as the store
// keeps them (the store's encoded document, whose "steps" the editor opens with). The input's
// first byte picks the form, the rest is the text or the stored document.
//
// What must hold: a text decodes to a list of steps or to nothing, never an exception, and a
// list decoded is shown (as the editor writes it) and decoded again as the same list. An editor
// opened on stored steps never throws; when it takes its text as valid, the steps it reports
// (and the dialog would save) are the stored steps, and when it does not, it says so.

#include "fuzz/fuzz_target.h"

#include "cloud/value_codec.h"
#include "foundation/document_value.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"
#include "ui/testing/json_steps_editor.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

using namespace zentavo;

namespace {

bool ensureWidgets()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "zentavo-fuzz";
        static char* argv[] = { name, nullptr };
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static const auto* app = new QApplication(argc, argv);
        (void)app;
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void typed(const QString& text)
{
    std::optional<DocumentList> steps;
    try {
        steps = JsonStepsEditor::decode(text);
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"the steps editor let an exception out");
    }
    std::optional<DocumentValue> parsed;
    try {
        parsed = JsonCodec::parse(text.toUtf8());
    } catch (const Exception&) {
    }
    ZENTAVO_FUZZ_CHECK(steps.has_value() == (parsed && parsed->isList()));
    if (!steps)
        return;
    ZENTAVO_FUZZ_CHECK(DocumentValue(*steps) == *parsed);
    const QString shown = QString::fromUtf8(JsonCodec::serialize(DocumentValue(*steps), true));
    const std::optional<DocumentList> again = JsonStepsEditor::decode(shown);
    ZENTAVO_FUZZ_CHECK(again && DocumentValue(*again) == DocumentValue(*steps));
    ZENTAVO_FUZZ_CHECK(QString::fromUtf8(JsonCodec::serialize(DocumentValue(*again), true)) == shown);
}

void stored(const QByteArray& bytes)
{
    DocumentList steps;
    try {
        const DocumentMap document = ValueCodec::decodeDocument(bytes);
        const DocumentValue* value = document.find(QStringLiteral("steps"));
        if (!value || !value->isList())
            return;
        steps = value->toList();
    } catch (const Exception&) {
        return;
    }
    if (!ensureWidgets())
        return;
    std::optional<DocumentList> reported;
    try {
        JsonStepsEditor editor(steps);
        QObject::connect(&editor, &JsonStepsEditor::stepsChanged,
            [&reported](const DocumentList& given) { reported = given; });
        editor.reportCurrent();
        if (editor.isValid()) {
            ZENTAVO_FUZZ_CHECK(reported && DocumentValue(*reported) == DocumentValue(steps));
            ZENTAVO_FUZZ_CHECK(JsonStepsEditor::decode(editor.editor()->toPlainText()).has_value());
        } else {
            ZENTAVO_FUZZ_CHECK(!reported);
            const QLabel* said = editor.findChild<QLabel*>(QStringLiteral("tid_automation_steps_invalid"));
            ZENTAVO_FUZZ_CHECK(said && !said->isHidden() && !said->text().isEmpty());
        }
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"the steps editor let an exception out of stored steps");
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(steps_editor)
{
    if (size < 1)
        return 0;
    if (data[0] % 2 == 0)
        typed(fuzz::text(data + 1, size - 1));
    else
        stored(fuzz::bytes(data + 1, size - 1));
    return 0;
}
