#include "app/qt_catalogue.h"

#include "foundation/language_state.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace zentavo {

QtCatalogue::QtCatalogue()
{
    listener_ = LanguageState::selectedLangStreamController().listen(
        [this](const std::optional<LangEnum>& language) { switchTo(language.value_or(LangEnum::EN)); });
}

QtCatalogue::~QtCatalogue()
{
    if (listener_)
        LanguageState::selectedLangStreamController().removeListener(*listener_);
    switchTo(LangEnum::EN);
}

QString QtCatalogue::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool QtCatalogue::switchTo(LangEnum language)
{
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
        installed_.reset();
    }
    if (language == LangEnum::EN)
        return false;
    auto translator = std::make_unique<QTranslator>();
    // By the language's locale, so Portuguese finds Qt's Brazilian catalogue ("qtbase_pt_BR").
    if (!translator->load(QLocale(code(language)), QStringLiteral("qtbase"), QStringLiteral("_"), folder()))
        return false;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    installed_ = language;
    return true;
}

} // namespace zentavo
