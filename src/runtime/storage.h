#pragma once
// Files of the app: the app directory (shipped files, read only), the storage directory
// (what the app writes), plain file helpers and the local stored object.

#include <memory>
#include <optional>
#include <string>

#include "runtime/signal.h"
#include "runtime/value.h"

namespace mivra {

// Where the app's files live. Both roots are settable; tests point them at temporary folders.
class Paths {
public:
    static std::string appDir();
    static std::string storageDir();
    static void setAppDir(std::string dir);
    static void setStorageDir(std::string dir);  // made on first write when missing
    static std::string inApp(const std::string& name);
    static std::string inStorage(const std::string& name);
};

// A name from outside that becomes part of a path must be a plain file name:
// not empty, no "/" or "\", not "." or "..", no control characters.
bool isPlainFileName(const std::string& name);

namespace files {
std::optional<std::string> read(const std::string& path);
// Writes to a temporary file beside the target and renames it into place.
// On failure the target is untouched and the reason is put into *error.
bool writeAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);
bool append(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
bool remove(const std::string& path);
}  // namespace files

// The local stored object: a named record kept as a JSON file in the storage directory,
// written to a temporary file and renamed into place on every flush.
// One object per name for the life of the process, as the platform gives it.
class StoredObject {
public:
    enum class FlushResult { Flushed, Pending, Failed };

    // The object of that name, read from its file on first use. A missing file starts
    // empty; a broken one is moved aside (never overwritten) and the object starts empty.
    static std::shared_ptr<StoredObject> getLocal(const std::string& name);
    // Forgets every object, as a new process would (tests).
    static void forgetAll();
    // An empty object backed by no file (flush fails); a holder until a real one is given.
    static std::shared_ptr<StoredObject> detached();

    const std::string& name() const { return name_; }
    std::string filePath() const;

    // The stored data: a record, shared by reference.
    Value& data() { return data_; }
    const Value& data() const { return data_; }
    void setData(Value record);

    // Writes the data now. minDiskSpace is the room asked for; our storage never waits for
    // the user, so Pending is never the answer here, but callers handle it as the platform may.
    FlushResult flush(int minDiskSpace = 0);
    const std::string& lastError() const { return lastError_; }
    // Empties the data and deletes the file.
    void clear();

    // Status of a waiting flush ("SharedObject.Flush.Success" or "SharedObject.Flush.Failed").
    Signal<const std::string&> status;

    // What went wrong reading the file at start, if anything, and where the broken file was put.
    const std::optional<std::string>& loadProblem() const { return loadProblem_; }

    explicit StoredObject(std::string name);

private:
    struct Detached {};
    StoredObject(std::string name, Detached) : name_(std::move(name)) {}

    void load();

    std::string name_;
    Value data_ = Value::record();
    std::string lastError_;
    std::optional<std::string> loadProblem_;
};

}  // namespace mivra
