#pragma once

#include "foundation/lang_enum.h"
#include "foundation/value_stream_controller.h"

#include <QString>
#include <QTranslator>

#include <memory>
#include <optional>

namespace zentavo {

// Qt's own texts (the standard buttons, the file dialog, the context menus of text fields) in
// the selected language: Qt's translation catalogue "qtbase_<language>" from Qt's translations
// folder, installed into the application and exchanged whenever the selected language
// changes. English, and a language whose catalogue is not installed, show Qt's English.
class QtCatalogue {
public:
    // Follows the selected language from now on, the current one first.
    QtCatalogue();
    ~QtCatalogue();
    QtCatalogue(const QtCatalogue&) = delete;
    QtCatalogue& operator=(const QtCatalogue&) = delete;

    // Installs the catalogue of the language in place of the one installed; true when one is
    // installed now.
    bool switchTo(LangEnum language);
    // The language whose catalogue is installed, nothing while Qt speaks English.
    std::optional<LangEnum> installed() const { return installed_; }

    // Where Qt's catalogues lie.
    static QString folder();

private:
    std::unique_ptr<QTranslator> translator_;
    std::optional<LangEnum> installed_;
    std::optional<ValueStreamController<LangEnum>::Handle> listener_;
};

} // namespace zentavo
