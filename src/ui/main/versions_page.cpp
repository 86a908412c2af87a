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

// Depth first, so the first hit is the first in document order.
xmlNode* pageFind(xmlNode* node, const QString& platform)
{
    for (xmlNode* current = node; current; current = current->next) {
        if (current->type == XML_ELEMENT_NODE && pageHasAttribute(current, "platform")
            && pageAttribute(current, "platform") == platform)
            return current;
        if (xmlNode* inner = pageFind(current->children, platform))
            return inner;
    }
    return nullptr;
}

} // namespace

std::optional<QHash<QString, QString>> VersionsPage::elementByPlatform(
    const QByteArray& html, const QString& platform)
{
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    std::unique_ptr<xmlDoc, pageDocumentDeleter> doc(
        htmlReadMemory(html.constData(), int(html.size()), nullptr, "UTF-8", options));
    if (!doc) {
        if (html.trimmed().isEmpty())
            return std::nullopt;
        throw std::runtime_error("the page is not HTML");
    }
    xmlNode* element = pageFind(xmlDocGetRootElement(doc.get()), platform);
    if (!element)
        return std::nullopt;
    QHash<QString, QString> attributes;
    for (xmlAttr* attr = element->properties; attr; attr = attr->next)
        attributes.insert(QString::fromUtf8(reinterpret_cast<const char*>(attr->name)),
            pageAttribute(element, reinterpret_cast<const char*>(attr->name)));
    return attributes;
}

} // namespace zentavo
