/*
 * Looks up types and their named members at run time, and turns loosely typed Values into C++
 * fields. Member lookups climb the base chain, and the registry maps names to type descriptions it
 * does not own. Each codec setter checks the kind of the Value first and returns an empty string
 * on success or a message on refusal, leaving the field as it was. Load checks report through
 * LoadReport, which puts the place from LoadContext::where before each message.
 */
#include "engine/core/TypeInfo.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/core/World.h"

namespace fh {

namespace {
// The member pointer picks which list to search, so one loop serves fields, operations and
// statics. The most derived type is searched first, so its entry hides one of the same name in a
// base. The result points into the type's own vector and lasts only while that vector is
// unchanged.
template <class Member, class List>
const Member* find_in(const TypeInfo* t, List TypeInfo::*list, std::string_view n) {
    for (; t; t = t->base)
        for (const auto& m : t->*list)
            if (m.name == n) return &m;
    return nullptr;
}
}  // namespace

const FieldInfo* TypeInfo::find_field(std::string_view n) const {
    return find_in<FieldInfo>(this, &TypeInfo::fields, n);
}
const OpInfo* TypeInfo::find_op(std::string_view n) const { return find_in<OpInfo>(this, &TypeInfo::ops, n); }
const StaticInfo* TypeInfo::find_static(std::string_view n) const {
    return find_in<StaticInfo>(this, &TypeInfo::statics, n);
}

// Compares addresses, not names, so each type must have a single TypeInfo; a type counts as being
// itself.
bool TypeInfo::is_a(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TemplateRef LoadContext::find_template(const std::string& name) const {
    // A finder given by the load replaces the world's lookup entirely: if it returns null, the
    // world is not tried.
    if (templates) return (*templates)(name);
    return world ? world->find_template(name) : nullptr;
}

// Parts that are not known are left out: without a file or object, the result is just
// "Lamp.intensity: ". The trailing separator lets callers append their text directly.
std::string LoadContext::where(const TypeInfo& type, std::string_view field) const {
    std::string out;
    if (!source.empty()) out.append(source).append(": ");
    if (object) out += object->path() + ": ";
    out += type.name;
    if (!field.empty()) out.append(".").append(field);
    return out + ": ";
}

std::string LoadContext::where(const TypeInfo& type, const FieldInfo& field) const { return where(type, field.name); }

void LoadReport::error(std::string_view field, std::string_view what) {
    // Collected rather than thrown, so one pass can report several errors.
    errors_.push_back(ctx_.where(type_, field).append(what));
}

void LoadReport::warn(std::string_view field, std::string_view what) { log_line(ctx_.where(type_, field).append(what)); }

void check_loaded(const Component& c, const LoadContext& ctx, std::vector<std::string>& errors) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &c.type_info(); t; t = t->base)
        if (t->check) chain.push_back(t);
    // The chain was gathered from derived to base, so walking it backwards runs base checks first.
    // Every report names the component's actual type, even when the check belongs to a base.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        LoadReport report(ctx, c.type_info(), errors);
        (*it)->check(c, report);
    }
}

TypeRegistry& TypeRegistry::global() {
    // Built on first use, so code running during static initialisation can already register types.
    static TypeRegistry registry;
    return registry;
}

// Keeps the address, so info must outlive the registry, as the statics made by define_type do.
// Adding a second type under the same name replaces the first.
void TypeRegistry::add(const TypeInfo& info) { types_[info.name] = &info; }

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

void TypeRegistry::reset_statics() const {
    for (auto& [name, t] : types_)
        for (const StaticInfo& s : t->statics)
            if (s.reset) s.reset();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, t] : types_) out.push_back(t);
    return out;
}

namespace detail {

std::string FieldCodec<bool>::set(bool& f, const Value& v) {
    if (v.kind() != ValueKind::boolean) return std::string("expected a boolean, got ") + kind_name(v.kind());
    f = std::get<bool>(v.data);
    return "";
}

std::string FieldCodec<int>::set(int& f, const Value& v) {
    if (v.kind() == ValueKind::integer) {
        f = std::get<int>(v.data);
        return "";
    }
    if (v.kind() == ValueKind::real) {
        float x = std::get<float>(v.data);
        // Whole reals pass: 3.0 becomes 3, while 3.5 is refused. The bound keeps the cast inside
        // the range of int, where overflow would be undefined; it also stops infinity, and NaN
        // already fails the comparison with its floor.
        if (x == std::floor(x) && std::fabs(x) < 2.1e9f) {
            f = static_cast<int>(x);
            return "";
        }
    }
    // Shows the value and not just its kind, since a real such as 3.5 is refused for its fraction.
    return std::string("expected an integer, got ") + format_value(v);
}

std::string FieldCodec<float>::set(float& f, const Value& v) {
    if (v.kind() == ValueKind::real || v.kind() == ValueKind::integer) {
        f = v.as_float();
        return "";
    }
    return std::string("expected a number, got ") + kind_name(v.kind());
}

std::string FieldCodec<std::string>::set(std::string& f, const Value& v) {
    if (v.kind() != ValueKind::text) return std::string("expected a string, got ") + kind_name(v.kind());
    f = std::get<std::string>(v.data);
    return "";
}

std::string FieldCodec<Vec2>::set(Vec2& f, const Value& v) {
    if (v.kind() != ValueKind::vec2) return std::string("expected a vector [x, y], got ") + kind_name(v.kind());
    f = std::get<Vec2>(v.data);
    return "";
}

std::string FieldCodec<Vec3>::set(Vec3& f, const Value& v) {
    if (v.kind() != ValueKind::vec3) return std::string("expected a vector [x, y, z], got ") + kind_name(v.kind());
    f = std::get<Vec3>(v.data);
    return "";
}

std::string FieldCodec<Quat>::set(Quat& f, const Value& v) {
    if (v.kind() != ValueKind::vec3) return std::string("expected Euler angles [x, y, z], got ") + kind_name(v.kind());
    f = Quat::euler(std::get<Vec3>(v.data));
    return "";
}

std::string FieldCodec<Color>::set(Color& f, const Value& v) {
    if (v.kind() != ValueKind::color) return std::string("expected a colour [r, g, b, a], got ") + kind_name(v.kind());
    f = std::get<Color>(v.data);
    return "";
}

std::string FieldCodec<ObjectRef>::set(ObjectRef& f, const Value& v) {
    if (v.kind() == ValueKind::none) {
        f = {};
        return "";
    }
    if (v.kind() != ValueKind::object) return std::string("expected an object reference, got ") + kind_name(v.kind());
    f = std::get<ObjectRef>(v.data);
    return "";
}

// An empty reference becomes a none Value, which set reads back as clearing the field.
Value FieldCodec<TemplateRef>::get(const TemplateRef& f) { return f ? Value(f->name()) : Value(); }

std::string FieldCodec<TemplateRef>::set(TemplateRef& f, const Value& v, const LoadContext& ctx) {
    if (v.kind() == ValueKind::none) {
        f = {};
        return "";
    }
    if (v.kind() != ValueKind::text) return std::string("expected a template name, got ") + kind_name(v.kind());
    TemplateRef t = ctx.find_template(std::get<std::string>(v.data));
    // Checked before f is assigned, so an unknown name keeps the earlier template.
    if (!t) return "no template named \"" + std::get<std::string>(v.data) + "\"";
    f = std::move(t);
    return "";
}

// Both outputs are cleared first, so success with a null component means an empty reference. When
// the object lacks the component, object stays set beside the error; the Ref codec assigns nothing
// in that case.
std::string set_component_ref(const TypeInfo& type, SceneObject*& object, Component*& component, const Value& v) {
    object = nullptr;
    component = nullptr;
    if (v.kind() == ValueKind::none) return "";
    if (v.kind() != ValueKind::object) return std::string("expected an object reference, got ") + kind_name(v.kind());
    object = v.as_object();
    if (!object) return "";
    component = object->get_component(type);
    if (!component) return object->path() + " has no " + type.name;
    return "";
}

// Only a Script can run a sequence; for another component the sequence is logged and not started.
void start_named_sequence(Component& c, const std::string& name, Sequence&& s) {
    if (auto* script = dynamic_cast<Script*>(&c))
        script->start_sequence(name, std::move(s));
    else
        log_line("sequence " + name + " needs a script owner");
}

}  // namespace detail
}  // namespace fh
