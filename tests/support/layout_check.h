#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QWidget>

// Captions a fixed-size screen cuts off, in the font it is shown in: a label whose text is
// wider (or, wrapped, taller) than the label, a button whose caption is wider than the space
// inside its frame. Empty when every caption fits. A path's label, which draws a long path with
// its middle left out, cuts nothing off.
inline QStringList clippedCaptions(const QWidget* window) {
    QStringList clipped;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(window) ||
            label->inherits("PathLabel")) {
            continue;
        }
        const QFontMetrics metrics(label->font());
        const QRect area = label->contentsRect();
        const QRect needed =
            label->wordWrap()
                ? metrics.boundingRect(area, Qt::TextWordWrap | label->alignment(), label->text())
                : QRect(0, 0, metrics.horizontalAdvance(label->text()), metrics.height());
        if (needed.width() > area.width() || needed.height() > area.height()) {
            clipped.append(label->objectName() + QLatin1String(": ") + label->text());
        }
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty() || !button->isVisibleTo(window)) {
            continue;
        }
        QString caption = button->text();
        caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        const int frame =
            button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        if (QFontMetrics(button->font()).horizontalAdvance(caption) > button->width() - 2 * frame) {
            clipped.append(button->objectName() + QLatin1String(": ") + button->text());
        }
    }
    return clipped;
}
