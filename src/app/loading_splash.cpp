#include "app/loading_splash.h"

#include "app/application.h"
#include "app/product_info.h"
#include "app/startup_artwork.h"
#include "app/welcome_screen.h"
#include "widgets/twips.h"

#include <QLabel>

namespace {

// The loading line's timers, each repeating at its interval; the screen closes at 1500 ms,
// before any of them fires a second time, so the dots only ever grow.
struct DotTimer {
    int interval;
    int dots;
};
constexpr DotTimer kDotTimers[] = {
    {800, 4}, {900, 5}, {1000, 6}, {1100, 7}, {1200, 8}, {1300, 9}, {1400, 10},
};
constexpr int kStartingDots = 3;
constexpr int kShownFor = 1500;

const QColor kLightBlue(0x80, 0xc0, 0xff);

}  // namespace

LoadingSplash::LoadingSplash(StartupClock& clock, QString gameFile)
    : SplashWindow(clock, Qt::black, twipsSize(5805, 2730)), gameFile_(std::move(gameFile)) {
    setObjectName(QStringLiteral("splash"));
    setWindowTitle(ProductInfo::kName);

    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setGeometry(twipsRect(0, 120, 5955, 705));
    banner->setPixmap(Artwork::banner(banner->size()));

    QLabel* name =
        addLabel("Label2", ProductInfo::kName, twipsRect(1200, 1080, 3495, 855), kLightBlue, 36);
    QFont italic = name->font();
    italic.setItalic(true);
    name->setFont(italic);

    addLabel("Label3", QStringLiteral("Version: ") + ProductInfo::kVersion,
             twipsRect(120, 1920, 1335, 255), Qt::red, 8.25);
    addLabel("Label4", QStringLiteral("Date: ") + ProductInfo::kDate,
             twipsRect(120, 2160, 1575, 255), Qt::green, 8.25);
    Label1_ = addLabel("Label1", QString(), twipsRect(3960, 2160, 1695, 255), Qt::white, 8.25);
    showDots(kStartingDots);

    runTimer(kShownFor, [this] { Timer1_Timer(); });
    for (const DotTimer& timer : kDotTimers) {
        runTimer(timer.interval, [this, dots = timer.dots] { showDots(dots); });
    }
}

void LoadingSplash::showDots(int dots) {
    Label1_->setText(QStringLiteral("Now Loading") + QString(dots, QLatin1Char('.')));
}

void LoadingSplash::Timer1_Timer() {
    // The next screen opens before this one closes: closing the last open window would end the
    // program.
    if (gameFile_.isEmpty()) {
        auto* welcome = new WelcomeScreen();
        welcome->show();
    } else {
        // Hidden first, so the messages of the file's check are not shown behind it.
        hide();
        openNamedGameFile(gameFile_);
    }
    close();
}
