#pragma once

#include <QString>

// Stored markdown turned into HTML by the CommonMark converter (cmark).
namespace zentavo::MarkdownHtml {

// The HTML of the text's inline markdown (emphasis, links, code spans): block syntax at the
// start of a line (headings, lists, quotes, fences, rules, underlines) is kept as text, so the
// whole text reads as one run of paragraphs. Raw HTML is not passed through.
QString inlineToHtml(const QString& markdown);

// Every tag and every character entity of an HTML text removed (entities are not decoded):
// what is left of "<p>Tom &amp; Jerry</p>" is "Tom  Jerry".
QString stripTagsAndEntities(const QString& html);

} // namespace zentavo::MarkdownHtml
