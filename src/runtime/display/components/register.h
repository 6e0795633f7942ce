#pragma once
// The ready-made components drawn by us, and their registration as symbols.

#include "runtime/display/components/check_box.h"
#include "runtime/display/components/panel.h"
#include "runtime/display/components/progress_bar.h"
#include "runtime/display/components/push_button.h"
#include "runtime/display/components/scroll_bar.h"
#include "runtime/display/components/text_area.h"

namespace mivra {

// Registers "PushButton", "ProgressBar", "ScrollBar", "TextArea", "CheckBox" and "Panel"
// (again and again: a second call changes nothing).
void registerComponentSymbols();

}  // namespace mivra
