/*
 * Builds a window of flag buttons from the countries() table and turns a click on one into a modal
 * editing screen. The constructor does most of the work: it places each flag by its country's row
 * and column, wires its click to openCountry() and then chains the focus order. Enter is handled
 * as a click on the close button, so the keyboard and the mouse both arrive at Command2_Click().
 */
#include "competitions/league_chooser.h"

#include "competitions/countries.h"
#include "competitions/country_editor.h"
#include "competitions/flag_button.h"
#include "widgets/twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace {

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

    int columns = 0;
    for (const Country& country : countries()) {
        columns = std::max(columns, country.column + 1);
    }
    // Centres the grid, whose width is the steps between columns plus one flag. In twips, three
    // columns would leave (3375 - 2 * 1080 - 855) / 2 = 180 on each side.
    const int cellLeft = (frame->width() - (columns - 1) * kCellStepX - kFlagBox.width()) / 2;
    // Tab goes through the flags row by row, as they stand.
    QList<std::pair<std::pair<int, int>, FlagButton*>> tabOrder;
    for (const Country& country : countries()) {
        auto* flag = new FlagButton(Flags::flag(country.flag), country.name, frame);
        flag->setObjectName(country.picture);
        flag->setGeometry(QRect(
            QPoint(cellLeft + country.column * kCellStepX, kCellTop + country.row * kCellStepY),
            kFlagBox));
        // The lambda holds a reference into the table, so countries() must keep its entries in
        // place while the chooser exists.
        connect(flag, &QPushButton::clicked, this, [this, &country] { openCountry(country); });
        tabOrder.append({{country.row, country.column}, flag});
    }
    // Pairs compare by row, then by column, whatever order the table has.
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
    // Enter on the number pad carries KeypadModifier, which is masked out; Ctrl+Enter and the like
    // go to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        close_->click();
        event->accept();
        return;
    }
    ScreenDialog::keyPressEvent(event);
}

void LeagueChooser::openCountry(const Country& country) {
    CountryEditor screen(country.screen(), gameFilePath_, this);
    screen.openModal();
}
