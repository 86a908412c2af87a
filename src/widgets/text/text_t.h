#pragma once

#include "widgets/theme/kit_text_style.h"

#include <QLabel>
#include <optional>

namespace zentavo {

// A text under a test id, in a kit text style.
class TextT : public QLabel {
    Q_OBJECT

public:
    TextT(const std::optional<QString>& id, const QString& text,
        std::optional<KitTextStyle> style = std::nullopt, QWidget* parent = nullptr);
};

} // namespace zentavo
