// The restricted HTML subset of text fields, as help texts and notes bring it.
#include "fuzz_env.h"
#include "runtime/display/text_field.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivra::fuzz::environment();
    mivra::TextField field;
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setFieldSize(440, 300);
    field.setHtmlText(std::string(mivra::fuzz::bytesOf(data, size)));
    field.setScrollV(field.maxScrollV());
    (void)field.textWidth();
    (void)field.htmlText();
    return 0;
}
