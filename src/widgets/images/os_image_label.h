#pragma once

#include "model/os_image.h"

class QLabel;
class QWidget;

namespace zentavo::OsImageLabel {

// A device's platform picture as a label: the vector asset through ImageU (its height, tinted
// when the description has a colour), or the device-hub glyph in its colour and size.
QLabel* make(const OsImage& image, QWidget* parent = nullptr);

} // namespace zentavo::OsImageLabel
