/*
 * Shows a picture with six centred lines of text over it, then gives way to the loading screen
 * when a three-second timer fires. The constructor builds the widgets and starts the timer on the
 * shared start-up clock. The game file name is only carried along, to be handed to the next screen
 * with that clock.
 */
#include "app/quote_splash.h"

#include "app/loading_splash.h"
#include "app/startup_artwork.h"
#include "widgets/twips.h"

#include <QLabel>

namespace {

// Our own words, one line per label.
constexpr const char* kQuotation[] = {
    "We pick the eleven,",    "the shape and the plan.", "The rest belongs to",
    "the bounce of the ball", "and to ninety minutes",   "no one has played yet.",
};
// Tops in twips: the six labels start at 720, 1008 and so on to 2160, and at 285 high each ends 3
// short of the next.
constexpr int kFirstLineTop = 720;
constexpr int kLineSpacing = 288;

}  // namespace

QuoteSplash::QuoteSplash(StartupClock& clock, QString gameFile)
    : SplashWindow(clock, QColor(0x5a, 0x08, 0x0c), twipsSize(4680, 3195)),
      gameFile_(std::move(gameFile)) {
    setObjectName(QStringLiteral("splash2"));
    setWindowTitle(QStringLiteral("Please Wait . . ."));

    // Made before the labels, so they stack above it. At 5025 by 3690 it is larger than the 4680
    // by 3195 window, which cuts off its right and bottom.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(twipsRect(0, 0, 5025, 3690));
    picture->setPixmap(Artwork::quoteSplashPicture(picture->size()));

    int top = kFirstLineTop;
    int number = 1;
    for (const char* line : kQuotation) {
        const QByteArray name = "Label" + QByteArray::number(number++);
        QLabel* label = addLabel(name.constData(), QString::fromLatin1(line),
                                 twipsRect(120, top, 4440, 285), Qt::white, 12);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        top += kLineSpacing;
    }

    runTimer(3000, [this] { Timer1_Timer(); });
}

void QuoteSplash::Timer1_Timer() {
    // The next screen opens before this one closes: closing the last open window would end
    // the program.
    auto* next = new LoadingSplash(clock(), gameFile_);
    next->show();
    close();
}
