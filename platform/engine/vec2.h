#pragma once

namespace zr {

// A point, size or scale on the canvas: canvas units, x to the right, y down.
struct Vec2 {
  float x = 0;
  float y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  // Component-wise product, as scales combine.
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator/(Vec2 a, Vec2 b) { return {a.x / b.x, a.y / b.y}; }
  friend Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
  Vec2& operator+=(Vec2 b) { return *this = *this + b; }
  Vec2& operator-=(Vec2 b) { return *this = *this - b; }
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

// An axis-aligned rectangle given by its centre and its full size.
struct Rect {
  Vec2 center;
  Vec2 size;

  bool Contains(Vec2 point) const {
    return point.x >= center.x - size.x / 2 && point.x <= center.x + size.x / 2 &&
           point.y >= center.y - size.y / 2 && point.y <= center.y + size.y / 2;
  }
};

}  // namespace zr
