/*
 * Builds a small window of fixed layout and opens its web address on a click. The constructor
 * places every widget over a background picture, and most of the yellow text goes through one
 * helper. Two clicks lead on from there: the link hands its own text as a URL to the opener stored
 * at construction, and the button closes the window. A caller can supply the opener, so a click
 * need not reach the desktop.
 */
#include "app/about_screen.h"

#include "app/link_label.h"
#include "app/product_info.h"
#include "app/startup_artwork.h"
#include "widgets/screen_font.h"
#include "widgets/twips.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

const QColor kYellow(0xff, 0xff, 0x00);

// Changes one role in a copy of the label's palette, so its other colours stay as they were.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

}  // namespace

// An empty opener tests false and is replaced by the desktop's handler, so opener_ can be called
// later without a check.
AboutScreen::AboutScreen(QWidget* parent, LinkOpener opener)
    : ScreenDialog(parent),
      opener_(opener ? std::move(opener)
                     : LinkOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About"));
    setClientSize(twipsSize(3000, 2655));

    // Siblings stack in the order they are created, so the picture comes first and the box before
    // the lines it frames; created later, the picture would cover the text.
    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("Image1"));
    background->setGeometry(twipsRect(0, 0, 3000, 2685));
    background->setPixmap(Artwork::aboutBackground(background->size()));

    auto* title = new QLabel(ProductInfo::kName, this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(twipsRect(600, 120, 1695, 495));
    title->setAlignment(Qt::AlignCenter);
    QFont large = title->font();
    large.setPixelSize(designPixels(18));
    title->setFont(large);
    setTextColour(title, Qt::white);

    auto* box = new QLabel(this);
    box->setObjectName(QStringLiteral("Label2"));
    box->setGeometry(twipsRect(120, 600, 2775, 1335));
    box->setStyleSheet(QStringLiteral("border: 1px solid #e0e0e0;"));

    addLine("Label4", QStringLiteral("Version: ") + ProductInfo::kVersion,
            twipsRect(240, 720, 1215, 255));
    addLine("Label3", QStringLiteral("Last Modified: ") + ProductInfo::kDate,
            twipsRect(240, 960, 2295, 255));
    QLabel* separator =
        addLine("Label7", QString(52, QLatin1Char('-')), twipsRect(240, 1200, 2535, 255));
    // At the screen's own size the fifty-two hyphens would run past the box.
    QFont narrow = separator->font();
    narrow.setPixelSize(designPixels(7));
    separator->setFont(narrow);
    addLine("Label5", ProductInfo::kProgrammerMail, twipsRect(240, 1320, 2535, 255));

    Label6_ = new LinkLabel(ProductInfo::kWebAddress, this);
    Label6_->setObjectName(QStringLiteral("Label6"));
    Label6_->setGeometry(twipsRect(240, 1560, 2415, 255));
    setTextColour(Label6_, kYellow);
    connect(Label6_, &LinkLabel::clicked, this, &AboutScreen::Label6_Click);

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setGeometry(twipsRect(840, 2040, 1215, 495));
    connect(close, &QPushButton::clicked, this, &AboutScreen::Command1_Click);
    // Close is both the default and the cancel button. It also starts with the focus, and Tab
    // moves from it to the link.
    setDefaultButton(close);
    setCancelButton(close);
    setTabOrder(close, Label6_);
    close->setFocus();
}

// The screen owns the label as its parent; the pointer is returned for further changes, such as
// the separator's smaller font.
QLabel* AboutScreen::addLine(const char* name, const QString& caption, QRect geometry) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    setTextColour(label, kYellow);
    return label;
}

void AboutScreen::Label6_Click() {
    // The address goes to the desktop as a URL, never through a command line; whether a
    // browser opens or not, the screen stays as it is and says nothing.
    opener_(QUrl(Label6_->text()));
}

void AboutScreen::Command1_Click() {
    close();
}
