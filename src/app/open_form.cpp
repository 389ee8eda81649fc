/*
 * Lets the user pick a game file, and hands its path on only once the file has passed every check.
 * Drive, directory and file type each feed the file list: a drive change moves the directory tree,
 * the tree sets directory_, the type sets pattern_, and fillFileList lists what matches both. A
 * selection there writes the full path into txtFileName_, the one place ConfirmGameFile reads it
 * from. Open, a double-click and takeFile all end in that method, which emits fileAccepted last.
 * Code that fills or resets a control blocks its signals where the change handler must not run.
 */
#include "app/open_form.h"

#include "app/drives.h"
#include "gamefile/edition.h"
#include "history/kept_original.h"
#include "widgets/message_box.h"
#include "widgets/path_display.h"
#include "widgets/twips.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeView>

namespace {

// One row of the file type list: entry is the text shown, pattern the name filter that goes with
// it. The drop-down is filled in table order, so its current index is also the index into
// kFileTypes.
struct FileType {
    const char* entry;
    const char* pattern;
};

constexpr FileType kFileTypes[] = {
    {"All files (*.*)", "*.*"},
    {"TC Game Files (tc2e*.exe)", "tc2e*.exe"},
    {"Program Files (*.exe)", "*.exe"},
};
// An index into kFileTypes: 1 starts the list on "tc2e*.exe", so it must follow when rows are
// added or reordered.
constexpr int kStartingFileType = 1;

// "*.*" means every file, as it does where these patterns come from; on Linux a name need not
// hold a dot.
QString namePattern(const QString& pattern) {
    return pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
}

// A drive's root already ends in a separator and other folders do not: "C:/" with "a.exe" gives
// "C:\a.exe", and "C:/Games" gives "C:\Games\a.exe".
QString joinPath(const QString& directory, const QString& name) {
    const QString native = QDir::toNativeSeparators(directory);
    return native.endsWith(QDir::separator()) ? native + name : native + QDir::separator() + name;
}

}  // namespace

OpenForm::OpenForm(QWidget* parent) : ScreenDialog(parent) {
    setObjectName(QStringLiteral("openform"));
    setWindowTitle(QStringLiteral("Open your tc2e game file"));
    // Closing the form, by Cancel too, also deletes it, so a caller must not use its pointer after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setClientSize(twipsSize(7335, 3540));
    createControls();
    // Loading fills the controls and relies on the tree's connection to dirDirectory_Change, so it
    // has to come after createControls.
    Form_Load();
}

void OpenForm::createControls() {
    auto label = [this](const char* name, const QString& caption, QRect geometry) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(geometry);
        return label;
    };
    lblFileName_ =
        label("lblFileName", QStringLiteral("File Name:"), twipsRect(120, 120, 1095, 255));
    lblFileType_ =
        label("lblFileType", QStringLiteral("File Type:"), twipsRect(120, 2880, 1095, 255));
    lblDirectories_ =
        label("lblDirectories", QStringLiteral("Directories:"), twipsRect(3000, 120, 1215, 255));
    lblDrive_ = label("lblDrive", QStringLiteral("Drive:"), twipsRect(3000, 2880, 1095, 255));

    txtFileName_ = new QLineEdit(this);
    txtFileName_->setObjectName(QStringLiteral("txtFileName"));
    txtFileName_->setReadOnly(true);
    txtFileName_->setGeometry(twipsRect(120, 480, 2655, 285));

    filFiles_ = new QListWidget(this);
    filFiles_->setObjectName(QStringLiteral("filFiles"));
    filFiles_->setAccessibleName(tr("Files"));
    filFiles_->setGeometry(twipsRect(120, 840, 2655, 1650));

    cboFileType_ = new QComboBox(this);
    cboFileType_->setObjectName(QStringLiteral("cboFileType"));
    cboFileType_->setGeometry(twipsRect(120, 3120, 2655, 315));

    lblDirName_ = new PathLabel(this);
    lblDirName_->setObjectName(QStringLiteral("lblDirName"));
    lblDirName_->setGeometry(twipsRect(3000, 360, 2895, 375));

    directories_ = new QFileSystemModel(this);
    directories_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    DirDirectory_ = new QTreeView(this);
    DirDirectory_->setObjectName(QStringLiteral("DirDirectory"));
    DirDirectory_->setGeometry(twipsRect(3000, 840, 2775, 1665));
    DirDirectory_->setModel(directories_);
    DirDirectory_->setHeaderHidden(true);
    // Column 0 holds the folder's name; the model's other columns, such as size and date, are
    // hidden.
    for (int column = 1; column < directories_->columnCount(); ++column) {
        DirDirectory_->hideColumn(column);
    }
    // setModel creates the selection model, so this connection has to follow it, and another
    // setModel call would leave it tied to the old one.
    connect(DirDirectory_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &OpenForm::dirDirectory_Change);
    // The tree fills in and sorts itself in the background, so after a move to a folder it
    // is brought back into sight as rows arrive, until the user takes over the tree.
    revealTimer_ = new QTimer(this);
    // Starting a running timer begins its 50 ms again, so a burst of arriving rows ends in one
    // scroll after the last of them, not one for each.
    revealTimer_->setSingleShot(true);
    revealTimer_->setInterval(50);
    connect(revealTimer_, &QTimer::timeout, this, [this] {
        DirDirectory_->scrollTo(DirDirectory_->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    auto reveal = [this] {
        if (revealCurrentFolder_) {
            revealTimer_->start();
        }
    };
    connect(directories_, &QFileSystemModel::rowsInserted, this, reveal);
    connect(directories_, &QFileSystemModel::layoutChanged, this, reveal);
    // Key presses reach the tree itself, but mouse presses and wheel turns reach its viewport, so
    // both are watched.
    DirDirectory_->installEventFilter(this);
    DirDirectory_->viewport()->installEventFilter(this);

    drvDrive_ = new QComboBox(this);
    drvDrive_->setObjectName(QStringLiteral("drvDrive"));
    drvDrive_->setGeometry(twipsRect(3000, 3120, 2775, 315));

    cmdOK_ = new QPushButton(QStringLiteral("&Open"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(twipsRect(6000, 480, 1215, 375));
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setGeometry(twipsRect(6000, 1080, 1215, 375));
    setDefaultButton(cmdOK_);
    setCancelButton(cmdCancel_);

    // Screen readers name a box by its accessible name, and a drop-down, whose name is its
    // value, by the label it is the buddy of.
    txtFileName_->setAccessibleName(tr("File name"));
    DirDirectory_->setAccessibleName(tr("Directories"));
    lblFileName_->setBuddy(txtFileName_);
    lblFileType_->setBuddy(cboFileType_);
    lblDirectories_->setBuddy(DirDirectory_);
    lblDrive_->setBuddy(drvDrive_);

    setTabOrder(txtFileName_, cboFileType_);
    setTabOrder(cboFileType_, filFiles_);
    setTabOrder(filFiles_, DirDirectory_);
    setTabOrder(DirDirectory_, cmdOK_);
    setTabOrder(cmdOK_, drvDrive_);
    setTabOrder(drvDrive_, cmdCancel_);
    txtFileName_->setFocus();

    connect(cboFileType_, &QComboBox::currentIndexChanged, this, &OpenForm::cboFileType_Click);
    connect(drvDrive_, &QComboBox::currentIndexChanged, this, &OpenForm::drvDrive_Change);
    // A selection, not the current item: Tab into the list makes its first file current
    // without the user choosing it.
    connect(filFiles_, &QListWidget::itemSelectionChanged, this, &OpenForm::filFiles_Click);
    connect(filFiles_, &QListWidget::itemDoubleClicked, this, &OpenForm::filFiles_DblClick);
    connect(cmdOK_, &QPushButton::clicked, this, &OpenForm::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &OpenForm::cmdCancel_Click);
}

bool OpenForm::Form_Load() {
    directory_ = QDir::currentPath();
    const QStringList roots = Drives::roots();
    {
        // The first item added to an empty drop-down becomes current and would run drvDrive_Change
        // while no directory is shown yet.
        const QSignalBlocker blocker(drvDrive_);
        for (const QString& root : roots) {
            drvDrive_->addItem(QDir::toNativeSeparators(root), root);
        }
    }
    // The tree gets its root before it moves to a folder below it. pattern_ is still empty here,
    // so the file list stays empty until the file type is set further down.
    showDrive(Drives::driveOf(directory_, roots));
    setDirectory(directory_);

    {
        const QSignalBlocker blocker(cboFileType_);
        for (const FileType& type : kFileTypes) {
            cboFileType_->addItem(QLatin1String(type.entry));
        }
    }
    cboFileType_->setCurrentIndex(kStartingFileType);
    // Called directly because setCurrentIndex reports only a change: the filled list already
    // stands at 0, so a starting type of 0 would send no signal and leave pattern_ empty.
    cboFileType_Click();
    lblDirName_->setPath(QDir::toNativeSeparators(directory_));
    return true;
}

QString OpenForm::fileName() const {
    return txtFileName_->text();
}

void OpenForm::setDirectory(const QString& directory) {
    const QModelIndex index = directories_->index(directory);
    // The tree has no entry for this folder, so it stays where it is; directory_, the file list
    // and the path label are brought up to date without it.
    if (!index.isValid()) {
        directory_ = directory;
        fillFileList();
        lblDirName_->setPath(QDir::toNativeSeparators(directory_));
        return;
    }
    revealCurrentFolder_ = true;
    // Setting the index that is already current emits nothing, so the refresh is run by hand.
    if (DirDirectory_->currentIndex() == index) {
        dirDirectory_Change();
    } else {
        // The directory list reports its move through dirDirectory_Change.
        DirDirectory_->setCurrentIndex(index);
    }
    DirDirectory_->scrollTo(index);
}

// Any press, wheel turn or key in the tree means the user has taken it over, and rows that arrive
// later no longer start a scroll. The event is only observed here and goes on to the base class.
bool OpenForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            revealCurrentFolder_ = false;
            break;
        default:
            break;
    }
    return ScreenDialog::eventFilter(watched, event);
}

void OpenForm::showDrive(const QString& root) {
    // Without the blocker, setting the drive would call drvDrive_Change, which calls this method.
    const QSignalBlocker blocker(drvDrive_);
    drvDrive_->setCurrentIndex(drvDrive_->findData(root));
    directories_->setRootPath(root);
    // The view is rooted at the parent of the drive's root, so that the root folder is itself a
    // row that can be chosen.
    DirDirectory_->setRootIndex(directories_->index(root).parent());
}

void OpenForm::cboFileType_Click() {
    const int index = cboFileType_->currentIndex();
    if (index < 0 || index >= int(std::size(kFileTypes))) {
        return;
    }
    pattern_ = QLatin1String(kFileTypes[index].pattern);
    fillFileList();
}

void OpenForm::drvDrive_Change() {
    const QString root = drvDrive_->currentData().toString();
    // directory_ has not changed yet, so it still tells which drive to go back to when the new one
    // cannot be read.
    if (!Drives::isReadable(root)) {
        MessageBox::show(this, QStringLiteral("No disk/cd in drive!"), QStringLiteral("Error"),
                         QMessageBox::Warning);
        showDrive(Drives::driveOf(directory_, Drives::roots()));
        return;
    }
    // Stored before setDirectory overwrites directory_. Leaving C:/Games for D:/ records C:/Games
    // under C:/; D:/ has no entry on a first visit and opens at its root, and a return to C:/
    // opens C:/Games again.
    driveDirectories_.insert(Drives::driveOf(directory_, Drives::roots()), directory_);
    showDrive(root);
    setDirectory(driveDirectories_.value(root, root));
}

void OpenForm::dirDirectory_Change() {
    const QModelIndex current = DirDirectory_->currentIndex();
    // With no current row, directory_ keeps the last folder, and the list is filled from that.
    if (current.isValid()) {
        directory_ = directories_->filePath(current);
    }
    fillFileList();
    lblDirName_->setPath(QDir::toNativeSeparators(directory_));
}

void OpenForm::fillFileList() {
    const QSignalBlocker blocker(filFiles_);
    filFiles_->clear();
    if (pattern_.isEmpty()) {
        return;
    }
    // QDir matches names without regard to case unless told otherwise, so "tc2e*.exe" also finds
    // TC2E.EXE on Linux. Hidden files are not asked for and do not appear.
    const QDir dir(directory_, namePattern(pattern_), QDir::Name | QDir::IgnoreCase,
                   QDir::Files | QDir::NoDotAndDotDot);
    filFiles_->addItems(dir.entryList());
}

void OpenForm::filFiles_Click() {
    const QList<QListWidgetItem*> selected = filFiles_->selectedItems();
    // An emptied selection leaves the chosen path as it is; only another selected file replaces
    // it.
    if (!selected.isEmpty()) {
        txtFileName_->setText(joinPath(directory_, selected.first()->text()));
    }
}

void OpenForm::filFiles_DblClick() {
    // Double-clicking a row that is already selected reports no new selection, so the path is
    // taken again before it is confirmed.
    filFiles_Click();
    ConfirmGameFile();
}

void OpenForm::cmdOK_Click() {
    ConfirmGameFile();
}

void OpenForm::cmdCancel_Click() {
    close();
}

bool OpenForm::KeepOriginal(const QString& path) {
    const FileResult<KeptOriginals::Keeping> kept = KeptOriginals::keepFile(path);
    if (kept.ok()) {
        // Said once, when the original is kept: a copy of another game file goes on with that
        // file's history, and a file never seen is kept as it is, which may be a modded copy.
        if (kept.value().now) {
            MessageBox::show(this, KeptOriginals::keptSentence(path, kept.value()));
        }
        return true;
    }
    return MessageBox::ask(
        this,
        tr("Korvane could not keep a copy of this game file as it is now, so it could not put "
           "it back later.\n\nFile: %1\nReason: %2\n\nGo on without a copy?")
            .arg(QDir::toNativeSeparators(path), kept.error().reason),
        QString(), QMessageBox::Warning);
}

bool OpenForm::takeFile(const QString& path) {
    const QFileInfo file(path);
    // When the folder does not exist the lists stay put, but the path is still confirmed below, so
    // the user is told why it fails.
    if (file.absoluteDir().exists()) {
        setDirectory(file.absolutePath());
        const QList<QListWidgetItem*> listed =
            filFiles_->findItems(file.fileName(), Qt::MatchExactly);
        // A name the current file type filters out is not in the list; the file is then confirmed
        // without a selected row.
        if (!listed.isEmpty()) {
            const QSignalBlocker blocker(filFiles_);
            filFiles_->setCurrentItem(listed.first());
        }
    }
    // Made absolute, so a relative path names the same file when ConfirmGameFile reads it back
    // from the box.
    txtFileName_->setText(QDir::toNativeSeparators(file.absoluteFilePath()));
    if (ConfirmGameFile()) {
        return true;
    }
    // The chosen path is one the user selected in the list, and this file was refused: the
    // screen opens in its folder with nothing chosen yet.
    txtFileName_->clear();
    // This does run filFiles_Click, which ignores an empty selection, so the box stays empty.
    filFiles_->clearSelection();
    return false;
}

// The order matters: the edition is checked before a copy is kept, so a refused file leaves no
// copy, and the copy comes before fileAccepted, so a receiver gets the file only once its original
// is kept or the user has agreed to go on without it.
bool OpenForm::ConfirmGameFile() {
    const QString path = txtFileName_->text();
    if (path.isEmpty()) {
        MessageBox::show(this, QStringLiteral("You must first select a file!"));
        return false;
    }
    const FileResult<Edition> edition = editionOf(QDir::fromNativeSeparators(path));
    if (!edition.ok()) {
        // This second look at the file only picks the headline; the reason shown comes from the
        // failed edition check.
        const QString headline = QFileInfo::exists(QDir::fromNativeSeparators(path))
                                     ? tr("The size of the chosen file could not be read.")
                                     : tr("The chosen file does not exist.");
        MessageBox::show(
            this, headline + tr("\n\nFile: %1\nReason: %2").arg(path, edition.error().reason),
            QString(), QMessageBox::Warning);
        return false;
    }
    if (const std::optional<QString> refusal = editionRefusal(edition.value())) {
        MessageBox::show(this, *refusal);
        return false;
    }
    if (!KeepOriginal(QDir::fromNativeSeparators(path))) {
        return false;
    }
    MessageBox::show(this, QStringLiteral("You selected the 16MB version for editing"));
    // The form does not close itself on success; that is left to whoever receives the signal.
    emit fileAccepted(fileName());
    return true;
}
