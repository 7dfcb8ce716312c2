/*
 * Reads and writes parameter declarations. parse splits the text into kind, name and optional
 * value, checks the value against the kind, and assigns out only when everything holds, so a
 * failed parse leaves the old parameter intact. to_text writes a form that parse accepts, and the
 * field codec joins the two to the type system.
 */
#include "engine/media/AnimatorParameter.h"

#include <charconv>
#include <cmath>

namespace fh {

namespace {

// Strips spaces and tabs only. The result is a view into the same text and owns nothing.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

template <class N>
bool read_number(std::string_view s, N& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up, so "12abc" fails, and so does a number out of the type's
    // range. from_chars ignores the locale and takes no leading plus sign.
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

const char* kind_name(AnimatorParameterKind k) {
    switch (k) {
        case AnimatorParameterKind::integer: return "int";
        case AnimatorParameterKind::boolean: return "bool";
        case AnimatorParameterKind::real: return "float";
        case AnimatorParameterKind::trigger: return "trigger";
    }
    return "?";
}

std::string AnimatorParameter::parse(std::string_view text, AnimatorParameter& out) {
    // Kept untrimmed for the error messages.
    const std::string whole(text);
    std::string_view s = trim(text);
    size_t space = s.find_first_of(" \t");
    if (space == std::string_view::npos)
        return "expected \"int|bool|float|trigger name [= value]\", got \"" + whole + "\"";
    std::string_view kind = s.substr(0, space);
    std::string_view rest = trim(s.substr(space));
    std::string_view value;
    // "float blend = 0.5" has the kind "float" cut off already; the rest "blend = 0.5" splits into
    // the name "blend" and the value "0.5". Spaces round the '=' are optional.
    if (size_t eq = rest.find('='); eq != std::string_view::npos) {
        value = trim(rest.substr(eq + 1));
        rest = trim(rest.substr(0, eq));
        if (value.empty()) return "missing value after '=' in \"" + whole + "\"";
    }
    // An empty name comes from text such as "int = 3", and a blank inside it from "int a b".
    if (rest.empty() || rest.find_first_of(" \t") != std::string_view::npos)
        return "expected one parameter name in \"" + whole + "\"";

    AnimatorParameter p;
    p.name.assign(rest);
    if (kind == "int") {
        p.kind = AnimatorParameterKind::integer;
        if (!value.empty() && !read_number(value, p.int_value)) return "not an integer in \"" + whole + "\"";
    } else if (kind == "float") {
        p.kind = AnimatorParameterKind::real;
        // from_chars also accepts "inf" and "nan", which the finite check turns away.
        if (!value.empty() && (!read_number(value, p.float_value) || !std::isfinite(p.float_value)))
            return "not a number in \"" + whole + "\"";
    } else if (kind == "bool") {
        p.kind = AnimatorParameterKind::boolean;
        // An absent value leaves the default false; words other than true and false are refused, 0
        // and 1 included.
        if (value == "true")
            p.bool_value = true;
        else if (!value.empty() && value != "false")
            return "expected true or false in \"" + whole + "\"";
    } else if (kind == "trigger") {
        p.kind = AnimatorParameterKind::trigger;
        if (!value.empty()) return "a trigger takes no value in \"" + whole + "\"";
    } else {
        return "unknown parameter kind \"" + std::string(kind) + "\" (int, bool, float, trigger)";
    }
    out = std::move(p);
    return "";
}

// The value is written even when it is the default, so "bool attack" comes back as "bool attack =
// false". A trigger is written without its current setting, because parse allows it no value.
std::string AnimatorParameter::to_text() const {
    std::string s = std::string(kind_name(kind)) + " " + name;
    switch (kind) {
        case AnimatorParameterKind::integer: return s + " = " + std::to_string(int_value);
        case AnimatorParameterKind::real: return s + " = " + format_float(float_value);
        case AnimatorParameterKind::boolean: return s + (bool_value ? " = true" : " = false");
        case AnimatorParameterKind::trigger: return s;
    }
    return s;
}

namespace detail {
std::string FieldCodec<AnimatorParameter>::set(AnimatorParameter& f, const Value& v) {
    // The kind is checked first because std::get throws when the value holds something else.
    if (v.kind() != ValueKind::text) return std::string("expected a parameter as text, got ") + kind_name(v.kind());
    return AnimatorParameter::parse(std::get<std::string>(v.data), f);
}
}  // namespace detail

}  // namespace fh
