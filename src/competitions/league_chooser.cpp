#include "competitions/league_chooser.h"

#include "competitions/country_editor.h"
#include "competitions/flag_button.h"
#include "competitions/flags.h"
#include "widgets/twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

struct FlagPlace {
    const char* picture;
    Country country;
    int row;
    int column;
};

// Picture1 to Picture9 and where each stands in the frame's three rows of three.
constexpr FlagPlace kFlags[] = {
    {"Picture1", Country::England, 0, 0},  {"Picture2", Country::Belgium, 2, 2},
    {"Picture3", Country::Holland, 2, 0},  {"Picture4", Country::France, 1, 1},
    {"Picture5", Country::Germany, 1, 0},  {"Picture6", Country::Italy, 0, 1},
    {"Picture7", Country::Portugal, 2, 1}, {"Picture8", Country::Scotland, 1, 2},
    {"Picture9", Country::Spain, 0, 2},
};

const QSize kFlagBox = twipsSize(855, 495);
constexpr int kFrameLeft = twips(120);
constexpr int kFrameTop = twips(60);
constexpr int kCellTop = twips(360);
constexpr int kCellStepX = twips(1080);
constexpr int kCellStepY = twips(720);

}  // namespace

LeagueChooser::LeagueChooser(QString gameFilePath, QWidget* parent)
    : ScreenDialog(parent), gameFilePath_(std::move(gameFilePath)) {
    setObjectName(QStringLiteral("league"));
    setWindowTitle(QStringLiteral("League Edit"));
    setClientSize(twipsSize(3615, 3255));

    auto* frame = new QGroupBox(QStringLiteral("Click on a flag:"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(kFrameLeft, kFrameTop, width() - 2 * kFrameLeft, twips(2520));

    const int cellLeft = (frame->width() - 2 * kCellStepX - kFlagBox.width()) / 2;
    // Tab goes through the flags row by row, as they stand.
    QList<std::pair<int, FlagButton*>> tabOrder;
    for (const FlagPlace& place : kFlags) {
        auto* flag =
            new FlagButton(Flags::flag(place.country), Flags::countryName(place.country), frame);
        flag->setObjectName(QLatin1String(place.picture));
        flag->setGeometry(
            QRect(QPoint(cellLeft + place.column * kCellStepX, kCellTop + place.row * kCellStepY),
                  kFlagBox));
        connect(flag, &QPushButton::clicked, this,
                [this, country = place.country] { openCountry(country); });
        tabOrder.append({place.row * 3 + place.column, flag});
    }
    std::sort(tabOrder.begin(), tabOrder.end());

    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("Command2"));
    const QSize closeSize = twipsSize(1215, 375);
    close_->setGeometry(QRect(
        QPoint((width() - closeSize.width()) / 2, frame->geometry().bottom() + 1 + twips(180)),
        closeSize));
    connect(close_, &QPushButton::clicked, this, &LeagueChooser::Command2_Click);
    setDefaultButton(close_);

    QWidget* previous = close_;
    for (const auto& [cell, flag] : tabOrder) {
        setTabOrder(previous, flag);
        previous = flag;
    }
    close_->setFocus();
}

void LeagueChooser::Command2_Click() {
    reject();
}

void LeagueChooser::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        close_->click();
        event->accept();
        return;
    }
    ScreenDialog::keyPressEvent(event);
}

void LeagueChooser::openCountry(Country country) {
    CountryEditor screen(countryScreen(country), gameFilePath_, this);
    screen.openModal();
}
