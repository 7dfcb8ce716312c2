#pragma once
// An authored float that goes through the widget's own getter and setter, so a value
// from a scene file or the console is held to the widget's range like one from code.

#include "engine/core/TypeInfo.h"

namespace fh::ui_detail {

template <class T>
FieldInfo clamped_field(const char* name, float (T::*get)() const, void (T::*set)(float)) {
    FieldInfo f;
    f.name = name;
    f.kind = ValueKind::real;
    f.get = [get](const Component& c) { return Value((static_cast<const T&>(c).*get)()); };
    f.set = [set](Component& c, const Value& v, const LoadContext&) -> std::string {
        float x = 0;
        std::string err = detail::FieldCodec<float>::set(x, v);
        if (err.empty()) (static_cast<T&>(c).*set)(x);
        return err;
    };
    return f;
}

}  // namespace fh::ui_detail
