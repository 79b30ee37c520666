#pragma once
// The file browser of the batch set-up and project-group windows: drive box,
// folder list (the way down from the root, then the folders inside), mask
// edit, file list and filter box over the real folder tree. Ctrl+S in the
// mask edit applies its text: a folder part changes the folder, a text with
// "*" or "?" becomes the mask, any other text selects that file.
#include <QObject>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace pellucor::circuitapp {

class FolderBrowser : public QObject {
    Q_OBJECT
public:
    // Filters: caption and mask; the first one's mask starts in the edit.
    FolderBrowser(QWidget* parent, std::vector<std::pair<std::string, std::string>> filters);

    QComboBox *DriveComboBox1 = nullptr, *FilterComboBox1 = nullptr;
    QListWidget *DirectoryListBox1 = nullptr, *FileListBox1 = nullptr;
    QLineEdit* FileEdit = nullptr;
    QLabel* FolderLabel = nullptr;

    void ChangeFolder(const std::string& folder);
    // Lists the folder shown, or `fallback` when none is shown or it is gone,
    // as it is now: files and folders made since the last listing appear.
    void Refresh(const std::string& fallback);
    const std::string& Folder() const { return folder_; }
    void ApplyMask(const std::string& mask);
    bool SelectFile(const std::string& name);
    // The selected file's name; empty when none is selected.
    std::string SelectedFile() const;
    // Code 19 (Ctrl+S) applies the edit's text; returns whether it was taken.
    bool FileEditKeyPress(int code);

signals:
    void FileChosen();  // a file of the list was activated

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string folder_;
    std::string mask_;
};

}  // namespace pellucor::circuitapp
