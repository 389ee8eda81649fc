// Renders the editor's scalable icon to the PNG sizes that desktops without SVG support use:
//   korvane_render_icon ICON.svg OUTPUT_FOLDER NAME SIZE...
// writes OUTPUT_FOLDER/SIZE/NAME.png for every SIZE.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Exits with 2 for bad arguments and with 1 when the icon cannot be read or a picture cannot be
// written. Sizes are handled in order, so pictures written before a failing size stay on disk.
int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments.append(QString::fromLocal8Bit(argv[index]));
    }
    QTextStream errors(stderr);
    // argv[0] counts too, so five means the program name, the three fixed arguments and at least
    // one size.
    if (arguments.size() < 5) {
        errors << "usage: korvane_render_icon ICON.svg OUTPUT_FOLDER NAME SIZE...\n";
        return 2;
    }
    QSvgRenderer drawing(arguments.at(1));
    if (!drawing.isValid()) {
        errors << "cannot read the icon " << arguments.at(1) << "\n";
        return 1;
    }
    for (const QString& sizeText : arguments.mid(4)) {
        bool number = false;
        const int side = sizeText.toInt(&number);
        // Text that is no number clears the flag; zero parses, but would give an empty image.
        if (!number || side <= 0) {
            errors << "not an icon size: " << sizeText << "\n";
            return 2;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawing.render(&painter);
        painter.end();
        // The size goes into the path as typed: with OUTPUT_FOLDER out and NAME korvane, 48 gives
        // out/48/korvane.png.
        const QString folder = arguments.at(2) + QLatin1Char('/') + sizeText;
        const QString path = folder + QLatin1Char('/') + arguments.at(3) + QLatin1String(".png");
        if (!QDir().mkpath(folder) || !image.save(path, "PNG")) {
            errors << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
