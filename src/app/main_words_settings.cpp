// The interpreter's words of the settings dialog and its store, the therapist access, the
// server link with its catalogue update, and the app link's question before it stops
// another programme. All are matched on the record's first word.
#include <functional>

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "catalogue/server_link.h"
#include "core/alert_sym.h"
#include "core/my_shared_object.h"
#include "catalogue/kvt_socket.h"
#include "core/stati.h"
#include "native/local_notification.h"
#include "screens/config_sym.h"
#include "screens/first_pages.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/small_controls.h"
#include "screens/stepping_sym.h"
#include "service/service_sym.h"

namespace mivra {

namespace {
// The words taken from KvtSocket are the link's own constants, so a changed spelling there reaches
// this table too. The literal ones are spelled out here, and a sender must use the very same
// spelling, because whole strings are compared.
constexpr const char* kCheckoutVersion = "CONFIG_CHECKOUTVERSION";
constexpr const char* kConfigUpdate = "CONFIG_UPDATE";
constexpr const char* kConfigNotification = "CONFIG_NOTIFICATION";
constexpr const char* kConfigOpen = "CONFIG_OPEN";
constexpr const char* kConfigType = KvtSocket::kSignalConfigType;
constexpr const char* kErlaube = "CONFIG_ERLAUBE";
constexpr const char* kErlaubeOk = "ERLAUBEOK";
constexpr const char* kErlaubeNok = "ERLAUBENOK";
constexpr const char* kErlaubeCancel = "ERLAUBECANCEL";
constexpr const char* kKeyOkNote = KvtSocket::kKeyOkNote;
constexpr const char* kWrongVersion = KvtSocket::kSignalWrongVersion;
constexpr const char* kSocketConnect = KvtSocket::kSignalSocketConnect;
constexpr const char* kSocketClose = KvtSocket::kSignalSocketClose;
// Serves twice: as the word matched in the table and as the key of the alert's text, so another
// value would also look up another text.
constexpr const char* kSocketError = KvtSocket::kSignalSocketError;
constexpr const char* kSocketErrorConfirmed = "SOCKETERRORCONFIRMED";
constexpr const char* kUpdateOk = KvtSocket::kSignalUpdateOk;
constexpr const char* kUpdateEnde = KvtSocket::kSignalUpdateEnde;
constexpr const char* kUpdateCancel = KvtSocket::kSignalUpdateCancel;
constexpr const char* kUpdateSame = KvtSocket::kSignalUpdateSame;
constexpr const char* kUpdateOlder = KvtSocket::kSignalUpdateOlder;
constexpr const char* kHashRefused = KvtSocket::kSignalHashRefused;
// This and the next two are keys for gui(), not words the table matches.
constexpr const char* kUpdateDataKey = "Update Data";
constexpr const char* kUpdateRefusedKey = "UpdateNN";
constexpr const char* kAllowQuestionKey = "Erlaube Update?";

}  // namespace

// Shared by the close and the error word, and the counterpart of the connect word, which shows the
// same buttons and reports true. The therapist panel may not exist yet, hence the check.
void Main::socketClosed() {
    soMain_mc->config_mc()->buttonsUnsichtbar();
    if (therapeuthenTan_mc) therapeuthenTan_mc->connection(false);
}

// Looks the word up in a table of actions and runs what matches; an unknown word does nothing
// here. The table is static and built on the first call, so an action must work on the Main it is
// handed and must not capture one.
void Main::settingsFirstWords(const std::string& word) {
    using Action = std::function<void(Main&)>;
    // Static, so that the table's lambdas can call it without capturing anything. All three
    // answers to the access question end here.
    static const auto backToMenu = [](Main& m) {
        // NAVINEW is also one of the two states in which a later socket error may ask its
        // question.
        Stati::getInstance().setAppStatus(Stati::NAVINEW);
        // The menu comes back over the panel.
        hideIf(m.therapeuthenTan_mc);
        m.navigationVisibleTrue();
        m.galleryVisibleTrue();
        m.newNavyVisibleTrue();
    };
    // Three result words share this action and its one text, so the panel does not tell which of
    // them came. The semaphore status is left alone.
    static const auto refusedUpdate = [](Main& m) {
        m.loading_mc->setVisible(true);
        m.loading_mc->setOutTextMitTimer(m.gui(kUpdateRefusedKey));
    };
    static const std::vector<std::pair<std::string, Action>> kWords = {
        // ---- the settings store
        {service_sym::WORD_SO_CLEAR_PRE,
         [](Main& m) {
             // The programme or its link may be missing; then only this step is skipped and the
             // rest of the action still runs.
             if (auto* link = m.meineProgramme ? m.meineProgramme->mySocket() : nullptr)
                 link->stop_callstringifyAndSent();
             m.service_mc->interpretString(Value(service_sym::WORD_SO_CLEAR_PRE));
             m.service_mc->setVisible(false);
             m.BTerror_mc->setText(SCAN_BUTTON_KEY, m.myError);
             m.reScanBut_mc->setText(RESCAN_BUTTON_KEY, m.myError);
         }},
        {service_sym::WORD_SO_CLEAR,
         [](Main& m) {
             if (m.rssiTimer) m.rssiTimer->stop();
             m.navigationVisibleTrue();
             m.allButtonsInvisible();
             m.service_mc->interpretString(Value(service_sym::WORD_SO_CLEAR));
         }},
        {service_sym::WORD_SO_EXIT,
         [](Main& m) {
             m.service_mc->interpretString(Value(service_sym::WORD_SO_EXIT));
             m.soMain_mc->setVisible(false);
             // Set before go(), so that go() can already see the flag.
             m.SOEXIT = true;
             m.go(false);
         }},
        // ---- the settings
        {kCheckoutVersion,
         [](Main& m) {
             m.trace(tags::kInterpret, kCheckoutVersion);
             if (auto* link = m.meineProgramme ? m.meineProgramme->mySocket() : nullptr) link->getOutXmlVersion(true);
         }},
        {kConfigUpdate,
         [](Main& m) {
             m.trace(tags::kInterpret, kConfigUpdate);
             auto* link = m.meineProgramme ? m.meineProgramme->mySocket() : nullptr;
             if (!link) return;
             // Two ways from here. If the check holds, the running link is asked for the update
             // and the loading panel waits for its result words. Otherwise the start page comes
             // back and the programme file is read anew.
             if (link->checkOutXmlSchemaVersion()) {
                 // The panel is shown only once the link has taken the update on. It is hidden
                 // again by kUpdateEnde or kUpdateCancel, so showing it without an update would
                 // leave it standing.
                 if (!link->aktiviereUpdate()) return;
                 m.loading_mc->setOutText(m.gui(kUpdateDataKey));
                 m.loading_mc->setVisible(true);
                 return;
             }
             // Raised before the reading starts, so that the reading can already find it set.
             Stati::getInstance().setConfigUpdate(true);
             m.meineProgramme->startReadXMLFile();
             m.startLogo_mc->seite2_mc()->setErrorStrings(m.myError);
             m.startLogo_mc->setVisible(true);
             m.startLogo_mc->gotoSeite2();
         }},
        {kConfigNotification,
         [](Main& m) {
             m.trace(tags::kInterpret, kConfigNotification);
             // The word carries no value of its own: the new choice must be in the settings store
             // before the word is sent.
             m.myLocalNotification->setActive(MySharedObject::getInstance().notification());
         }},
        {kConfigOpen, [](Main& m) { m.trace(tags::kInterpret, kConfigOpen); }},
        {kConfigType, [](Main&) {}},
        // ---- the therapist access: the code is offered only when the server link gave one
        {kErlaube,
         [](Main& m) {
             m.trace(tags::kInterpret, kErlaube);
             m.soMain_mc->closeSODialog();
             const std::string code = m.meineProgramme ? m.meineProgramme->getRnd() : "";
             if (code.empty()) {
                 // The answer word is kErlaubeNok, so confirming this message takes the same way
                 // back to the menu as a refusal.
                 m.showAlert(m.gui(NO_CONNECTION_KEY), true, false, false, kErlaubeNok);
                 return;
             }
             m.showAlert(m.gui(kAllowQuestionKey) + " \n\n " + code, true, true, true, kErlaubeOk, kErlaubeCancel,
                         kErlaubeNok);
         }},
        {kErlaubeOk,
         [](Main& m) {
             m.trace(tags::kInterpret, kErlaubeOk);
             // Asked for again and not kept from the question, since the actions hold nothing
             // between two words. The code may be gone by now, and then nothing is sent. A code
             // that is not empty proves that meineProgramme exists, which the sending branch
             // relies on.
             const std::string code = m.meineProgramme ? m.meineProgramme->getRnd() : "";
             if (code.empty())
                 m.trace(tags::kInterpret, "Fehler KeyData kein Code");
             else if (m.meineProgramme->sendKeyData(code))
                 m.trace(tags::kInterpret, "KeyData gesendet!");
             else
                 m.trace(tags::kInterpret, "Fehler KeyData kein Connect");
             // Done whatever came of the sending; the outcome goes to the trace alone.
             backToMenu(m);
         }},
        {kErlaubeNok,
         [](Main& m) {
             m.trace(tags::kInterpret, kErlaubeNok);
             backToMenu(m);
         }},
        {kErlaubeCancel,
         [](Main& m) {
             m.trace(tags::kInterpret, kErlaubeCancel);
             backToMenu(m);
         }},
        {kKeyOkNote,
         [](Main& m) { m.trace(tags::kInterpret, "KeyData eingetragen! Therapeutenzugriff erlaubt."); }},
        // ---- the server link
        {kWrongVersion,
         [](Main& m) {
             m.trace(tags::kInterpret, "Falsche Version --> Update App auf neue Version erforderlich");
             m.meineProgramme->startReadXMLFile();
         }},
        {kSocketConnect,
         [](Main& m) {
             m.trace(tags::kInterpret, kSocketConnect);
             m.soMain_mc->config_mc()->buttonsSichtbar();
             if (m.therapeuthenTan_mc) m.therapeuthenTan_mc->connection(true);
         }},
        {kSocketClose,
         [](Main& m) {
             m.trace(tags::kInterpret, kSocketClose);
             m.socketClosed();
         }},
        {kSocketError,
         [](Main& m) {
             m.trace(tags::kInterpret, kSocketError);
             // Runs on every error, also when no question follows.
             m.socketClosed();
             const auto& stati = Stati::getInstance();
             const bool menuOrGallery = stati.appStatus() == Stati::NAVINEW || stati.appStatus() == Stati::NAVIQUER;
             // The flag falls only when the question is really put, so an error met in another
             // state leaves the chance to a later one. Example: after kUpdateOk the semaphore
             // status is NOTDEF, so a socket error then only resets the buttons and asks nothing.
             if (menuOrGallery && stati.semaphoreStatus() == Stati::DEF && stati.socketStatus() == Stati::IOERROR &&
                 m.socketIoErrorNotConfirmed && m.alert_mc) {
                 // Asked once a run: a second error before the OK does not ask again.
                 m.socketIoErrorNotConfirmed = false;
                 m.showAlert(m.gui(kSocketError), true, false, false, kSocketErrorConfirmed);
             }
         }},
        {kSocketErrorConfirmed,
         [](Main& m) {
             m.trace(tags::kInterpret, kSocketErrorConfirmed);
             // Already false when the alert above was answered; repeated so that the word has its
             // effect whoever sends it.
             m.socketIoErrorNotConfirmed = false;
         }},
        // ---- the catalogue update's results
        {kUpdateOk,
         [](Main& m) {
             m.trace(tags::kInterpret, kUpdateOk);
             // From here on a socket error no longer raises its question, which needs DEF.
             Stati::getInstance().setSemaphoreStatus(Stati::NOTDEF);
             m.loading_mc->setOutText("");
             // The panel stays up, without text. In this table kUpdateEnde and kUpdateCancel are
             // the words that take it away.
             m.loading_mc->setVisible(true);
             if (m.rssiTimer) m.rssiTimer->stop();
             if (m.stopProgrammTimer) m.stopProgrammTimer->start();
             MySharedObject::getInstance().flushSO();
         }},
        {kUpdateEnde,
         [](Main& m) {
             m.trace(tags::kInterpret, kUpdateEnde);
             hideIf(m.loading_mc);
             Stati::getInstance().setSemaphoreStatus(Stati::NOTDEF);
         }},
        {kUpdateCancel,
         [](Main& m) {
             m.trace(tags::kInterpret, kUpdateCancel);
             // Unlike kUpdateEnde, this leaves the semaphore status as it was.
             hideIf(m.loading_mc);
         }},
        {kUpdateSame, refusedUpdate},
        {kUpdateOlder, refusedUpdate},
        {kHashRefused, refusedUpdate},
        // ---- the app link's question before it stops another programme
        {LINKSTOP_OK, [](Main& m) { m.linkStopAnswer(true); }},
        {LINKSTOP_CANCEL, [](Main& m) { m.linkStopAnswer(false); }},
    };
    // The scan goes on after a match, so a word entered twice would run both actions, in table
    // order.
    for (const auto& [w, action] : kWords)
        if (word == w) action(*this);
}

}  // namespace mivra
