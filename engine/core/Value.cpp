/*
 * Turns a Value into plain C++ types and into console text. The variant's index doubles as its
 * kind, so the case chosen by a switch on kind() tells which alternative std::get may take; the
 * two orders in Value.h must stay in step. The as_ readers report no errors: what does not convert
 * reads as false, zero or null. Objects are resolved through their handle at the moment of
 * reading.
 */
#include "engine/core/Value.h"

#include <charconv>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace fh {

ObjectRef::ObjectRef(SceneObject* object) {
    // A destroyed object has given its slot up: its handle is empty from the start.
    if (object && object->handle_serial() != 0) {
        // Without these assignments slot_ keeps its default, the largest 32-bit number, so get()
        // fails its bounds check and returns null without reading the serial table.
        object_ = object;
        serial_ = object->handle_serial();
        slot_ = object->handle_slot();
    }
}

// Text is true for the exact word "true"; "1" and "True" give false. Vectors, colours and lists
// give false whatever they hold.
bool Value::as_bool() const {
    switch (kind()) {
        case ValueKind::boolean: return std::get<bool>(data);
        case ValueKind::integer: return std::get<int>(data) != 0;
        case ValueKind::real: return std::get<float>(data) != 0;
        case ValueKind::text: return std::get<std::string>(data) == "true";
        case ValueKind::object: return std::get<ObjectRef>(data).get() != nullptr;
        default: return false;
    }
}

int Value::as_int() const {
    switch (kind()) {
        case ValueKind::boolean: return std::get<bool>(data) ? 1 : 0;
        case ValueKind::integer: return std::get<int>(data);
        // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        case ValueKind::real: return static_cast<int>(std::get<float>(data));
        case ValueKind::text: {
            const auto& s = std::get<std::string>(data);
            int v = 0;
            // The error result can be ignored, since v keeps its 0 when parsing fails or the
            // number does not fit. Parsing stops at the first foreign character: "12px" gives 12
            // and "3.7" gives 3, while " 5" and "+5" give 0.
            std::from_chars(s.data(), s.data() + s.size(), v);
            return v;
        }
        default: return 0;
    }
}

float Value::as_float() const {
    switch (kind()) {
        case ValueKind::boolean: return std::get<bool>(data) ? 1.0f : 0.0f;
        case ValueKind::integer: return static_cast<float>(std::get<int>(data));
        case ValueKind::real: return std::get<float>(data);
        case ValueKind::text: {
            const auto& s = std::get<std::string>(data);
            float v = 0;
            std::from_chars(s.data(), s.data() + s.size(), v);
            return v;
        }
        default: return 0.0f;
    }
}

std::string Value::as_string() const {
    if (const auto* s = std::get_if<std::string>(&data)) return *s;
    // Here text has no quotes and an empty value gives an empty string, where format_value would
    // add quotes and say none.
    if (is_none()) return "";
    return format_value(*this);
}

SceneObject* Value::as_object() const {
    if (const auto* r = std::get_if<ObjectRef>(&data)) return r->get();
    return nullptr;
}

std::string format_float(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    char buf[32];
    // This overload writes the shortest digits that read back as the same float: 0.1f gives 0.1,
    // 3.0f gives 3. It adds no terminating zero, hence the end pointer below.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

namespace {
// "(1, 2, 3)"
std::string join_numbers(std::initializer_list<float> numbers) {
    std::string out(1, '(');
    for (float f : numbers) {
        if (out.size() > 1) out.append(", ");
        out.append(format_float(f));
    }
    out.push_back(')');
    return out;
}
}  // namespace

std::string format_value(const Value& v) {
    switch (v.kind()) {
        case ValueKind::none: return "none";
        case ValueKind::boolean: return std::get<bool>(v.data) ? "true" : "false";
        case ValueKind::integer: return std::to_string(std::get<int>(v.data));
        case ValueKind::real: return format_float(std::get<float>(v.data));
        case ValueKind::text: {
            std::string out(1, '"');
            out.append(std::get<std::string>(v.data)).push_back('"');
            return out;
        }
        case ValueKind::vec2: {
            Vec2 p = std::get<Vec2>(v.data);
            return join_numbers({p.x, p.y});
        }
        case ValueKind::vec3: {
            Vec3 p = std::get<Vec3>(v.data);
            return join_numbers({p.x, p.y, p.z});
        }
        case ValueKind::color: {
            Color c = std::get<Color>(v.data);
            return join_numbers({c.r, c.g, c.b, c.a});
        }
        case ValueKind::object: {
            SceneObject* o = std::get<ObjectRef>(v.data).get();
            return o ? o->path() : "none";
        }
        case ValueKind::list: {
            std::string out = "[";
            const auto& list = std::get<ValueList>(v.data);
            for (size_t i = 0; i < list.size(); ++i) {
                if (i) out += ", ";
                // Recursion handles nested lists and quotes text items: 1 and "a" give [1, "a"].
                out += format_value(list[i]);
            }
            return out + "]";
        }
    }
    return "none";
}

const char* kind_name(ValueKind k) {
    switch (k) {
        case ValueKind::none: return "nothing";
        case ValueKind::boolean: return "a boolean";
        case ValueKind::integer: return "an integer";
        case ValueKind::real: return "a number";
        case ValueKind::text: return "a string";
        case ValueKind::vec2: return "a vector [x, y]";
        case ValueKind::vec3: return "a vector [x, y, z]";
        case ValueKind::color: return "a colour [r, g, b, a]";
        case ValueKind::object: return "an object reference";
        case ValueKind::list: return "a list";
    }
    return "?";
}

}  // namespace fh
