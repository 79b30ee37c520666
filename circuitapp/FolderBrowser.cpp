/*
 * Keeps a folder list and a file list in step with one current folder and one mask. Every folder
 * change goes through ChangeFolder, which rebuilds the folder list and ends in ApplyMask; every
 * mask change goes through ApplyMask, which rebuilds the file list. The drive box, filter box,
 * folder list and mask edit all feed these two, and activating a file only emits FileChosen.
 */
#include "circuitapp/FolderBrowser.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <filesystem>

#include "circuitapp/WindowParts.h"
#include "circuitapp/batch/BatchFiles.h"
#include "core/TextHelpers.h"

namespace pellucor::circuitapp {

namespace fs = std::filesystem;

// The controls are children of parent and are not placed in a layout here. No folder is listed
// until ChangeFolder or Refresh is called.
FolderBrowser::FolderBrowser(QWidget* parent, std::vector<std::pair<std::string, std::string>> filters)
    : QObject(parent) {
    DriveComboBox1 = new QComboBox(parent);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DriveComboBox1->addItem("/");
    FilterComboBox1 = new QComboBox(parent);
    FilterComboBox1->setObjectName("FilterComboBox1");
    for (const auto& [caption, mask] : filters) FilterComboBox1->addItem(Q(caption), Q(mask));
    DirectoryListBox1 = new QListWidget(parent);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    FileListBox1 = new QListWidget(parent);
    FileListBox1->setObjectName("FileListBox1");
    mask_ = filters.empty() ? "*" : filters.front().second;
    FileEdit = new QLineEdit(Q(mask_), parent);
    FileEdit->setObjectName("FileEdit");
    FileEdit->installEventFilter(this);
    FolderLabel = new QLabel(parent);
    FolderLabel->setWordWrap(true);

    // The item's text is an indented name, so the full path is taken from its UserRole data.
    connect(DirectoryListBox1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ChangeFolder(item->data(Qt::UserRole).toString().toStdString()); });
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int i) { ChangeFolder(DriveComboBox1->itemText(i).toStdString()); });
    // Connected after the filters were added, because the first item put into an empty combo box
    // already changes the index. The starting mask is set directly above instead.
    connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        const std::string mask = FilterComboBox1->itemData(i).toString().toStdString();
        FileEdit->setText(Q(mask));
        ApplyMask(mask);
    });
    connect(FileListBox1, &QListWidget::itemActivated, this, [this] { emit FileChosen(); });
}

bool FolderBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FileEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_S && (key->modifiers() & Qt::ControlModifier)) return FileEditKeyPress(19);
    }
    return QObject::eventFilter(watched, event);
}

void FolderBrowser::ChangeFolder(const std::string& folder) {
    std::error_code ec;
    // An empty or missing folder leaves the current folder and both lists untouched; the
    // error_code keeps the test from throwing.
    if (folder.empty() || !fs::is_directory(folder, ec)) return;
    // The trailing separator lets other code append a name directly, as in folder_ + s below.
    folder_ = WithTrailingBackslash(fs::path(folder).lexically_normal().string());
    FolderLabel->setText(Q(folder_));
    DirectoryListBox1->clear();
    // The way down from the root, then the folders inside.
    std::vector<fs::path> chain;
    // For "/data/run/" the first parent_path drops only the separator, so the chain is /data/run,
    // /data, / and is then reversed. The root is its own parent, hence the explicit stop.
    for (fs::path p = fs::path(folder_).parent_path();; p = p.parent_path()) {
        chain.push_back(p);
        if (p == p.root_path() || p.empty() || p.parent_path() == p) break;
    }
    std::reverse(chain.begin(), chain.end());
    int depth = 0;
    for (const fs::path& p : chain) {
        // A root path has no file name part, so its whole text is shown.
        const std::string name = p == p.root_path() ? p.string() : p.filename().string();
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + Q(name), DirectoryListBox1);
        item->setData(Qt::UserRole, Q(p.string()));
        ++depth;
    }
    std::vector<std::string> inside;
    // A folder that cannot be opened gives no entries here. The iterator's order is unspecified,
    // so the names are sorted afterwards.
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.is_directory(ec)) inside.push_back(entry.path().filename().string());
    SortCaseless(inside);
    for (const std::string& s : inside) {
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + Q(s), DirectoryListBox1);
        item->setData(Qt::UserRole, Q(folder_ + s));
    }
    ApplyMask(mask_);
}

void FolderBrowser::Refresh(const std::string& fallback) {
    std::error_code ec;
    ChangeFolder(!folder_.empty() && fs::is_directory(folder_, ec) ? folder_ : fallback);
}

void FolderBrowser::ApplyMask(const std::string& mask) {
    mask_ = mask.empty() ? "*" : mask;
    FileListBox1->clear();
    // Before a folder is chosen the mask is only remembered; ChangeFolder applies it later.
    if (folder_.empty()) return;
    QDir dir(Q(folder_));
    FileListBox1->addItems(dir.entryList(QStringList{Q(mask_)}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

bool FolderBrowser::SelectFile(const std::string& name) {
    const auto found = FileListBox1->findItems(Q(name), Qt::MatchExactly);
    // No match keeps the present selection.
    if (found.isEmpty()) return false;
    FileListBox1->setCurrentItem(found.front());
    return true;
}

std::string FolderBrowser::SelectedFile() const {
    QListWidgetItem* item = FileListBox1->currentItem();
    return item ? item->text().toStdString() : std::string();
}

bool FolderBrowser::FileEditKeyPress(int code) {
    if (code != 19) return false;
    const std::string text = FileEdit->text().toStdString();
    const std::string folder = FolderOfPath(text), name = FileNameOfPath(text);
    if (!folder.empty()) ChangeFolder(fs::path(folder).is_absolute() ? folder : folder_ + folder);
    if (name.find_first_of("*?") != std::string::npos)
        ApplyMask(name);
    else if (!name.empty())
        SelectFile(name);
    // Code 19 counts as taken even when nothing matched, so eventFilter keeps the key from the
    // edit.
    return true;
}

}  // namespace pellucor::circuitapp
