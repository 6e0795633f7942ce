// The scenario runner. Each line is one fact: a word and its arguments, split at blanks
// (the last argument of a text fact takes the rest of the line). "#" starts a comment.
#include "app/scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "app/app_assembly.h"
#include "app/assets.h"
#include "app/main.h"
#include "catalogue/programme.h"
#include "core/error_strings.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "native/crypto.h"
#include "native/location.h"
#include "native/perms.h"
#include "native/system_info.h"
#include "native/toast.h"
#include "native/zavude.h"
#include "platform/app_invocations.h"
#include "platform/crash_reporter.h"
#include "platform/extension_context.h"
#include "platform/lifecycle.h"
#include "platform/notification_service.h"
#include "platform/permission_service.h"
#include "platform/platform_profile.h"
#include "platform/sim_radio.h"
#include "platform/small_extensions.h"
#include "runtime/display/display_events.h"
#include "runtime/display/render.h"
#include "runtime/display/stage.h"
#include "runtime/display/text_field.h"
#include "runtime/loop.h"
#include "runtime/storage.h"
#include "sim/sim_device.h"
#include "sim/sim_server.h"

namespace mivra {

namespace {

// Runs of white space count as one gap, and a blank line gives an empty list. rest() counts words
// by blanks alone, so scenario lines are to be written with blanks for both to agree on the word
// numbers.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The rest of the line from word i on, blanks kept as written between the words.
std::string rest(const std::string& line, std::size_t i) {
    // Each turn skips the blanks before a word and then the word itself. For "expect text Hello
    // you" and i = 2, pos goes to 6, then to 11; the last search finds 12 and "Hello  you" comes
    // back with both its blanks. A line with too few words gives an empty string.
    std::size_t pos = 0;
    for (std::size_t w = 0; w < i; ++w) {
        pos = line.find_first_not_of(' ', pos);
        pos = line.find(' ', pos);
        if (pos == std::string::npos) return "";
    }
    pos = line.find_first_not_of(' ', pos);
    return pos == std::string::npos ? "" : line.substr(pos);
}

// The whole text must be a number: "12x" is refused because reading stops before the x, and an
// empty text is refused as well. For "12x" out has already become 12, so callers must go by the
// result and not by out.
bool number(const std::string& text, double& out) {
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

// An object that is not on the stage counts as hidden whatever its own flag says. One hidden
// ancestor is enough to hide it too.
bool effectivelyVisible(const DisplayObject& o) {
    if (!o.stage()) return false;
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible()) return false;
    return true;
}

// Direct children are tried before anything deeper, and the start object itself is never the
// answer. Below that, the first child's whole branch is searched before the second child's, so
// with equal names a deep match in the first branch wins over a shallow one in the second.
DisplayObject* findByName(const DisplayObject& from, const std::string& name) {
    const auto* c = dynamic_cast<const Container*>(&from);
    if (!c) return nullptr;
    for (const auto& child : c->children())
        if (child->name() == name) return child.get();
    for (const auto& child : c->children())
        if (auto* found = findByName(*child, name)) return found;
    return nullptr;
}

// A hidden object ends the walk for its whole branch. Masks and covering objects are not looked
// at, so a text scrolled out of view is still collected.
void visibleTexts(const DisplayObject& o, std::vector<std::string>& out) {
    if (!o.visible()) return;
    if (const auto* t = dynamic_cast<const TextField*>(&o)) {
        if (!t->text().empty()) out.push_back(t->text());
    }
    if (const auto* c = dynamic_cast<const Container*>(&o))
        for (const auto& child : c->children()) visibleTexts(*child, out);
}

// The status slots a scenario can read.
const std::map<std::string, std::string (*)()> kSlots = {
    {"appStatus", [] { return Stati::getInstance().appStatus(); }},
    {"progStatus", [] { return Stati::getInstance().progStatus(); }},
    {"socketStatus", [] { return Stati::getInstance().socketStatus(); }},
    {"blueToothStatus", [] { return Stati::getInstance().blueToothStatus(); }},
    {"windowStatus", [] { return Stati::getInstance().windowStatus(); }},
    {"semaphoreStatus", [] { return Stati::getInstance().semaphoreStatus(); }},
    {"galleryStatus", [] { return Stati::getInstance().galleryStatus(); }},
    {"batteryStatus", [] { return Stati::getInstance().batteryStatus(); }},
    {"eol", [] { return std::string(Stati::getInstance().eol() ? "true" : "false"); }},
    {"Systemsprache", [] { return Stati::getInstance().Systemsprache().value_or(""); }},
};

// Thrown when a line cannot be understood or carried out, and caught in runText(), which ends the
// run with kBadLine. A fact that merely does not hold goes through fail() instead and ends it with
// kFailed.
struct BadLine {
    std::string why;
};

}  // namespace

// The state of one run. prepare() sets up the clock, the folders and fresh singletons, then
// runText() hands the lines one by one to runLine(). The "start" line builds the app and the lines
// after it act on that app. An action that feeds it input mostly ends with loop->runDue(), so that
// its immediate consequences are there before the next line looks.
struct ScenarioRunner::Impl {
    explicit Impl(std::string shots) : shotsDir(std::move(shots)) {}

    // Empty means that no pictures are taken; "shoot" lines then do nothing.
    std::string shotsDir;
    std::string baseDir;  // the scenario file's folder, for the files it names
    // Points at the runner's own callback, so one that is set after construction is used as well.
    std::function<void(const std::string&)>* print = nullptr;

    std::unique_ptr<VirtualLoop> loop;
    std::unique_ptr<LoopScope> scope;
    // The folder goes when this object is destroyed, which is after the body of ~Impl(), so the
    // resets there still find it.
    std::unique_ptr<QTemporaryDir> storage;
    std::string offerDir;
    // Null until the "start" line; runLine() lets no other word through before that.
    std::unique_ptr<AppAssembly> app;
    // Borrowed from platform::Lifecycle, which prepare() makes use this recording one; ~Impl()
    // resets it.
    platform::RecordingLifecycle* lifecycle = nullptr;
    // Every line since prepare(), never emptied between scenario lines.
    std::vector<std::string> traces;
    // The toast list is shared by the whole process. This count marks where the run begins, so
    // that toasts of an earlier run do not satisfy an expectation.
    std::size_t toastsBefore = 0;
    int expectations = 0;
    bool echo = false;

    void out(const std::string& line) const {
        // Both the pointer and the callback may be empty; the output is then dropped.
        if (print && *print) (*print)(line);
    }

    // Fresh singletons and folders for this run, on a virtual clock of its own.
    void prepare() {
        // The clock comes first and the paths follow, so that whatever freshProcessState() and the
        // app create later already finds this run's loop and folders.
        loop = std::make_unique<VirtualLoop>();
        scope = std::make_unique<LoopScope>(*loop);
        storage = std::make_unique<QTemporaryDir>();
        Paths::setStorageDir(storage->path().toStdString());
        Paths::setAppDir(findAssetsDir());
        offerDir = storage->path().toStdString() + "/offered";
        QDir().mkpath(QString::fromStdString(offerDir));
        AppAssembly::freshProcessState();
        lifecycle = &platform::Lifecycle::use<platform::RecordingLifecycle>();
        UserTrace::getInstance().setConsole(true);
        // The sink captures this object, which is why ~Impl() resets UserTrace while the trace
        // list still exists. The echo flag is read for each line, so setEcho() also works after
        // this point.
        UserTrace::getInstance().setConsoleSink([this](const std::string& l) {
            traces.push_back(l);
            if (echo) out("trace " + l);
        });
        toastsBefore = platform::ToastBackend::shown().size();
    }

    ~Impl() {
        // The app goes first, because it uses the singletons and the loop that are taken down
        // below. Left to the destruction of the members, it would outlive all of them.
        app.reset();
        Programme::resetInstance();
        platform::Lifecycle::reset();
        UserTrace::resetInstance();
        MySharedObject::resetInstance();
        Stati::resetInstance();
        StoredObject::forgetAll();
        Storage::clear();
        // The scope was made on the loop, so it must end before the loop does.
        scope.reset();
        loop.reset();
    }

    // Valid only once the app has been started.
    Stage& stage() const { return *app->stage(); }

    // Each name is searched at any depth below the object found before it, so a path need not list
    // every level: "menu/ok" is the first "ok" anywhere under the first "menu" below main. An
    // empty path gives main itself, and a name that is not found gives null.
    DisplayObject* resolve(const std::string& path) const {
        DisplayObject* at = app->main();
        std::size_t pos = 0;
        while (at && pos <= path.size()) {
            const std::size_t slash = path.find('/', pos);
            const std::string name = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
            // Empty parts are passed over, so "menu//ok" and "menu/" work like "menu/ok" and
            // "menu".
            if (!name.empty()) at = findByName(*at, name);
            if (slash == std::string::npos) break;
            pos = slash + 1;
        }
        return at;
    }

    // For lines that act on an object: a missing one makes the line bad. The "visible" expectation
    // uses resolve() instead, because there a missing object is an answer.
    DisplayObject& need(const std::string& path) const {
        DisplayObject* o = resolve(path);
        if (!o) throw BadLine{"no display object at " + path};
        return *o;
    }

    sim::SimDevice& device(const std::string& which) const {
        // Names other than A and B are not passed on to the app; like a device it does not have,
        // they make the line bad.
        sim::SimDevice* d = (which == "A" || which == "B") ? app->device(which) : nullptr;
        if (!d) throw BadLine{"no device " + which};
        return *d;
    }

    // Reads the options from left to right, a later one overriding an earlier one, then builds and
    // starts the app. It is allowed once in a run.
    void start(const std::vector<std::string>& w) {
        if (app) throw BadLine{"the app is started already"};
        AssemblyOptions o;
        o.offerDir = offerDir;
        std::string copy;
        for (std::size_t i = 1; i < w.size(); ++i) {
            const std::string& k = w[i];
            auto value = [&]() -> const std::string& {
                if (i + 1 >= w.size()) throw BadLine{k + " needs a value"};
                // Moves the loop's own index past the value, so that it is not read as an option
                // next. With "start language de ios", i goes from 1 to 2 here and the loop
                // continues at 3 with "ios".
                return w[++i];
            };
            auto num = [&]() {
                double d = 0;
                if (!number(value(), d)) throw BadLine{k + " needs a number"};
                return d;
            };
            if (k == "first") o.storedDevice = false;
            else if (k == "stored") o.storedDevice = true;
            else if (k == "android") o.ios = false;
            else if (k == "ios") o.ios = true;
            else if (k == "language") o.language = value();
            else if (k == "os") o.osVersion = value();
            else if (k == "devices") o.devices = static_cast<int>(num());
            else if (k == "battery") o.battery = static_cast<int>(num());
            else if (k == "firmware") o.firmware = value();
            else if (k == "fault") {
                o.fault = value();
                // Checked here so that a misspelled name ends the run instead of starting an app
                // without the fault.
                if (std::find(AppAssembly::faultNames().begin(), AppAssembly::faultNames().end(), o.fault) ==
                    AppAssembly::faultNames().end())
                    throw BadLine{"unknown fault " + o.fault};
            } else if (k == "remote-eol") o.remoteEol = num();
            else if (k == "remote-fail") o.remoteEol.reset();
            else if (k == "stored-eol") o.storedEol = num();
            else if (k == "no-stored-eol") o.removeStoredEol = true;
            else if (k == "config-type") o.configType = value();
            else if (k == "location-off") o.locationEnabled = false;
            else if (k == "copy") copy = value();
            else throw BadLine{"unknown start option " + k};
        }
        // Waits until all options are read, so a bad option leaves no file behind, and comes
        // before the app is made, so that the app finds the copy when it starts.
        if (!copy.empty()) writeDeviceCopy(copy);
        app = std::make_unique<AppAssembly>(o);
        app->start();
        loop->runDue();
    }

    // The device copy of device A: "tampered" (the shipped catalogue with one changed text,
    // its tag left as it was), "unwritable" (a folder stands at its name, so no write of it
    // can succeed, whoever runs the app) or a file beside the scenario.
    void writeDeviceCopy(const std::string& what) {
        const std::string path = Paths::inStorage(Programme::copyFileName(AssemblyOptions::kDeviceA));
        if (what == "unwritable") {
            if (!QDir().mkpath(QString::fromStdString(path))) throw BadLine{"cannot block " + path};
            return;
        }
        std::string text;
        if (what == "tampered") {
            const auto shipped = files::read(Paths::inApp(Programme::SHIPPED_FILE));
            if (!shipped) throw BadLine{"no shipped catalogue"};
            text = *shipped;
            const auto at = text.find("<Label>");
            if (at == std::string::npos) throw BadLine{"the shipped catalogue has no label to change"};
            // 7 is the length of "<Label>", so the X becomes the first character of the label's
            // text: "<Label>Abc" turns into "<Label>XAbc". The file keeps its structure and only
            // its content differs.
            text.insert(at + 7, "X");
        } else {
            const auto file = files::read(baseDir + "/" + what);
            if (!file) throw BadLine{"cannot read " + what};
            text = *file;
        }
        files::writeAtomically(path, text);
    }

    // The part of the object in sight: its bounds cut by every mask on the way up and by
    // the stage (a scrolled list's rows beyond its view are not where a finger lands).
    QRectF inSight(const DisplayObject& o) const {
        // Starts with the object cut by the stage. A row from y 380 to 440 under a mask from 100
        // to 400 keeps 380 to 400, and its centre is then 390 and not 410. A row that lies wholly
        // outside the mask leaves an empty rectangle.
        QRectF r = o.bounds(nullptr) & QRectF(0, 0, Main::appWidth, Main::appHeight);
        for (const DisplayObject* p = &o; p; p = p->parent())
            if (const auto& m = p->mask()) r &= m->bounds(nullptr);
        return r;
    }

    // Checks that a finger could reach the object before it sends anything, so a failed tap leaves
    // the app untouched. An unknown path is a bad line, while a hidden or covered object is a
    // failed fact.
    void tap(const std::string& path) {
        DisplayObject& o = need(path);
        const QRectF seen = inSight(o);
        if (seen.isEmpty()) {
            fail("tap " + path, "nothing of it in sight");
            return;
        }
        const QPointF c = seen.center();
        DisplayObject* hit = stage().hitTarget(c.x(), c.y());
        bool inside = false;
        // The hit is usually something inside the object, such as a label on a button, so the
        // object counts when it is the hit itself or any ancestor of it.
        for (DisplayObject* p = hit; p; p = p->parent()) inside = inside || p == &o;
        if (!inside) {
            fail("tap " + path, hit ? "covered by \"" + hit->name() + "\"" : "nothing under it");
            return;
        }
        stage().pointerDown(c.x(), c.y());
        stage().pointerUp(c.x(), c.y());
        loop->runDue();
    }

    // runText() looks at this after each line and stops at the first failure.
    bool failed = false;
    std::string failure;
    // Only records the failure and returns, so a caller that must not go on has to return by
    // itself.
    void fail(const std::string& fact, const std::string& seen) {
        failed = true;
        failure = "expected " + fact + ", saw " + seen;
    }

    // An expectation: true when it holds; `seen` says what was there instead.
    bool check(const std::string& line, const std::vector<std::string>& w, std::size_t at, std::string& seen) {
        // at is the index of the expectation's kind: 1, or 2 when "not" stands before it.
        if (at >= w.size()) throw BadLine{"expect what?"};
        const std::string& what = w[at];
        // Counts from the kind, so arg(1) is its first argument. A missing one throws, which "not"
        // cannot turn into a success.
        auto arg = [&](std::size_t n) -> const std::string& {
            if (at + n >= w.size()) throw BadLine{what + " needs more arguments"};
            return w[at + n];
        };
        if (what == "stati") {
            const auto slot = kSlots.find(arg(1));
            if (slot == kSlots.end()) throw BadLine{"unknown slot " + arg(1)};
            seen = slot->second();
            // The whole value must be equal. A slot holding an empty string equals no argument,
            // since a word is never empty.
            return seen == arg(2);
        }
        if (what == "visible") {
            // An object that does not exist counts as not visible, so "expect not visible" also
            // holds for a misspelled path.
            DisplayObject* o = resolve(arg(1));
            seen = !o ? "no such object" : effectivelyVisible(*o) ? "it visible" : "it hidden";
            return o && effectivelyVisible(*o);
        }
        if (what == "text") {
            // Part of a text is enough, with upper and lower case told apart.
            const std::string text = rest(line, at + 1);
            std::vector<std::string> texts;
            visibleTexts(stage(), texts);
            for (const auto& t : texts)
                if (t.find(text) != std::string::npos) return true;
            seen = "the texts";
            // The report names at most twelve texts of up to 40 bytes each; the search above has
            // gone through all of them.
            for (std::size_t i = 0; i < texts.size() && i < 12; ++i) seen += " \"" + texts[i].substr(0, 40) + "\"";
            return false;
        }
        if (what == "frame") {
            double code = 0;
            if (!number(arg(2), code)) throw BadLine{"frame needs a command code"};
            const auto codes = device(arg(1)).commandCodes();
            seen = "the codes";
            for (int c : codes) seen += " " + std::to_string(c);
            // One occurrence is enough here, while "frames" below wants the exact count. With the
            // codes 3 7 7, "frame A 7" and "frames A 7 2" hold and "frames A 7 1" does not.
            return std::find(codes.begin(), codes.end(), static_cast<int>(code)) != codes.end();
        }
        if (what == "frames") {
            double code = 0, times = 0;
            if (!number(arg(2), code) || !number(arg(3), times)) throw BadLine{"frames A|B CODE TIMES"};
            const auto codes = device(arg(1)).commandCodes();
            const auto n = std::count(codes.begin(), codes.end(), static_cast<int>(code));
            seen = std::to_string(n) + " of them";
            // A count of 0 is a way to demand that the code is absent.
            return n == static_cast<long>(times);
        }
        if (what == "server") {
            if (!app->server()) throw BadLine{"no in-process server"};
            const auto names = app->server()->receivedNames();
            seen = "the messages";
            for (const auto& n : names) seen += " " + n;
            // A name may hold blanks ("UPDATE NOK").
            const std::string name = rest(line, at + 1);
            // The whole name must match, unlike the compliance records below, where a part is
            // enough.
            return std::find(names.begin(), names.end(), name) != names.end();
        }
        if (what == "compliance") {
            if (!app->server()) throw BadLine{"no in-process server"};
            const std::string text = rest(line, at + 1);
            seen = "the records";
            for (const auto& r : app->server()->complianceRecords()) {
                if (r.find(text) != std::string::npos) return true;
                seen += " \"" + r + "\"";
            }
            return false;
        }
        if (what == "toast") {
            const std::string text = rest(line, at + 1);
            const auto& shown = platform::ToastBackend::shown();
            seen = "the toasts";
            for (std::size_t i = toastsBefore; i < shown.size(); ++i) {
                if (shown[i].message.find(text) != std::string::npos) return true;
                seen += " \"" + shown[i].message + "\"";
            }
            return false;
        }
        if (what == "trace") {
            // Looks through the run from its beginning, so a line once written keeps this true,
            // however long ago it was.
            const std::string text = rest(line, at + 1);
            for (const auto& l : traces)
                if (l.find(text) != std::string::npos) return true;
            seen = "no such trace line";
            return false;
        }
        if (what == "exit") {
            seen = lifecycle->quits().empty() ? "no exit" : "the exit";
            return !lifecycle->quits().empty();
        }
        if (what == "idle") {
            seen = lifecycle->systemIdleMode();
            return seen == arg(1);
        }
        if (what == "notification") {
            const auto& posted = platform::NotificationService::instance().posted();
            seen = posted.empty() ? "none" : "\"" + posted.back().body + "\"";
            // Only the newest notification is compared; an earlier one with the text does not
            // count.
            return !posted.empty() && posted.back().body.find(rest(line, at + 1)) != std::string::npos;
        }
        if (what == "setting") {
            // A member of the settings record, or one stored beside it.
            auto& so = MySharedObject::getInstance();
            Value v = so.savedValue().get(arg(1));
            // The settings record is asked first, and the values beside it only when the record
            // has no such member. The comparison is between texts, so the line must give the value
            // as toString() writes it.
            if (v.isUndefined()) v = so.SO()->data().get(arg(1));
            seen = v.toString();
            return seen == arg(2);
        }
        throw BadLine{"unknown expectation " + what};
    }

    void shoot(const std::string& name) {
        // Comes before the check of the name, so a scenario with "shoot" lines also runs where no
        // pictures are wanted.
        if (shotsDir.empty()) return;
        // The name becomes part of a path; without a slash or ".." the picture stays in the shots
        // folder.
        if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            throw BadLine{"a shot is named by a plain file name"};
        QDir().mkpath(QString::fromStdString(shotsDir));
        const QImage image = render::stage(stage());
        const std::string path = shotsDir + "/" + name + ".png";
        if (!image.save(QString::fromStdString(path))) throw BadLine{"cannot write " + path};
        out("shot " + path);
    }

    // A status slot set directly: a state the app reaches by ways a scenario can't drive yet.
    static void setSlot(const std::string& slot, const std::string& word) {
        // Fewer slots can be set than read. The word is handed to the setter as it stands, without
        // a check that it is a known status.
        static const std::map<std::string, void (Stati::*)(const std::string&)> kSetters = {
            {"appStatus", &Stati::setAppStatus},         {"progStatus", &Stati::setProgStatus},
            {"socketStatus", &Stati::setSocketStatus},   {"blueToothStatus", &Stati::setBlueToothStatus},
            {"semaphoreStatus", &Stati::setSemaphoreStatus},
        };
        const auto setter = kSetters.find(slot);
        if (setter == kSetters.end()) throw BadLine{"cannot set slot " + slot};
        (Stati::getInstance().*setter->second)(word);
    }

    // Changes the simulated device directly and does not run the loop afterwards, so work this
    // queues waits for a later line that does. "charging" means on unless "off" follows.
    // "firmware" and "fault" without a value fall through to the last branch and are reported as
    // unknown.
    void deviceLine(const std::vector<std::string>& w) {
        if (w.size() < 3) throw BadLine{"device A|B what"};
        sim::SimDevice& d = device(w[1]);
        const std::string& what = w[2];
        double n = 0;
        // Called only in the branches that need a number, so the other words do without one.
        auto numberArg = [&] {
            if (w.size() < 4 || !number(w[3], n)) throw BadLine{what + " needs a number"};
            return n;
        };
        if (what == "battery") d.setBattery(static_cast<int>(numberArg()));
        else if (what == "rssi") d.setRssi(static_cast<int>(numberArg()));
        else if (what == "charging") d.setCharging(w.size() < 4 || w[3] != "off");
        else if (what == "firmware" && w.size() > 3) d.setFirmwareRevision(w[3]);
        else if (what == "generator") d.setGeneratorVersion(static_cast<int>(numberArg()));
        else if (what == "runs") {
            // A programme the app did not start: 20 minutes, 5 of them gone.
            if (w.size() > 5 || (w.size() == 5 && w[4] != "halted")) throw BadLine{"runs PRNR [halted]"};
            const double prnr = numberArg();
            // The range is tested before the cast, so only a value that fits an int gets there;
            // the last test then refuses fractions such as 12.5.
            if (prnr < 0 || prnr > 4095 || prnr != static_cast<int>(prnr))
                throw BadLine{"runs needs a programme number 0 to 4095"};
            sim::SimDeviceProtocol::StartedElsewhere p;
            p.number = static_cast<int>(prnr);
            // The check above let a fifth word pass only if it is "halted", so the count alone
            // decides.
            p.halted = w.size() == 5;
            d.runStartedElsewhere(p);
        }
        else if (what == "fault" && w.size() > 3) {
            // Acts on a device of the running app, whereas the "fault" option of "start" is set
            // before the app exists.
            if (!AppAssembly::applyFault(d, w[3])) throw BadLine{"unknown fault " + w[3]};
        } else if (what == "away") platform::SimRadio::shared()->removePeripheral(d.address());
        else throw BadLine{"unknown device word " + what};
    }

    void serverLine(const std::string& line, const std::vector<std::string>& w) {
        if (!app->server()) throw BadLine{"no in-process server"};
        if (w.size() < 2) throw BadLine{"server what"};
        if (w[1] == "offer" && w.size() > 2) {
            // Only the last part of the name is kept for the target: "sub/new.xml" lands in the
            // offer folder as "new.xml".
            const QString from = QString::fromStdString(baseDir + "/" + w[2]);
            const QString to = QString::fromStdString(offerDir + "/" + QFileInfo(from).fileName().toStdString());
            // QFile::copy() does not overwrite, so offering the same name a second time needs the
            // old file gone.
            QFile::remove(to);
            if (!QFile::copy(from, to)) throw BadLine{"cannot read " + w[2]};
            app->server()->offerCatalogue();
        } else if (w[1] == "offer-shipped" && w.size() == 3) {
            // The shipped catalogue under another version number (outside the tagged part).
            auto text = files::read(Paths::inApp(Programme::SHIPPED_FILE));
            // One test covers both a missing file and a missing "<nr>".
            const auto open = text ? text->find("<nr>") : std::string::npos;
            if (open == std::string::npos) throw BadLine{"no shipped catalogue"};
            const auto close = text->find("</nr>", open);
            // 4 is the length of "<nr>". With "<nr>17</nr>", open at 0 and close at 6, two
            // characters from position 4 are replaced, so the word 18 gives "<nr>18</nr>".
            text->replace(open + 4, close - open - 4, w[2]);
            files::writeAtomically(offerDir + "/shipped-" + w[2] + ".xml", *text);
            app->server()->offerCatalogue();
        } else if (w[1] == "note") {
            app->server()->sendNote(rest(line, 2));
        } else if (w[1] == "drop") {
            app->server()->dropConnections();
        } else if (w[1] == "schema" && w.size() == 3) {
            double n = 0;
            if (!number(w[2], n) || n != static_cast<int>(n)) throw BadLine{"schema needs a whole number"};
            app->server()->options().schemaVersion = static_cast<int>(n);
        } else if (w[1] == "bad-tag" && w.size() == 2) {
            app->server()->tamperTag = true;
        } else if (w[1] == "down" && w.size() == 2) {
            // Its connections close and new ones are refused, as when it cannot be reached.
            app->network().setRefuseConnections(true);
            // Refusing is switched on before the connections drop, so an app that connects again
            // at once is already turned away. The plain "drop" leaves new connections possible.
            app->server()->dropConnections();
        } else if (w[1] == "up" && w.size() == 2) {
            // Only lifts the refusal; connecting again is up to the app.
            app->network().setRefuseConnections(false);
        } else {
            throw BadLine{"unknown server word " + w[1]};
        }
        loop->runDue();
    }

    // One line; false ends the run.
    void runLine(const std::string& raw) {
        // Cuts at the first "#" wherever it stands, so no argument can contain one.
        const std::string line = raw.substr(0, raw.find('#'));
        const auto w = words(line);
        // Comes before the check for the app, so blank and comment lines may stand above "start".
        if (w.empty()) return;
        const std::string& word = w[0];
        if (word == "start") return start(w);
        // Everything below may use app without a check. Many branches test the number of words in
        // their condition, so a known word with the wrong count ends in the last branch as
        // unknown.
        if (!app) throw BadLine{"start comes first"};
        if (word == "wait") {
            double ms = 0;
            if (w.size() != 2 || !number(w[1], ms) || ms < 0) throw BadLine{"wait N (milliseconds)"};
            // The virtual clock moves on by this amount at once, without real waiting.
            loop->advance(ms);
        } else if (word == "tap" && w.size() == 2) {
            tap(w[1]);
        } else if (word == "type" && w.size() == 3) {
            // Typed into a text field one character at a time, as from the keyboard.
            auto* field = dynamic_cast<TextField*>(&need(w[1]));
            // The text is a single word of the line and so cannot contain blanks.
            if (!field) throw BadLine{"type PATH TEXT: " + w[1] + " is no text field"};
            for (char c : w[2]) field->typeText(std::string(1, c));
            loop->runDue();
        } else if (word == "tap-at" && w.size() == 3) {
            // A tap at a stage point, for controls that tell their rows by where they are hit.
            double x = 0, y = 0;
            if (!number(w[1], x) || !number(w[2], y)) throw BadLine{"tap-at X Y (stage units)"};
            // Sent without the checks of tap(): whatever lies at this point gets it, and hitting
            // nothing is no failure.
            stage().pointerDown(x, y);
            stage().pointerUp(x, y);
            loop->runDue();
        } else if (word == "swipe" && w.size() >= 2) {
            const int dx = w[1] == "left" ? -1 : w[1] == "right" ? 1 : 0;
            if (!dx) throw BadLine{"swipe left|right [PATH]"};
            QPointF at(Main::appWidth / 2, Main::appHeight / 2);
            // The centre of the full bounds, not cut by masks as it is for a tap.
            if (w.size() > 2) at = need(w[2]).bounds(nullptr).center();
            stage().swipe(dx, 0, at.x(), at.y());
            loop->runDue();
        } else if (word == "back" && w.size() == 1) {
            // The system's own reaction to the key follows only when keyDown() returns true.
            if (stage().keyDown(KeyboardEvent::BACK)) lifecycle->backKeyDefault();
            loop->runDue();
        } else if (word == "background" && w.size() == 1) {
            lifecycle->goToBackground();
            loop->runDue();
        } else if (word == "foreground" && w.size() == 1) {
            lifecycle->comeToForeground();
            loop->runDue();
        } else if (word == "notification-action" && w.size() == 2) {
            platform::NotificationService::instance().fireAction(w[1]);
            loop->runDue();
        } else if (word == "link") {
            // All words after "link" go along as the argument list, which may be empty.
            platform::AppInvocations::instance().invoke({w.begin() + 1, w.end()});
            loop->runDue();
        } else if (word == "set" && w.size() == 4 && w[1] == "stati") {
            setSlot(w[2], w[3]);
        } else if (word == "device") {
            deviceLine(w);
        } else if (word == "server") {
            serverLine(line, w);
        } else if (word == "shoot" && w.size() == 2) {
            shoot(w[1]);
        } else if (word == "expect") {
            const bool negated = w.size() > 1 && w[1] == "not";
            std::string seen;
            const bool holds = check(line, w, negated ? 2 : 1, seen);
            // Counts a failed expectation too, but the number is printed only when the whole text
            // has passed.
            ++expectations;
            // Fails when the two are equal: a plain fact that does not hold (false, false) or a
            // negated one that does (true, true). The report keeps the "not", since it takes the
            // line from its second word on.
            if (holds == negated) fail(rest(line, 1), negated ? "it so" : seen);
        } else {
            throw BadLine{"unknown word " + word};
        }
    }
};

ScenarioRunner::ScenarioRunner(std::string shotsDir) : impl_(std::make_unique<Impl>(std::move(shotsDir))) {
    // The pointer ties the Impl to this runner's address, so the runner must not be moved or
    // copied while it is in use.
    impl_->print = &print;
}

// Defaulted here, where Impl is a complete type, because unique_ptr needs that to delete it.
ScenarioRunner::~ScenarioRunner() = default;

void ScenarioRunner::setEcho(bool on) { impl_->echo = on; }

// Runs the lines until the first one that is bad or fails; the rest are then not looked at.
ScenarioRunner::Result ScenarioRunner::runText(const std::string& text) {
    impl_->prepare();
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count as well, so the number reported is the line's place in the
        // text.
        ++n;
        try {
            impl_->runLine(line);
        } catch (const BadLine& bad) {
            impl_->out("line " + std::to_string(n) + ": bad line: " + bad.why + ": " + line);
            return kBadLine;
        }
        if (impl_->failed) {
            impl_->out("line " + std::to_string(n) + ": " + impl_->failure);
            return kFailed;
        }
    }
    impl_->out("passed " + std::to_string(impl_->expectations) + " expectations");
    return kPassed;
}

ScenarioRunner::Result ScenarioRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        // Reported like a bad line, before anything has been prepared.
        impl_->out("cannot read " + path);
        return kBadLine;
    }
    // Set before the lines run, because "start copy" and "server offer" look for their files
    // beside the scenario. The path is absolute and so does not depend on the working directory.
    impl_->baseDir = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    std::stringstream text;
    text << in.rdbuf();
    // An empty file has no line to fail and passes with 0 expectations.
    return runText(text.str());
}

}  // namespace mivra
