// Console lines: split into words, each word read as every kind of value, and the line
// run against an empty scene (commands that step time or load scenes are left out).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Console.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"

namespace {

fh::World* world = nullptr;
fh::PrefStore* prefs = nullptr;
std::ostringstream* out = nullptr;
fh::Console* console = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    world = new fh::World();
    prefs = new fh::PrefStore("");
    out = new std::ostringstream();
    console = new fh::Console(*world, *prefs, *out);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fh::LogCapture quiet;
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;

        std::string refused;  // an unclosed quote, say
        const auto words = fh::split_words(line, &refused);
        for (const auto& word : words)
            for (auto kind : {fh::ValueKind::boolean, fh::ValueKind::integer, fh::ValueKind::real, fh::ValueKind::text,
                              fh::ValueKind::vec3, fh::ValueKind::color, fh::ValueKind::object}) {
                fh::Value v;
                console->parse_value(word, kind, fh::ValueKind::none, v);
            }
        const std::string first = words.empty() ? "" : std::string(words.front());
        if (first == "step" || first == "step-seconds" || first == "load" || first == "quit") continue;
        console->run_line(line);
    }
    prefs->delete_all();
    out->str("");
    return 0;
}
