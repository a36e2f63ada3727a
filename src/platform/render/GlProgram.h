#pragma once
// A linked GLSL program with its uniform locations looked up by name once. Internal.
#include <epoxy/gl.h>
#include <string>
#include <unordered_map>

namespace zk {

class GlProgram {
public:
    bool build(const char* vertex, const char* fragment, const char* name);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name);
    GLuint id() const { return id_; }
    ~GlProgram();

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace zk
