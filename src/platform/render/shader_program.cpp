/*
 * Compiles and links a vertex and fragment shader pair, then sets uniforms by name through a
 * location cache. build comes first, and use must precede the setters, since they write to
 * whichever program is current. Failures come back as false plus the driver's log in the error
 * text.
 */
#include "platform/render/shader_program.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace cl {

namespace {
// Returns 0 on failure with the log in error, having deleted the shader, so the caller has nothing
// to free.
GLuint compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra byte keeps the buffer non-empty and terminated even when the driver reports a log
    // length of 0.
    std::vector<char> log(static_cast<std::size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are merely marked for deletion and live until the program goes, so this is
  // right after a good link or a bad one.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

void ShaderProgram::use() const { glUseProgram(program_); }

// A name the linked program lacks yields -1, which is cached as well; GL silently ignores writes
// to -1.
int ShaderProgram::location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(program_, name);
  locations_.emplace(name, loc);
  return loc;
}

void ShaderProgram::set(const char* name, int v) { glUniform1i(location(name), v); }
void ShaderProgram::set(const char* name, float v) { glUniform1f(location(name), v); }
void ShaderProgram::set(const char* name, Vec2 v) { glUniform2fv(location(name), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* name, Vec3 v) { glUniform3fv(location(name), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* name, Vec4 v) { glUniform4fv(location(name), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* name, const Mat4& m) {
  // No transpose, because glm stores columns first as GL expects.
  glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}
// Reads v[0], so count must be at least 1.
void ShaderProgram::setArray(const char* name, const Vec4* v, int count) {
  glUniform4fv(location(name), count, glm::value_ptr(v[0]));
}

}  // namespace cl
