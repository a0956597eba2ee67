/*
 * Turns a volume's profile into a few clamped numbers and applies them to the frame with a
 * triangle that covers the screen. From makes the settings, and NeedsSceneTexture tells which path
 * they need. On one path BeginScene binds an offscreen target, the scene is drawn into it and
 * Composite copies it to the frame; on the other the scene is drawn on the frame itself and
 * Overlay blends over it. Both paths apply lift, vignette and grain in that order, and both leave
 * blending, the depth test and the scissor test switched off.
 */
#include "frontend/post_effects.h"

#include "frontend/gl_api.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "host/post_process_volume.h"

namespace vexa::frontend {

namespace {

// The vignette's distance and the grain's gradient both depend on the pixel's place only through
// affine terms, so the vertices work them out and the rasteriser interpolates them exactly: fewer
// operations for each of the frame's pixels.
const char* kVertex = R"(
uniform vec2 u_grain;  // amount, seed
uniform vec2 u_size;
out vec2 v_centred;
out float v_gradient;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_centred = p;  // (uv - 0.5) * 2
  vec2 pixel = (p * 0.5 + 0.5) * u_size + vec2(u_grain.y * 5.588238, u_grain.y * 3.117);
  v_gradient = dot(pixel, vec2(0.06711056, 0.00583715));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kFragment = R"(
uniform sampler2D u_scene;
uniform vec2 u_toScene;  // the scaled copy's step from the frame's pixels to texture coordinates
uniform vec3 u_liftUp;
uniform vec3 u_liftDown;
uniform vec4 u_vignette;
uniform vec2 u_grain;  // amount, seed
in vec2 v_centred;
in float v_gradient;
out vec4 o_colour;
void main() {
  vec3 c = SCENE_COLOUR;
  // The lift moves the shadows towards its tint and leaves the highlights.
  c = c + u_liftUp * (1.0 - c);
  c *= mix(u_liftDown, vec3(1.0), c);
  c = mix(c, u_vignette.rgb, u_vignette.a * smoothstep(0.45, 1.4, length(v_centred)));
  // Interleaved gradient noise: cheap on a software rasteriser, unlike a sine hash.
  float n = fract(52.9829189 * fract(v_gradient));
  o_colour = vec4(mix(c, vec3(n), u_grain.x), 1.0);
}
)";

// Without a darkening lift every effect is affine in the scene's colour, so the pass blends over
// the scene where it was drawn: no texture and no copy. Without a second blend colour from the
// shader the pass keeps one factor for all channels, `o_colour.rgb + scene * (1 - o_colour.a)`
// (the lift's tint, when it differs between channels, then goes in a flat pass of its own first).
const char* kOverlayFragment = R"(
uniform vec3 u_liftUp;  // the same in every channel here
uniform vec4 u_vignette;
uniform vec2 u_grain;  // amount, seed
in vec2 v_centred;
in float v_gradient;
out vec4 o_colour;
void main() {
  float v = u_vignette.a * smoothstep(0.45, 1.4, length(v_centred));
  float n = fract(52.9829189 * fract(v_gradient));
  float keep = (1.0 - u_grain.x) * (1.0 - v);
  vec3 add = (1.0 - u_grain.x) * ((1.0 - v) * u_liftUp + v * u_vignette.rgb) + vec3(n * u_grain.x);
  o_colour = vec4(add, 1.0 - keep * (1.0 - u_liftUp.r));
}
)";

// With one, the frame becomes `o_add + scene * o_keep` channel by channel: the copy's lift,
// vignette and grain, in that order, in one pass.
const char* kTwoSourceFragment = R"(
uniform vec3 u_liftUp;
uniform vec4 u_vignette;
uniform vec2 u_grain;  // amount, seed
in vec2 v_centred;
in float v_gradient;
layout(location = 0, index = 0) out vec4 o_add;
layout(location = 0, index = 1) out vec4 o_keep;
void main() {
  float v = u_vignette.a * smoothstep(0.45, 1.4, length(v_centred));
  float n = fract(52.9829189 * fract(v_gradient));
  float keep = (1.0 - u_grain.x) * (1.0 - v);
  o_add = vec4((1.0 - u_grain.x) * v * u_vignette.rgb + vec3(n * u_grain.x) + keep * u_liftUp, 0.0);
  o_keep = vec4(keep * (1.0 - u_liftUp), 1.0);
}
)";

// Writes only the tint; the blend factors set in Overlay turn it into a lift of what is already on
// the frame.
const char* kFlatFragment = R"(
uniform vec3 u_colour;
out vec4 o_colour;
void main() { o_colour = vec4(u_colour, 1.0); }
)";

// The copy reads its own pixel of a scene of the frame's size, or filters a smaller scene.
std::string CompositeFragment(bool scaled) {
  std::string source = kFragment;
  const std::string key = "SCENE_COLOUR";
  // Replaces the first occurrence only, so the shader may name the placeholder just once. If it
  // were missing, find would answer npos and replace would throw std::out_of_range.
  source.replace(source.find(key), key.size(),
                 scaled ? "texture(u_scene, gl_FragCoord.xy * u_toScene).rgb" : "texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0).rgb");
  return source;
}

}  // namespace

// One darkened channel is enough. From clamps raised and unchanged channels to exactly 1, so the
// plain comparison is reliable.
bool PostSettings::NeedsSceneTexture() const {
  return liftDown[0] < 1 || liftDown[1] < 1 || liftDown[2] < 1;
}

// All programs share one vertex shader and are built here, so switching between the two paths
// later compiles nothing. twoSource_ stays null when two-source blending is refused or the context
// is ES, and Overlay tests it to choose its passes.
PostEffects::PostEffects(bool twoSourceBlend)
    : program_("post-processing", kVertex, CompositeFragment(false)),
      scaled_("post-processing (scaled)", kVertex, CompositeFragment(true)),
      overlay_("post-processing (blended)", kVertex, kOverlayFragment),
      flat_("post-processing (lift)", kVertex, kFlatFragment) {
  // Two-source blending is part of desktop GL from 3.3; an ES context keeps the two passes.
  if (twoSourceBlend && !ShaderProgram::ContextIsEs())
    twoSource_ = std::make_unique<ShaderProgram>("post-processing (one blend)", kVertex, kTwoSourceFragment);
  // Stays without attributes, as the vertex shader works from gl_VertexID alone, but a core
  // profile context still refuses to draw with no vertex array bound.
  glGenVertexArrays(1, &vao_);
  glGenFramebuffers(1, &fbo_);
  // Only the names are made here. Storage comes with the first BeginScene, so a run that only uses
  // Overlay does not pay for an offscreen target.
  glGenTextures(1, &colour_);
  glGenRenderbuffers(1, &depth_);
}

PostEffects::~PostEffects() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteVertexArrays(1, &vao_);
}

std::optional<PostSettings> PostEffects::From(const host::PostProcessVolume& volume, unsigned frameSeed,
                                              PixelSize size) {
  if (!volume.enabled() || !volume.profile() || volume.weight() <= 0) return std::nullopt;
  const auto& p = *volume.profile();
  const float w = volume.weight();
  const bool vignette = p.vignette.enabled && p.vignette.intensity > 0;
  const bool grain = p.grain.enabled && p.grain.intensity > 0;
  const host::Vec4& lift = p.colorGrading.lift;
  // The neutral lift is (1, 1, 1, 0): x, y and z are per-channel factors around 1, and w is an
  // offset added to all three.
  const bool lifts = p.colorGrading.enabled && (lift.x != 1 || lift.y != 1 || lift.z != 1 || lift.w != 0);
  if (!vignette && !grain && !lifts) return std::nullopt;
  PostSettings s;
  s.size = size;
  if (lifts) {
    const host::Vec4& l = lift;
    // For x = 0.8, w = 0.1 and a volume weight of 0.5 the shift is (0.8 - 1 + 0.1) * 0.5 = -0.05,
    // which gives liftUp 0 and liftDown 0.95.
    const float shift[3] = {(l.x - 1 + l.w) * w, (l.y - 1 + l.w) * w, (l.z - 1 + l.w) * w};
    for (int k = 0; k < 3; ++k) {
      // The sign of the shift decides which of the two takes effect; the other clamps to its
      // neutral value, so a channel is never raised and darkened at once.
      s.liftUp[k] = std::clamp(shift[k], 0.0f, 1.0f);
      s.liftDown[k] = std::clamp(1 + shift[k], 0.0f, 1.0f);
    }
  }
  if (vignette) {
    s.vignette[0] = p.vignette.color.r;
    s.vignette[1] = p.vignette.color.g;
    s.vignette[2] = p.vignette.color.b;
    s.vignette[3] = std::clamp(p.vignette.intensity * w, 0.0f, 1.0f);
  }
  // Even at full intensity and weight 1 the noise makes up only 0.35 of the pixel's colour.
  if (grain) s.grain = std::clamp(p.grain.intensity * w * 0.35f, 0.0f, 1.0f);
  // The vertex shader multiplies the seed into a pixel offset. Keeping it below 1024 holds that
  // offset under about 5720 pixels, so the float gradient keeps enough precision for its fraction;
  // the pattern repeats after 1024 seeds.
  s.seed = static_cast<float>(frameSeed % 1024);
  return s;
}

void PostEffects::BeginScene(PixelSize size, host::Color sky) {
  // Storage is made again only when the size changes; otherwise a frame costs just the bind and
  // the clear. Colour and depth are resized together to keep the attachments the same size.
  if (!(size == allocated_)) {
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Filtered for the scaled copy; the full-size copy fetches texels, which no filter changes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("post-processing: the scene framebuffer is incomplete");
    // Recorded only after the completeness check, so after a throw the next call with this size
    // sets the target up again instead of using a broken one.
    allocated_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size.width, size.height);
  glClearColor(sky.r, sky.g, sky.b, 1);
  // glClear obeys the scissor test and the write masks, which are not touched here, so the caller
  // must have the scissor test off and colour and depth writes on. The target stays bound for the
  // scene's draws.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// `sceneSize` has to be the size last given to BeginScene, and `framebuffer` must not be the
// offscreen one, because sampling a texture while drawing into it is undefined in GL.
void PostEffects::Composite(unsigned framebuffer, const PostSettings& s, PixelSize sceneSize) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, s.size.width, s.size.height);
  // The copy replaces every pixel of the frame, so leftover blending, depth or scissor state from
  // the scene must not affect it.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  const bool scaled = !(sceneSize == s.size);
  const ShaderProgram& program = scaled ? scaled_ : program_;
  program.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glUniform1i(program.Uniform("u_scene"), 0);
  // gl_FragCoord counts the frame's pixels, so the step divides by the frame's size and not the
  // scene's: on a frame 800 wide, the pixel centre 400.5 maps to about 0.5006 whatever the scene's
  // width.
  if (scaled)
    glUniform2f(program.Uniform("u_toScene"), 1.0f / static_cast<float>(s.size.width), 1.0f / static_cast<float>(s.size.height));
  glUniform3f(program.Uniform("u_liftUp"), s.liftUp[0], s.liftUp[1], s.liftUp[2]);
  glUniform3f(program.Uniform("u_liftDown"), s.liftDown[0], s.liftDown[1], s.liftDown[2]);
  glUniform4f(program.Uniform("u_vignette"), s.vignette[0], s.vignette[1], s.vignette[2], s.vignette[3]);
  glUniform2f(program.Uniform("u_grain"), s.grain, s.seed);
  glUniform2f(program.Uniform("u_size"), static_cast<float>(s.size.width), static_cast<float>(s.size.height));
  glBindVertexArray(vao_);
  // The corners (-1, -1), (3, -1) and (-1, 3) enclose the whole clip square, so a single triangle
  // fills the screen without a diagonal seam.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

// liftDown is not read here, so settings that darken a channel have to go through Composite
// instead.
void PostEffects::Overlay(unsigned framebuffer, const PostSettings& s) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, s.size.width, s.size.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBindVertexArray(vao_);
  if (twoSource_) {
    twoSource_->Use();
    glUniform3f(twoSource_->Uniform("u_liftUp"), s.liftUp[0], s.liftUp[1], s.liftUp[2]);
    glUniform4f(twoSource_->Uniform("u_vignette"), s.vignette[0], s.vignette[1], s.vignette[2], s.vignette[3]);
    glUniform2f(twoSource_->Uniform("u_grain"), s.grain, s.seed);
    glUniform2f(twoSource_->Uniform("u_size"), static_cast<float>(s.size.width), static_cast<float>(s.size.height));
    // The frame's alpha stays.
    glBlendFuncSeparate(GL_ONE, GL_SRC1_COLOR, GL_ZERO, GL_ONE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return;
  }
  float up = s.liftUp[0];
  // A lift equal in all channels fits the single alpha factor of the overlay pass and is left to
  // it. An unequal one needs a factor per channel, and it goes first because vignette and grain
  // work on the lifted colour.
  if (s.liftUp[0] != s.liftUp[1] || s.liftUp[0] != s.liftUp[2]) {
    // scene + up * (1 - scene), channel by channel; the frame's alpha stays.
    flat_.Use();
    glUniform3f(flat_.Uniform("u_colour"), s.liftUp[0], s.liftUp[1], s.liftUp[2]);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ZERO, GL_ONE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The flat pass has already applied the lift; passing it on would apply it twice.
    up = 0;
  }
  // After a flat pass there may be nothing left to do, and a full-screen pass is too costly to run
  // for no change.
  if (up > 0 || s.vignette[3] > 0 || s.grain > 0) {
    overlay_.Use();
    glUniform3f(overlay_.Uniform("u_liftUp"), up, up, up);
    glUniform4f(overlay_.Uniform("u_vignette"), s.vignette[0], s.vignette[1], s.vignette[2], s.vignette[3]);
    glUniform2f(overlay_.Uniform("u_grain"), s.grain, s.seed);
    glUniform2f(overlay_.Uniform("u_size"), static_cast<float>(s.size.width), static_cast<float>(s.size.height));
    // The shader's alpha is the share of the scene to remove. A black vignette of 0.5 at full
    // reach, without lift or grain, writes colour 0 and alpha 0.5, which halves the scene.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace vexa::frontend
