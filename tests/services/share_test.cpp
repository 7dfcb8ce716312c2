// Sharing: the send intent's calls on a phone, the clipboard and the log elsewhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/AndroidShare.h"
#include "engine/services/ClipboardShare.h"

using namespace fh;

namespace {

// Writes down every call as a line; refuses the call numbered refuse_at.
class RecordingBridge : public AndroidBridge {
public:
    // Fixed handles tell objects apart in the recorded lines: 7 is the created object, 9 the
    // activity. The handle is filled in even when the call is refused.
    bool create(const std::string& class_name, Handle& out) override {
        out = 7;
        return note("new " + class_name);
    }
    // The value handed back is the field's name in angle brackets, so a later line such as
    // 7.setAction(<ACTION_SEND>) shows that the value read here was passed on.
    bool static_string(const std::string& class_name, const std::string& field, std::string& out) override {
        out = "<" + field + ">";
        return note(class_name + "." + field);
    }
    // An argument with a nonzero object handle is written as # and its number, otherwise as its
    // text: method startActivity on 9 with object 7 becomes 9.startActivity(#7).
    bool call(Handle object, const std::string& method, const std::vector<Arg>& args) override {
        std::string line = std::to_string(object) + "." + method + "(";
        for (size_t i = 0; i < args.size(); ++i)
            line += (i ? ", " : "") + (args[i].object ? "#" + std::to_string(args[i].object) : args[i].text);
        return note(line + ")");
    }
    bool current_activity(Handle& out) override {
        out = 9;
        return note("activity");
    }
    std::vector<std::string> calls;
    // An index from 0 over calls of every kind, in the order made; -1 matches none of them.
    int refuse_at = -1;

private:
    // The call is recorded before it is judged, so a refused one is in the list too.
    bool note(std::string line) {
        calls.push_back(std::move(line));
        return static_cast<int>(calls.size()) - 1 != refuse_at;
    }
};

TEST(Share, APhoneStartsASendIntentWithSubjectAndText) {
    RecordingBridge bridge;
    AndroidShare share(bridge);
    EXPECT_EQ(share.share("FERNHOLLOW", "GAME LINK HERE + DESCRIPTION"), ShareService::Result::handed_over);
    // The comparison covers order as well as content: the constants are read before the intent
    // takes them, and the activity is asked for just before it starts the intent.
    const std::vector<std::string> expected = {
        "new android.content.Intent",
        "android.content.Intent.ACTION_SEND",
        "android.content.Intent.EXTRA_SUBJECT",
        "android.content.Intent.EXTRA_TEXT",
        "7.setAction(<ACTION_SEND>)",
        "7.setType(text/plain)",
        "7.putExtra(<EXTRA_SUBJECT>, FERNHOLLOW)",
        "7.putExtra(<EXTRA_TEXT>, GAME LINK HERE + DESCRIPTION)",
        "activity",
        "9.startActivity(#7)",
    };
    EXPECT_EQ(bridge.calls, expected);
}

TEST(Share, ThePlatformRefusingACallEndsTheShare) {
    LogCapture log;
    RecordingBridge bridge;
    bridge.refuse_at = 5;  // setType
    AndroidShare share(bridge);
    EXPECT_EQ(share.share("s", "t"), ShareService::Result::failed);
    // Indices 0 to 5 are the creation, three constants, setAction and the refused setType, which
    // makes six lines.
    EXPECT_EQ(bridge.calls.size(), 6u) << "nothing is called after the refusal";
    EXPECT_TRUE(log.contains("share: the platform refused"));
}

TEST(Share, WithoutAShareScreenTheTextsGoToTheClipboardAndTheLog) {
    LogCapture log;
    ClipboardShare share;
    EXPECT_EQ(share.share("FERNHOLLOW", "GAME LINK"), ShareService::Result::copied);
    EXPECT_EQ(share.clipboard(), "FERNHOLLOW\nGAME LINK");
    EXPECT_TRUE(log.contains("share: subject \"FERNHOLLOW\", text \"GAME LINK\""));

    std::string system_clipboard;
    // With a writer set, its return value decides both the result of share and whether clipboard()
    // takes the new text.
    share.set_writer([&](const std::string& t) {
        system_clipboard = t;
        return true;
    });
    share.share("a", "b");
    EXPECT_EQ(system_clipboard, "a\nb");
    share.set_writer([](const std::string&) { return false; });
    EXPECT_EQ(share.share("c", "d"), ShareService::Result::failed);
    EXPECT_EQ(share.clipboard(), "a\nb") << "a clipboard that refused keeps what it had";
}

}  // namespace
