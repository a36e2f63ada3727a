/*
 * Compiles two shader sources, links them into one program and remembers uniform locations by
 * name. build must succeed before use or uniform means anything; failures are logged under the
 * given name and returned as false.
 */
#include "platform/render/GlProgram.h"

#include "platform/core/Log.h"

namespace zk {
namespace {
GLuint compile(GLenum type, const char* src, const char* name) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error("shader '{}' does not compile: {}", name, log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

bool GlProgram::build(const char* vertex, const char* fragment, const char* name) {
    const GLuint v = compile(GL_VERTEX_SHADER, vertex, name);
    const GLuint f = compile(GL_FRAGMENT_SHADER, fragment, name);
    if (!v || !f) return false;
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // Attached shaders live on until the program goes, so they can be marked for deletion here.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        Log::error("shader '{}' does not link: {}", name, log);
        return false;
    }
    return true;
}

GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, name);
    // A name the linker dropped is kept too, as -1, which glUniform calls ignore.
    uniforms_.emplace(name, loc);
    return loc;
}

// Needs the GL context still current.
GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

} // namespace zk
