#pragma once
// What the server link needs of the app's alert dialog: it fills in a question, chooses the
// buttons and their answer words, shows it, and hears every answer on the dialog's signal.
//
// The link is the receiver of every answer of the dialog; it keeps the three update answers
// and passes every other answer on. Texts handed to setPlainText come partly from the server
// (notes): the dialog shows them as plain text, never as markup.

#include <string>

#include "runtime/signal.h"

namespace mivra {

class LinkAlert {
public:
    virtual ~LinkAlert() = default;

    // The channel name put on every answer.
    virtual void setSignalReceiver(const std::string& name) = 0;
    // The answer words of OK, Cancel and No, in this order.
    virtual void setAlertNotificatonString(const std::string& ok, const std::string& cancel,
                                           const std::string& no) = 0;
    // Which of OK, Cancel and No show.
    virtual void configAlertButtons(bool ok, bool cancel, bool no) = 0;
    virtual void setPlainText(const std::string& text) = 0;
    // Makes the dialog visible, on top of the screens.
    virtual void show() = 0;
    // Carries the answers: channel (the receiver name) and {key "ALERTSYM", value: the word}.
    virtual ChannelSignal& answers() = 0;
    // True once the dialog behind this has been destroyed: nothing of it may be used then.
    virtual bool gone() const { return false; }
};

}  // namespace mivra
