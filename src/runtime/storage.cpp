/*
 * Resolves the app's two root folders, wraps Qt's file calls in standard types and keeps named
 * records as JSON files. The roots and the map of stored objects live in function-local statics.
 * The first getLocal() of a name reads its file, so the storage folder has to be set before that;
 * later calls hand out the same object without reading again. Edits stay in memory until flush()
 * writes the whole record.
 */
#include "runtime/storage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <map>

namespace mivra {

namespace {

std::string& appDirRoot() {
    static std::string dir;
    return dir;
}

std::string& storageDirRoot() {
    static std::string dir;
    return dir;
}

// An empty folder gives the bare name, relative to the working directory; "a" and "a/" both give
// "a/b" for "b".
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::map<std::string, std::shared_ptr<StoredObject>>& storedObjects() {
    static std::map<std::string, std::shared_ptr<StoredObject>> all;
    return all;
}

}  // namespace

// The folder given to setAppDir() wins, then the environment variable, then "assets" under the
// working directory. Setting an empty text brings the fallbacks back.
std::string Paths::appDir() {
    if (appDirRoot().empty()) {
        if (const char* env = std::getenv("MIVRA_APP_DIR")) return env;
        return "assets";
    }
    return appDirRoot();
}

std::string Paths::storageDir() {
    if (storageDirRoot().empty()) {
        if (const char* env = std::getenv("MIVRA_STORAGE_DIR")) return env;
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    }
    return storageDirRoot();
}

void Paths::setAppDir(std::string dir) { appDirRoot() = std::move(dir); }
void Paths::setStorageDir(std::string dir) { storageDirRoot() = std::move(dir); }
std::string Paths::inApp(const std::string& name) { return join(appDir(), name); }
std::string Paths::inStorage(const std::string& name) { return join(storageDir(), name); }

// Refuses ".." anywhere, so "a..b" fails too. Bytes are read as unsigned so that UTF-8 sequences
// pass: as negative chars they would fall under the < 0x20 test.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return name.find("..") == std::string::npos;
}

namespace files {

std::optional<std::string> read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Straight into the string (a catalogue is megabytes): no QByteArray to copy from.
    std::string out(static_cast<std::size_t>(std::max<qint64>(0, f.size())), '\0');
    // A short read is trimmed by the resize below; a size of 0 skips this read and leaves
    // everything to readAll().
    const qint64 got = out.empty() ? 0 : f.read(out.data(), static_cast<qint64>(out.size()));
    if (got < 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(got));
    const QByteArray rest = f.readAll();  // a file that grew meanwhile, or one of no known size
    out.append(rest.constData(), static_cast<std::size_t>(rest.size()));
    return out;
}

bool writeAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    const QString qpath = QString::fromStdString(path);
    // A folder that cannot be made shows up as a failing open below, which supplies the reason.
    QDir().mkpath(QFileInfo(qpath).absolutePath());
    QSaveFile f(qpath);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString().toStdString();
        return false;
    }
    if (f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        if (error) *error = f.errorString().toStdString();
        f.cancelWriting();
        return false;
    }
    // Only commit() moves the temporary file onto the target; each return before it leaves the
    // target as it was.
    if (!f.commit()) {
        if (error) *error = f.errorString().toStdString();
        return false;
    }
    return true;
}

bool append(const std::string& path, const std::string& bytes) {
    const QString qpath = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(qpath).absolutePath());
    QFile f(qpath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const bool ok = f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    // QFile buffers its writes, so an error may show only at the flush; it runs first, whatever ok
    // says.
    return f.flush() && ok;
}

bool exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

bool remove(const std::string& path) { return QFile::remove(QString::fromStdString(path)); }

}  // namespace files

// ---------------------------------------------------------------- stored object

std::shared_ptr<StoredObject> StoredObject::getLocal(const std::string& name) {
    auto& all = storedObjects();
    auto it = all.find(name);
    if (it != all.end()) return it->second;
    auto so = std::make_shared<StoredObject>(name);
    all.emplace(name, so);
    return so;
}

// Whoever still holds a shared_ptr keeps the old object, while the next getLocal() of that name
// makes another from the file.
void StoredObject::forgetAll() { storedObjects().clear(); }

// Stays out of the map and skips load(). It uses new because make_shared cannot reach the private
// constructor.
std::shared_ptr<StoredObject> StoredObject::detached() {
    return std::shared_ptr<StoredObject>(new StoredObject("", Detached{}));
}

StoredObject::StoredObject(std::string name) : name_(std::move(name)) { load(); }

std::string StoredObject::filePath() const { return Paths::inStorage(name_ + ".json"); }

void StoredObject::load() {
    const std::string path = filePath();
    auto bytes = files::read(path);
    if (!bytes) {
        if (files::exists(path)) loadProblem_ = "cannot read " + path;
        else return;  // first run: an empty object
    } else {
        std::string error;
        auto parsed = Value::fromJson(*bytes, &error);
        if (parsed && parsed->isRecord()) {
            data_ = *parsed;
            return;
        }
        // Valid JSON such as [1] ends here as well, since the data must be a record.
        loadProblem_ = parsed ? "not a record: " + path : "broken JSON in " + path + ": " + error;
    }
    // Keep the unreadable file for whoever wants to look at it; never overwrite an older one.
    const std::string stamp = std::to_string(QDateTime::currentMSecsSinceEpoch());
    std::string aside = path + ".broken-" + stamp;
    // Files set aside within the same millisecond get "-1", "-2" and so on.
    for (int n = 1; files::exists(aside); ++n) aside = path + ".broken-" + stamp + "-" + std::to_string(n);
    if (QFile::rename(QString::fromStdString(path), QString::fromStdString(aside)))
        *loadProblem_ += "; kept as " + aside;
    else
        *loadProblem_ += "; could not move it aside";
}

// Anything but a record becomes an empty record, so the next flush() still writes a JSON object
// that load() accepts.
void StoredObject::setData(Value record) { data_ = record.isRecord() ? std::move(record) : Value::record(); }

StoredObject::FlushResult StoredObject::flush(int /*minDiskSpace*/) {
    if (name_.empty()) {
        lastError_ = "no file behind this object";
        return FlushResult::Failed;
    }
    std::string error;
    if (files::writeAtomically(filePath(), data_.toJson(1), &error)) {
        lastError_.clear();
        return FlushResult::Flushed;
    }
    lastError_ = error.empty() ? "write failed" : error;
    return FlushResult::Failed;
}

// The object stays registered under its name, and a later flush() makes the file anew.
void StoredObject::clear() {
    data_ = Value::record();
    if (!name_.empty()) files::remove(filePath());
}

}  // namespace mivra
