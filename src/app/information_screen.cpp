#include "app/information_screen.h"

#include "widgets/screen_font.h"
#include "widgets/twips.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const char* const kIntroduction =
    "Welcome to Korvane, the first editor from Brindlemoor, designed for the 8MB* and the "
    "16MB editions of Touchline Chief 97/98.\n"
    "\n"
    "For three years we have left the making of editors to others. We hope that our own will "
    "not disappoint you.\n"
    "\n"
    "Korvane was programmed by Martin Kessel, who has now joined the Brindlemoor team. We plan "
    "to build a development team for future editors and patches: if you would like to be part "
    "of it, apply by e-mail to team@brindlemoor.example.\n"
    "\n"
    "We hope you will go on supporting us until the next game of the series.\n"
    "\n"
    "Helen Marsh\n"
    "Brindlemoor web site manager\n"
    "\n"
    "* The 8MB edition is still being developed.";

}  // namespace

InformationScreen::InformationScreen(QWidget* parent) : ScreenDialog(parent) {
    setObjectName(QStringLiteral("phase"));
    setWindowTitle(QStringLiteral("Information"));
    setClientSize(twipsSize(7470, 6315));

    auto* frame = new QGroupBox(QStringLiteral("Brindlemoor..."), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(120, 120, 7215, 5295));
    QFont caption = frame->font();
    caption.setPixelSize(designPixels(13.5));
    frame->setFont(caption);

    // A sibling laid over the frame rather than its child, so the box keeps the screen's font
    // instead of taking the frame caption's.
    auto* text = new QPlainTextEdit(QString::fromLatin1(kIntroduction), this);
    text->setObjectName(QStringLiteral("Text1"));
    text->setAccessibleName(tr("Information text"));
    text->setGeometry(twipsRect(240, 480, 6975, 4815));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setGeometry(twipsRect(3120, 5640, 1215, 495));
    connect(close, &QPushButton::clicked, this, &InformationScreen::Command1_Click);
    // "&Close" is a plain button: Enter in the text does nothing, as on every screen without a
    // default button. Nothing here can be lost, so Escape closes the screen.
    setCancelButton(close);
    text->setFocus();
}

void InformationScreen::Command1_Click() {
    close();
}
