/*
 * Turns JSON texts of scenes and templates into a flat plan of objects, checks the plan, and
 * builds live objects from it in a World. Loading runs in stages (parse, read into the plan, check
 * the tree, check values and references), and a plan with errors is dropped before it can be
 * built. Objects in a plan name each other by index, so a placed template is copied into the plan
 * that places it by shifting its indices. Building makes the objects first, then their components,
 * then sets the fields, so references find their targets. Loaded templates are kept by name, while
 * a scene is read anew for each request.
 */
#include "engine/content/ContentLibrary.h"

#include <cfloat>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/ContentFile.h"
#include "engine/core/Log.h"

namespace fh {

using json = nlohmann::json;

struct PlanField {
    const FieldInfo* field;
    // Kept as written, since an override may still replace it; check_plan and build_plan each
    // convert it for themselves.
    json value;
    int base;  // object that "~" means for references in this value
};

// The order within an object matters: build_plan attaches the components in list order and later
// finds each one again by its position.
struct PlanComponent {
    const TypeInfo* type;
    bool enabled = true;
    std::vector<PlanField> fields;
};

// The parent, child and root numbers are indices into the objects of the same plan, with -1 for
// none. An object is added after its parent, which check_tree and build_plan rely on to finish in
// one forward pass.
struct PlanObject {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{}, rotation{}, scale = Vec3::one();
    std::vector<PlanComponent> components;
    std::vector<int> children;
    int parent = -1;
    int file_root = -1;  // the root of the file this object was written in
};

// Filled by PlanReader and then shared as const, so one template plan serves the scenes that copy
// it and the copies made in play.
struct ContentPlan {
    std::string source;
    std::vector<PlanObject> objects;
    std::vector<int> roots;
};

namespace {

// Object levels a file may nest (children and placed templates); deeper trees are a
// mistake or an attack, and each level costs the loader stack.
constexpr int k_max_nesting = 256;
// JSON levels: two a nested object (the object and its children list) and a few for
// the scene, a component and its values.
constexpr int k_max_json_depth = 2 * k_max_nesting + 8;

std::string line_of(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}


// Climbs the parent links and writes the names in reverse, so Barrel under Gun under the root
// Player becomes "/Player/Gun/Barrel". An index of -1 gives an empty path.
std::string plan_path(const ContentPlan& plan, int index) {
    std::vector<int> chain;
    for (int i = index; i >= 0; i = plan.objects[i].parent) chain.push_back(i);
    std::string p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p += "/" + plan.objects[*it].name;
    return p;
}

// A JSON number as a float; a number beyond a float's range is refused, not made inf.
bool to_float(const json& j, float& out, std::string& err) {
    // err stays empty here, which tells the caller that the value has the wrong type rather than
    // the wrong size.
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // The negated comparison also refuses a NaN, for which <= is false. 3.5e38 fails here, as
    // FLT_MAX is about 3.4e38.
    if (!(std::fabs(d) <= FLT_MAX)) {
        err = j.dump() + " is beyond a float's range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// A JSON integer within [lo, hi]; unsigned and signed storage alike, nothing wraps.
bool to_integer(const json& j, long long lo, long long hi, long long& out) {
    // The JSON library stores integers without a minus sign as unsigned. Comparing before the cast
    // keeps 18446744073709551615 from turning into -1. This needs hi to be zero or more, as it is
    // for both callers (31 and INT32_MAX).
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<long long>(u);
        return out >= lo;
    }
    // Negative integers arrive here. A number written with a fraction, such as 3.0, is stored as a
    // float and refused.
    if (!j.is_number_integer()) return false;
    out = j.get<std::int64_t>();
    return out >= lo && out <= hi;
}

// false with err empty: not three numbers; with err set: a number out of range.
bool number3(const json& j, Vec3& out, std::string& err) {
    if (!j.is_array() || j.size() != 3) return false;
    // The types of all three are checked before the first conversion, so to_float can then fail
    // only on range, and err is set whenever it does. On such a failure out may already hold the
    // earlier numbers.
    for (auto& e : j)
        if (!e.is_number()) return false;
    return to_float(j[0], out.x, err) && to_float(j[1], out.y, err) && to_float(j[2], out.z, err);
}

// Keys written twice and nesting beyond k_max_json_depth, which the JSON library lets
// through (the last key would silently win; deep trees cost stack everywhere after).
// Wraps the library's own tree builder; its callback parser would be quadratic in the
// length of a list.
class CheckedParser {
public:
    // Not derived from the library's exceptions, so parse_content can catch it apart and report it
    // without a line number, with the object path in its text.
    struct Refusal {
        std::string what;
    };

    // The true makes the tree builder throw on errors, which the handlers in parse_content depend
    // on.
    explicit CheckedParser(json& out) : dom_(out, true) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) {
        // Only a string directly under the "name" key of the innermost object counts. A string
        // inside a list has the list's frame on top and is passed over.
        if (!frames_.empty() && frames_.back().object && frames_.back().last_key == "name") frames_.back().name = v;
        return dom_.string(v);
    }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) {
        enter(true);
        return dom_.start_object(n);
    }
    bool key(json::string_t& k) {
        Frame& f = frames_.back();
        f.last_key = k;
        // insert says whether the key was new. The path in the message is made of the names read
        // so far, so an object whose name comes later in the text is left out of it.
        if (!f.keys.insert(k).second) throw Refusal{where() + ": \"" + k + "\" is written twice in one object"};
        return dom_.key(k);
    }
    bool end_object() {
        // Each end call drops the frame its start call pushed, so the number of frames is the
        // current depth.
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        enter(false);
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    template <class Error>
    bool parse_error(std::size_t at, const std::string& token, const Error& e) {
        return dom_.parse_error(at, token, e);  // throws it
    }

private:
    // Lists get a frame too, because they count towards the depth; their keys and name stay empty.
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string last_key;
        std::string name;  // the object's "name", once read
    };
    void enter(bool object) {
        // Tested before the push and before the tree builder sees the new level. The limit is 2 *
        // 256 + 8 = 520, so the 521st open bracket is refused. The message speaks of object
        // levels, the unit an author can count.
        if (frames_.size() >= static_cast<size_t>(k_max_json_depth))
            throw Refusal{where() + ": nested deeper than " + std::to_string(k_max_nesting) + " levels"};
        frames_.push_back({object, {}, {}, {}});
    }
    // The names of the objects around the parser, as an object path.
    std::string where() const {
        std::string p;
        for (const Frame& f : frames_)
            if (!f.name.empty()) p += "/" + f.name;
        return p.empty() ? "/" : p;
    }
    // Writes straight into the json given to the constructor, which must therefore outlive the
    // parser.
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<Frame> frames_;
};

// Strips a UTF-8 byte order mark, which editors on some systems put first.
std::string_view without_bom(std::string_view text) {
    // substr shortens itself for a text of fewer than three bytes, so an empty text passes through
    // unchanged.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// Parses a content file; every error of the JSON library becomes one load error.
bool parse_content(std::string_view text, const std::string& source, json& out, std::vector<std::string>& errors) {
    // Done before parsing, so that line_of later counts in the same text as the parser did.
    text = without_bom(text);
    try {
        CheckedParser parser(out);
        // The returned bool is not needed: failures leave by exception, either the library's own
        // or a Refusal.
        json::sax_parse(text, &parser);
        return true;
    } catch (const CheckedParser::Refusal& r) {
        errors.push_back(source + ": " + r.what);
    } catch (const json::parse_error& e) {
        // The library counts bytes from 1 and line_of from 0, hence the minus one. The test for
        // zero keeps the unsigned value from wrapping. This handler must stand before the one for
        // json::exception, its base class.
        errors.push_back(source + ": " + line_of(text, e.byte > 0 ? e.byte - 1 : 0) + ": malformed JSON: " + e.what());
    } catch (const json::exception& e) {
        // A number the library cannot hold ("number overflow parsing '1e400'"): find it.
        std::string what = e.what();
        std::string where;
        // Takes the text between the first two quotes of the message, 1e400 in the example, and
        // looks for its first occurrence in the file. If any of the steps finds nothing, the error
        // goes out without a place.
        if (size_t q = what.find('\''); q != std::string::npos)
            if (size_t end = what.find('\'', q + 1); end != std::string::npos)
                if (size_t at = text.find(what.substr(q + 1, end - q - 1)); at != std::string_view::npos)
                    where = line_of(text, at) + ": ";
        errors.push_back(source + ": " + where + what);
    }
    return false;
}

// A path with an optional "#Type" suffix.
struct RefPath {
    std::string path;
    std::string type;
};
// "/Player/Gun#Weapon" gives the path "/Player/Gun" and the type "Weapon". Without a '#' the type
// is empty, which leaves the choice to the field's own component type.
RefPath split_ref(const std::string& s) {
    size_t hash = s.find('#');
    if (hash == std::string::npos) return {s, ""};
    return {s.substr(0, hash), s.substr(hash + 1)};
}

// Walks down one name at a time and gives -1 as soon as a name is not found. An empty path returns
// the starting object itself, which is how an override key such as "#Type.field" reaches the
// template's root. Empty parts are skipped, so "Gun//Barrel" equals "Gun/Barrel".
int find_child(const ContentPlan& plan, int from, std::string_view rel) {
    int cur = from;
    while (!rel.empty() && cur >= 0) {
        size_t slash = rel.find('/');
        std::string_view part = rel.substr(0, slash);
        rel = slash == std::string_view::npos ? std::string_view{} : rel.substr(slash + 1);
        if (part.empty()) continue;
        int next = -1;
        for (int c : plan.objects[cur].children)
            if (plan.objects[c].name == part) {
                next = c;
                break;
            }
        cur = next;
    }
    return cur;
}

// Index of the object a reference names inside the plan, or -1.
int resolve_in_plan(const ContentPlan& plan, const std::string& path, int base) {
    if (path == "~") return base;
    // "~/Gun" starts at the base object and looks for "Gun" below it. Without a base there is
    // nowhere to start.
    if (path.rfind("~/", 0) == 0) return base < 0 ? -1 : find_child(plan, base, std::string_view(path).substr(2));
    if (path.empty() || path[0] != '/') return -1;
    std::string_view rest = std::string_view(path).substr(1);
    size_t slash = rest.find('/');
    std::string_view root = rest.substr(0, slash);
    // "/Player/Gun" splits into the root "Player" and the tail "Gun". For "/Player" the tail is
    // empty, and find_child then returns the root.
    std::string_view tail = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    for (int r : plan.roots)
        if (plan.objects[r].name == root) {
            int found = find_child(plan, r, tail);
            if (found >= 0) return found;
        }
    return -1;
}

// A list counts by the kind of its elements, so single references and lists of them take the same
// way in check_plan and build_plan.
bool is_reference(const FieldInfo& f) {
    return f.kind == ValueKind::object || (f.kind == ValueKind::list && f.element_kind == ValueKind::object);
}

// Authored JSON to a value of the field's kind; references stay unresolved here.
bool to_value(const json& j, ValueKind kind, Value& out, std::string& err) {
    // A break leads to the common "expected ..., got ..." message at the end. A case returns false
    // by itself when err already holds a more exact reason, such as a number out of range.
    switch (kind) {
        case ValueKind::boolean:
            if (!j.is_boolean()) break;
            out = j.get<bool>();
            return true;
        case ValueKind::integer:
            if (j.is_number_integer()) {
                long long v = 0;
                if (!to_integer(j, INT32_MIN, INT32_MAX, v)) {
                    err = "integer out of range: " + j.dump();
                    return false;
                }
                out = static_cast<int>(v);
                return true;
            }
            // Kept as text; check_plan hands it to the field's set, whose error then reports a
            // name it does not accept.
            if (j.is_string()) {  // an enum name
                out = j.get<std::string>();
                return true;
            }
            break;
        case ValueKind::real: {
            float f = 0;
            if (!to_float(j, f, err)) {
                if (!err.empty()) return false;
                break;
            }
            out = f;
            return true;
        }
        case ValueKind::text:
            if (!j.is_string()) break;
            out = j.get<std::string>();
            return true;
        case ValueKind::vec2: {
            if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) break;
            Vec2 v;
            if (!to_float(j[0], v.x, err) || !to_float(j[1], v.y, err)) return false;
            out = v;
            return true;
        }
        case ValueKind::vec3: {
            Vec3 v;
            if (!number3(j, v, err)) {
                if (!err.empty()) return false;
                break;
            }
            out = v;
            return true;
        }
        case ValueKind::color: {
            if (!j.is_array() || (j.size() != 3 && j.size() != 4)) break;
            bool ok = true;
            for (auto& e : j) ok = ok && e.is_number();
            if (!ok) break;
            // Alpha starts at 1, so [1, 0, 0] becomes an opaque red and a fourth number replaces
            // the 1.
            float c[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < j.size(); ++i)
                if (!to_float(j[i], c[i], err)) return false;
            out = Color{c[0], c[1], c[2], c[3]};
            return true;
        }
        case ValueKind::object:
            // null is a legal reference to nothing and becomes the empty value, which the later
            // checks pass over.
            if (j.is_null()) {
                out = Value();
                return true;
            }
            if (!j.is_string()) break;
            out = j.get<std::string>();
            return true;
        // Lists end here as well, so a list inside a list is refused.
        default:
            break;
    }
    err = std::string("expected ") + kind_name(kind) + ", got " + j.dump();
    return false;
}

// Converts one value, or a list element by element. out is assigned only once the whole list has
// converted, and an error names the element counted from 0, as in "element 2: expected ...".
bool to_field_value(const json& j, const FieldInfo& f, Value& out, std::string& err) {
    if (f.kind != ValueKind::list) return to_value(j, f.kind, out, err);
    if (!j.is_array()) {
        err = "expected a list, got " + j.dump();
        return false;
    }
    ValueList list;
    for (size_t i = 0; i < j.size(); ++i) {
        Value e;
        if (!to_value(j[i], f.element_kind, e, err)) {
            err = "element " + std::to_string(i) + ": " + err;
            return false;
        }
        list.push_back(std::move(e));
    }
    out = std::move(list);
    return true;
}

// Reads parsed JSON into the plan and collects errors as it goes, so one load can report several
// mistakes. A plan that caused errors may be incomplete; load_plan throws it away. The templates
// function gives the plan of a named template, or null with the reasons in its second argument.
class PlanReader {
public:
    PlanReader(ContentPlan& plan, std::vector<std::string>& errors,
               std::function<std::shared_ptr<const ContentPlan>(const std::string&, std::vector<std::string>&)> templates)
        : plan_(plan), errors_(errors), templates_(std::move(templates)) {}

    // where: the parent's path ("" for a root); depth: the object's level, 1 for a root.
    int read_object(const json& j, int parent, int file_root, const std::string& where, int depth = 1) {
        if (!j.is_object()) {
            error(where, "an object must be a JSON object");
            return -1;
        }
        if (depth > k_max_nesting) {
            error(where, "children: nested deeper than " + std::to_string(k_max_nesting) + " levels");
            return -1;
        }
        // Branches off before an object is added, since a placement brings its objects from the
        // template's plan.
        if (j.contains("template")) return read_placement(j, parent, file_root, where);
        int index = static_cast<int>(plan_.objects.size());
        // Reached by index from here on: reading the children grows this vector, which can move
        // its elements and would leave a held reference dangling.
        plan_.objects.emplace_back();
        plan_.objects[index].parent = parent;
        // An object without a file root is the top of its file and becomes its own root; children
        // inherit the index. In a scene, \"~\" therefore means the top-level object of the tree
        // the reference is written in.
        plan_.objects[index].file_root = file_root < 0 ? index : file_root;
        if (parent >= 0)
            plan_.objects[parent].children.push_back(index);
        else
            plan_.roots.push_back(index);
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        plan_.objects[index].name = name;
        const std::string path = where + "/" + name;
        // An error does not stop the reading, so problems further down the same object are
        // reported in the same load.
        if (name.empty()) error(path, "name: every object needs a non-empty name");
        // '/' separates the names of a path and '#' starts its type suffix, so an object with
        // either in its name could not be referred to.
        if (name.find('/') != std::string::npos || name.find('#') != std::string::npos)
            error(path, "name: '/' and '#' are not allowed in names");
        for (auto& [key, value] : j.items()) {
            if (key == "name" || key == "components" || key == "children") continue;
            if (!read_property(index, key, value, path)) error(path, key + ": unknown object property");
        }
        if (j.contains("components")) {
            const json& comps = j["components"];
            if (!comps.is_array())
                error(path, "components: expected a list");
            else
                for (size_t i = 0; i < comps.size(); ++i) read_component(index, comps[i], path);
        }
        // A child enters itself in this object's list, so the returned index is not used. A child
        // that is refused is missing from the list, but its error is enough to drop the plan.
        if (j.contains("children")) {
            const json& kids = j["children"];
            if (!kids.is_array())
                error(path, "children: expected a list");
            else
                for (const auto& k : kids) read_object(k, index, plan_.objects[index].file_root, path, depth + 1);
        }
        return index;
    }

private:
    void error(const std::string& where, const std::string& what) {
        errors_.push_back(plan_.source + ": " + (where.empty() ? "/" : where) + ": " + what);
    }

    // tag, layer, active, position, rotation, scale; false for other keys.
    bool read_property(int index, const std::string& key, const json& value, const std::string& path) {
        // The reference stays valid because nothing in this method adds objects to the plan.
        PlanObject& o = plan_.objects[index];
        if (key == "tag") {
            if (value.is_string())
                o.tag = value.get<std::string>();
            else
                error(path, "tag: expected a string");
        } else if (key == "layer") {
            if (long long layer = 0; to_integer(value, 0, 31, layer))
                o.layer = static_cast<int>(layer);
            else
                error(path, "layer: expected an integer 0-31, got " + value.dump());
        } else if (key == "active") {
            if (value.is_boolean())
                o.active = value.get<bool>();
            else
                error(path, "active: expected true or false");
        } else if (key == "position" || key == "rotation" || key == "scale") {
            Vec3 v;
            std::string err;
            if (!number3(value, v, err)) {
                error(path, key + ": " + (err.empty() ? "expected [x, y, z], got " + value.dump() : err));
                // Returns true although the value was refused: the key is known and its error is
                // reported. A false would make the caller add an "unknown property" error.
                return true;
            }
            // Rotation holds angles, so the world's extent does not apply to it. Position and
            // scale are tested per axis, and a value exactly at the limit passes.
            if (key != "rotation")
                for (int k = 0; k < 3; ++k)
                    if (std::fabs(value[k].get<double>()) > world_extent) {
                        error(path, key + ": " + value[k].dump() + " lies beyond the world's extent (" +
                                        std::to_string(static_cast<int>(world_extent)) + " m from the origin)");
                        return true;
                    }
            (key == "position" ? o.position : key == "rotation" ? o.rotation : o.scale) = v;
        } else {
            return false;
        }
        return true;
    }

    void read_component(int index, const json& j, const std::string& path) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            error(path, "components: each component needs a \"type\"");
            return;
        }
        std::string type_name = j["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::global().find(type_name);
        if (!type) {
            error(path, "unknown component type " + type_name);
            return;
        }
        // Some registered types have no create function and serve only as types to refer to or
        // derive from; an object cannot hold one.
        if (!type->create) {
            error(path, type_name + " cannot be placed on an object");
            return;
        }
        // Gathered apart and added at the end, even when some of its fields were refused; those
        // fields are left out.
        PlanComponent pc{type, true, {}};
        for (auto& [key, value] : j.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (value.is_boolean())
                    pc.enabled = value.get<bool>();
                else
                    error(path, type_name + ".enabled: expected true or false");
                continue;
            }
            const FieldInfo* f = type->find_field(key);
            if (!f) {
                error(path, type_name + "." + key + ": unknown field");
                continue;
            }
            // The base is the root of the file being read, so \"~\" keeps its meaning when this
            // plan is copied into another.
            pc.fields.push_back({f, value, plan_.objects[index].file_root});
        }
        plan_.objects[index].components.push_back(std::move(pc));
    }

    int read_placement(const json& j, int parent, int file_root, const std::string& where) {
        if (!j["template"].is_string()) {
            error(where, "template: expected a template name");
            return -1;
        }
        std::string tname = j["template"].get<std::string>();
        std::vector<std::string> terrors;
        auto tplan = templates_(tname, terrors);
        // A template still being loaded is in the table without a plan, so null comes back for it
        // too. That ends a template that places itself, directly or through another, instead of
        // letting it expand without end.
        if (!tplan) {
            error(where, "template " + tname + " cannot be placed");
            for (auto& e : terrors) errors_.push_back("  " + e);
            return -1;
        }
        // Copy the template's objects, shifting their indices.
        int offset = static_cast<int>(plan_.objects.size());
        // Works on copies, because the template's plan is shared. With 10 objects in the plan
        // already, the template's object 2 with parent 0 becomes object 12 with parent 10.
        for (const PlanObject& src : tplan->objects) {
            PlanObject o = src;
            // The template's root has no parent of its own and goes under the object that places
            // it, or stays a root.
            o.parent = o.parent >= 0 ? o.parent + offset : parent;
            for (int& c : o.children) c += offset;
            o.file_root = o.file_root + offset;
            // The bases shift with the objects, so \"~\" inside the template still means the
            // template's root and not that of the placing file.
            for (auto& pc : o.components)
                for (auto& f : pc.fields) f.base = f.base >= 0 ? f.base + offset : -1;
            plan_.objects.push_back(std::move(o));
        }
        // A template file describes one object at its top, so its plan has a single root.
        int root = offset + tplan->roots.at(0);
        if (parent >= 0)
            plan_.objects[parent].children.push_back(root);
        else
            plan_.roots.push_back(root);
        // Overrides are written in the placing file, so \"~\" in them means that file's root. If
        // the placement is itself at the top, it is its own root.
        int override_base = file_root < 0 ? root : file_root;
        std::string path;
        // Only the name and the properties of read_property may stand beside "template". Keys such
        // as "components" or "children" are reported as unknown, since changes inside the template
        // go through overrides.
        for (auto& [key, value] : j.items()) {
            if (key == "template" || key == "overrides") continue;
            if (key == "name") {
                if (value.is_string() && !value.get<std::string>().empty())
                    plan_.objects[root].name = value.get<std::string>();
                else
                    error(where, "name: expected a non-empty string");
                continue;
            }
            // Worked out anew for each key, because a \"name\" handled in an earlier turn has
            // changed the path.
            path = plan_path(plan_, root);
            if (!read_property(root, key, value, path)) error(path, key + ": unknown property of a placed template");
        }
        // Taken again after the loop, so errors in the overrides carry the final name.
        path = plan_path(plan_, root);
        if (j.contains("overrides")) {
            const json& ov = j["overrides"];
            if (!ov.is_object()) {
                error(path, "overrides: expected an object");
            } else {
                for (auto& [key, value] : ov.items()) apply_override(root, override_base, key, value, path);
            }
        }
        return root;
    }

    // "Child/Path#Type.field", "#Type.enabled", "Child/Path.active" (tag, layer too).
    void apply_override(int root, int base, const std::string& key, const json& value, const std::string& path) {
        size_t hash = key.find('#');
        std::string obj_path, type_name, field;
        if (hash == std::string::npos) {
            // The last dot separates the property, because object names may contain dots:
            // "Gun.old.active" means the property active of the object "Gun.old".
            size_t dot = key.rfind('.');
            if (dot == std::string::npos) {
                error(path, "overrides." + key + ": expected PATH#Type.field or PATH.property");
                return;
            }
            obj_path = key.substr(0, dot);
            field = key.substr(dot + 1);
        } else {
            obj_path = key.substr(0, hash);
            // The search starts at the '#', so dots in the object path do not count. In
            // "Gun#Weapon.damage" the hash is at 3 and the dot at 10, which leaves 10 - 3 - 1 = 6
            // letters for "Weapon".
            size_t dot = key.find('.', hash);
            if (dot == std::string::npos) {
                error(path, "overrides." + key + ": expected PATH#Type.field");
                return;
            }
            type_name = key.substr(hash + 1, dot - hash - 1);
            field = key.substr(dot + 1);
        }
        // Searched from the placed root, so the path leaves out the root's own name and an empty
        // path means the root.
        int target = find_child(plan_, root, obj_path);
        if (target < 0) {
            error(path, "overrides." + key + ": no object " + obj_path + " in the template");
            return;
        }
        std::string tpath = plan_path(plan_, target);
        if (type_name.empty()) {
            // The name is not in this list: inside a template it cannot be changed by an override,
            // and only the placed root can be renamed, by the placement's own \"name\".
            if (field == "position" || field == "rotation" || field == "scale" || field == "tag" || field == "layer" ||
                field == "active")
                read_property(target, field, value, tpath);
            else
                error(tpath, "overrides." + key + ": unknown object property");
            return;
        }
        for (PlanComponent& pc : plan_.objects[target].components) {
            // The type must match by its exact name, not through a base type, and the first such
            // component takes the override.
            if (pc.type->name != type_name) continue;
            if (field == "enabled") {
                if (value.is_boolean())
                    pc.enabled = value.get<bool>();
                else
                    error(tpath, type_name + ".enabled: expected true or false");
                return;
            }
            const FieldInfo* f = pc.type->find_field(field);
            if (!f) {
                error(tpath, type_name + "." + field + ": unknown field");
                return;
            }
            // A field the template already sets is replaced whole, lists included. The base
            // changes with it, because the new value was written in the placing file.
            for (auto& pf : pc.fields)
                if (pf.field == f) {
                    pf.value = value;
                    pf.base = base;
                    return;
                }
            // The template left this field at its default, so the override adds it.
            pc.fields.push_back({f, value, base});
            return;
        }
        error(tpath, "overrides." + key + ": the object has no " + type_name);
    }

    ContentPlan& plan_;
    std::vector<std::string>& errors_;
    std::function<std::shared_ptr<const ContentPlan>(const std::string&, std::vector<std::string>&)> templates_;
};

// Placed templates add their own levels, and two objects of one name under one parent
// make every path through them ambiguous. Objects come after their parents in the plan.
void check_tree(const ContentPlan& plan, std::vector<std::string>& errors) {
    // Roots have depth 1. A parent comes earlier in the plan, so its depth is final by the time a
    // child reads it.
    std::vector<int> depth(plan.objects.size(), 1);
    // The views point into the plan's names, which do not change during the check. Roots share the
    // parent -1, so two roots of one name are caught as well.
    std::set<std::pair<int, std::string_view>> names;
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        const PlanObject& o = plan.objects[i];
        if (o.parent >= 0) depth[i] = depth[o.parent] + 1;
        if (depth[i] > k_max_nesting) {
            errors.push_back(plan.source + ": " + plan_path(plan, o.parent) + ": children: nested deeper than " +
                             std::to_string(k_max_nesting) + " levels");
            // Stops at the first object that is too deep, as those below it would repeat the same
            // error.
            return;
        }
        if (!names.insert({o.parent, o.name}).second)
            errors.push_back(plan.source + ": " + plan_path(plan, static_cast<int>(i)) +
                             ": name: another object here is named \"" + o.name + "\"");
    }
}

// Checks every field value against its type; references against the plan.
void check_plan(const ContentPlan& plan, bool check_absolute, const World* world,
                const std::function<bool(const std::string&)>& template_exists, std::vector<std::string>& errors) {
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        const PlanObject& o = plan.objects[i];
        std::string path = plan_path(plan, static_cast<int>(i));
        for (const PlanComponent& pc : o.components) {
            // A component that belongs to no object. The field setters run on it, so their own
            // checks speak before anything is built, and it is dropped afterwards.
            std::unique_ptr<Component> scratch = pc.type->create();
            for (const PlanField& pf : pc.fields) {
                const FieldInfo& f = *pf.field;
                std::string where = plan.source + ": " + path + ": " + pc.type->name + "." + f.name + ": ";
                Value v;
                std::string err;
                if (!to_field_value(pf.value, f, v, err)) {
                    errors.push_back(where + err);
                    continue;
                }
                if (is_reference(f)) {
                    // Pointers into v, so that a single reference and a list go through one loop.
                    std::vector<const Value*> refs;
                    if (const auto* list = std::get_if<ValueList>(&v.data))
                        for (auto& e : *list) refs.push_back(&e);
                    else
                        refs.push_back(&v);
                    for (const Value* r : refs) {
                        if (r->is_none()) continue;
                        RefPath rp = split_ref(r->as_string());
                        bool absolute = !rp.path.empty() && rp.path[0] == '/';
                        int target = resolve_in_plan(plan, rp.path, pf.base);
                        // Only paths that start with '/' can be forgiven here. A \"~\" path must
                        // be found in the plan, in templates as in scenes.
                        if (target < 0) {
                            if (absolute && !check_absolute) continue;  // a template: checked where it is built
                            if (absolute && world && world->find_path(rp.path)) continue;  // a kept object
                            errors.push_back(where + "reference to nothing: " + r->as_string());
                            continue;
                        }
                        // The type the target must hold: the one the field asks for, or the
                        // narrower one after '#'. If the field wants a Collider and the text ends
                        // in "#BoxCollider", the named type must be a Collider, and the target
                        // must then have a BoxCollider.
                        const TypeInfo* want = f.component_type;
                        if (!rp.type.empty()) {
                            const TypeInfo* named = TypeRegistry::global().find(rp.type);
                            if (!named) {
                                errors.push_back(where + "unknown component type " + rp.type);
                                continue;
                            }
                            if (want && !named->is_a(*want)) {
                                errors.push_back(where + rp.type + " is not a " + want->name);
                                continue;
                            }
                            want = named;
                        }
                        // Neither the field nor the text names a type, so the object alone is
                        // enough.
                        if (!want) continue;
                        bool has = false;
                        // Looks at the components in the plan, since nothing is built yet; a
                        // derived type counts.
                        for (const PlanComponent& tc : plan.objects[target].components) has = has || tc.type->is_a(*want);
                        if (!has) errors.push_back(where + r->as_string() + " has no " + want->name);
                    }
                    continue;
                }
                if (f.is_template) {
                    std::vector<const Value*> names;
                    if (const auto* list = std::get_if<ValueList>(&v.data))
                        for (auto& e : *list) names.push_back(&e);
                    else
                        names.push_back(&v);
                    // An empty value is accepted and means no template.
                    for (const Value* n : names)
                        if (!n->is_none() && !template_exists(n->as_string()))
                            errors.push_back(where + "no template named \"" + n->as_string() + "\"");
                    continue;
                }
                // The empty context holds no world and no template finder. References and template
                // names need those, so they were checked above and do not come this far.
                err = f.set(*scratch, v, LoadContext{});
                if (!err.empty()) errors.push_back(where + err);
            }
        }
    }
}

// Texts that name an entry of a catalogue (a sound clip) must name one that exists.
void check_catalogue_names(const ContentPlan& plan,
                           const std::map<std::string, ContentLibrary::NameCheck, std::less<>>& checks,
                           std::vector<std::string>& errors) {
    // Reads the values as JSON rather than converting them again. Fields without a catalogue are
    // skipped, and so are those whose catalogue has no check registered.
    if (checks.empty()) return;
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        for (const PlanComponent& pc : plan.objects[i].components) {
            for (const PlanField& pf : pc.fields) {
                if (!pf.field->catalogue) continue;
                auto check = checks.find(std::string_view(pf.field->catalogue));
                if (check == checks.end()) continue;
                std::vector<const json*> texts;
                // A list and a single text are treated alike, each text being checked by itself.
                if (pf.value.is_array())
                    for (const json& e : pf.value) texts.push_back(&e);
                else
                    texts.push_back(&pf.value);
                for (const json* t : texts) {
                    if (!t->is_string()) continue;  // the field's own check says so
                    std::string err = check->second(t->get<std::string>());
                    if (!err.empty())
                        errors.push_back(plan.source + ": " + plan_path(plan, static_cast<int>(i)) + ": " + pc.type->name +
                                         "." + pf.field->name + ": " + err);
                }
            }
        }
    }
}

// Looks in the plan first and then, for a path from '/', in the world, the same order as
// check_plan. An object of the plan therefore wins over one already in the world with the same
// path. Gives null when neither has it.
SceneObject* resolve_built(World& world, const ContentPlan& plan, const std::vector<SceneObject*>& built,
                           const std::string& text, int base) {
    RefPath rp = split_ref(text);
    int target = resolve_in_plan(plan, rp.path, base);
    if (target >= 0) return built[target];
    if (!rp.path.empty() && rp.path[0] == '/') return world.find_path(rp.path);
    return nullptr;
}

// Builds the plan's objects; returns the objects by plan index. With `errors`, the
// types' load checks run on the whole tree and say there what makes it unworkable.
std::vector<SceneObject*> build_plan(World& world, const ContentPlan& plan, SceneObject* parent,
                                     const TemplateFinder& templates, std::vector<std::string>* errors) {
    // Runs parallel to the plan's objects, so an index from resolve_in_plan is also an index here.
    std::vector<SceneObject*> built(plan.objects.size(), nullptr);
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        const PlanObject& p = plan.objects[i];
        // The parent was built in an earlier turn. Roots of the plan go under the caller's parent,
        // which is null for a scene.
        SceneObject* up = p.parent >= 0 ? built[p.parent] : parent;
        SceneObject& o = world.create_object(p.name, up);
        o.set_tag(p.tag);
        o.set_layer(p.layer);
        o.transform().set_local_position(p.position);
        o.transform().set_local_euler_angles(p.rotation);
        o.transform().set_local_scale(p.scale);
        built[i] = &o;
    }
    // Components once every object exists, so that references can be set.
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        const PlanObject& p = plan.objects[i];
        SceneObject& o = *built[i];
        for (const PlanComponent& pc : p.components) {
            Component& c = o.attach(pc.type->create());
            c.set_enabled(pc.enabled);
        }
    }
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        const PlanObject& p = plan.objects[i];
        SceneObject& o = *built[i];
        const LoadContext ctx{&world, &templates, plan.source, &o};
        for (size_t k = 0; k < p.components.size(); ++k) {
            const PlanComponent& pc = p.components[k];
            // Found by position, which holds because the components were attached to a new object
            // in the order of the plan.
            Component& c = *o.components()[k];
            for (const PlanField& pf : pc.fields) {
                Value v;
                std::string err;
                if (!to_field_value(pf.value, *pf.field, v, err)) continue;  // refused when checked
                if (is_reference(*pf.field)) {
                    auto resolve = [&](const Value& r) -> Value {
                        if (r.is_none()) return Value();
                        SceneObject* target = resolve_built(world, plan, built, r.as_string(), pf.base);
                        // Can happen for a path from '/' in a template, which check_plan leaves
                        // open. It is logged, the field is set to no object, and building goes on.
                        if (!target) log_line(ctx.where(*pc.type, *pf.field) + "reference to nothing: " + r.as_string());
                        return Value(target);
                    };
                    if (auto* list = std::get_if<ValueList>(&v.data)) {
                        for (auto& e : *list) e = resolve(e);
                    } else {
                        v = resolve(v);
                    }
                }
                // Runs the setter a second time, now with the world and the templates at hand; an
                // error here is logged and does not stop the build.
                err = pf.field->set(c, v, ctx);
                if (!err.empty()) log_line(ctx.where(*pc.type, *pf.field) + err);
            }
        }
    }
    // Authored inactive objects are switched off last, so the tree is whole first.
    for (size_t i = 0; i < plan.objects.size(); ++i)
        if (!plan.objects[i].active) built[i]->set_active(false);
    // Comes after the fields and the active flags are set, so the load checks see the objects as
    // they were authored.
    if (errors)
        for (SceneObject* o : built) {
            const LoadContext ctx{&world, &templates, plan.source, o};
            for (const auto& c : o->components()) check_loaded(*c, ctx, *errors);
        }
    return built;
}

}  // namespace

// A template backed by a plan. build is const for its callers, so the flags that remember the one
// load check are mutable.
class ContentLibrary::FileTemplate : public Template {
public:
    FileTemplate(std::string name, const TemplateFinder& templates) : name_(std::move(name)), templates_(templates) {}
    const std::string& name() const override { return name_; }
    SceneObject* build(World& world, SceneObject* parent) const override {
        // There is no plan while the file is still loading, and a refused template stays refused.
        if (!plan_ || refused_) return nullptr;
        // Placed in a scene, a template is checked with the scene; made in play, at its first copy.
        std::vector<std::string> errors;
        // Only the first build passes an error list. Later copies come from the same plan and skip
        // the load checks.
        auto built = build_plan(world, *plan_, parent, templates_, checked_ ? nullptr : &errors);
        checked_ = true;
        if (built.empty()) return nullptr;
        SceneObject* root = built[plan_->roots.at(0)];
        if (!errors.empty()) {
            for (auto& e : errors) log_line(e);
            // Remembered, so later calls return null at once without logging the same errors
            // again.
            refused_ = true;
            // The checks need a built tree, so a refused first copy is already in the world and
            // has to be taken out again.
            world.destroy_now(*root);
            return nullptr;
        }
        return root;
    }
    std::string name_;
    const TemplateFinder& templates_;  // of the library that holds this template
    // Set by find_template after the load. PlanReader reads it through load_plan's callback and
    // takes null to mean that the template cannot be placed.
    std::shared_ptr<const ContentPlan> plan_;
    mutable bool checked_ = false, refused_ = false;
};

// The finder captures this, and templates keep a reference to it, so the library has to stay at
// its address while they are in use.
ContentLibrary::ContentLibrary(std::filesystem::path root)
    : root_(std::move(root)), finder_([this](const std::string& name) {
          std::vector<std::string> ignored;  // a name the plan was checked to hold
          return find_template(name, ignored);
      }) {}
// The functions given to the world in attach capture this library, so they are taken back before
// it goes. An attached world must outlive the library.
ContentLibrary::~ContentLibrary() {
    if (world_) {
        world_->set_scene_builder({});
        world_->set_template_finder({});
    }
}

// Connects the library to a world, which from then on asks it for scenes and templates by name.
// The pointer is also used by load_plan, whose checks accept references to objects already in the
// world.
void ContentLibrary::attach(World& world) {
    world_ = &world;
    // A scene that fails to load gives an empty function, after its errors are logged.
    world.set_scene_builder([this](const std::string& name) -> World::SceneBuild {
        std::vector<std::string> errors;
        auto build = prepare_scene(name, errors);
        for (auto& e : errors) log_line(e);
        return build;
    });
    world.set_template_finder([this](const std::string& name) -> TemplateRef {
        std::vector<std::string> errors;
        auto t = find_template(name, errors);
        for (auto& e : errors) log_line(e);
        return t;
    });
    // The list is read once, here; a later change to the file is not seen.
    std::vector<std::string> errors;
    world.set_scene_list(scene_list(errors));
    for (auto& e : errors) log_line(e);
}

std::vector<std::string> ContentLibrary::scene_list(std::vector<std::string>& errors) const {
    std::filesystem::path p = root_ / "scenes" / "list.json";
    std::string text;
    std::error_code ec;
    // No list at all is fine and gives an empty one. symlink_status looks at the link itself, so a
    // link that leads nowhere counts as present and is reported by the read below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return {};
    if (std::string why = read_content_file(root_, "scenes/list.json", text); !why.empty()) {
        errors.push_back(p.string() + ": " + why);
        return {};
    }
    std::vector<std::string> out;
    try {
        // Malformed JSON and the wrong shape both end in the handler below, which returns an empty
        // list even when some names were already read.
        json j = json::parse(without_bom(text));
        if (!j.is_array()) throw std::runtime_error("expected a list of scene names");
        for (auto& e : j) {
            if (!e.is_string()) throw std::runtime_error("expected a list of scene names");
            out.push_back(e.get<std::string>());
        }
    } catch (const std::exception& e) {
        errors.push_back(p.string() + ": " + e.what());
        return {};
    }
    return out;
}

// A second check for the same catalogue replaces the first. It applies to plans loaded afterwards;
// templates already in the table are not checked again.
void ContentLibrary::set_name_check(const std::string& catalogue, NameCheck check) {
    name_checks_[catalogue] = std::move(check);
}

// An added text wins over a file of the same name, as prepare_scene looks here first. Scenes are
// not kept once loaded, so there is nothing to discard.
void ContentLibrary::add_scene_text(const std::string& name, std::string text) { scene_texts_[name] = std::move(text); }
void ContentLibrary::add_template_text(const std::string& name, std::string text) {
    template_texts_[name] = std::move(text);
    // Drops the loaded template, so the next request reads the new text. Plans that already copied
    // the old one keep what they have.
    templates_.erase(name);
}

// Runs the stages from text to checked plan and returns null if any of them adds an error.
std::shared_ptr<const ContentPlan> ContentLibrary::load_plan(const std::string& source, std::string_view text,
                                                             bool is_template, std::vector<std::string>& errors) {
    json j;
    if (!parse_content(text, source, j, errors)) return nullptr;
    auto plan = std::make_shared<ContentPlan>();
    plan->source = source;
    // The caller's list may already hold errors, so each stage is judged by whether the list has
    // grown.
    size_t before = errors.size();
    PlanReader reader(*plan, errors, [this](const std::string& name, std::vector<std::string>& errs) {
        // Loading a template may load the templates it places, through this same method, before
        // the outer plan is finished.
        auto t = find_template(name, errs);
        return t ? static_cast<const FileTemplate&>(*t).plan_ : nullptr;
    });
    try {
        if (is_template) {
            reader.read_object(j, -1, -1, "");
        } else if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
            errors.push_back(source + ": a scene file is {\"objects\": [...]}");
        } else {
            for (auto& [key, value] : j.items())
                if (key != "objects") errors.push_back(source + ": " + key + ": unknown scene property");
            for (const auto& o : j["objects"]) reader.read_object(o, -1, -1, "");
        }
    } catch (const json::exception& e) {
        errors.push_back(source + ": " + e.what());
    }
    // Stops before the checks, which would only add follow-up errors from a plan with pieces
    // missing.
    if (errors.size() != before) return nullptr;
    // Runs before check_plan, which resolves references by name and needs each path to mean one
    // object.
    check_tree(*plan, errors);
    if (errors.size() != before) return nullptr;
    // Loads the named template completely, so a broken one counts as missing. A template that
    // names itself is already in the table and passes.
    auto template_exists = [this](const std::string& name) {
        std::vector<std::string> ignored;
        return find_template(name, ignored) != nullptr;
    };
    // Absolute paths are checked for scenes only, because a template does not know the scene it
    // will be placed in. Without an attached world they must be found in the plan.
    check_plan(*plan, !is_template, world_, template_exists, errors);
    check_catalogue_names(*plan, name_checks_, errors);
    if (errors.size() != before) return nullptr;
    return plan;
}

TemplateRef ContentLibrary::find_template(const std::string& name, std::vector<std::string>& errors) {
    // Also finds a template that is still loading, whose plan is null until the load ends.
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    // The name becomes part of a file path, so separators and \"..\" are refused before a path is
    // made from it.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        errors.push_back("bad template name \"" + name + "\"");
        return nullptr;
    }
    std::string text;
    std::string source;
    // A text added by add_template_text goes before a file of the same name.
    if (auto it = template_texts_.find(name); it != template_texts_.end()) {
        text = it->second;
        source = "template " + name;
    } else {
        std::filesystem::path p = root_ / "templates" / (name + ".json");
        source = p.string();
        if (std::string why = read_content_file(root_, "templates/" + name + ".json", text); !why.empty()) {
            errors.push_back("no template named \"" + name + "\" (" + why + ")");
            return nullptr;
        }
    }
    // In the table while it loads, so a template may name itself (a spawner of its own kind).
    auto t = std::make_shared<FileTemplate>(name, finder_);
    templates_[name] = t;
    t->plan_ = load_plan(source, text, true, errors);
    if (!t->plan_) {
        // A failed template leaves the table, so the next request tries again and reports its
        // errors again.
        templates_.erase(name);
        return nullptr;
    }
    return t;
}

// Splits the work in two: errors in the text are found now and give an empty function, while the
// returned function builds later. It shares the plan, so it can outlive this call, but it uses the
// library and must not outlive that.
World::SceneBuild ContentLibrary::prepare_scene_text(std::string_view text, const std::string& source,
                                                     std::vector<std::string>& errors) {
    auto plan = load_plan(source, text, false, errors);
    if (!plan) return {};
    return [plan, this](World& world) {
        std::vector<std::string> errors;
        build_plan(world, *plan, nullptr, finder_, &errors);
        for (auto& e : errors) log_line(e);
        // false tells the world that a load check failed; the objects built so far are left for
        // the caller to deal with.
        return errors.empty();
    };
}

World::SceneBuild ContentLibrary::prepare_scene(const std::string& name, std::vector<std::string>& errors) {
    // Looked up before the name is tested, since an added text does not turn its name into a file
    // path.
    if (auto it = scene_texts_.find(name); it != scene_texts_.end())
        return prepare_scene_text(it->second, "scene " + name, errors);
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        errors.push_back("bad scene name \"" + name + "\"");
        return {};
    }
    std::filesystem::path p = root_ / "scenes" / (name + ".json");
    std::string text;
    // The reason from the read follows in brackets, so a missing file can be told from one that
    // leads outside the folder.
    if (std::string why = read_content_file(root_, "scenes/" + name + ".json", text); !why.empty()) {
        errors.push_back("no scene named \"" + name + "\" (" + why + ")");
        return {};
    }
    return prepare_scene_text(text, p.string(), errors);
}

}  // namespace fh
