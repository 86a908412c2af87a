/*
 * Turns the markdown of learning-card steps into plain text and looks a query up in it without
 * regard to letter case. The constructor does the costly part once: plainText renders and strips
 * the markdown, then fold pairs the text with its case-folded form and a map back to the plain
 * positions. A search folds only the query and runs snippetIn over the prepared steps, so it makes
 * no new HTML. Positions are QString indices in UTF-16 units, and the small helpers step over them
 * by whole characters so that a cut can't split a surrogate pair.
 */
#include "ui/learning_cards/learning_card_search.h"

#include <QRegularExpression>

#include <cmark.h>

#include <cstdlib>

namespace zentavo {

namespace {

// The entities the HTML renderer writes, and numeric ones.
QString decodeEntities(const QString& text)
{
    // The captured name leaves out "&" and ";", so "&#x41;" gives "#x41", whose digits start at
    // index 2, and "&#65;" gives "#65", whose digits start at index 1. Both decode to "A".
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = entity.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(from, match.capturedStart() - from);
        const QString name = match.captured(1);
        QString decoded;
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool hex
                = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // Zero, values above 0x10FFFF and the surrogate range are no characters, and a number
            // too large for uint clears ok. In these cases decoded stays null and the entity is
            // kept as written.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t point = code;
                decoded = QString::fromUcs4(&point, 1);
            }
        } else if (name == QLatin1String("amp")) {
            decoded = QStringLiteral("&");
        } else if (name == QLatin1String("lt")) {
            decoded = QStringLiteral("<");
        } else if (name == QLatin1String("gt")) {
            decoded = QStringLiteral(">");
        } else if (name == QLatin1String("quot")) {
            decoded = QStringLiteral("\"");
        } else if (name == QLatin1String("apos")) {
            decoded = QStringLiteral("'");
        } else if (name == QLatin1String("nbsp")) {
            decoded = QString(QChar(0x00A0));
        }
        // An entity the renderer never writes is left as it stands.
        result += decoded.isNull() ? match.captured(0) : decoded;
        from = match.capturedEnd();
    }
    result += text.mid(from);
    return result;
}

// The start of the character at or before `at` (never inside a surrogate pair).
qsizetype characterStart(const QString& text, qsizetype at)
{
    // The neighbouring unit is checked too, so a lone low surrogate counts as a character of its
    // own.
    if (at > 0 && at < text.size() && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate())
        return at - 1;
    return at;
}

// `count` whole characters back from `at`, or the text's start.
qsizetype charactersBack(const QString& text, qsizetype at, int count)
{
    qsizetype position = at;
    for (int i = 0; i < count && position > 0; ++i) {
        --position;
        position = characterStart(text, position);
    }
    return position;
}

// `count` whole characters on from `at`, or the text's end.
qsizetype charactersOn(const QString& text, qsizetype at, int count)
{
    qsizetype position = at;
    for (int i = 0; i < count && position < text.size(); ++i) {
        const bool pair = text.at(position).isHighSurrogate() && position + 1 < text.size()
            && text.at(position + 1).isLowSurrogate();
        position += pair ? 2 : 1;
    }
    return position;
}

} // namespace

LearningCardSearch::LearningCardSearch(const QList<LearningCard>& cards)
{
    cards_.reserve(cards.size());
    for (const LearningCard& card : cards) {
        Card prepared { card, {} };
        // The index is stored with the text because a match must name its step when the result is
        // opened.
        for (int i = 0; i < card.steps().size(); ++i)
            prepared.steps.append(Step { fold(plainText(card.steps().at(i).first().text())), i });
        cards_.append(std::move(prepared));
    }
}

QString LearningCardSearch::plainText(const QString& markdown)
{
    const QByteArray source = markdown.toUtf8();
    char* rendered
        = cmark_markdown_to_html(source.constData(), static_cast<size_t>(source.size()), CMARK_OPT_DEFAULT);
    QString html = QString::fromUtf8(rendered);
    // The renderer hands over a malloc'ed buffer. It is freed here, after fromUtf8 has copied it.
    std::free(rendered);
    html += QLatin1Char('\n');
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    html.remove(tags);
    // Entities are decoded after the tags are gone, so a decoded "<" is never taken for one.
    return decodeEntities(html);
}

LearningCardSearch::Folded LearningCardSearch::fold(const QString& plain)
{
    // origin gets exactly one entry for each unit of folded, which lets snippetIn use a folded
    // position as an index into it.
    Folded result { plain, {}, {} };
    result.folded.reserve(plain.size());
    result.origin.reserve(plain.size());
    qsizetype at = 0;
    while (at < plain.size()) {
        const QChar unit = plain.at(at);
        if (unit.unicode() < 0x80) {
            // Plain ASCII folds to one unit: no text is made for it.
            result.folded += QChar(
                unit.unicode() >= 'A' && unit.unicode() <= 'Z' ? unit.unicode() + 32 : unit.unicode());
            result.origin.append(int(at));
            ++at;
            continue;
        }
        const qsizetype next = charactersOn(plain, at, 1);
        // The folded length may differ from the original, so every folded unit records the start
        // of its source character. A surrogate pair at 4 that folds to two units adds 4 twice.
        const QString folded = plain.mid(at, next - at).toCaseFolded();
        result.folded += folded;
        for (qsizetype i = 0; i < folded.size(); ++i)
            result.origin.append(int(at));
        at = next;
    }
    return result;
}

std::optional<QString> LearningCardSearch::snippetIn(const Folded& text, const QString& foldedQuery)
{
    if (foldedQuery.isEmpty())
        return std::nullopt;
    // For the plain text "Big Cat" and the folded query "cat", found is 4 and the last matched
    // unit comes from 6, so end is 7. The result is "...Big **Cat**...".
    const qsizetype found = text.folded.indexOf(foldedQuery);
    if (found < 0)
        return std::nullopt;
    // The occurrence in the plain text covers every character its folded units came from.
    const qsizetype start = text.origin.at(found);
    const qsizetype end = charactersOn(text.plain, text.origin.at(found + foldedQuery.size() - 1), 1);
    // The context stops at the text's ends, but the dots are added even when nothing was cut off.
    const qsizetype before = charactersBack(text.plain, start, snippetContext);
    const qsizetype after = charactersOn(text.plain, end, snippetContext);
    return QStringLiteral("...") + text.plain.mid(before, start - before) + QStringLiteral("**")
        + text.plain.mid(start, end - start) + QStringLiteral("**") + text.plain.mid(end, after - end)
        + QStringLiteral("...");
}

std::optional<QString> LearningCardSearch::snippet(const QString& plain, const QString& query)
{
    return snippetIn(fold(plain), fold(query).folded);
}

QList<LearningCardSearch::Result> LearningCardSearch::search(const QString& query) const
{
    QList<Result> results;
    const QString folded = fold(query).folded;
    // Stops before the loop, since an empty query matches no step.
    if (folded.isEmpty())
        return results;
    for (const Card& card : cards_) {
        QList<Match> matches;
        for (const Step& step : card.steps) {
            if (std::optional<QString> found = snippetIn(step.text, folded))
                matches.append(Match { std::move(*found), step.index });
        }
        if (!matches.isEmpty())
            results.append(Result { card.card, std::move(matches) });
    }
    return results;
}

} // namespace zentavo
