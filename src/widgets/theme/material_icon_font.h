#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QLabel;
class QPainter;
class QWidget;

namespace zentavo {

// The Material icon font (Debian's fonts-material-design-icons-iconfont), from which the kit
// draws its toolkit icons and the modes' stored symbols, which are the font's code points.
// The font is loaded once, on first use: from the system's fonts, else from the package's
// file. Without it the glyphs draw as the fallback font's boxes and one line is logged.
class MaterialIconFont {
public:
    static inline const QString familyName = QStringLiteral("Material Icons");

    MaterialIconFont() = delete;

    // Loads the font once; whether it is available.
    static bool ensureLoaded();
    static QFont font(double pixelSize);
    // The glyph of `codePoint` centred in `box` at `pixelSize`.
    static void paint(
        QPainter& painter, const QRectF& box, char32_t codePoint, const QColor& colour, double pixelSize);
    // The glyph on a transparent square of `size` logical pixels at that pixel ratio.
    static QPixmap pixmap(char32_t codePoint, const QColor& colour, int size, double devicePixelRatio = 1.0);
    static QIcon icon(char32_t codePoint, const QColor& colour, int size = 24);
    static QString text(char32_t codePoint);
    // A fixed `size` square label showing the glyph.
    static QLabel* label(char32_t codePoint, const QColor& colour, int size, QWidget* parent = nullptr);
};

// The toolkit icons the kit draws, as code points of the Material icon font.
namespace MaterialGlyph {
inline constexpr char32_t accessTime = 0xe192;
inline constexpr char32_t android = 0xe859;
inline constexpr char32_t brokenImage = 0xe3ad;
inline constexpr char32_t cached = 0xe86a;
inline constexpr char32_t circle = 0xef4a;
inline constexpr char32_t close = 0xe5cd;
inline constexpr char32_t arrowForward = 0xe5c8;
inline constexpr char32_t deviceHub = 0xe335;
inline constexpr char32_t edit = 0xf035;
inline constexpr char32_t image = 0xe3f4;
inline constexpr char32_t info = 0xe88e;
inline constexpr char32_t imageSearch = 0xe43f;
inline constexpr char32_t list = 0xe896;
inline constexpr char32_t locationOn = 0xe0c8;
inline constexpr char32_t locationOff = 0xe0c7;
inline constexpr char32_t map = 0xe55b;
inline constexpr char32_t myLocation = 0xe55c;
inline constexpr char32_t phoneAndroid = 0xe324;
inline constexpr char32_t moreVert = 0xe5d4;
inline constexpr char32_t notInterested = 0xe033;
inline constexpr char32_t pause = 0xe034;
inline constexpr char32_t playArrow = 0xe037;
inline constexpr char32_t refresh = 0xe5d5;
inline constexpr char32_t schedule = 0xe8b5;
inline constexpr char32_t videocam = 0xe04b;
inline constexpr char32_t videocamOff = 0xe04c;
inline constexpr char32_t arrowCircleRight = 0xeaaa;
inline constexpr char32_t arrowForwardIos = 0xe5e1;
inline constexpr char32_t bedtime = 0xef44;
inline constexpr char32_t wbSunny = 0xe430;
inline constexpr char32_t layers = 0xe53b;
inline constexpr char32_t helpOutline = 0xe8fd;
inline constexpr char32_t keyboardArrowDown = 0xe313;
inline constexpr char32_t keyboardArrowUp = 0xe316;
inline constexpr char32_t powerSettingsNew = 0xe8ac;
inline constexpr char32_t restartAlt = 0xf053;
inline constexpr char32_t settings = 0xe8b8;
inline constexpr char32_t arrowBack = 0xe5c4;
inline constexpr char32_t email = 0xe0be;
inline constexpr char32_t errorOutline = 0xe001;
inline constexpr char32_t person = 0xe7fd;
inline constexpr char32_t group = 0xe7ef;
inline constexpr char32_t add = 0xe145;
inline constexpr char32_t infoOutline = 0xe88f;
inline constexpr char32_t school = 0xe80c;
inline constexpr char32_t deleteBin = 0xe872;
inline constexpr char32_t lockClock = 0xef57;
inline constexpr char32_t stopCircle = 0xef71;
inline constexpr char32_t expandMore = 0xe5cf;
inline constexpr char32_t expandLess = 0xe5ce;
inline constexpr char32_t autoFixHigh = 0xe663;
inline constexpr char32_t emojiEvents = 0xea23;
inline constexpr char32_t cardGiftcard = 0xe8f6;
inline constexpr char32_t event = 0xe878;
inline constexpr char32_t label = 0xe892;
inline constexpr char32_t contentCopy = 0xe14d;
inline constexpr char32_t notifications = 0xe7f4;
inline constexpr char32_t bugReport = 0xe868;
inline constexpr char32_t lightbulb = 0xe0f0;
inline constexpr char32_t arrowUpward = 0xe5d8;
inline constexpr char32_t attachFile = 0xe226;
inline constexpr char32_t movie = 0xe02c;
inline constexpr char32_t cancel = 0xe5c9;
inline constexpr char32_t radioButtonUnchecked = 0xe836;
inline constexpr char32_t star = 0xe838;
inline constexpr char32_t starBorder = 0xe83a;
inline constexpr char32_t language = 0xe894;
inline constexpr char32_t search = 0xe8b6;
inline constexpr char32_t security = 0xe32a;
inline constexpr char32_t devices = 0xe1b1;
inline constexpr char32_t check = 0xe5ca;
inline constexpr char32_t warning = 0xe002;
inline constexpr char32_t checkCircle = 0xe86c;
inline constexpr char32_t fileDownload = 0xe2c4;
} // namespace MaterialGlyph

} // namespace zentavo
