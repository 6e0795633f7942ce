#include "core/user_trace.h"

#include <QDateTime>
#include <QDir>
#include <QTimeZone>
#include <chrono>
#include <cmath>
#include <iostream>

#include "runtime/loop.h"
#include "runtime/storage.h"

namespace mivra {

namespace {

std::unique_ptr<UserTrace>& instance() {
    static std::unique_ptr<UserTrace> one;
    return one;
}

double systemNowMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

UserTrace& UserTrace::getInstance() {
    if (!instance()) instance().reset(new UserTrace());
    return *instance();
}

void UserTrace::resetInstance() { instance().reset(); }

UserTrace::UserTrace() : start_(nowMs()), marker_(std::nan("")) {}

double UserTrace::nowMs() const { return Loop::hasCurrent() ? Loop::current().now() : systemNowMs(); }

double UserTrace::sinceStart() const { return nowMs() - start_; }

std::string UserTrace::dateText(double msSinceEpoch) {
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msSinceEpoch));
    const int offset = t.offsetFromUtc();
    const int absMinutes = std::abs(offset) / 60;
    const QString zone = QString("GMT%1%2%3")
                             .arg(offset < 0 ? '-' : '+')
                             .arg(absMinutes / 60, 2, 10, QChar('0'))
                             .arg(absMinutes % 60, 2, 10, QChar('0'));
    // English names whatever the machine's locale: "Thu Dec 31 00:45:44 GMT+0000 2026".
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = t.date();
    return QString("%1 %2 %3 %4 %5 %6")
        .arg(days[d.dayOfWeek() - 1], months[d.month() - 1])
        .arg(d.day())
        .arg(t.time().toString("HH:mm:ss"), zone)
        .arg(d.year())
        .toStdString();
}

void UserTrace::setConsoleSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

void UserTrace::toConsole(const std::string& line) {
    if (sink_)
        sink_(line);
    else
        std::cerr << line << '\n';
}

std::string UserTrace::traceFilePath() const { return Paths::inStorage(kTraceFileName); }

void UserTrace::print(const std::string& tag, const Value& value) {
    if (!on()) return;  // the dated line is costly; build it only for an output
    const std::string line = dateText(nowMs()) + " " + numberToString(std::floor(sinceStart())) + " " + tag +
                             " >> " + value.toString();
    if (logging_ && open_ && file_) {
        const std::string bytes = line + "\r\n";
        if (file_->write(bytes.data(), static_cast<qint64>(bytes.size())) < 0 || !file_->flush())
            toConsole("Streamerror: " + std::to_string(static_cast<int>(file_->error())));
    }
    if (console_) toConsole(line);
}

void UserTrace::printDiff(const std::string& tag, const Value& value) {
    if (!console_) return;
    const double since = std::floor(sinceStart());
    toConsole(numberToString(since) + " " + tag + " >> " + value.toString() + " Diff:" + numberToString(since - marker_));
}

void UserTrace::setMerker() { marker_ = std::floor(sinceStart()); }

void UserTrace::setLogging(bool on) {
    if (open_) logging_ = on;
}

bool UserTrace::openFile(bool append) {
    toConsole("Trace Log Open: " + traceFilePath());
    QDir().mkpath(QString::fromStdString(Paths::storageDir()));
    file_ = std::make_unique<QFile>(QString::fromStdString(traceFilePath()));
    const auto mode = QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
    if (!file_->open(mode)) {
        toConsole("Streamerror: " + std::to_string(static_cast<int>(file_->error())));
        file_.reset();
        return false;
    }
    open_ = true;
    logging_ = true;
    return true;
}

void UserTrace::openLogging(bool append) {
    if (open_) return;
    openFile(append);
}

void UserTrace::closeLogFile() {
    if (!open_) return;
    file_->close();
    file_.reset();
    open_ = false;
}

std::string UserTrace::getTraceFile() {
    if (!logging_) return "No logging activated!";
    closeLogFile();
    const std::string text = files::read(traceFilePath()).value_or("");
    openFile(true);
    return text;
}

}  // namespace mivra
