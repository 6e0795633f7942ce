/*
 * Gates errors on the reporter's state, stamps them with loop time and passes them to the virtual
 * keep, which stores them in numbered files or in memory. Both flags start false, so initialize
 * and setCollectionEnabled(true) must come before recordError has any effect. The number in a file
 * name carries the order of the reports, for writing and for listing.
 */
#include "platform/crash_reporter.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <stdexcept>

#include "runtime/loop.h"
#include "runtime/storage.h"

namespace mivra::platform {

std::unique_ptr<CrashReporter> CrashReporter::makeDefault() { return std::make_unique<RecordingCrashReporter>(); }

bool CrashReporter::initialize() {
    initialized_ = true;
    return true;
}

bool CrashReporter::recordError(const std::string& message, const std::string& detail) {
    if (!initialized_ || !collecting_) return false;
    // Without a running loop the time is 0, which the file shows as 1970-01-01.
    const double time = Loop::hasCurrent() ? Loop::current().now() : 0;
    return keep(CrashReport{message, detail, time});
}

namespace {
// The running number of a report file name, or -1.
long long reportNumber(const QString& name) {
    const QString prefix = QString::fromStdString(FileCrashReporter::kPrefix);
    if (!name.startsWith(prefix) || !name.endsWith(".txt")) return -1;
    bool ok = false;
    // Cuts out what lies between prefix and ".txt": "crash-12.txt" has 12 characters, less 6 and 4
    // leaves "12". An empty or non-numeric middle fails the conversion and gives -1.
    const long long n = name.mid(prefix.size(), name.size() - prefix.size() - 4).toLongLong(&ok);
    return ok ? n : -1;
}
}  // namespace

std::vector<std::string> FileCrashReporter::reportFiles() {
    std::vector<std::pair<long long, std::string>> found;
    const QDir dir(QString::fromStdString(Paths::storageDir()));
    for (const QString& name : dir.entryList(QDir::Files)) {
        const long long n = reportNumber(name);
        if (n >= 0) found.emplace_back(n, dir.filePath(name).toStdString());
    }
    // Sorts by number, because by name crash-10 would come before crash-2.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [n, path] : found) paths.push_back(std::move(path));
    return paths;
}

bool FileCrashReporter::keep(const CrashReport& report) {
    long long next = 1;
    const QDir dir(QString::fromStdString(Paths::storageDir()));
    // One above the highest number present: files 1 and 3 give 4, leaving the gap unfilled so that
    // order holds. Foreign files give -1 + 1 = 0 and change nothing.
    for (const QString& name : dir.entryList(QDir::Files)) next = std::max(next, reportNumber(name) + 1);
    const std::string when =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(report.time), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
    const std::string text = "time: " + when + "\nerror: " + report.message + "\n" +
                             (report.detail.empty() ? "" : "detail: " + report.detail + "\n");
    return files::writeAtomically(Paths::inStorage(kPrefix + std::to_string(next) + ".txt"), text);
}

bool RecordingCrashReporter::initialize() {
    // Throws before the base class sets its flag, so a reporter not yet initialised stays so.
    if (!initFailure_.empty()) throw std::runtime_error(initFailure_);
    return CrashReporter::initialize();
}

bool RecordingCrashReporter::keep(const CrashReport& report) {
    reports_.push_back(report);
    return true;
}

}  // namespace mivra::platform
