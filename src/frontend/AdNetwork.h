#pragma once
// The feedback e-mail and the store links. The statics serve the main menu; the behaviour
// lets a scene bind a button to them (rateUsLink is only reachable that way).
#include "platform/core/Behaviour.h"

#include <string>

namespace zk {

template <class T> class TypeBuilder;

class AdNetwork : public Behaviour {
    ZK_TYPE(AdNetwork)
    // The game's title, the feedback mail's subject.
    static inline std::string EMAIL_SUBJECT;
    // The support address the feedback goes to.
    static inline std::string EMAIL_ID;

    static void describe(TypeBuilder<AdNetwork>& t);

    static void loadAdNetwork();
    static void SendFeedbackMail();
    static void moreAppsLink();
    // The game's own page at the store.
    void rateUsLink();
    // The address rateUsLink opens.
    static std::string rateUsAddress();

private:
    void bindLoadAdNetwork() { loadAdNetwork(); }
    void bindSendFeedbackMail() { SendFeedbackMail(); }
    void bindMoreAppsLink() { moreAppsLink(); }
};

} // namespace zk
