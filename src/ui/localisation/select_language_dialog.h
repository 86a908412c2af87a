#pragma once

#include "foundation/lang_enum.h"

#include <QList>
#include <QWidget>

namespace zentavo {

class ProgressButton;

// Asks which languages to export: one box per language, remembered in the order they were
// ticked. The download button closes with that list (`chosen`, and the popup's result, a list
// of codes) once one is ticked; cancel closes with nothing.
class SelectLanguageDialog : public QWidget {
    Q_OBJECT

public:
    explicit SelectLanguageDialog(QWidget* parent = nullptr);

    const QList<LangEnum>& ticked() const { return ticked_; }
    ProgressButton* downloadButton() const { return download_; }

Q_SIGNALS:
    void chosen(const QList<zentavo::LangEnum>& languages);

private:
    void toggle(LangEnum language, bool on);

    QList<LangEnum> ticked_;
    ProgressButton* download_ = nullptr;
};

} // namespace zentavo
