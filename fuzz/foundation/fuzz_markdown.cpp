// Stored markdown (release notes, learning cards, surveys: texts from outside the program)
// through the inline renderer and the tag stripper: no raw HTML comes through as markup, no
// link leads to a script, and stripping leaves no tag.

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
