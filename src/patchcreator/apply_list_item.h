#pragma once

#include <QString>

class QListWidgetItem;

// The row of the Apply part's list that stands for a patch or a mod: a mod by its name, with
// its author and description; a patch by its file name and format; a file that is neither by
// its name and that. The path is the row's tooltip and its accessible description, and is kept
// as its data (Qt::UserRole).
QListWidgetItem* applyListItem(const QString& path);
