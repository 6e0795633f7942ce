#pragma once
// A fixture for the screens: the virtual clock, fresh state registry, settings and
// trace, a stage, and a small text table in two languages.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/error_strings.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "runtime/display/stage.h"
#include "support/fixtures.h"

namespace mivra::test {

class ScreensTest : public VirtualClockTest {
protected:
    ScreensTest() {
        Stati::resetInstance();
        MySharedObject::resetInstance();
        UserTrace::resetInstance();
        UserTrace::getInstance().setConsoleSink([this](const std::string& line) { traces.push_back(line); });
        UserTrace::getInstance().setConsole(true);
        Stati::getInstance().setSoStatus(MySharedObject::getInstance().SO());
        stage = Stage::create();
    }
    ~ScreensTest() override {
        UserTrace::resetInstance();
        Stati::resetInstance();
        MySharedObject::resetInstance();
        Storage::clear();
    }

    // Fills the text table: each key's German text is "de:" + key, its English one "en:" + key,
    // unless given; the current language becomes `language`.
    void fillTexts(const std::vector<std::string>& keys, const std::string& language = "GE",
                   const std::map<std::string, std::string>& german = {}) {
        std::vector<std::string> ge, en, kinds;
        for (const auto& k : keys) {
            auto it = german.find(k);
            ge.push_back(it != german.end() ? it->second : "de:" + k);
            en.push_back("en:" + k);
            kinds.push_back(ErrorStrings::GUI_TEXT);
        }
        texts.speicherAlleKnotenArray({keys, ge, en}, {"KEY", "GE", "EN"}, kinds);
        texts.setLanguage(language);
    }

    bool traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<Stage> stage;
    ErrorStrings texts;
    std::vector<std::string> traces;
};

}  // namespace mivra::test
