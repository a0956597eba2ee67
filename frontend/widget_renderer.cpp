/*
 * Turns the world's canvases into quads for one frame. Draw sorts them, world-space canvases from
 * far to near and then the others by sorting order, and starts Walk on each; Walk goes down the
 * object tree, works out each widget's pixel rectangle and clip, and passes images and texts to
 * the drawing methods. These rely on scale_, camera_ and engine_, which Draw and Walk set
 * beforehand. DrawImage and DrawText leave the batch with the glyph atlas bound and desaturation
 * off, since the next widget counts on that. In pixel rectangles y points up, so y is the bottom
 * edge.
 */
#include "frontend/widget_renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "host/canvas.h"
#include "host/canvas_group.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/rect_mask.h"
#include "host/rect_transform.h"
#include "host/rich_text.h"
#include "host/scroll_rect.h"

namespace vexa::frontend {
namespace {

PixelRect ToPixels(const host::Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Decodes one UTF-8 code point; a broken sequence reads as U+FFFD and moves on by one byte.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  // The lead byte's top bits tell how many bytes follow: 0xC3 shifted right by 5 is 6, so one
  // follows. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9, and i moves on by two. The caller keeps i
  // below s.size().
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char n = static_cast<unsigned char>(s[i + k]);
    if ((n >> 6) != 2) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
      // possible start of its own.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// A text that is switched off or empty does not count, so a placeholder above it still gets its
// label.
bool IsSubstantialText(const host::GameObject& object) {
  for (const host::Text* t : object.GetComponentsInChildren<host::Text>())
    if (t->isActiveAndEnabled() && !t->plainText().empty()) return true;
  return false;
}

}  // namespace

// Takes the part after the last slash, turns separators into single spaces and splits where a
// capital follows a small letter: "ui/btn_playNow" gives "btn play Now". More than 14 bytes are
// cut to 13 and an ellipsis. The result is empty when the name holds nothing but separators.
std::string WidgetRenderer::PlaceholderLabel(const std::string& path) {
  std::string last = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  std::string out;
  for (size_t i = 0; i < last.size(); ++i) {
    const char c = last[i];
    if (c == '_' || c == '-' || c == '.') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    if (upper && i > 0 && std::islower(static_cast<unsigned char>(last[i - 1])) && out.back() != ' ') out += ' ';
    out += c;
  }
  if (out.size() > 14) out = out.substr(0, 13) + "\xE2\x80\xA6";  // an ellipsis
  return out;
}

// Hashes the folder part of the path (FNV-1a, with unsigned wrap-around) and picks a palette entry
// by the remainder. Pictures of one folder therefore share a colour, and the colour stays the same
// from run to run. A path without a slash is hashed whole.
host::Color WidgetRenderer::PlaceholderColor(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? path : path.substr(0, slash);
  unsigned h = 2166136261u;
  for (unsigned char c : folder) h = (h ^ c) * 16777619u;
  static const host::Color kPalette[] = {{0.20f, 0.45f, 0.80f, 1}, {0.80f, 0.45f, 0.15f, 1}, {0.25f, 0.62f, 0.35f, 1},
                                         {0.62f, 0.30f, 0.70f, 1}, {0.75f, 0.25f, 0.30f, 1}, {0.20f, 0.60f, 0.65f, 1},
                                         {0.55f, 0.52f, 0.22f, 1}, {0.42f, 0.45f, 0.52f, 1}};
  return kPalette[h % (sizeof kPalette / sizeof kPalette[0])];
}

void WidgetRenderer::Draw(host::Engine& engine, PixelSize size, QuadBatch& batch,
                          const std::optional<CameraView>& camera) {
  stats_ = {};
  engine_ = &engine;
  // Collected anew for each frame, so that Walk can clip a scroll view's content to its viewport
  // even where the viewport carries no RectMask.
  viewports_.clear();
  for (host::ScrollRect* s : engine.world().ComponentsOf<host::ScrollRect>())
    if (s->isActiveAndEnabled())
      if (host::RectTransform* v = s->viewport()) viewports_.insert(v);
  std::vector<host::Canvas*> canvases;
  std::vector<std::pair<float, host::Canvas*>> inWorld;
  for (host::Canvas* c : engine.world().ComponentsOf<host::Canvas>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->renderMode() == host::Canvas::RenderMode::WorldSpace && c->isRootCanvas()) {
      if (!camera) continue;
      const host::Vec3 p = c->gameObject().transform().position();
      // The squared distance sorts the same way as the distance itself and saves the root.
      inWorld.emplace_back((p - camera->eye).sqrMagnitude(), c);
    } else if (c->isRootCanvas() || c->overrideSorting()) {
      canvases.push_back(c);
    }
  }
  // Farthest first, so that nearer canvases are painted over those behind them; equal distances
  // keep the order in which the world listed them.
  std::stable_sort(inWorld.begin(), inWorld.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::stable_sort(canvases.begin(), canvases.end(), [](const host::Canvas* a, const host::Canvas* b) {
    if (a->effectiveSortingOrder() != b->effectiveSortingOrder())
      return a->effectiveSortingOrder() < b->effectiveSortingOrder();
    return a->canvasIndex() < b->canvasIndex();
  });
  batch.Begin(size);
  batch.SetTexture(atlas_.Texture());
  if (camera) {
    // Points into the caller's optional and is set for this loop only. Walk takes a non-null
    // camera_ as the order to project, so it must be null again before the screen canvases are
    // walked.
    camera_ = &*camera;
    for (const auto& [distance, c] : inWorld) Walk(c->gameObject(), *c, std::nullopt, batch);
    camera_ = nullptr;
  }
  for (host::Canvas* c : canvases) {
    host::Canvas* root = c->rectTransform().rootCanvas();
    // A nested canvas with its own sorting still takes its root's scale, so its text and borders
    // match the rest of that tree.
    scale_ = root ? root->scaleFactor() : c->scaleFactor();
    Walk(c->gameObject(), *c, std::nullopt, batch);
  }
  batch.End();
  stats_.drawCalls = batch.drawCalls();
}

void WidgetRenderer::Walk(host::GameObject& object, const host::Canvas& canvas, std::optional<PixelRect> clip,
                          QuadBatch& batch) {
  if (!object.activeSelf()) return;
  // The comparison with &canvas lets a walk that starts at such a canvas pass; without it the
  // canvas would reject itself and never be drawn.
  if (auto* nested = object.GetComponent<host::Canvas>(); nested && nested != &canvas && nested->overrideSorting())
    return;  // drawn in its own place of the sort order
  host::RectTransform* rt = object.GetComponent<host::RectTransform>();
  if (rt) {
    PixelRect rect = ToPixels(rt->screenRect());
    if (camera_) {
      // Through the camera: the projected corners' bounds, with text scaled to the projected size.
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      bool behind = false;
      for (const host::Vec3& corner : rt->worldCorners()) {
        const auto p = camera_->Project(corner);
        if (!p) { behind = true; break; }
        x0 = std::min(x0, p->x); y0 = std::min(y0, p->y); x1 = std::max(x1, p->x); y1 = std::max(y1, p->y);
      }
      // One corner without a projection drops the widget and its children, as bounds taken from
      // the remaining corners would be wrong.
      if (behind) return;
      rect = {x0, y0, x1 - x0, y1 - y0};
      // Pixels per unit of height: a widget 100 units tall that projects to 50 pixels gets 0.5. A
      // flat one gets 0 instead of a division by zero.
      scale_ = rt->height() > 1e-4f ? rect.h / rt->height() : 0.0f;
    }
    const std::optional<PixelRect> drawClip = clip;
    if (clip && (clip->w <= 0 || clip->h <= 0)) return;
    // Set again for each object, because the subtree of an earlier sibling may have left a
    // narrower clip in the batch.
    batch.SetClip(drawClip);
    for (const auto& component : object.components()) {
      if (auto* image = dynamic_cast<host::Image*>(component.get())) {
        if (image->isActiveAndEnabled()) DrawImage(*image, rect, batch);
      } else if (auto* text = dynamic_cast<host::Text*>(component.get())) {
        if (text->isActiveAndEnabled()) DrawText(*text, rect, batch);
      }
    }
    auto* mask = object.GetComponent<host::RectMask>();
    // Narrowed only after the object's own components are drawn, so a mask cuts its children but
    // not its own picture. Nested masks intersect; a child can never widen the clip.
    if ((mask && mask->isActiveAndEnabled()) || viewports_.count(rt)) clip = clip ? clip->Intersect(rect) : rect;
  }
  // Children come after their parent and in sibling order, so later ones lie on top. An object
  // without a RectTransform hands its clip on unchanged.
  for (host::Transform* child : object.transform().children()) Walk(child->gameObject(), canvas, clip, batch);
}

// Picks one way to draw: distorted, radial fill, turned quad, plain colour, picture or
// placeholder. Once desaturation has been set, each way out must switch it off again, or the next
// widget would turn grey too.
void WidgetRenderer::DrawImage(host::Image& image, const PixelRect& full, QuadBatch& batch) {
  host::Color colour = image.color();
  colour.a = image.drawnAlpha();
  if (colour.a <= 0.002f || full.w <= 0 || full.h <= 0) return;
  ++stats_.images;
  const auto& material = image.material();
  const bool desaturate = material && material->kind() == host::MaterialKind::Desaturated;
  batch.SetDesaturate(desaturate);
  PixelRect rect = full;
  // Having the intensity property is what marks the distortion material. This path comes first and
  // ignores fill, slicing and aspect.
  if (material && material->HasProperty(host::MaterialProperty::kIntensityId)) {
    DrawDistorted(image, rect, colour, *material, batch);
    batch.SetDesaturate(false);
    return;
  }
  const SpriteCache::Entry& picture = sprites_.Get(*engine_, image.sprite());
  const bool placeholder = !image.sprite().empty() && !picture.texture;
  if (image.type() == host::Image::Type::Filled && image.fillMethod() == host::Image::FillMethod::Radial360) {
    const float amount = image.fillAmount();
    if (amount <= 0) {
      batch.SetDesaturate(false);
      return;
    }
    // An almost white tint says nothing about the look, so the folder's colour replaces it and
    // only the alpha is kept; a real tint is used as it is.
    const host::Color fill = placeholder && colour.r > 0.99f && colour.g > 0.99f && colour.b > 0.99f
                                 ? host::Color(PlaceholderColor(image.sprite()).r, PlaceholderColor(image.sprite()).g,
                                               PlaceholderColor(image.sprite()).b, colour.a)
                                 : colour;
    const host::Vec2 centre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    float start = 90;  // degrees, counter-clockwise from +x
    switch (image.fillOrigin()) {
      case host::Image::FillOrigin::Right: start = 0; break;
      case host::Image::FillOrigin::Bottom: start = 270; break;
      case host::Image::FillOrigin::Left: start = 180; break;
      default: break;
    }
    const float sweep = 360.0f * amount * (image.fillClockwise() ? -1.0f : 1.0f);
    // One rim point for every 6 degrees at most: an amount of 0.25 sweeps 90 degrees, which makes
    // 15 steps and 16 points. The lower limit of 2 keeps a tiny fill a proper fan.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 6.0f)));
    std::vector<host::Vec2> rim;
    for (int i = 0; i <= steps; ++i) {
      const float a = (start + sweep * static_cast<float>(i) / static_cast<float>(steps)) * 3.14159265f / 180.0f;
      const float dx = std::cos(a), dy = std::sin(a);
      // Where the ray from the centre leaves the rectangle: the fill covers the whole box.
      const float tx = std::fabs(dx) > 1e-6f ? rect.w * 0.5f / std::fabs(dx) : 1e9f;
      const float ty = std::fabs(dy) > 1e-6f ? rect.h * 0.5f / std::fabs(dy) : 1e9f;
      // The nearer side wins. In a 100 by 60 box a ray at 45 degrees would meet the side after
      // 70.7 and the top after 42.4, so it ends at 42.4.
      const float t = std::min(tx, ty);
      rim.push_back({centre.x + dx * t, centre.y + dy * t});
    }
    batch.Fan(centre, rim, fill);
    batch.SetDesaturate(false);
    return;
  }
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (image.type() == host::Image::Type::Filled) {
    const float a = image.fillAmount();
    if (a <= 0) {
      batch.SetDesaturate(false);
      return;
    }
    // The texture range shrinks along with the rectangle, so the picture is cropped rather than
    // squeezed. With 0.25 of a 200 pixel width filled from the right, x moves by 150, the width
    // becomes 50 and u runs from 0.75 to 1.
    if (image.fillMethod() == host::Image::FillMethod::Horizontal) {
      if (image.fillOrigin() == host::Image::FillOrigin::Right) {
        rect.x += rect.w * (1 - a);
        u0 = 1 - a;
      } else {
        u1 = a;
      }
      rect.w *= a;
    } else {
      // The same upright: a fill from the top raises the bottom edge, and v0 belongs to that edge.
      // Any fill method other than Radial360 and Horizontal ends up here.
      if (image.fillOrigin() == host::Image::FillOrigin::Top) {
        rect.y += rect.h * (1 - a);
        v0 = 1 - a;
      } else {
        v1 = a;
      }
      rect.h *= a;
    }
  }
  const auto corners = image.rectTransform().worldCorners();
  // In an upright rectangle corners 0 and 1 share their x, and corners 0 and 3 their y. Half a
  // unit of slack keeps rounding from counting as a turn.
  const bool turned = std::fabs(corners[0].x - corners[1].x) > 0.5f || std::fabs(corners[0].y - corners[3].y) > 0.5f;
  // Filled images, placeholders and everything seen through the camera stay with the upright
  // rectangle.
  if (turned && !camera_ && image.type() != host::Image::Type::Filled && (image.sprite().empty() || picture.texture)) {
    // A rectangle turned about z (a spinning icon) keeps its real corners.
    const host::Vec2 k[4] = {{corners[0].x, corners[0].y}, {corners[3].x, corners[3].y}, {corners[2].x, corners[2].y},
                             {corners[1].x, corners[1].y}};
    if (picture.texture) batch.SetTexture(picture.texture);
    batch.Quad(k, 0, colour, picture.texture ? QuadStyle::Picture : QuadStyle::Solid, 0, rect.w, rect.h);
    // Glyphs and the widgets that follow are drawn from the atlas, so each branch that binds a
    // picture has to bind the atlas again.
    if (picture.texture) batch.SetTexture(atlas_.Texture());
  } else if (image.sprite().empty()) {
    batch.Rect(rect, colour);
  } else if (picture.texture) {
    PixelRect r = rect;
    if (image.preserveAspect() && picture.width > 0 && picture.height > 0 && image.type() != host::Image::Type::Filled) {
      const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
      // The picture is fitted inside the box and centred: a square picture in a 200 by 100 box
      // becomes 100 wide and moves right by 50.
      if (r.w / r.h > aspect) {
        const float w = r.h * aspect;
        r.x += (r.w - w) * 0.5f;
        r.w = w;
      } else {
        const float h = r.w / aspect;
        r.y += (r.h - h) * 0.5f;
        r.h = h;
      }
    }
    batch.SetTexture(picture.texture);
    if (picture.slice > 0 && image.type() != host::Image::Type::Filled && !image.preserveAspect()) {
      DrawSliced(picture, r, colour, batch);
    } else {
      batch.TexturedRect(r, u0, v0, u1, v1, colour, QuadStyle::Picture);
    }
    batch.SetTexture(atlas_.Texture());
  } else {
    DrawPlaceholder(image, rect, colour, batch);
  }
  batch.SetDesaturate(false);
}

// The distortion material: the picture tears into bands that jump sideways whenever
// "_OffsetDistortion" falls below its resting 480 (the lower, the more bands, up to 24), each band's
// jump scaled by "_OffsetNoiseX" and drawn from "_OffsetNoiseY"; "_OffsetPosY" lifts or drops the
// whole picture by a share of its height and "_OffsetColor" splits a red and a cyan copy off to
// either side by a share of its width. "_Intensity" scales all of it. Its own look only: a
// placeholder or a picture, never a label.
void WidgetRenderer::DrawDistorted(const host::Image& image, const PixelRect& rect, host::Color colour,
                                   const host::Material& material, QuadBatch& batch) {
  const float intensity = material.GetFloat(host::MaterialProperty::kIntensityId, 1.0f);
  const float density = material.GetFloat(host::MaterialProperty::kOffsetDistortionId, 480.0f);
  const float noise = material.GetFloat(host::MaterialProperty::kOffsetNoiseXId);
  const float seed = material.GetFloat(host::MaterialProperty::kOffsetNoiseYId);
  PixelRect r = rect;
  r.y += material.GetFloat(host::MaterialProperty::kOffsetPosYId) * intensity * rect.h * 0.5f;
  // A density of 240 gives 2 bands and 100 gives 4; 479 would give 1 and is raised to 2, and 10
  // would give 48 and is held at 24. The inner maximum keeps zero or a negative density out of the
  // division.
  const int bands = density >= 480.0f ? 1 : std::clamp(static_cast<int>(480.0f / std::max(density, 1.0f)), 2, 24);
  const float split = material.GetFloat(host::MaterialProperty::kOffsetColorId) * intensity * rect.w;
  const SpriteCache::Entry& picture = sprites_.Get(*engine_, image.sprite());
  host::Color fill = colour;
  if (!picture.texture && !image.sprite().empty() && colour.r > 0.99f && colour.g > 0.99f && colour.b > 0.99f) {
    fill = PlaceholderColor(image.sprite());
    fill.a = colour.a;
  }
  // Seeds are told apart in steps of a thousandth. Going through int first keeps a negative seed
  // defined, as a negative float must not be cast straight to unsigned.
  const unsigned seedBits = static_cast<unsigned>(static_cast<int>(std::floor(seed * 1000.0f)));
  auto strips = [&](float dx, host::Color c) {
    for (int i = 0; i < bands; ++i) {
      const float v0 = static_cast<float>(i) / static_cast<float>(bands);
      const float v1 = static_cast<float>(i + 1) / static_cast<float>(bands);
      float shift = 0.0f;
      if (bands > 1) {
        // The hash depends only on the band's index and the seed, so the red, cyan and main copies
        // tear alike, and the same seed gives the same tear in every frame.
        unsigned h = (static_cast<unsigned>(i) + 1u) * 0x9E3779B1u ^ seedBits * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        const float u = static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
        // u lies between 0 and 1, so a band moves by at most an eighth of the width either way,
        // times noise and intensity: up to 50 pixels at a width of 400 with both at 1.
        shift = (u - 0.5f) * noise * intensity * rect.w * 0.25f;
      }
      const PixelRect band{r.x + dx + shift, r.y + r.h * v0, r.w, r.h * (v1 - v0)};
      if (picture.texture) {
        batch.TexturedRect(band, 0, v0, 1, v1, c, QuadStyle::Picture);
      } else {
        batch.Rect(band, c);
      }
    }
  };
  if (picture.texture) batch.SetTexture(picture.texture);
  // A split of half a pixel or less, or a negative one, draws no colour copies.
  if (split > 0.5f) {
    strips(-split, host::Color(1.0f, 0.15f, 0.15f, fill.a * 0.5f));
    strips(split, host::Color(0.15f, 0.9f, 1.0f, fill.a * 0.5f));
  }
  // Drawn last so that the picture covers the coloured copies, which then show mainly at its
  // edges.
  strips(0.0f, fill);
  if (picture.texture) batch.SetTexture(atlas_.Texture());
}

// Nine pieces: the corners at the canvas's scale, the edges stretched one way, the middle both,
// so a button's rounded corners and rim stay round at any size.
void WidgetRenderer::DrawSliced(const SpriteCache::Entry& picture, const PixelRect& r, host::Color colour,
                                QuadBatch& batch) {
  // The corner size follows the canvas scale but stops at half the box, so opposite corners never
  // overlap. A slice of 20 at scale 2 wants 40, yet a box 60 wide allows only 30.
  const float b = std::min({static_cast<float>(picture.slice) * std::max(scale_, 0.25f), r.w * 0.5f, r.h * 0.5f});
  // The texture side ignores the scale: a slice of 20 in a picture 100 wide is always 0.2 of it.
  const float bu = static_cast<float>(picture.slice) / static_cast<float>(picture.width);
  const float bv = static_cast<float>(picture.slice) / static_cast<float>(picture.height);
  const float xs[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
  const float ys[4] = {r.y, r.y + b, r.y + r.h - b, r.y + r.h};
  const float us[4] = {0, bu, 1 - bu, 1};
  const float vs[4] = {0, bv, 1 - bv, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // When the corners fill the whole width or height, the middle column or row has no size and
      // is left out.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      batch.TexturedRect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, us[i], vs[j], us[i + 1], vs[j + 1],
                         colour, QuadStyle::Picture);
    }
}

void WidgetRenderer::DrawPlaceholder(host::Image& image, const PixelRect& rect, host::Color tint, QuadBatch& batch) {
  ++stats_.placeholders;
  const bool plainTint = tint.r > 0.99f && tint.g > 0.99f && tint.b > 0.99f;
  host::Color fill = plainTint ? PlaceholderColor(image.sprite()) : tint;
  fill.a = tint.a;
  // Icons get round corners; a panel-sized tile only softly rounded ones.
  const float radius = std::min(std::min(rect.w, rect.h) * 0.18f, 24.0f * std::max(scale_, 0.25f));
  const host::Color rim{fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, fill.a};
  // The rim is a full-size darker tile with the fill laid over it, inset on all sides. A 100 by 50
  // tile at scale 1 has radius 9 and inset 3, so the inner tile gets radius 6 and the rim keeps an
  // even width round the corners.
  batch.Rect(rect, rim, QuadStyle::RoundedTile, radius);
  const float inset = std::clamp(std::min(rect.w, rect.h) * 0.06f, 1.0f, 4.0f);
  batch.Rect({rect.x + inset, rect.y + inset, rect.w - 2 * inset, rect.h - 2 * inset}, fill, QuadStyle::RoundedTile,
             std::max(0.0f, radius - inset));
  // A label names the picture's role, unless the widget carries its own text (a button's caption)
  // or is too small or large (a background) for a label to help.
  if (rect.h < 14 || rect.w < 24 || (rect.w > 420 * scale_ && rect.h > 420 * scale_) ||
      IsSubstantialText(image.gameObject()))
    return;
  // The label keeps to one line: it shrinks until it fits the tile with a margin. Where the whole
  // name would be too small to read, the tile shows its first letters instead.
  auto fit = [&](const std::string& text) {
    // The search starts from the height and then goes by the width, measured in bold because the
    // label is drawn in bold. It answers 0 when even the smallest size is too wide.
    int size = GlyphAtlas::ClampSize(std::min(rect.h * 0.3f, 40.0f * scale_));
    for (;;) {
      float width = 0;
      for (size_t i = 0; i < text.size();) width += static_cast<float>(atlas_.Get(NextCodePoint(text, i), size, true).advance);
      if (width <= rect.w * 0.86f) return size;
      if (size <= GlyphAtlas::kMinSize) return 0;
      // Shrinks by the ratio that is missing: size 20 with a text 172 wide in a tile 100 wide goes
      // to 10. Rounding down makes each pass smaller, so the loop ends.
      size = std::max(GlyphAtlas::kMinSize, static_cast<int>(static_cast<float>(size) * rect.w * 0.86f / width));
    }
  };
  std::string label = PlaceholderLabel(image.sprite());
  if (label.empty()) return;
  int size = fit(label);
  constexpr int kReadable = 11;
  if (size < kReadable) {
    std::string initials;
    for (size_t i = 0; i < label.size() && initials.size() < 3 && label[i] != ' '; ++i) initials += label[i];
    label = initials;
    size = fit(label);
  }
  // Also catches the 0 from fit, in which case the tile stays without a label.
  if (size < 8) return;
  host::TextStyle style;
  style.size = size;
  style.bold = true;
  // Weighted brightness of the fill: 0.20, 0.45, 0.80 comes to about 0.41, so the text is white;
  // above 0.6 it turns dark to stay readable.
  const float lum = 0.3f * fill.r + 0.59f * fill.g + 0.11f * fill.b;
  style.color = lum > 0.6f ? host::Color(0.08f, 0.08f, 0.1f, tint.a) : host::Color(1, 1, 1, tint.a * 0.95f);
  std::vector<host::TextLine> lines = {host::TextLine{{host::TextRun{label, style}}}};
  // Scale and alpha are 1 because fit already worked in pixels and the style's colour already
  // holds the tint's alpha.
  DrawLines(lines, rect, host::Text::Alignment::MiddleCenter, 1.0f, 1.0f, batch);
}

void WidgetRenderer::DrawText(host::Text& text, const PixelRect& rect, QuadBatch& batch) {
  // Only the group's alpha is tested here; each run's own alpha is multiplied in later, glyph by
  // glyph.
  const float group = host::CanvasGroup::AlphaFor(text.gameObject());
  if (group <= 0.002f) return;
  ++stats_.texts;
  const auto& material = text.material();
  batch.SetDesaturate(material && material->kind() == host::MaterialKind::Desaturated);
  DrawLines(text.lines(), rect, text.alignment(), scale_, group, batch);
  batch.SetDesaturate(false);
}

// Works in two passes: layout breaks the lines into measured items, possibly several times at
// smaller scales, and the second pass places the glyphs from the top line down. The items point at
// the styles inside `lines`, which must therefore outlive the call.
void WidgetRenderer::DrawLines(const std::vector<host::TextLine>& lines, const PixelRect& box,
                               host::Text::Alignment alignment, float scale, float alpha, QuadBatch& batch) {
  struct Item {
    char32_t cp;
    const host::TextStyle* style;
    int px;
    float advance;
  };
  struct VisualLine {
    std::vector<Item> items;
    float width = 0;
    int height = 0, ascent = 0;
  };
  std::vector<VisualLine> visual;
  const float maxWidth = box.w + 0.5f;
  float total = 0;
  // Lays the lines out at a scale; answers whether a line had to wrap.
  auto layout = [&](float scale) {
    visual.clear();
    bool wrapped = false;
    for (const host::TextLine& line : lines) {
      VisualLine current;
      auto finish = [&](VisualLine& v) {
        if (v.height == 0) {
          // An empty line keeps the height of the line's first style (or the default size).
          const int px = GlyphAtlas::ClampSize((line.runs.empty() ? 14.0f : line.runs.front().style.size) * scale);
          v.height = atlas_.LineHeight(px, false);
          v.ascent = atlas_.Ascent(px, false);
        }
        visual.push_back(std::move(v));
        v = VisualLine{};
      };
      size_t lastSpace = std::string::npos;  // index in current.items
      for (const host::TextRun& run : line.runs) {
        const int px = GlyphAtlas::ClampSize(static_cast<float>(run.style.size) * scale);
        for (size_t i = 0; i < run.text.size();) {
          const char32_t cp = NextCodePoint(run.text, i);
          const Glyph& g = atlas_.Get(cp, px, run.style.bold);
          Item item{cp, &run.style, px, static_cast<float>(g.advance)};
          // A space never causes a wrap; it may hang over the edge, so the next line does not
          // begin with it. The first item of a line is accepted however wide it is, or a narrow
          // box would wrap forever.
          if (current.width + item.advance > maxWidth && !current.items.empty() && cp != U' ') {
            // Wrap at the last space when there is one; a single long word breaks where it must.
            VisualLine next;
            // If "ab cd" overflows at d, lastSpace is 2: c moves to the next line, the space is
            // dropped and "ab" remains.
            if (lastSpace != std::string::npos) {
              next.items.assign(current.items.begin() + static_cast<long>(lastSpace) + 1, current.items.end());
              current.items.resize(lastSpace);
            }
            // The line has just lost items, so its width and heights are taken again from those
            // that stayed.
            current.width = 0;
            current.height = current.ascent = 0;
            for (const Item& it : current.items) current.width += it.advance;
            for (const Item& it : current.items) {
              current.height = std::max(current.height, atlas_.LineHeight(it.px, it.style->bold));
              current.ascent = std::max(current.ascent, atlas_.Ascent(it.px, it.style->bold));
            }
            finish(current);
            wrapped = true;
            current = std::move(next);
            for (const Item& it : current.items) current.width += it.advance;
            // The old index pointed into the finished line and means nothing in the new one.
            lastSpace = std::string::npos;
          }
          if (cp == U' ') lastSpace = current.items.size();
          current.items.push_back(item);
          current.width += item.advance;
        }
      }
      // The tallest item decides the line's height and ascent, so runs of different sizes share
      // one baseline.
      current.height = current.ascent = 0;
      for (const Item& it : current.items) {
        current.height = std::max(current.height, atlas_.LineHeight(it.px, it.style->bold));
        current.ascent = std::max(current.ascent, atlas_.Ascent(it.px, it.style->bold));
      }
      finish(current);
    }
    total = 0;
    for (const auto& v : visual) total += static_cast<float>(v.height);
    // False ends the shrinking below at once: a text that is too tall without wrapping keeps its
    // size.
    return wrapped;
  };
  // A text that wraps past the bottom of its box (a long title over its value) shrinks, down to
  // seven tenths of its size, until it fits, rather than run into what is drawn below it.
  for (float k = 1.0f; layout(scale * k) && total > box.h + 0.5f && k > 0.72f;) k -= 0.05f;
  using A = host::Text::Alignment;
  const bool top = alignment == A::UpperLeft || alignment == A::UpperCenter || alignment == A::UpperRight;
  const bool bottom = alignment == A::LowerLeft || alignment == A::LowerCenter || alignment == A::LowerRight;
  const bool left = alignment == A::UpperLeft || alignment == A::MiddleLeft || alignment == A::LowerLeft;
  const bool right = alignment == A::UpperRight || alignment == A::MiddleRight || alignment == A::LowerRight;
  // For a box at y 100 with height 60 and a block of 20, the middle case gives 140, so the block
  // spans 140 down to 120 and is centred on 130.
  float y = top ? box.y + box.h : bottom ? box.y + total : box.y + (box.h + total) * 0.5f;  // the block's top
  y = std::round(y);
  const std::uint64_t generation = atlas_.generation();
  for (VisualLine& v : visual) {
    // Trailing spaces do not push a centred or right-aligned line off its place.
    float width = v.width;
    for (auto it = v.items.rbegin(); it != v.items.rend() && it->cp == U' '; ++it) width -= it->advance;
    float x = left ? box.x : right ? box.x + box.w - width : box.x + (box.w - width) * 0.5f;
    x = std::round(x);
    const float baseline = y - static_cast<float>(v.ascent);
    for (const Item& it : v.items) {
      const Glyph& g = atlas_.Get(it.cp, it.px, it.style->bold);
      if (atlas_.generation() != generation) batch.SetTexture(atlas_.Texture());
      // A glyph without width draws nothing but still moves x on by its advance.
      if (g.width > 0) {
        // Uses the glyph's own ascent, not the line's: with a line ascent of 20, a run of ascent
        // 10 starts 10 below the line's top and sits on the same baseline.
        const float cellTop = baseline + static_cast<float>(atlas_.Ascent(it.px, it.style->bold));
        host::Color c = it.style->color;
        c.a *= alpha;
        // Italic: the glyph leans about its baseline (x moves by a fifth of the height above it).
        const float h = static_cast<float>(g.inkHeight);
        const float bottom = cellTop - static_cast<float>(g.inkY) - h;
        const float k = it.style->italic ? 0.2f : 0.0f;
        // The rectangle's bottom edge takes v1, the reverse of the picture calls. For an italic
        // glyph whose ink starts 5 above the baseline and is 10 high, the foot moves right by 1
        // and the top leans 2 further; ink below the baseline moves left.
        batch.TexturedRect({x + static_cast<float>(g.inkX) + k * (bottom - baseline), bottom,
                            static_cast<float>(g.inkWidth), h},
                           g.u0, g.v1, g.u1, g.v0, c, QuadStyle::Glyph, k * h);
      }
      x += it.advance;
    }
    y -= static_cast<float>(v.height);
  }
}

}  // namespace vexa::frontend
