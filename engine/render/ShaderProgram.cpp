/*
 * Builds a GL program from two shader bodies: each gets the header for its platform and is
 * compiled, then both are linked. Failures come back as an error holding the driver's log, with
 * the GL objects made so far deleted; on success the caller owns the program.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/GlFunctions.h"

namespace engine {

namespace {
Expected<unsigned> Compile(std::string_view name, GLenum stage, const std::string& source) {
    const unsigned shader = gl::CreateShader(stage);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        // Read before the shader is deleted, since the log goes with it; a longer log is cut to
        // fit the array.
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        gl::DeleteShader(shader);
        return Error{std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log};
    }
    return shader;
}
}  // namespace

std::string ShaderHeader(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

Expected<unsigned> BuildShaderProgram(std::string_view name, bool gles, const char* vertexBody,
                                      const char* fragmentBody) {
    // GLSL wants #version ahead of any other code, so the bodies must not carry one of their own.
    const std::string header = ShaderHeader(gles);
    auto vs = Compile(name, GL_VERTEX_SHADER, header + vertexBody);
    if (!vs) return Error{vs.error()};
    auto fs = Compile(name, GL_FRAGMENT_SHADER, header + fragmentBody);
    if (!fs) {
        // The vertex stage did compile and has no program to hold it yet.
        gl::DeleteShader(*vs);
        return Error{fs.error()};
    }
    const unsigned program = gl::CreateProgram();
    gl::AttachShader(program, *vs);
    gl::AttachShader(program, *fs);
    gl::LinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program, so this is
    // right whether or not the link worked.
    gl::DeleteShader(*vs);
    gl::DeleteShader(*fs);
    GLint linked = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        gl::DeleteProgram(program);
        return Error{std::string(name) + " shader program: " + log};
    }
    return program;
}

}  // namespace engine
