#pragma once

#include "foundation/value_stream_controller.h"
#include "model/avatar.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

struct MainScreenServices;

// The screen of "/main" and of every section of the parent console on the PC. It connects the
// desktop engine to the screen (process supervision, and the lock requests of the session
// engine, which reach the host through a callback that outlives this screen) and then shows,
// for the first avatar selected, the parent's dashboard shell or the child's dashboard. A
// later change of avatar does not change it: changing user or mode builds a new main screen.
class DesktopMainScreen : public QWidget {
    Q_OBJECT

public:
    explicit DesktopMainScreen(const MainScreenServices& services, QWidget* parent = nullptr);
    ~DesktopMainScreen() override;

    const std::optional<Avatar>& heldAvatar() const { return avatar_; }
    // The view shown: the waiting screen, the shell or the child's dashboard.
    QWidget* content() const { return content_; }

private:
    void listenForAvatar();
    void setAvatar(const std::optional<Avatar>& avatar);
    void build();

    const MainScreenServices& services_;
    std::optional<Avatar> avatar_;
    ValueStreamController<Avatar>::Handle avatarListener_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace zentavo
