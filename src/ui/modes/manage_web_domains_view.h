#pragma once

#include "ui/modes/web_domains_view_type.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;

namespace zentavo {

class InputField;
class TableBodyView;

// Edits one of a mode's two domain lists on a working copy: a typed name or web address is
// added as its bare host (refused when it is no domain or already listed), rows are removed at
// once. Apply hands the list back through the popup that shows the editor (adding a typed name
// first, and staying open when that is refused); Cancel and the close icon hand back nothing.
// The editor writes nothing. Rows exist only in and near the viewport.
class ManageWebDomainsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 48;

    ManageWebDomainsView(WebDomainsViewType type, QStringList domains, QWidget* parent = nullptr);

    const QStringList& domains() const { return domains_; }
    const std::optional<QString>& errorText() const { return error_; }
    InputField* input() const { return input_; }
    TableBodyView* list() const { return list_; }

    // Adds the typed text as a domain: true when added, false when refused.
    bool addDomain();
    void removeDomain(const QString& domain);
    // Adds a typed text first; closes with the list unless that was refused.
    void apply();
    void cancel();

private:
    void render();
    QWidget* row(int index, QWidget* parent);

    WebDomainsViewType type_;
    QStringList domains_;
    std::optional<QString> error_;
    InputField* input_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QStackedLayout* listStack_ = nullptr;
    QWidget* emptyMessage_ = nullptr;
    TableBodyView* list_ = nullptr;
};

} // namespace zentavo
