/*
 * Fills rectangles and ellipses directly through the renderer, with no texture kept. A rectangle
 * is one SDL fill; an ellipse becomes an outline of four quarter arcs, which FillFan turns into
 * triangles around the centre. Both set the renderer's draw blend mode, and the rectangle its draw
 * colour, and leave them so; later drawing must set its own.
 */
#include "platform/sdl/shape_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zr {

namespace {

SDL_Color ToSdl(Color color) { return {color.r, color.g, color.b, color.a}; }

SDL_Vertex Vertex(float x, float y, Color color) { return {{x, y}, ToSdl(color), {0, 0}}; }

// A convex outline filled as a fan around its centre.
void FillFan(SDL_Renderer* renderer, SDL_FPoint centre, const std::vector<SDL_FPoint>& outline, Color color) {
  if (outline.size() < 3) return;
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(outline.size() + 1);
  vertices.push_back(Vertex(centre.x, centre.y, color));
  for (const SDL_FPoint& point : outline) vertices.push_back(Vertex(point.x, point.y, color));
  std::vector<int> indices;
  indices.reserve(outline.size() * 3);
  for (int i = 0; i < static_cast<int>(outline.size()); ++i) {
    // Each triangle joins the centre (0) to two neighbouring points, and the remainder closes the
    // ring: with 4 points the last one is 0, 4, 1.
    indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % static_cast<int>(outline.size())});
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// Enough segments that a curve looks round at its size, few for tiny ones.
int SegmentsFor(float radius) { return std::clamp(static_cast<int>(radius / 2), 4, 24); }

void AddArc(std::vector<SDL_FPoint>& outline, float cx, float cy, float rx, float ry, float from, int segments) {
  // Both ends are included, so neighbouring quarters repeat their shared point; that triangle has
  // no area and draws nothing.
  for (int i = 0; i <= segments; ++i) {
    float angle = from + static_cast<float>(std::numbers::pi / 2) * static_cast<float>(i) / static_cast<float>(segments);
    outline.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
  }
}

}  // namespace

void FillRectangle(SDL_Renderer* renderer, const SDL_FRect& rect, Color color) {
  // Opaque fills need no blending: a plain write, much cheaper in software.
  SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer, &rect);
}

void FillEllipse(SDL_Renderer* renderer, const SDL_FRect& rect, Color color) {
  float rx = rect.w / 2, ry = rect.h / 2;
  // The longer half decides: a 40 x 20 ellipse has radius 20, so 10 segments a quarter and 44
  // points in all.
  int segments = SegmentsFor(std::max(rx, ry));
  const float pi = static_cast<float>(std::numbers::pi);
  std::vector<SDL_FPoint> outline;
  float cx = rect.x + rx, cy = rect.y + ry;
  for (int quarter = 0; quarter < 4; ++quarter) AddArc(outline, cx, cy, rx, ry, pi / 2 * static_cast<float>(quarter), segments);
  FillFan(renderer, {cx, cy}, outline, color);
}

}  // namespace zr
