#pragma once
// The connection screen on a stage over the real hub, engines against simulated devices, the
// shipped catalogue in the catalogue store, a recording QR scanner and the notification
// service's recording fake; every message the screen sends is kept in order.

#include <QFile>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/programme.h"
#include "catalogue/server_link.h"
#include "core/app_events.h"
#include "core/user_trace.h"
#include "hub_fixture.h"
#include "native/local_notification.h"
#include "platform/notification_service.h"
#include "platform/qr_scanner.h"
#include "runtime/display/stage.h"
#include "runtime/storage.h"
#include "screens/dyn_button_sym.h"
#include "screens/small_controls.h"
#include "service/service_sym.h"

namespace mivra::test {

// Programmes of the shipped catalogue the tests use.
inline constexpr int kSchlaf = 0;       // 20 min, no steps
inline constexpr int kTiefenruhe = 4;   // 8 steps
inline constexpr int kRegeneration = 17;  // 12 steps
inline constexpr int kMuskel = 16;      // measures no contact

class ServiceTest : public HubTest {
protected:
    ServiceTest() {
        UserTrace::resetInstance();
        UserTrace::getInstance().setConsole(true);
        UserTrace::getInstance().setConsoleSink([this](const std::string& l) { traces.push_back(l); });
        Programme::resetInstance();
        setServerLinkFactory({});
        Storage::clear();
        platform::NotificationService::reset();
        LocalNotification::setRandomSource([this] { return ids = ids < 0.9 ? ids + 0.01 : 0.01; });
        scanner = &platform::QrScanner::use<platform::RecordingQrScanner>();
        QFile::copy(QString::fromStdString(sourceDir() + "/assets/progs.xml"),
                    QString::fromStdString(appDir() + "/progs.xml"));
        settings().kanal();  // the settings record, made with its creation values
        Stati::getInstance().setSoStatus(settings().SO());
        store().setLanguage("GE");
        store().startReadXMLFile();
        for (int i = 0; i < 100 && store().loading(); ++i) advance(10);
        stage = Stage::create();
        stage->addEventListener(myDataEvent::TYPE, [this](Event& e) {
            connectButton.push_back(static_cast<myDataEvent&>(e).data);
        });
        makeScreen();
    }
    ~ServiceTest() override {
        if (screen) stage->removeChild(screen);
        screen.reset();
        notification.reset();
        stage.reset();
        Programme::resetInstance();
        platform::QrScanner::reset();
        platform::NotificationService::reset();
        LocalNotification::setRandomSource(nullptr);
        Storage::clear();
        UserTrace::resetInstance();
    }

    void makeScreen() {
        screen = std::make_shared<service_sym>();
        stage->addChild(screen);
        screen->setProgramme();
        screen->setErrorStrings(&store().getErrorStrings());
        notification = std::make_unique<LocalNotification>();
        screen->setThisNotification(notification.get());
        screen->signal.add([this](const std::string& channel, const Value& record) {
            sent.push_back({channel, record.deepCopy()});
        });
    }

    static Programme& store() { return Programme::getInstance(); }
    static platform::NotificationService& notifications() { return platform::NotificationService::instance(); }

    // A programme button as the gallery makes it, on the stage.
    std::shared_ptr<dynButton_sym> button(const std::string& name = "schlaf_mc") {
        auto b = std::make_shared<dynButton_sym>();
        b->setName(name);
        b->hilfeLabelText = "Schlaf";
        stage->addChild(b);
        return b;
    }

    // The screen's messages as "channel|key|value".
    std::vector<std::string> sentTexts(const std::string& channel = "") const {
        std::vector<std::string> out;
        for (const auto& [c, r] : sent)
            if (channel.empty() || c == channel) out.push_back(text(c, r));
        return out;
    }
    bool traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string T(const std::string& key) const { return store().getErrorStrings().getGuiText(key); }

    // A parameter row of the catalogue for programme n, with the date of the start.
    std::array<int, 20> row(int n, int day = 25, int month = 12, int year = 24) {
        std::array<int, 20> r = store().getProgByIndex(n);
        r[13] = day, r[14] = month, r[15] = year;
        return r;
    }

    // Starts programme n on the connected devices as the controller does, and lets it run.
    std::shared_ptr<dynButton_sym> run(int n, bool sequenz = false) {
        store().aktuelleProgrammNr = n;
        auto b = button();
        auto r = row(n);
        EXPECT_TRUE(screen->writeParameterAndSend(r, nullptr, b, sequenz));
        screen->setUndStartProgrammDauer(r[9] * 60);
        advance(1000);
        return b;
    }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<service_sym> screen;
    std::unique_ptr<LocalNotification> notification;
    platform::RecordingQrScanner* scanner = nullptr;
    std::vector<Heard> sent;
    std::vector<std::string> connectButton;
    std::vector<std::string> traces;
    double ids = 0;
};

}  // namespace mivra::test
