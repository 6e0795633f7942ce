/*
 * Posts both scan outcomes through reports_, so a stop() before the loop delivers them drops them;
 * the recording scanner notes failed starts too.
 */
#include "platform/qr_scanner.h"

namespace mivra::platform {

std::unique_ptr<QrScanner> QrScanner::makeDefault() { return std::make_unique<RecordingQrScanner>(); }

void QrScanner::reportCode(QrCode code) {
    reports_.post([this, code = std::move(code)] { codeFound.dispatch(code); });
}

void QrScanner::reportCancelled() {
    reports_.post([this] { cancelled.dispatch(); });
}

bool RecordingQrScanner::start(const QrScanOptions& options) {
    starts_.push_back(options);
    return !startFails_;
}

}  // namespace mivra::platform
