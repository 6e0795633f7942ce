// Error classification and recovery: a reported text becomes "1." and its row in the
// catalogue's text table, is traced in a framed block, toasted in a debugger build, and
// picks one fixed recovery by its number.
#include "app/main.h"
#include "app/main_tags.h"
#include "core/user_trace.h"
#include "native/toast.h"

namespace mivra {

namespace {
constexpr const char* kErrorClass = "1.";
// Replaces a negative result of getErrorNumber. kRecoveries has a row for 1.99999, so a text
// without a number still gets a recovery: Bluetooth is closed.
constexpr int kNoKey = 99999;
constexpr const char* kMasterKey = "ERROR MASTER";
constexpr const char* kNoTable = "NO XML!";
const std::string kFrame(59, '+');

using Rec = Main::Recovery;

// Mirrors the recovery table row for row; the trace lines keep their spacing.
const Main::RecoveryRow kRecoveries[] = {
    {"1.12", "1.12 Fehler Master:Device war noch nie verbunden bei Close!", Rec::Reconnect},
    {"1.8", "1.8 GATT 133!", Rec::CloseBluetooth},
    {"1.99999", "1.8 GATT 133!", Rec::CloseBluetooth},
    {"1.94", "1.94 MAXRECONNECTS! Errorhandling gestartet!", Rec::Reconnect},
    {"1.25", "1.25  Fehler Master:Keine Verbindung zum Device bei write!", Rec::Reconnect},
    {"1.30", "1.30  Fehler Master:Write Failed!", Rec::Reconnect},
    {"1.38", "1.38  Fehler Master:Discriptor Write Fehler bei Characteristics Readnotify!", Rec::Reconnect},
    {"1.83", "1.83  Fehler Master:Timeout Timer Single Prot!", Rec::Reconnect},
    {"1.84", "1.84  Fehler Master:timeOutSeqPhase1Came!", Rec::Reconnect},
    {"1.85", "1.85  Fehler Master:timeOutSeqPhase2Came!", Rec::Reconnect},
    {"1.93", "1.93 Fehler Master:Encodierung Single Device-->Master!", Rec::Reconnect},
};

// "1.81" has a trace line and no recovery.
constexpr const char* kTraceOnlyNumber = "1.81";
constexpr const char* kTraceOnlyLine = "1.81 Fehler Master:Token Device --> Master";
}  // namespace

// Compares the whole number, so "1.8" matches its own row and neither "1.83" nor "1.81". The
// result points into the static table and must not be freed; nullptr means that no recovery is
// defined.
const Main::RecoveryRow* Main::findRecovery(const std::string& number) {
    for (const auto& row : kRecoveries)
        if (number == row.number) return &row;
    return nullptr;
}

// Row 12 gives "1.12", which leads to a reconnect; a result of -1 gives "1.99999", which closes
// Bluetooth. Without a text table the result is the bare "1.", which matches no row, so such an
// error is traced but starts no recovery.
std::string Main::errorNumber(const ErrorStrings* texts, const std::string& reported) {
    if (!texts) return kErrorClass;
    const int n = texts->getErrorNumber(reported);
    return kErrorClass + std::to_string(n < 0 ? kNoKey : n);
}

// The number alone picks the recovery; the message serves only the trace and the toast. Both are
// put out before the recovery starts, so the log shows the cause ahead of whatever the reconnect
// traces.
void Main::errorHandler(const Value& record) {
    const std::string v = record.get("value").isText() ? record.get("value").asText() : record.get("value").toString();
    // myError stays null until xmlGeladen has set it, and errors can be reported before that.
    const std::string message = myError ? myError->getErrorText(kMasterKey) + ":" + myError->getErrorText(v) : kNoTable;
    const std::string number = errorNumber(myError, v);
    trace(tags::kErrorHandler, kFrame);
    trace(tags::kErrorHandler, "ERROR TXT: " + message);
    trace(tags::kErrorHandler, "ERROR NR:  " + number);
    trace(tags::kErrorHandler, kFrame);
    writeError(message, number);
    // Has to come before the table lookup: this number has no row there, so its trace line would
    // otherwise be lost.
    if (number == kTraceOnlyNumber) {
        trace(tags::kErrorHandler, kTraceOnlyLine);
        return;
    }
    const RecoveryRow* row = findRecovery(number);
    if (!row) return;
    trace(tags::kErrorHandler, row->trace);
    switch (row->recovery) {
        case Rec::Reconnect:
            _BTerror_mcHandler(true);
            break;
        case Rec::CloseBluetooth:
            BTerror_mcHandlerCloseBT();
            break;
    }
}

void Main::writeError(const std::string& message, const std::string& /*number*/) {
    trace(tags::kWriteError);
    if (DEBUG) Toast::show(message, Toast::DISPLAYTIME_LONG, Toast::BOTTOM, 0, TOASTY);
}

}  // namespace mivra
