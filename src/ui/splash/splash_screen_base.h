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
// arrive after the splash left the screen are dropped.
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

    const SplashServices& services_;

private:
    void loadTexts();

    SplashFrame* frame_ = nullptr;
};

} // namespace zentavo
