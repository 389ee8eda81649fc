#pragma once

#include "widgets/screen_dialog.h"

#include <QHash>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QTreeView;
class PathLabel;

// The file selection (window "openform"): a drive list, a directory list, a file list
// filtered by a file type, and the chosen path. Confirming checks the file's edition by its
// exact length; only the 16 MB edition is accepted, and what follows is up to the opener.
class OpenForm : public ScreenDialog {
    Q_OBJECT
public:
    explicit OpenForm(QWidget* parent = nullptr);

    // The chosen path, as txtFileName shows it.
    QString fileName() const;
    // Moves the directory list, and with it the file list, to directory.
    void setDirectory(const QString& directory);
    QString directory() const { return directory_; }
    // Takes path as a file chosen here and confirmed, with the same checks and messages; the
    // directory list moves to the file's folder, and the file is selected there. Returns
    // whether the file was accepted; a refused file is chosen no longer (txtFileName empty).
    bool takeFile(const QString& path);

signals:
    // A 16 MB game file was chosen and confirmed; path as fileName() gives it.
    void fileAccepted(const QString& path);

public slots:
    bool Form_Load() override;
    void cboFileType_Click();
    void drvDrive_Change();
    void dirDirectory_Change();
    void filFiles_Click();
    void filFiles_DblClick();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    // Returns whether the file was accepted.
    bool ConfirmGameFile();
    // Keeps the file's original the first time it is opened; when no copy can be made, asks
    // whether to go on without one. Returns whether to go on.
    bool KeepOriginal(const QString& path);
    void fillFileList();
    void showDrive(const QString& root);

    QLabel* lblFileName_;
    QLineEdit* txtFileName_;
    QListWidget* filFiles_;
    QLabel* lblFileType_;
    QComboBox* cboFileType_;
    QLabel* lblDirectories_;
    PathLabel* lblDirName_;
    QTreeView* DirDirectory_;
    QFileSystemModel* directories_;
    QLabel* lblDrive_;
    QComboBox* drvDrive_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;

    QTimer* revealTimer_;
    bool revealCurrentFolder_ = false;

    QString directory_;
    QString pattern_;
    // The directory last shown on each drive, where a move back to that drive returns.
    QHash<QString, QString> driveDirectories_;
};
