/*
 * Fetches integer settings, activates them on the loop and answers lookups from the active values,
 * then the defaults. The base class keeps the interval, the delay and the reports, while a
 * subclass supplies only fetch(). The source is read inside fetchAndActivate(), but the new values
 * replace active_ as a whole just before complete is dispatched, so lookups until then see the old
 * ones.
 */
#include "platform/remote_config.h"

#include <QFileInfo>
#include <QString>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/platform_trace.h"
#include "runtime/loop.h"
#include "runtime/storage.h"

namespace mivra::platform {

std::unique_ptr<RemoteConfig> RemoteConfig::makeDefault() { return std::make_unique<RecordingRemoteConfig>(); }

void RemoteConfig::fetchAndActivate() {
    ++fetches_;
    const double now = Loop::current().now();
    // Loop time is in milliseconds: the default 43200 seconds become 43,200,000. A failed fetch
    // leaves lastCompleted_ alone, so it does not delay the next attempt.
    if (lastCompleted_ && now - *lastCompleted_ < minimumIntervalSeconds_ * 1000) {
        reports_.post([this] { complete.dispatch(); }, delayMs_);
        return;
    }
    std::string why;
    auto values = fetch(&why);
    if (!values) {
        trace("RemoteConfig", "fetch failed: " + why);
        reports_.post([this, why] { error.dispatch(why); }, delayMs_);
        return;
    }
    reports_.post(
        [this, values = std::move(*values)] {
            active_ = values;
            lastCompleted_ = Loop::current().now();
            complete.dispatch();
        },
        delayMs_);
}

std::int64_t RemoteConfig::getInteger(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return 0;
}

std::optional<RemoteConfig::Values> FileRemoteConfig::parse(const std::string& text) {
    // With false as third argument, broken JSON gives a discarded value instead of an exception.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, v] : doc.items()) {
        if (v.is_number_integer()) values[key] = v.get<std::int64_t>();
        else if (v.is_number_float()) {
            // 3.0 is taken as 3 and 2.5 is left out; below the bound a double still holds whole
            // numbers exactly.
            const double d = v.get<double>();
            // Whole numbers written with a point count; others are not integers.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) values[key] = static_cast<std::int64_t>(d);
        }
    }
    return values;
}

std::optional<RemoteConfig::Values> FileRemoteConfig::fetch(std::string* why) {
    const QFileInfo info(QString::fromStdString(path_));
    if (info.exists() && info.size() > static_cast<qint64>(kMaxBytes)) {
        *why = "configuration file too large";
        return std::nullopt;
    }
    const auto text = files::read(path_);
    // Checked again on the bytes read, as the file may have grown since the size was taken.
    if (!text || text->size() > kMaxBytes) {
        *why = "no configuration file";
        return std::nullopt;
    }
    auto values = parse(*text);
    if (!values) *why = "configuration file is not a JSON object";
    return values;
}

std::optional<RemoteConfig::Values> RecordingRemoteConfig::fetch(std::string* why) {
    if (!failure_.empty()) {
        *why = failure_;
        return std::nullopt;
    }
    return values_;
}

}  // namespace mivra::platform
