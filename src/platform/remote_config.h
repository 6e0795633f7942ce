#pragma once
// Remote configuration: defaults, a minimum fetch interval, a fetch that activates what it
// fetched, and integer lookups of the active values.
//
// Every fetchAndActivate ends in exactly one report, complete or error, through the loop
// after the set delay, never inside the call. Within the minimum interval after a fetch
// that completed, a fetch completes with the values already active and reads nothing.
// The one implementation reads a JSON file whose path is a setting (FileRemoteConfig);
// the default (tests) is a RecordingRemoteConfig answering with the values it is given.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/facility.h"
#include "platform/reports.h"
#include "runtime/signal.h"

namespace mivra::platform {

class RemoteConfig : public Facility<RemoteConfig> {
public:
    using Values = std::map<std::string, std::int64_t>;

    virtual ~RemoteConfig() = default;

    virtual bool isSupported() const { return true; }
    void setDefaults(Values defaults) { defaults_ = std::move(defaults); }
    void setMinimumFetchInterval(double seconds) { minimumIntervalSeconds_ = seconds; }
    double minimumFetchInterval() const { return minimumIntervalSeconds_; }
    void fetchAndActivate();
    // The active value of the key, else its default, else 0.
    std::int64_t getInteger(const std::string& key) const;

    // Milliseconds between a fetch and its report (the network's time).
    void setDelay(double ms) { delayMs_ = ms; }
    int fetches() const { return fetches_; }

    Signal<> complete;
    Signal<const std::string&> error;

    static std::unique_ptr<RemoteConfig> makeDefault();

protected:
    // The fetched values, or the reason the fetch failed in *why.
    virtual std::optional<Values> fetch(std::string* why) = 0;

private:
    Values defaults_;
    Values active_;
    double minimumIntervalSeconds_ = 43200;
    double delayMs_ = 0;
    std::optional<double> lastCompleted_;  // loop time of the last fetch that completed
    int fetches_ = 0;
    Reports reports_;
};

// Reads {"key": integer, ...} from a file. A missing, unreadable, oversized or broken file,
// or one whose top level is not an object, is a failed fetch; members that are not
// integers are left out.
class FileRemoteConfig : public RemoteConfig {
public:
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    explicit FileRemoteConfig(std::string path) : path_(std::move(path)) {}
    // The values of a configuration text, or none when it is broken.
    static std::optional<Values> parse(const std::string& text);

protected:
    std::optional<Values> fetch(std::string* why) override;

private:
    std::string path_;
};

// Answers every fetch with the values set, or fails with the reason set.
class RecordingRemoteConfig : public RemoteConfig {
public:
    bool isSupported() const override { return supported_; }
    void setSupported(bool on) { supported_ = on; }
    void setValues(Values v) { values_ = std::move(v); }
    // Fetches fail with this reason (empty: they succeed).
    void setFailure(std::string why) { failure_ = std::move(why); }

protected:
    std::optional<Values> fetch(std::string* why) override;

private:
    bool supported_ = true;
    Values values_;
    std::string failure_;
};

}  // namespace mivra::platform
