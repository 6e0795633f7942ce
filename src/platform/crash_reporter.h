#pragma once
// The crash reporter: supported, initialise, configured, a collection switch, and errors
// recorded while it is initialised and collection is on (an error recorded otherwise is
// dropped). Nothing is reported back.
//
// The desktop's (FileCrashReporter) writes each report as a file in the storage directory;
// the default (tests) is a RecordingCrashReporter that keeps them in memory.

#include <string>
#include <vector>

#include "platform/facility.h"

namespace mivra::platform {

struct CrashReport {
    std::string message;  // the error's text
    std::string detail;   // where it was caught, a stack text if there is one
    double time = 0;      // loop time, ms since the epoch
};

class CrashReporter : public Facility<CrashReporter> {
public:
    virtual ~CrashReporter() = default;

    virtual bool isSupported() const { return true; }
    // False when the reporter cannot start; may throw, as a broken extension would.
    virtual bool initialize();
    bool initialized() const { return initialized_; }
    // Whether the app's crash-reporting configuration is present.
    virtual bool isConfigured() const { return true; }
    void setCollectionEnabled(bool on) { collecting_ = on; }
    bool collectionEnabled() const { return collecting_; }
    // Records the error when initialised and collecting; true when it was recorded.
    bool recordError(const std::string& message, const std::string& detail = "");

    static std::unique_ptr<CrashReporter> makeDefault();

protected:
    // Keeps one report; false when it could not be kept.
    virtual bool keep(const CrashReport& report) = 0;

private:
    bool initialized_ = false;
    bool collecting_ = false;
};

class FileCrashReporter : public CrashReporter {
public:
    // Report files are named "crash-" and a running number ".txt", in the storage directory.
    static inline const std::string kPrefix = "crash-";

    // The report files now in the storage directory, oldest first.
    static std::vector<std::string> reportFiles();

protected:
    bool keep(const CrashReport& report) override;
};

class RecordingCrashReporter : public CrashReporter {
public:
    bool isSupported() const override { return supported_; }
    bool initialize() override;
    bool isConfigured() const override { return configured_; }

    void setSupported(bool on) { supported_ = on; }
    void setConfigured(bool on) { configured_ = on; }
    // initialize() throws with this message (empty: it succeeds).
    void setInitializeFailure(std::string message) { initFailure_ = std::move(message); }
    const std::vector<CrashReport>& reports() const { return reports_; }

protected:
    bool keep(const CrashReport& report) override;

private:
    bool supported_ = true;
    bool configured_ = true;
    std::string initFailure_;
    std::vector<CrashReport> reports_;
};

}  // namespace mivra::platform
