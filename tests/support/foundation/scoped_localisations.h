#pragma once

#include "foundation/lang_enum.h"
#include "foundation/language_state.h"

#include <QList>
#include <QString>

#include <tuple>

namespace zentavo::testing {

// Installs text tables and a selected language for one test and puts back what was there.
class ScopedLocalisations {
public:
    // Rows are (page key, text key, value).
    using Rows = QList<std::tuple<QString, QString, QString>>;

    ScopedLocalisations(
        const Rows& defaultRows = {}, const Rows& selectedRows = {}, LangEnum selected = LangEnum::EN);
    ~ScopedLocalisations();
    ScopedLocalisations(const ScopedLocalisations&) = delete;
    ScopedLocalisations& operator=(const ScopedLocalisations&) = delete;

    static LocalisationTable table(const Rows& rows, LangEnum language);

    void setDefault(const Rows& rows);
    void setSelected(const Rows& rows, LangEnum language);

private:
    LocalisationTable savedDefault_;
    LocalisationTable savedSelected_;
    LangEnum savedLanguage_;
};

} // namespace zentavo::testing
