#pragma once

#include "widgets/theme/kit_text_style.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace zentavo {

// Two lines with a label between them (the "or" between sign-in choices): each line fills its
// side and keeps 10 px from the label.
class HorizontalOrLine : public QWidget {
    Q_OBJECT

public:
    explicit HorizontalOrLine(const QString& label, double thickness = 1,
        std::optional<KitTextStyle> style = std::nullopt, QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    QWidget* leftLine() const { return left_; }
    QWidget* rightLine() const { return right_; }

private:
    QLabel* label_;
    QWidget* left_;
    QWidget* right_;
};

} // namespace zentavo
