#pragma once

class QLabel;
class QWidget;

namespace zentavo {

// The token and free-time pictures the session views set beside their amounts.
class SessionPictures {
public:
    static constexpr int smallWidth = 20;

    SessionPictures() = delete;

    // At `width`, or at the picture's own size for 0.
    static QLabel* token(int width, QWidget* parent = nullptr);
    static QLabel* free(int width, QWidget* parent = nullptr);
};

} // namespace zentavo
