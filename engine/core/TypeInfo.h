#pragma once
// Reflection of components: each class declares its authored fields, its statics and its
// named operations once; the loader, the console, named messages and delayed calls all
// read the same lists.
//
//   class Lamp : public fh::Script {
//       FH_COMPONENT(Lamp)
//   public:
//       float intensity = 1;  // authored
//       void Flicker();
//   };
//   const fh::TypeInfo& Lamp::static_type() {
//       return fh::define_type<Lamp>("Lamp", [](auto& t) {
//           t.field("intensity", &Lamp::intensity);
//           t.op("Flicker", &Lamp::Flicker);
//       });
//   }

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Value.h"

namespace fh {

class Collider;
struct Collision;
class Component;
class Script;
class Sequence;
class Template;
class World;
using TemplateRef = std::shared_ptr<const Template>;
using TemplateFinder = std::function<TemplateRef(const std::string& name)>;

struct FieldInfo;
struct TypeInfo;

// What a field is set as part of: the scene set it goes into, where its templates are
// found, and the file and object it was written for (for messages). Outside a load (the
// console, tests) only the world, or nothing, is known.
struct LoadContext {
    World* world = nullptr;
    const TemplateFinder* templates = nullptr;  // null: the world's own
    std::string_view source = {};               // the file; empty outside a load
    const SceneObject* object = nullptr;

    TemplateRef find_template(const std::string& name) const;
    // "file: /object/path: Type.field: ", the head of a message about a field ("Type: "
    // when there is no field to name).
    std::string where(const TypeInfo& type, std::string_view field) const;
    std::string where(const TypeInfo& type, const FieldInfo& field) const;
};

// What a type's load check says about one component of a scene just built, before any
// of its hooks run: gaps in authored data the game's scripts would otherwise meet in play.
class LoadReport {
public:
    LoadReport(const LoadContext& ctx, const TypeInfo& type, std::vector<std::string>& errors)
        : ctx_(ctx), type_(type), errors_(errors) {}
    // The scene cannot work with this: it is refused.
    void error(std::string_view field, std::string_view what);
    // A gap the game plays through: one line in the log now, none in play.
    void warn(std::string_view field, std::string_view what);

private:
    const LoadContext& ctx_;
    const TypeInfo& type_;
    std::vector<std::string>& errors_;
};

struct FieldInfo {
    std::string name;
    ValueKind kind = ValueKind::none;
    ValueKind element_kind = ValueKind::none;   // for lists
    const TypeInfo* component_type = nullptr;   // a reference to a component of this type
    bool is_template = false;                   // text naming a template
    const char* catalogue = nullptr;            // text naming an entry of a content catalogue ("sound clip")
    std::vector<std::string> enum_names;        // an int field that may be authored by name
    std::function<Value(const Component&)> get;
    // Returns "" or what is wrong with the value.
    std::function<std::string(Component&, const Value&, const LoadContext&)> set;
};

struct OpInfo {
    std::string name;
    ValueKind argument = ValueKind::none;  // none: takes no argument
    bool starts_sequence = false;
    std::function<void(Component&, const Value&)> call;
};

struct StaticInfo {
    std::string name;
    ValueKind kind = ValueKind::none;
    std::function<Value()> get;
    std::function<std::string(const Value&)> set;
    std::function<void()> reset;  // back to the value it had when its type was defined
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<StaticInfo> statics;
    bool contact_hooks = false;  // a script that overrides a trigger or collision hook
    std::function<void(const Component&, LoadReport&)> check;  // optional, see LoadReport

    const FieldInfo* find_field(std::string_view n) const;
    const OpInfo* find_op(std::string_view n) const;
    const StaticInfo* find_static(std::string_view n) const;
    bool is_a(const TypeInfo& other) const;
};

// Runs the load checks of the component's type and of its bases, bases first.
void check_loaded(const Component& c, const LoadContext& ctx, std::vector<std::string>& errors);

// Every type the loader and the console may name.
class TypeRegistry {
public:
    static TypeRegistry& global();
    void add(const TypeInfo& info);
    template <class T>
    void add() {
        add(T::static_type());
    }
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;
    // Puts every static field of every type back to its first value, as in a fresh
    // process: a new run of the game, or a test, starts from there.
    void reset_statics() const;

private:
    std::map<std::string, const TypeInfo*, std::less<>> types_;
};

// Weak reference to a component: empty once its object is destroyed.
template <class T>
class Ref {
public:
    using element_type = T;
    Ref() = default;
    Ref(T* c);  // NOLINT
    T* get() const { return object_ ? component_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    SceneObject* object() const { return object_.get(); }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

namespace detail {

template <class X>
struct is_vector : std::false_type {};
template <class X>
struct is_vector<std::vector<X>> : std::true_type {};
template <class X>
struct is_ref : std::false_type {};
template <class X>
struct is_ref<Ref<X>> : std::true_type {};

// How one C++ field type maps to a Value.
template <class F>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static constexpr ValueKind kind = ValueKind::boolean;
    static Value get(const bool& f) { return f; }
    static std::string set(bool& f, const Value& v);
};
template <>
struct FieldCodec<int> {
    static constexpr ValueKind kind = ValueKind::integer;
    static Value get(const int& f) { return f; }
    static std::string set(int& f, const Value& v);
};
template <>
struct FieldCodec<float> {
    static constexpr ValueKind kind = ValueKind::real;
    static Value get(const float& f) { return f; }
    static std::string set(float& f, const Value& v);
};
template <>
struct FieldCodec<std::string> {
    static constexpr ValueKind kind = ValueKind::text;
    static Value get(const std::string& f) { return f; }
    static std::string set(std::string& f, const Value& v);
};
template <>
struct FieldCodec<Vec2> {
    static constexpr ValueKind kind = ValueKind::vec2;
    static Value get(const Vec2& f) { return f; }
    static std::string set(Vec2& f, const Value& v);
};
template <>
struct FieldCodec<Vec3> {
    static constexpr ValueKind kind = ValueKind::vec3;
    static Value get(const Vec3& f) { return f; }
    static std::string set(Vec3& f, const Value& v);
};
template <>
struct FieldCodec<Quat> {  // authored as Euler angles
    static constexpr ValueKind kind = ValueKind::vec3;
    static Value get(const Quat& f) { return f.to_euler(); }
    static std::string set(Quat& f, const Value& v);
};
template <>
struct FieldCodec<Color> {
    static constexpr ValueKind kind = ValueKind::color;
    static Value get(const Color& f) { return f; }
    static std::string set(Color& f, const Value& v);
};
template <>
struct FieldCodec<ObjectRef> {
    static constexpr ValueKind kind = ValueKind::object;
    static Value get(const ObjectRef& f) { return f; }
    static std::string set(ObjectRef& f, const Value& v);
};
template <>
struct FieldCodec<TemplateRef> {
    static constexpr ValueKind kind = ValueKind::text;
    static Value get(const TemplateRef& f);
    static std::string set(TemplateRef& f, const Value& v, const LoadContext& ctx);
};

// Codecs that need to know what is being loaded take the context; the rest do not.
template <class F>
std::string codec_set(F& f, const Value& v, const LoadContext& ctx) {
    if constexpr (requires { FieldCodec<F>::set(f, v, ctx); })
        return FieldCodec<F>::set(f, v, ctx);
    else
        return FieldCodec<F>::set(f, v);
}

std::string set_component_ref(const TypeInfo& type, SceneObject*& object, Component*& component,
                              const Value& v);

template <class X>
struct FieldCodec<Ref<X>> {
    static constexpr ValueKind kind = ValueKind::object;
    static Value get(const Ref<X>& f) { return f.object(); }
    static std::string set(Ref<X>& f, const Value& v) {
        SceneObject* o = nullptr;
        Component* c = nullptr;
        std::string err = set_component_ref(X::static_type(), o, c, v);
        if (err.empty()) f = c ? Ref<X>(static_cast<X*>(c)) : Ref<X>();
        return err;
    }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static constexpr ValueKind kind = ValueKind::list;
    static Value get(const std::vector<X>& f) {
        ValueList out;
        out.reserve(f.size());
        for (const auto& e : f) out.push_back(FieldCodec<X>::get(e));
        return out;
    }
    static std::string set(std::vector<X>& f, const Value& v, const LoadContext& ctx) {
        const auto* list = std::get_if<ValueList>(&v.data);
        if (!list) return "expected a list";
        std::vector<X> out(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            std::string err = codec_set(out[i], (*list)[i], ctx);
            if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
        }
        f = std::move(out);
        return "";
    }
};

template <class X>
const TypeInfo* component_type_of() {
    if constexpr (is_ref<X>::value) {
        return &X::element_type::static_type();
    } else if constexpr (is_vector<X>::value) {
        return component_type_of<typename X::value_type>();
    } else {
        return nullptr;
    }
}

template <class X>
constexpr ValueKind element_kind_of() {
    if constexpr (is_vector<X>::value)
        return FieldCodec<typename X::value_type>::kind;
    else
        return ValueKind::none;
}

template <class X>
constexpr bool is_template_field() {
    if constexpr (is_vector<X>::value)
        return std::is_same_v<typename X::value_type, TemplateRef>;
    else
        return std::is_same_v<X, TemplateRef>;
}

// A codec whose text names an entry of a catalogue says so with `catalogue`.
template <class X>
constexpr const char* catalogue_of() {
    if constexpr (is_vector<X>::value)
        return catalogue_of<typename X::value_type>();
    else if constexpr (requires { FieldCodec<X>::catalogue; })
        return FieldCodec<X>::catalogue;
    else
        return nullptr;
}

template <class A>
struct ArgKind;
template <>
struct ArgKind<void> {
    static constexpr ValueKind kind = ValueKind::none;
};
template <>
struct ArgKind<int> {
    static constexpr ValueKind kind = ValueKind::integer;
    static int read(const Value& v) { return v.as_int(); }
};
template <>
struct ArgKind<float> {
    static constexpr ValueKind kind = ValueKind::real;
    static float read(const Value& v) { return v.as_float(); }
};
template <>
struct ArgKind<bool> {
    static constexpr ValueKind kind = ValueKind::boolean;
    static bool read(const Value& v) { return v.as_bool(); }
};
template <>
struct ArgKind<std::string> {
    static constexpr ValueKind kind = ValueKind::text;
    static std::string read(const Value& v) { return v.as_string(); }
};
template <>
struct ArgKind<SceneObject*> {
    static constexpr ValueKind kind = ValueKind::object;
    static SceneObject* read(const Value& v) { return v.as_object(); }
};

void start_named_sequence(Component& c, const std::string& name, Sequence&& s);

// Whether T (a script) overrides any of the contact hooks. A hook T hides from us
// counts as overridden.
template <class T>
constexpr bool has_contact_hooks() {
    if constexpr (!std::is_base_of_v<Script, T>) {
        return false;
    } else if constexpr (requires {
                             &T::on_trigger_enter;
                             &T::on_trigger_exit;
                             &T::on_collision_enter;
                             &T::on_collision_exit;
                         }) {
        return !std::is_same_v<decltype(&T::on_trigger_enter), void (Script::*)(Collider&)> ||
               !std::is_same_v<decltype(&T::on_trigger_exit), void (Script::*)(Collider&)> ||
               !std::is_same_v<decltype(&T::on_collision_enter), void (Script::*)(Collision&)> ||
               !std::is_same_v<decltype(&T::on_collision_exit), void (Script::*)(Collision&)>;
    } else {
        return true;
    }
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(const char* name) {
        info_.name = name;
        info_.contact_hooks = detail::has_contact_hooks<T>();
        if constexpr (!std::is_abstract_v<T>) info_.create = [] { return std::make_unique<T>(); };
    }

    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = &B::static_type();
        return *this;
    }

    template <class F>
    TypeBuilder& field(const char* name, F T::*member) {
        using Codec = detail::FieldCodec<F>;
        FieldInfo f;
        f.name = name;
        f.kind = Codec::kind;
        f.element_kind = detail::element_kind_of<F>();
        f.component_type = detail::component_type_of<F>();
        f.is_template = detail::is_template_field<F>();
        f.catalogue = detail::catalogue_of<F>();
        f.get = [member](const Component& c) { return Codec::get(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const Value& v, const LoadContext& ctx) {
            return detail::codec_set(static_cast<T&>(c).*member, v, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field of a plain record the component holds, authored as "record.field"
    // (e.g. "orbitSettings.distance").
    template <class R, class F>
    TypeBuilder& field(const char* name, R T::*record, F R::*member) {
        using Codec = detail::FieldCodec<F>;
        FieldInfo f;
        f.name = name;
        f.kind = Codec::kind;
        f.element_kind = detail::element_kind_of<F>();
        f.component_type = detail::component_type_of<F>();
        f.get = [record, member](const Component& c) { return Codec::get(static_cast<const T&>(c).*record.*member); };
        f.set = [record, member](Component& c, const Value& v, const LoadContext& ctx) {
            return detail::codec_set(static_cast<T&>(c).*record.*member, v, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An enum (or int) field that may also be authored by one of its names.
    template <class E>
    TypeBuilder& enum_field(const char* name, E T::*member, std::vector<std::string> names) {
        FieldInfo f;
        f.name = name;
        f.kind = ValueKind::integer;
        f.enum_names = names;
        f.get = [member](const Component& c) { return static_cast<int>(static_cast<const T&>(c).*member); };
        f.set = [member, names](Component& c, const Value& v, const LoadContext&) -> std::string {
            int i = 0;
            if (const auto* s = std::get_if<std::string>(&v.data)) {
                auto it = std::find(names.begin(), names.end(), *s);
                if (it == names.end()) return "unknown name \"" + *s + "\"";
                i = static_cast<int>(it - names.begin());
            } else {
                std::string err = detail::FieldCodec<int>::set(i, v);
                if (!err.empty()) return err;
            }
            static_cast<T&>(c).*member = static_cast<E>(i);
            return "";
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class F>
    TypeBuilder& static_field(const char* name, F* variable) {
        using Codec = detail::FieldCodec<F>;
        StaticInfo s;
        s.name = name;
        s.kind = Codec::kind;
        s.get = [variable] { return Codec::get(*variable); };
        s.set = [variable](const Value& v) { return detail::codec_set(*variable, v, LoadContext{}); };
        s.reset = [variable, first = *variable] { *variable = first; };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    template <class R, class C>
    TypeBuilder& op(const char* name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo o;
        o.name = name;
        o.starts_sequence = std::is_same_v<R, Sequence>;
        std::string n = name;
        o.call = [fn, n](Component& c, const Value&) {
            if constexpr (std::is_same_v<R, Sequence>)
                detail::start_named_sequence(c, n, (static_cast<T&>(c).*fn)());
            else
                (static_cast<T&>(c).*fn)();
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    template <class R, class C, class A>
    TypeBuilder& op(const char* name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = detail::ArgKind<std::remove_cvref_t<A>>;
        OpInfo o;
        o.name = name;
        o.argument = Arg::kind;
        o.starts_sequence = std::is_same_v<R, Sequence>;
        std::string n = name;
        o.call = [fn, n](Component& c, const Value& v) {
            if constexpr (std::is_same_v<R, Sequence>)
                detail::start_named_sequence(c, n, (static_cast<T&>(c).*fn)(Arg::read(v)));
            else
                (static_cast<T&>(c).*fn)(Arg::read(v));
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    // The type's load check: `void check_load(LoadReport&) const`.
    template <class C>
    TypeBuilder& check(void (C::*fn)(LoadReport&) const) {
        static_assert(std::is_base_of_v<C, T>);
        info_.check = [fn](const Component& c, LoadReport& r) { (static_cast<const T&>(c).*fn)(r); };
        return *this;
    }

    TypeInfo take() { return std::move(info_); }

private:
    TypeInfo info_;
};

template <class T, class Describe>
const TypeInfo& define_type(const char* name, Describe&& describe) {
    static const TypeInfo info = [&] {
        TypeBuilder<T> b(name);
        describe(b);
        return b.take();
    }();
    return info;
}

}  // namespace fh

// In a component's class body: declares its reflection.
#define FH_COMPONENT(T)                                                        \
public:                                                                        \
    static const ::fh::TypeInfo& static_type();                               \
    const ::fh::TypeInfo& type_info() const override { return static_type(); } \
                                                                               \
private:
