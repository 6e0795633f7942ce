#pragma once
// A stand-in's reports, delivered through the current loop and never inside the call that
// caused them. Reports still queued when their owner goes (or after dropAll) are not delivered.

#include <functional>
#include <memory>

namespace mivra::platform {

class Reports {
public:
    Reports() = default;
    ~Reports() = default;
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    // Runs the report on the loop, after delayMs (0: on a later turn).
    void post(std::function<void()> report, double delayMs = 0);
    // Reports queued so far are dropped; later ones go out as usual.
    void dropAll() { alive_ = std::make_shared<char>(0); }

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace mivra::platform
