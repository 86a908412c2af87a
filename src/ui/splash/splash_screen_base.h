#pragma once

#include "foundation/lang_enum.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

namespace zentavo {

class SplashFrame;
struct SplashServices;

// What the desktop and the web splash share: the look, loading the texts before anything
// else (a built-in line says so in the selected language, since the texts are not there yet),
// then the sign-in check of the subclass, and the way to the sign-in screens. Results that
// arrive after the splash left the screen are dropped; a splash that a page was laid over
// before it was done (the test runner's report, pushed right after the application was built
// anew) starts again once it is on top again.
class SplashScreenBase : public QWidget {
    Q_OBJECT

public:
    // The line shown while the texts load, in `language`.
    static QString loadingLine(LangEnum language);

    std::optional<QString> status() const;

protected:
    explicit SplashScreenBase(const SplashServices& services, QWidget* parent = nullptr);

    // Runs once the texts are loaded.
    virtual void checkUserSignInState() = 0;
    // "/auth"; for a suspended account a toast and the sign-out instead (the splash shown
    // after it then opens "/auth").
    QCoro::Task<void> navigateToAuth();
    void setStatus(const std::optional<QString>& text);
    // Still the screen shown.
    bool isShown() const;
    void replaceRoute(const QString& route);
    // The start was cut short because another page lies over the splash: it runs again from
    // the texts when the splash is shown again.
    void startAgainWhenShown() { startAgain_ = true; }

    void showEvent(QShowEvent* event) override;

    const SplashServices& services_;

private:
    void loadTexts();

    SplashFrame* frame_ = nullptr;
    bool startAgain_ = false;
};

} // namespace zentavo
