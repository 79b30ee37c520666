#include "platform/qt/QtServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

#include "platform/FileRights.h"
#include "platform/WholeFile.h"
#include "platform/qt/Captions.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::platform::qt {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Registry paths use backslashes; QSettings groups use slashes.
QString GroupOf(const std::string& key) {
    QString k = Q(key);
    k.replace('\\', '/');
    while (k.endsWith('/')) k.chop(1);
    while (k.startsWith('/')) k.remove(0, 1);
    return k;
}

// Writes bytes to a new file, unbuffered so that a short write shows.
bool WriteNewFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) return false;
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    if (!ok) QFile::remove(path);
    return ok;
}

// The most a settings file holds: a dozen short values. A larger one is no
// settings file of ours.
constexpr size_t SettingsFileByteLimit = size_t{1} << 20;

// The bytes of a settings file, empty when there is none yet; nothing (with
// the reason in `why`) when it is there but cannot serve. It is read through
// the reader every file a person names goes through, so a named pipe, a
// device (/dev/zero, a link to it), a folder or a huge file in its place is
// refused at once: the program neither waits for a writer to the pipe nor
// reads without end, and starts on its defaults.
std::optional<std::string> SettingsText(const QString& path, std::string* why) {
    std::string bytes, reason;
    const WholeRead got = ReadFileWhole(QFile::encodeName(path).toStdString(), SettingsFileByteLimit, &bytes, &reason);
    if (got == WholeRead::Read) return bytes;
    // No file yet (nor a link to one) is no fault: the values are not stored.
    if (got == WholeRead::NotOpened && !QFileInfo(path).exists()) return std::string();
    if (why) *why = reason;
    return std::nullopt;
}

// Every value of a settings file as it is on the disk now; nothing when the
// file cannot serve (SettingsText). QSettings keeps each file it has read in
// a cache of its own for the life of the process, and a file changed since
// (by the other program, or cut short by a full disk) may not be read again;
// so the text is parsed from a scratch copy under a name never used before.
std::optional<QVariantMap> ReadFromDisk(const QString& path) {
    const std::optional<std::string> text = SettingsText(path, nullptr);
    if (!text) return std::nullopt;
    QVariantMap values;
    if (text->empty()) return values;
    const QTemporaryDir scratch;
    const QString copy = scratch.isValid() ? scratch.filePath("settings.ini") : QString();
    if (copy.isEmpty() || !WriteNewFile(copy, QByteArray::fromStdString(*text))) return std::nullopt;
    const QSettings parsed(copy, QSettings::IniFormat);
    for (const QString& k : parsed.allKeys()) values.insert(k, parsed.value(k));
    return values;
}

}  // namespace

void WidenForCaption(QMessageBox& box) {
    // A message box sizes itself by its text; its caption, which here often
    // carries the key words ("Cannot import values for a different
    // model."), would be cut short in the title bar.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

MsgResult QtMessageBox::Show(const std::string& text, const std::string& caption,
                             MsgButtons buttons, MsgIcon icon) {
    QWidget* raiser = RaisingWindow();
    QMessageBox box(raiser);
    box.setWindowTitle(Q(caption));
    box.setText(Q(text));
    switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
        case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    WidenForCaption(box);
    OpenAbove(box, raiser);
    switch (box.exec()) {
        case QMessageBox::Ok: return MsgResult::Ok;
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        default: return MsgResult::Cancel;
    }
}

std::optional<std::string> QtFileDialogs::OpenFile(const FileDialogRequest& req) {
    QString start = Q(req.initialDir);
    if (!req.fileName.empty()) start = QDir(start).filePath(Q(req.fileName));
    QWidget* raiser = RaisingWindow();
    QFileDialog dlg(raiser, Q(req.title), start, Q(req.filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    OpenAbove(dlg, raiser);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first().toStdString();
}

namespace {

// The one extension a filter such as "JPEG Image File (*.jpg)" stands for;
// empty for a filter of several kinds or of any file.
QString SingleSuffix(const QString& filter) {
    const qsizetype open = filter.lastIndexOf('('), close = filter.lastIndexOf(')');
    if (open < 0 || close < open) return {};
    const QStringList patterns = filter.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts);
    if (patterns.size() != 1 || !patterns[0].startsWith("*.")) return {};
    const QString suffix = patterns[0].mid(2);
    return suffix.contains('*') || suffix.contains('?') ? QString() : suffix;
}

// The save dialog; with `suffixFollowsFilter` a name typed without an
// extension gets the extension of the filter chosen, as the desktop's own
// dialogs do, so the file is named for the kind the person chose. Under a
// filter of several kinds it stays bare: no kind was chosen, and whatever
// kind was saved last must not be taken for one; the caller decides.
std::optional<SaveChoice> RunSaveDialog(const FileDialogRequest& req, bool suffixFollowsFilter) {
    QWidget* raiser = RaisingWindow();
    QFileDialog dlg(raiser, Q(req.title), Q(req.initialDir), Q(req.filter));
    OpenAbove(dlg, raiser);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters = dlg.nameFilters();
    if (req.filterIndex >= 1 && req.filterIndex <= filters.size()) dlg.selectNameFilter(filters[req.filterIndex - 1]);
    if (!req.defaultSuffix.empty()) dlg.setDefaultSuffix(Q(req.defaultSuffix));
    if (suffixFollowsFilter) {
        auto follow = [&dlg](const QString& filter) { dlg.setDefaultSuffix(SingleSuffix(filter)); };
        follow(dlg.selectedNameFilter());
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, follow);
    }
    if (!req.confirmOverwrite) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!req.fileName.empty()) dlg.selectFile(Q(req.fileName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    const qsizetype chosen = filters.indexOf(dlg.selectedNameFilter());
    return SaveChoice{dlg.selectedFiles().first().toStdString(), chosen < 0 ? 0 : static_cast<int>(chosen) + 1};
}

}  // namespace

std::optional<std::string> QtFileDialogs::SaveFile(const FileDialogRequest& req) {
    const std::optional<SaveChoice> c = RunSaveDialog(req, false);
    if (!c) return std::nullopt;
    return c->path;
}

std::optional<SaveChoice> QtFileDialogs::SaveFileWithFilter(const FileDialogRequest& req) {
    return RunSaveDialog(req, true);
}

// Only the names are kept: a QSettings on the file itself would read it at
// once, and wait for ever on a named pipe put in its place.
IniSettingsStore::IniSettingsStore(const std::string& userFile, const std::string& machineFile)
    : user_(Q(userFile)), machine_(Q(machineFile)) {}

IniSettingsStore::~IniSettingsStore() = default;

std::optional<std::string> NamedProgramFolder() {
    const QByteArray named = qgetenv("PELLUCOR_HOME");
    if (named.isEmpty()) return std::nullopt;
    return QDir::cleanPath(QDir(QFile::decodeName(named)).absolutePath()).toStdString();
}

bool EnterNamedProgramFolder() {
    const std::optional<std::string> named = NamedProgramFolder();
    if (!named) return true;
    const QString folder = Q(*named);
    return QDir().mkpath(folder) && QDir::setCurrent(folder);
}

std::string IniSettingsStore::SettingsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Pellucor";
    // The install folder is stored once and then read on every start, and
    // the last used folders lie below it: a program folder the person names
    // gets settings of its own, so it is not overruled by the folder named
    // first, and two program folders never share their last used folders.
    if (const std::optional<std::string> named = NamedProgramFolder()) {
        const QByteArray id = QCryptographicHash::hash(QFile::encodeName(Q(*named)), QCryptographicHash::Sha1);
        folder += "/folders/" + QString::fromLatin1(id.toHex().left(16));
    }
    return folder.toStdString();
}

std::string IniSettingsStore::DefaultUserFile() { return SettingsFolder() + "/user-settings.ini"; }

std::string IniSettingsStore::DefaultMachineFile() { return SettingsFolder() + "/install-settings.ini"; }

const QString& IniSettingsStore::Store(SettingsScope scope) const {
    return scope == SettingsScope::User ? user_ : machine_;
}

std::optional<UnusableSettings> IniSettingsStore::Unusable(SettingsScope scope) {
    std::string why;
    if (SettingsText(Store(scope), &why)) return std::nullopt;
    return UnusableSettings{Store(scope).toStdString(), why};
}

bool IniSettingsStore::KeyExists(SettingsScope scope, const std::string& key) {
    const std::optional<QVariantMap> values = ReadFromDisk(Store(scope));
    if (!values) return false;
    const QString g = GroupOf(key);
    for (auto it = values->cbegin(); it != values->cend(); ++it)
        if (it.key().startsWith(g + "/")) return true;
    return false;
}

std::optional<std::string> IniSettingsStore::ReadString(SettingsScope scope, const std::string& key,
                                                        const std::string& name) {
    // The other program of the pair shares this file and may have written it
    // since (Lumarest waits while Tamberic runs): read the file as it is now.
    const std::optional<QVariantMap> values = ReadFromDisk(Store(scope));
    const QString path = GroupOf(key) + "/" + Q(name);
    if (!values || !values->contains(path)) return std::nullopt;
    const QVariant v = values->value(path);
    // A hand-edited line such as DataPath=/home/a/cell 1, run 2/ has its comma
    // unquoted and comes back as a list, whose toString() is empty; the folder
    // would silently fall back to its default. Join the pieces again.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(", ").toStdString();
    return v.toString().toStdString();
}

bool IniSettingsStore::WriteString(SettingsScope scope, const std::string& key,
                                   const std::string& name, const std::string& value) {
    // A settings file that is a link to one kept elsewhere stays a link, and
    // so does every link on the way to it.
    const QString path = QString::fromStdString(FileBehindLinks(Store(scope).toStdString()));
    // A file that cannot serve (a pipe, a device, a folder, a huge file) is
    // left as it is: not replaced by a file of one value.
    if (!SettingsText(path, nullptr)) return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The file is read, changed and put back in three steps; another program
    // writing it meanwhile (the other one of the pair, a second run of this
    // one) would lose its value. The lock is the one QSettings takes for the
    // same file, so writers of either kind wait for each other.
    QLockFile lock(path + ".lock");
    if (!lock.tryLock(10000)) return false;
    // QSettings makes the new text, in a scratch file of a folder of its own,
    // begun as a copy of the settings file as it is now; it is read back and
    // must hold every value, since QSettings writes through a buffered file
    // and can miss the failure of its last flush (a full disk cuts it short
    // without a word). The text then takes the file's place through the
    // whole-file writer, which sees a failed write, flush to the disk or
    // close, keeps the old file whole whenever one fails, keeps the file's
    // access rights, and does not replace a file this program may not write.
    // (Put in place by QSettings itself, the file would follow a failed flush
    // or close, and be reported as written.)
    const QTemporaryDir scratch;
    if (!scratch.isValid()) return false;
    const QString next = scratch.filePath("settings.ini");
    // Read again under the lock: the other program may have written it meanwhile.
    const std::optional<std::string> current = SettingsText(path, nullptr);
    bool ok = current.has_value();
    if (ok && QFileInfo::exists(path)) ok = WriteNewFile(next, QByteArray::fromStdString(*current));
    QByteArray text;
    if (ok) {
        QVariantMap expected;
        {
            QSettings s(next, QSettings::IniFormat);
            s.setValue(GroupOf(key) + "/" + Q(name), Q(value));
            s.sync();
            // What the new file must hold; a line the reader could not parse
            // (FormatError) is dropped from it, which is all that may differ.
            for (const QString& k : s.allKeys()) expected.insert(k, s.value(k));
            ok = s.status() == QSettings::NoError || s.status() == QSettings::FormatError;
        }
        const std::optional<QVariantMap> written = ok ? ReadFromDisk(next) : std::nullopt;
        QFile f(next);
        ok = written && *written == expected && f.open(QIODevice::ReadOnly);
        if (ok) text = f.readAll();
        ok = ok && f.error() == QFileDevice::NoError;
    }
    return ok && ReplaceFileWhole(path.toStdString(), text.toStdString());
}

void QtMessagePump::ProcessOneMessage() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QtServices::QtServices()
    : settings(IniSettingsStore::DefaultUserFile(), IniSettingsStore::DefaultMachineFile()) {
    Services s;
    s.messages = &messages;
    s.fileDialogs = &fileDialogs;
    s.settings = &settings;
    s.pump = &pump;
    InstallServices(s);
}

QtServices::~QtServices() { ResetServices(); }

}  // namespace pellucor::platform::qt
