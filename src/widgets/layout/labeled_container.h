#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace zentavo {

// A caption above a view, as the narrow table's cards label each cell.
class LabeledContainer : public QWidget {
    Q_OBJECT
public:
    LabeledContainer(const QString& label, QWidget* child, QWidget* parent = nullptr);

    // With a label, a container of the label and the view; without, the view itself.
    static QWidget* wrapLabel(QWidget* view, const std::optional<QString>& label);
};

} // namespace zentavo
