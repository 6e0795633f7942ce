/*
 * Hands out listener ids from one process-wide counter, starting at 1.
 */
#include "runtime/signal.h"

namespace mivra::detail {

ListenerId nextListenerId() {
    static ListenerId next = 0;
    return ++next;
}

}  // namespace mivra::detail
