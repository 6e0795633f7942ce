// The settings file as it is read back at start-up, and JSON into Value in general (radio
// status data, stored records).
#include <QDir>
#include <QFile>

#include "fuzz_env.h"
#include "runtime/storage.h"
#include "runtime/value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mivra;
    fuzz::environment();
    const std::string text(fuzz::bytesOf(data, size));
    if (auto v = Value::fromJson(text)) {
        // What was read writes back and reads again as the same value.
        const std::string json = v->toJson();
        auto again = Value::fromJson(json);
        if (!again || again->toJson() != json) __builtin_trap();
        (void)v->deepCopy().toString();
    }
    files::writeAtomically(Paths::inStorage("fuzzed.json"), text);
    StoredObject::forgetAll();
    auto so = StoredObject::getLocal("fuzzed");
    (void)so->data().toJson(1);
    StoredObject::forgetAll();
    // A broken file is kept aside under a new name each time: clear them away.
    for (const auto& name : QDir(QString::fromStdString(Paths::storageDir())).entryList(QDir::Files))
        QFile::remove(QDir(QString::fromStdString(Paths::storageDir())).filePath(name));
    return 0;
}
