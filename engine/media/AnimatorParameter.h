#pragma once
// One parameter of an animation controller, with its current value.
//
// Authored as a declaration: "int State = 0", "bool attack", "float blend = 0.5",
// "trigger hit". Without "= value" it starts at 0 / false.

#include <string>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace fh {

enum class AnimatorParameterKind { integer, boolean, real, trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::real;
    int int_value = 0;
    bool bool_value = false;  // booleans and triggers
    float float_value = 0;

    // "" or what is wrong with the text.
    static std::string parse(std::string_view text, AnimatorParameter& out);
    std::string to_text() const;
};

const char* kind_name(AnimatorParameterKind k);

namespace detail {
template <>
struct FieldCodec<AnimatorParameter> {
    static constexpr ValueKind kind = ValueKind::text;
    static Value get(const AnimatorParameter& f) { return f.to_text(); }
    static std::string set(AnimatorParameter& f, const Value& v);
};
}  // namespace detail

}  // namespace fh
