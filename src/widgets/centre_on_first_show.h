#pragma once

class QWidget;

// Centres a top-level window on its screen when it is first shown. A window hidden and shown
// again stays where it was, so one the user has moved is not moved back.
void centreOnFirstShow(QWidget* window);
