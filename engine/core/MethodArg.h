#pragma once
// The argument of a method called by name: from a button binding, an animation event or
// SendMessage. Most bindable methods take none.
#include <string>

namespace engine {

struct MethodArg {
    enum class Kind { None, Int, Float, String, Bool } kind = Kind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;

    static MethodArg Int(int v) { MethodArg a; a.kind = Kind::Int; a.i = v; return a; }
    static MethodArg Float(float v) { MethodArg a; a.kind = Kind::Float; a.f = v; return a; }
    static MethodArg Bool(bool v) { MethodArg a; a.kind = Kind::Bool; a.b = v; return a; }
    static MethodArg String(std::string v) { MethodArg a; a.kind = Kind::String; a.s = std::move(v); return a; }
};

}  // namespace engine
