#include "ui/main/versions_page.h"

#include <QLibrary>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>

#include <memory>
#include <stdexcept>

namespace zentavo {

namespace {

// libxml2, loaded for one reading of a page and unloaded after it: linked into the program it
// kept about a megabyte resident in every session, and only the update check reads HTML, once
// an hour.
class HtmlParser {
public:
    // Throws std::runtime_error when the library cannot be loaded.
    HtmlParser()
    {
        if (!library_.load())
            throw std::runtime_error(
                "the HTML parser cannot be loaded: " + library_.errorString().toStdString());
        const auto memGet = reinterpret_cast<decltype(&xmlMemGet)>(library_.resolve("xmlMemGet"));
        readMemory = reinterpret_cast<decltype(readMemory)>(library_.resolve("htmlReadMemory"));
        freeDoc = reinterpret_cast<decltype(freeDoc)>(library_.resolve("xmlFreeDoc"));
        getProp = reinterpret_cast<decltype(getProp)>(library_.resolve("xmlGetProp"));
        hasProp = reinterpret_cast<decltype(hasProp)>(library_.resolve("xmlHasProp"));
        if (!memGet || !readMemory || !freeDoc || !getProp || !hasProp
            || memGet(&freeMemory, nullptr, nullptr, nullptr) != 0 || !freeMemory) {
            library_.unload();
            throw std::runtime_error("the HTML parser's library lacks its functions");
        }
    }
    ~HtmlParser() { library_.unload(); }
    HtmlParser(const HtmlParser&) = delete;
    HtmlParser& operator=(const HtmlParser&) = delete;

    decltype(&htmlReadMemory) readMemory = nullptr;
    decltype(&xmlFreeDoc) freeDoc = nullptr;
    decltype(&xmlGetProp) getProp = nullptr;
    decltype(&xmlHasProp) hasProp = nullptr;
    // The library's own deallocator, for what it allocated (its xmlFree is a variable).
    xmlFreeFunc freeMemory = nullptr;

private:
    QLibrary library_ { QStringLiteral(ZENTAVO_LIBXML2_LIBRARY) };
};

QString pageAttribute(const HtmlParser& parser, xmlNode* node, const char* name)
{
    xmlChar* value = parser.getProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    parser.freeMemory(value);
    return text;
}

bool pageHasAttribute(const HtmlParser& parser, xmlNode* node, const char* name)
{
    return parser.hasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// Depth first, so the first hit is the first in document order; a loop rather than
// recursion, since a page may nest its elements as deep as it likes.
xmlNode* pageFind(const HtmlParser& parser, xmlDoc* doc, const QString& platform)
{
    xmlNode* const top = reinterpret_cast<xmlNode*>(doc);
    xmlNode* current = doc->children;
    while (current) {
        if (current->type == XML_ELEMENT_NODE && pageHasAttribute(parser, current, "platform")
            && pageAttribute(parser, current, "platform") == platform)
            return current;
        if (current->type == XML_ELEMENT_NODE && current->children) {
            current = current->children;
            continue;
        }
        while (current && current != top && !current->next)
            current = current->parent;
        if (!current || current == top)
            return nullptr;
        current = current->next;
    }
    return nullptr;
}

} // namespace

std::optional<QHash<QString, QString>> VersionsPage::elementByPlatform(
    const QByteArray& html, const QString& platform)
{
    const HtmlParser parser;
    const auto freeDoc = [&parser](xmlDoc* doc) { parser.freeDoc(doc); };
    // Without XML_PARSE_HUGE the parser stops at elements nested 256 deep, and what follows is lost.
    const int options
        = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | XML_PARSE_HUGE;
    std::unique_ptr<xmlDoc, decltype(freeDoc)> doc(
        parser.readMemory(html.constData(), int(html.size()), nullptr, "UTF-8", options), freeDoc);
    if (!doc) {
        if (html.trimmed().isEmpty())
            return std::nullopt;
        throw std::runtime_error("the page is not HTML");
    }
    xmlNode* element = pageFind(parser, doc.get(), platform);
    if (!element)
        return std::nullopt;
    QHash<QString, QString> attributes;
    for (xmlAttr* attr = element->properties; attr; attr = attr->next)
        attributes.insert(QString::fromUtf8(reinterpret_cast<const char*>(attr->name)),
            pageAttribute(parser, element, reinterpret_cast<const char*>(attr->name)));
    return attributes;
}

} // namespace zentavo
