#pragma once

#include "widgets/layout/rounded_box.h"

#include <QList>

#include <functional>

class QToolButton;

namespace zentavo {

// Four square icons over the gallery, numbered 1 to 4 from the left: those up to the number
// of columns filled, the first two with a small white cross (fewer than two columns are not
// offered). A tap on icon k asks for max(k, 2) columns.
class GalleryColumnSelector : public RoundedBox {
    Q_OBJECT

public:
    static constexpr int minimumColumns = 2;
    static constexpr int icons = 4;

    GalleryColumnSelector(int columns, std::function<void(int)> onColumns, QWidget* parent = nullptr);

    void setColumns(int columns);
    static QString iconId(int k);

private:
    void refresh();

    int columns_;
    std::function<void(int)> onColumns_;
    QList<QToolButton*> buttons_;
};

} // namespace zentavo
