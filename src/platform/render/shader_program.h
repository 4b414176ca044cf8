/*
 * Owns one GL program object and offers uniform setters by name, which act on the program in use,
 * so use() comes before them.
 */
#pragma once

#include <string>
#include <unordered_map>

#include "platform/engine/math.h"

namespace cl {

// A linked GLSL program with its uniform locations looked up once by name.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  // Copying is disabled because two owners would delete the same program.
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
  void use() const;
  unsigned id() const { return program_; }
  int location(const char* name);

  void set(const char* name, int v);
  void set(const char* name, float v);
  void set(const char* name, Vec2 v);
  void set(const char* name, Vec3 v);
  void set(const char* name, Vec4 v);
  void set(const char* name, const Mat4& m);
  void setArray(const char* name, const Vec4* v, int count);

 private:
  // Zero until build links successfully.
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace cl
