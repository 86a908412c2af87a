#include "ui/main/versions_page.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <stdexcept>

namespace zentavo {

namespace {

struct pageDocumentDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

QString pageAttribute(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

bool pageHasAttribute(xmlNode* node, const char* name)
{
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// Depth first, so the first hit is the first in document order; a loop rather than
// recursion, since a page may nest its elements as deep as it likes.
xmlNode* pageFind(xmlDoc* doc, const QString& platform)
{
    xmlNode* const top = reinterpret_cast<xmlNode*>(doc);
    xmlNode* current = doc->children;
    while (current) {
        if (current->type == XML_ELEMENT_NODE && pageHasAttribute(current, "platform")
            && pageAttribute(current, "platform") == platform)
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
    // Without XML_PARSE_HUGE the parser stops at elements nested 256 deep, and what follows is lost.
    const int options
        = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | XML_PARSE_HUGE;
    std::unique_ptr<xmlDoc, pageDocumentDeleter> doc(
        htmlReadMemory(html.constData(), int(html.size()), nullptr, "UTF-8", options));
    if (!doc) {
        if (html.trimmed().isEmpty())
            return std::nullopt;
        throw std::runtime_error("the page is not HTML");
    }
    xmlNode* element = pageFind(doc.get(), platform);
    if (!element)
        return std::nullopt;
    QHash<QString, QString> attributes;
    for (xmlAttr* attr = element->properties; attr; attr = attr->next)
        attributes.insert(QString::fromUtf8(reinterpret_cast<const char*>(attr->name)),
            pageAttribute(element, reinterpret_cast<const char*>(attr->name)));
    return attributes;
}

} // namespace zentavo
