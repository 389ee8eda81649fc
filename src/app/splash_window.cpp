/*
 * Sets up a borderless window of fixed size and gives derived screens labels and repeating timers.
 * A derived constructor passes in the clock, which must outlive the window, and then calls
 * addLabel and runTimer; closeEvent drops the timers. The window deletes itself on close, so it
 * has to be created with new.
 */
#include "app/splash_window.h"

#include "widgets/centre_on_first_show.h"
#include "widgets/screen_font.h"

#include <QCloseEvent>
#include <QLabel>

SplashWindow::SplashWindow(StartupClock& clock, const QColor& background, QSize clientSize)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), clock_(clock) {
    setAttribute(Qt::WA_DeleteOnClose);
    centreOnFirstShow(this);
    holdScreenFont(this);
    setFixedSize(clientSize);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    setAutoFillBackground(true);
}

void SplashWindow::runTimer(int interval, std::function<void()> onTimeout) {
    // The handle must be kept, since destroying it stops the timer at once.
    timers_.push_back(clock_.start(interval, std::move(onTimeout)));
}

QLabel* SplashWindow::addLabel(const char* name, const QString& caption, QRect geometry,
                               const QColor& color, qreal pointSize) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    QFont font = label->font();
    font.setPixelSize(designPixels(pointSize));
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    return label;
}

void SplashWindow::closeEvent(QCloseEvent* event) {
    // A timer that fired after the screen closed would act on a screen no one sees.
    timers_.clear();
    QWidget::closeEvent(event);
}
