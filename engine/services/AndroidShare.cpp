/*
 * Builds a plain-text send intent through the bridge and starts it from the current activity, as
 * one chain of && calls. Each link may use what earlier links filled in, so their order matters.
 */
#include "engine/services/AndroidShare.h"

#include "engine/core/Log.h"

namespace fh {

ShareService::Result AndroidShare::share(const std::string& subject, const std::string& text) {
    using Arg = AndroidBridge::Arg;
    const std::string intent_class = "android.content.Intent";
    AndroidBridge::Handle intent = 0, activity = 0;
    // Filled by the static_string calls. The arguments that use them are built only when the chain
    // gets that far, so they never hold an unread constant.
    std::string action_send, extra_subject, extra_text;
    // The first call the platform refuses ends the share.
    const bool ok = bridge_.create(intent_class, intent) &&
                    bridge_.static_string(intent_class, "ACTION_SEND", action_send) &&
                    bridge_.static_string(intent_class, "EXTRA_SUBJECT", extra_subject) &&
                    bridge_.static_string(intent_class, "EXTRA_TEXT", extra_text) &&
                    bridge_.call(intent, "setAction", {Arg::of(action_send)}) &&
                    bridge_.call(intent, "setType", {Arg::of(std::string("text/plain"))}) &&
                    bridge_.call(intent, "putExtra", {Arg::of(extra_subject), Arg::of(subject)}) &&
                    bridge_.call(intent, "putExtra", {Arg::of(extra_text), Arg::of(text)}) &&
                    bridge_.current_activity(activity) &&
                    bridge_.call(activity, "startActivity", {Arg::of(intent)});
    if (!ok) {
        log_line("share: the platform refused the send intent");
        return Result::failed;
    }
    // Means only that startActivity raised no error; whether the player then picks an app is not
    // known here.
    return Result::handed_over;
}

}  // namespace fh
