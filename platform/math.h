#pragma once
// Small vector types of the scene platform: positions in world units, colours as RGBA floats.
#include <cmath>

namespace plat {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// Unit quaternion. Euler angles (degrees) apply about z, then x, then y.
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;

  static Quat axisAngle(Vec3 axis, float degrees) {
    float h = degrees * 3.14159265358979f / 360.0f;
    float s = std::sin(h);
    return {std::cos(h), axis.x * s, axis.y * s, axis.z * s};
  }
  static Quat euler(float xDeg, float yDeg, float zDeg) {
    // Applied to a vector: first z, then x, then y, so the product is y * x * z.
    return axisAngle({0, 1, 0}, yDeg) * axisAngle({1, 0, 0}, xDeg) * axisAngle({0, 0, 1}, zDeg);
  }
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
  }
  Quat inverse() const { return {w, -x, -y, -z}; }
  Vec3 rotate(Vec3 v) const {
    Quat p{0, v.x, v.y, v.z};
    Quat r = (*this) * p * inverse();
    return {r.x, r.y, r.z};
  }
};

}  // namespace plat
