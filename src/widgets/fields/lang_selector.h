#pragma once

#include "foundation/lang_enum.h"
#include "foundation/value_stream_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class AppSharedPreferences;
class BlurredPopup;
class PopupMenuButton;

// The language button in the header of the screens before the main screen: the current
// language's code beside a globe. A tap (or a right click, at the pointer) opens the menu of
// the languages offered to everyone; choosing another one saves it, reloads the texts behind a
// loading card and tells the screen, which rebuilds. A language set elsewhere is followed
// quietly (no card, no save). The first language the control gets shows the card too.
class LangSelector : public QWidget {
    Q_OBJECT

public:
    struct Params {
        // The localisation service's sync of the texts (LocalisationServiceNew::sync).
        std::function<QCoro::Task<void>()> sync {};
        // Where the choice is stored; the process-wide preferences without one.
        AppSharedPreferences* preferences = nullptr;
        // Told with the language once its texts are loaded.
        std::function<void(LangEnum)> onLanguageChanged {};
    };

    // An entry of the language menu: 48 high, the current language bold behind a green check.
    struct MenuEntry {
        LangEnum language;
        QString title;
        bool current = false;
    };

    static constexpr int buttonWidth = 58;
    static constexpr int menuEntryHeight = 48;

    explicit LangSelector(Params params, QWidget* parent = nullptr);
    ~LangSelector() override;

    // The loading text of a language, in that language (the texts are loading as it shows).
    static QString loadingText(LangEnum language);

    std::optional<LangEnum> selectedLanguage() const { return selected_; }
    // The code shown ("EN"), empty while no language has arrived.
    QString shownCode() const;
    // The loading card, while it shows.
    BlurredPopup* loadingCard() const;
    // The languages offered to everyone, in their order, the current one marked.
    QList<MenuEntry> menuEntries() const;
    // Opens the language menu at a point of this control (a tap opens it at the lower left).
    void showLanguageMenu(QPoint at);
    // The kit menu the languages are offered in (open while it shows).
    PopupMenuButton* languageMenu() const { return menu_; }
    // A choice in the menu: another language than the current one is applied and saved.
    void choose(LangEnum language);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setLocale(const std::optional<LangEnum>& language);
    QCoro::Task<void> applyNewLanguage(LangEnum language, bool saveToPrefs);
    void openCard(LangEnum language);
    void dismissCard();

    Params params_;
    PopupMenuButton* menu_ = nullptr;
    std::optional<LangEnum> selected_;
    QPointer<BlurredPopup> card_;
    ValueStreamController<LangEnum>::Handle listener_;
};

} // namespace zentavo
