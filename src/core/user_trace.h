#pragma once
// The app's trace facility: one dated line per call, to the debug console and,
// while file logging is open, to "kelVaroTrace.txt" in the storage directory.
//
// Line form: date, milliseconds since the facility was built, the caller's tag,
// ">>", the value as text, joined by single blanks.

#include <QFile>
#include <functional>
#include <memory>
#include <string>

#include "runtime/value.h"

namespace mivra {

class UserTrace {
public:
    static constexpr const char* kTraceFileName = "kelVaroTrace.txt";
    static constexpr const char* kErrorFileName = "kelVaroError.txt";

    static UserTrace& getInstance();
    // Forgets the one instance, as a new process would (tests).
    static void resetInstance();

    void print(const std::string& tag, const Value& value = Value());
    // Some output takes lines now (the console, or the open file with logging on).
    bool on() const { return console_ || (logging_ && open_ && file_); }
    // A timing line to the debug console only: no date, and " Diff:" with the time since setMerker().
    void printDiff(const std::string& tag, const Value& value = Value());
    void setMerker();

    // Takes effect only while the trace file is open.
    void setLogging(bool on);
    bool logging() const { return logging_; }
    void openLogging(bool append);
    void closeLogFile();
    bool isOpen() const { return open_; }
    // The trace file's content (and reopens it for appending), or "No logging activated!".
    std::string getTraceFile();
    std::string traceFilePath() const;

    // Console output: off at start (no debugging runtime to ask on this machine); switched by
    // the app or a test.
    bool console() const { return console_; }
    void setConsole(bool on) { console_ = on; }
    // A raw line to the debug console (no date or tag), while console output is on.
    void consoleLine(const std::string& text) {
        if (console_) toConsole(text);
    }
    // Where console lines go; standard error by default. Tests catch the lines here.
    void setConsoleSink(std::function<void(const std::string&)> sink);

    // The date text of the original runtime: "Thu Dec 31 00:45:44 GMT+0000 2026".
    static std::string dateText(double msSinceEpoch);

private:
    UserTrace();
    void toConsole(const std::string& line);
    double nowMs() const;
    double sinceStart() const;
    bool openFile(bool append);

    double start_;
    double marker_;
    bool logging_ = false;
    bool open_ = false;
    bool console_ = false;
    std::unique_ptr<QFile> file_;
    std::function<void(const std::string&)> sink_;
};

}  // namespace mivra
