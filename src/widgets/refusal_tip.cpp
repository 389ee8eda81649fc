/*
 * Shows refusals in a label that belongs to the box's window and is reused, so a new message
 * replaces the one before it. Each call sets the text, fits the tip into the window and starts the
 * timer again. The timer or a change of focus only hides the label; it is deleted with its window.
 */
#include "widgets/refusal_tip.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kShownForMs = 6000;
constexpr int kWindowMargin = 2;

// A tooltip drawn as a child of the window rather than as a window of its own: a tooltip
// window over the next box would take the click meant for that box, and with it the focus
// the user wanted to move.
class RefusalTip : public QLabel {
    Q_OBJECT
public:
    explicit RefusalTip(QWidget* window) : QLabel(window) {
        setObjectName(QStringLiteral("refusalTip"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setAutoFillBackground(true);
        setFrameShape(QFrame::Box);
        setMargin(2);
        setWordWrap(true);
        hideTimer_.setSingleShot(true);
        hideTimer_.setInterval(kShownForMs);
        connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
        // The new focus widget is null when the application itself loses the focus, so that hides
        // the tip too.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != box_) {
                hide();
            }
        });
    }

    void showFor(QWidget* box, const QString& message) {
        box_ = box;
        setText(message);
        const QWidget* window = parentWidget();
        const int room = window->width() - 2 * kWindowMargin;
        const int textWidth = fontMetrics().horizontalAdvance(message) +
                              2 * (margin() + frameWidth()) + fontMetrics().averageCharWidth();
        // A message wider than the window wraps. In a window 300 wide the tip is at most 296,
        // which leaves a left edge of 2; this cap also keeps the upper limit of the clamp below
        // from falling under its lower one.
        const int tipWidth = std::min(textWidth, room);
        const QSize size(tipWidth, heightForWidth(tipWidth));
        const QRect boxRect(box->mapTo(window, QPoint(0, 0)), box->size());
        const int left = std::clamp(boxRect.left(), kWindowMargin,
                                    window->width() - kWindowMargin - size.width());
        // QRect::bottom() is the last row inside the box, hence the 1. In a window 200 high, a box
        // from 170 to 189 puts an 18-high tip at 190; it would end at 208, past 198, so it moves
        // up to 152.
        int top = boxRect.bottom() + 1;
        if (top + size.height() > window->height() - kWindowMargin) {
            top = std::max(kWindowMargin, boxRect.top() - size.height());
        }
        setGeometry(QRect(QPoint(left, top), size));
        raise();
        show();
        // Starting a running timer restarts it, so a repeated refusal gets the full time.
        hideTimer_.start();
    }

private:
    QPointer<QWidget> box_;
    QTimer hideTimer_;
};

}  // namespace

void showRefusalTip(QWidget* box, const QString& message) {
    QWidget* window = box->window();
    auto* tip =
        window->findChild<RefusalTip*>(QStringLiteral("refusalTip"), Qt::FindDirectChildrenOnly);
    if (!tip) {
        tip = new RefusalTip(window);
    }
    tip->showFor(box, message);
}

#include "refusal_tip.moc"
