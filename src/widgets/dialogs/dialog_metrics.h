#pragma once

class QWidget;

namespace zentavo::DialogMetrics {

// The height of the window `context` lies in: what the dialogs call the screen height.
int screenHeight(const QWidget* context);
// The largest content height of a dialog: 57 % of the screen height under a button bar,
// 70 % without one.
int maxDesktopPopupContentHeight(const QWidget* context, bool isNavBar = true);
// A dialog body is at most this wide and 80 % of the screen height tall.
constexpr int maxDialogWidth = 620;
// The width of a confirmation and of the other small dialogs of a few fields.
constexpr int smallDialogWidth = 400;
// The room a small dialog's content keeps from the buttons below it.
constexpr int smallDialogButtonsGap = 16;
// The corner radius of a dialog's white card.
constexpr int cardRadius = 16;
int maxDialogHeight(const QWidget* context);

} // namespace zentavo::DialogMetrics
