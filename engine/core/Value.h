#pragma once
// A loosely typed value: what authored fields, named-operation arguments and the
// console pass around.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace fh {

class SceneObject;

namespace detail {
// This thread's handle slots: the serial of the object holding each, 0 when free. A
// plain view, so reading a handle costs two loads and no atomic operation.
struct HandleSlots {
    const std::uint64_t* serials = nullptr;
    std::uint32_t size = 0;
};
extern thread_local constinit HandleSlots handle_slots;
}  // namespace detail

// Weak handle to a scene object: reads empty once the object is destroyed. Trivially
// copyable, so a compiler that destroys a copy twice cannot upset a count. Objects and
// their handles belong to the thread that made them; elsewhere a handle reads empty.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* object);  // NOLINT: a raw object converts to a handle
    SceneObject* get() const {
        const detail::HandleSlots& slots = detail::handle_slots;
        return slot_ < slots.size && slots.serials[slot_] == serial_ ? object_ : nullptr;
    }
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }

private:
    SceneObject* object_ = nullptr;
    std::uint64_t serial_ = 0;  // serials are unique in the process, never 0
    std::uint32_t slot_ = static_cast<std::uint32_t>(-1);
};

// vec2 comes last so the kinds keep their numbers.
enum class ValueKind { none, boolean, integer, real, text, vec3, color, object, list, vec2 };

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    std::variant<std::monostate, bool, int, float, std::string, Vec3, Color, ObjectRef, ValueList, Vec2> data;

    Value() = default;
    Value(bool v) : data(v) {}
    Value(int v) : data(v) {}
    Value(float v) : data(v) {}
    Value(double v) : data(static_cast<float>(v)) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(Vec2 v) : data(v) {}
    Value(Vec3 v) : data(v) {}
    Value(Color v) : data(v) {}
    Value(ObjectRef v) : data(std::move(v)) {}
    Value(SceneObject* v) : data(ObjectRef(v)) {}
    Value(ValueList v) : data(std::move(v)) {}

    ValueKind kind() const { return static_cast<ValueKind>(data.index()); }
    bool is_none() const { return data.index() == 0; }

    // Lenient readers for operation arguments: numbers convert to each other.
    bool as_bool() const;
    int as_int() const;
    float as_float() const;
    std::string as_string() const;
    SceneObject* as_object() const;
};

// Console form: 3, 0.5, "text", true, /Path/To/Object, none, (1, 2), (1, 2, 3), [a, b].
std::string format_value(const Value& v);
std::string format_float(float f);
const char* kind_name(ValueKind k);

}  // namespace fh
