// Stored markdown (release notes, learning cards, surveys: texts from outside the program)
// through the inline renderer and the tag stripper: no raw HTML comes through as markup, no
// link leads to a script, and stripping leaves no tag.
//
// scripts/fuzz.sh runs it with ASan's malloc_context_size=2 (markdown.asan): the parser, a
// library built without the sanitizers, recurses deeply, and ASan keeps every distinct
// allocation stack it records for the whole run; at the default depth that store alone grew
// past a gigabyte in ten minutes and a longer run ended as out of memory.

#include "fuzz/fuzz_target.h"

#include "foundation/markdown_html.h"

#include <QRegularExpression>

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(markdown)
{
    const QString markdown = fuzz::text(data, size);
    const QString html = MarkdownHtml::inlineToHtml(markdown);
    // Markup that runs or embeds something: script-like elements, event attributes inside a
    // tag, and links to scripts. (Pictures are plain markdown and shown by nobody here.)
    static const QRegularExpression dangerous(
        QStringLiteral("<\\s*/"
                       "?\\s*(script|iframe|object|embed|style|svg|math)\\b|<[a-z][a-z0-9]*(\\s+[a-z-]+=\"[^"
                       "\"]*\")*\\s+on[a-z]+\\s*=|"
                       "(href|src)\\s*=\\s*\"\\s*(javascript|vbscript|data):"),
        QRegularExpression::CaseInsensitiveOption);
    ZENTAVO_FUZZ_CHECK(!html.contains(dangerous));
    static const QRegularExpression tag(QStringLiteral("<[a-zA-Z/][^>]*>"));
    ZENTAVO_FUZZ_CHECK(!MarkdownHtml::stripTagsAndEntities(html).contains(tag));
    return 0;
}
