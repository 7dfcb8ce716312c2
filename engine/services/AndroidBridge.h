#pragma once
// The calls a phone build makes into the Android platform's classes: objects by class
// name, static string fields, method calls with string or object arguments, and the
// current activity. The phone build's app/ target implements it over JNI; tests record
// the calls. Every call returns false when the platform raised an error.

#include <cstdint>
#include <string>
#include <vector>

namespace fh {

class AndroidBridge {
public:
    using Handle = std::uint64_t;  // a platform object; 0 is none

    // One argument of a method call: a string or a platform object.
    struct Arg {
        std::string text;
        Handle object = 0;
        static Arg of(std::string s) { return {std::move(s), 0}; }
        static Arg of(Handle h) { return {{}, h}; }
    };

    virtual ~AndroidBridge() = default;
    virtual bool create(const std::string& class_name, Handle& out) = 0;
    virtual bool static_string(const std::string& class_name, const std::string& field, std::string& out) = 0;
    virtual bool call(Handle object, const std::string& method, const std::vector<Arg>& args) = 0;
    virtual bool current_activity(Handle& out) = 0;
};

}  // namespace fh
