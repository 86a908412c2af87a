#pragma once

#include "widgets/overlay/blurred_popup.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <optional>

class QWidget;

namespace zentavo::WidgetExtension {

// Shows `content` in a blurred in-window popup of the window `context` lies in; a barrier tap
// does not close it. Completes with what the popup was finished with (nothing when it was
// closed without a result). The popup owns `content`.
QCoro::Task<std::optional<QVariant>> showInPopup(
    QWidget* context, QWidget* content, BlurredPopup::Options options = {});
// The same without waiting: the popup shown, for callers that only need to close it later.
BlurredPopup* openPopup(QWidget* context, QWidget* content, BlurredPopup::Options options = {});
// On the desktop the bottom sheet is a dialog: `content` in a white box, 16 of padding at the
// top, at most 620 wide and 80 % of the window high, corners of radius 16, in a popup.
QCoro::Task<std::optional<QVariant>> showInModalBottomSheet(QWidget* context, QWidget* content);
// Awaits the result of an open popup.
QCoro::Task<std::optional<QVariant>> resultOf(BlurredPopup* popup);

} // namespace zentavo::WidgetExtension
