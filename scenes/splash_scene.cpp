/*
 * Assembles the objects of the first scene and joins them by handles, leaving playback to the
 * components it attaches. BuildSplashScene is the way in: it creates the scene switcher, passes it
 * to BuildLoadingScreen to receive its canvas and hint label, then adds the hint store, the sound
 * objects and the player. BuildTitleSequence runs last, because it looks up the video component on
 * the player's object. The callbacks given to the switcher look up their singletons when called,
 * so they don't depend on the build order here.
 */
#include "scenes/splash_scene.h"

#include <string>

#include "audio/music_controller.h"
#include "audio/sound_manager.h"
#include "fx/intro_film.h"
#include "fx/splash_player.h"
#include "host/canvas.h"
#include "host/canvas_group.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "host/text.h"
#include "host/video_player.h"
#include "hud/hints_data_manager.h"
#include "scenes/development_start.h"
#include "scenes/sound_setup.h"
#include "switching/vexa_scenes_manager.h"

namespace vexa::scenes {

namespace {

using host::Color;
using host::GameObject;
using host::RectTransform;

// Title cards: fade in 0.5 s and stay, then fade out 0.5 s; 1.2 s between the steps.
constexpr float kSplashImageTime = 1.2f;
constexpr float kFadeInTime = 0.5f;
constexpr float kFadeOutTime = 0.5f;
// The intro clip that closes the title sequence.
constexpr float kIntroLength = 2.0f;

// A widget that fills its parent.
RectTransform& FullScreen(const char* name, RectTransform* parent) {
  RectTransform& rect = RectTransform::Create(name, parent);
  // Anchors on the parent's opposite corners plus a zero size delta make the rectangle follow the
  // parent's size.
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  return rect;
}

host::Text& Label(const char* name, RectTransform& parent, const char* text, int size, host::Vec2 position,
                  host::Vec2 box) {
  RectTransform& rect = RectTransform::Create(name, &parent);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(box);
  auto& label = rect.gameObject().AddComponent<host::Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(Color::white());
  label.SetAlignment(host::Text::Alignment::MiddleCenter);
  return label;
}

void BuildLoadingScreen(VEXAScenesManager& scenes) {
  GameObject& canvasObject = GameObject::Create("LoadingCanvas");
  canvasObject.SetTag(std::string(VEXAScenesManager::kLoadingTag));
  auto& canvas = canvasObject.AddComponent<host::Canvas>();
  canvas.SetSortingOrder(1000);  // above every scene's interface
  RectTransform& root = RectTransform::Of(canvasObject);
  RectTransform& backdrop = FullScreen("Backdrop", &root);
  // The road to the barrier at dusk, dimmed so the title and the hint stay legible over it.
  auto& backdropImage = backdrop.gameObject().AddComponent<host::Image>();
  backdropImage.SetColor({0.7f, 0.7f, 0.72f, 1.0f});
  backdropImage.SetSprite("Loading/Backdrop");
  Label("LoadingTitle", backdrop, "LOADING", 48, {0.0f, 120.0f}, {600.0f, 80.0f});
  // Starts empty; the switcher receives this label's object below, next to the canvas that holds
  // it.
  host::Text& hint = Label("LoadingHint", backdrop, "", 26, {0.0f, -160.0f}, {620.0f, 160.0f});
  scenes.persistentCanvas = canvasObject;
  scenes.loadingHintLabel = hint.gameObject();
}

// Needs a VideoPlayer already on the player's object, since the film takes its handle from there.
void BuildTitleSequence(SplashPlayer& player) {
  GameObject& canvasObject = GameObject::Create("SplashCanvas");
  canvasObject.AddComponent<host::Canvas>();
  RectTransform& root = RectTransform::Of(canvasObject);
  FullScreen("Black", &root).gameObject().AddComponent<host::Image>().SetColor(Color::black());

  // Card one: the studio line; card two: the game's title over a steel-blue plate.
  RectTransform& studio = FullScreen("StudioCard", &root);
  studio.gameObject().AddComponent<host::CanvasGroup>();
  auto& studioImage = studio.gameObject().AddComponent<host::Image>();
  studioImage.SetColor({0.08f, 0.08f, 0.1f, 1.0f});
  Label("StudioText", studio, "a small studio presents", 30, {0.0f, 0.0f}, {600.0f, 60.0f});
  RectTransform& title = FullScreen("TitleCard", &root);
  title.gameObject().AddComponent<host::CanvasGroup>();
  auto& titleImage = title.gameObject().AddComponent<host::Image>();
  titleImage.SetColor({0.12f, 0.2f, 0.32f, 1.0f});
  Label("TitleText", title, "VEXA", 120, {0.0f, 60.0f}, {600.0f, 160.0f});
  Label("TagLine", title, "Hold the barrier", 32, {0.0f, -80.0f}, {600.0f, 60.0f});
  // Each image shares its object with a CanvasGroup, so a card's image also leads to the group
  // over its texts.
  player.splashImages = {studioImage, titleImage};

  // The intro clip is drawn, not decoded: a night field on which enemies march down on the barrier
  // as it rises, then the call to hold it.
  RectTransform& video = FullScreen("IntroVideo", &root);
  video.gameObject().AddComponent<host::Image>().SetColor({0.05f, 0.06f, 0.09f, 1.0f});
  auto& film = video.gameObject().AddComponent<IntroFilm>();
  film.video = player.gameObject().GetComponent<host::VideoPlayer>();
  RectTransform& field = FullScreen("IntroField", &video);
  // Narrows the full-screen rectangle to the middle 80% of the width; the size delta stays zero,
  // so the anchors alone set its size.
  field.SetAnchors({0.1f, 0.0f}, {0.9f, 1.0f});
  field.gameObject().AddComponent<host::Image>().SetColor({0.16f, 0.15f, 0.13f, 1.0f});
  // One colour per walker: the loop below indexes this array, so its length and the loop's count
  // must change together.
  const Color paints[] = {{0.85f, 0.25f, 0.2f}, {0.9f, 0.7f, 0.2f}, {0.3f, 0.65f, 0.9f}, {0.85f, 0.25f, 0.2f},
                          {0.45f, 0.85f, 0.4f}, {0.9f, 0.7f, 0.2f}, {0.85f, 0.25f, 0.2f}};
  for (int i = 0; i < 7; ++i) {
    RectTransform& walker = RectTransform::Create("IntroWalker" + std::to_string(i), &video);
    // The first four walkers spread evenly from 0.18 to 0.82 of the width; the next three are
    // shifted by 0.1 to stand between them. Walker 1 gets 0.18 + 0.64 / 3, about 0.39, and walker
    // 5 about 0.49. An eighth would land at 0.92, outside the field, which ends at 0.9.
    const float lane = 0.18f + 0.64f * static_cast<float>(i % 4) / 3.0f + (i >= 4 ? 0.1f : 0.0f);
    walker.SetAnchors({lane, 1.0f}, {lane, 1.0f});
    walker.SetPivot({0.5f, 0.0f});
    walker.SetSizeDelta({56.0f, 84.0f});
    // With the pivot at the feet and the anchor on the top edge, the walker starts with its feet
    // 84 units above the screen, wholly out of view.
    walker.SetAnchoredPosition({0.0f, 84.0f});
    walker.gameObject().AddComponent<host::Image>().SetColor(paints[i]);
    film.walkers.emplace_back(walker);
  }
  RectTransform& barrier = RectTransform::Create("IntroBarrier", &video);
  barrier.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  // The pivot is the top edge, so the position tells how far the barrier has risen: at zero all 60
  // units lie below the screen.
  barrier.SetPivot({0.5f, 1.0f});
  barrier.SetSizeDelta({0.0f, 60.0f});
  barrier.gameObject().AddComponent<host::Image>().SetColor({0.62f, 0.66f, 0.72f, 1.0f});
  film.barrier = barrier;
  // A child of the barrier hanging from its bottom edge, so it rises along with it and covers the
  // 420 units beneath.
  RectTransform& deck = RectTransform::Create("IntroDeck", &barrier);
  deck.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  deck.SetPivot({0.5f, 1.0f});
  deck.SetSizeDelta({0.0f, 420.0f});
  deck.gameObject().AddComponent<host::Image>().SetColor({0.2f, 0.23f, 0.28f, 1.0f});
  RectTransform& words = FullScreen("IntroCaption", &video);
  film.caption = words.gameObject().AddComponent<host::CanvasGroup>();
  Label("IntroCall", words, "HOLD THE BARRIER", 56, {0.0f, -120.0f}, {680.0f, 90.0f});
  // The parent of the field, walkers, barrier and caption, so this one handle covers the whole
  // clip.
  player.videoTexture = video.gameObject();
}

}  // namespace

void BuildSplashScene(const SplashOptions& options) {
  GameObject& scenesObject = GameObject::Create("VEXAScenesManager");
  auto& scenes = scenesObject.AddComponent<VEXAScenesManager>();
  scenes.loadingDelay = 0.1f;
  scenes.hintPicker = [](int stage) {
    return HintsDataManager::Instance().LocalizedRandomHint(VEXAScenesManager::kLocale, stage);
  };
  // The stage music starts as the Level scene comes in, and the menu music fades out behind it.
  scenes.levelLoaded = [] {
    // Without a sound manager the scene change goes on and the music calls are skipped.
    if (SoundManager* sound = SoundManager::TryInstance()) {
      sound->musicController().OnGameEnter();
      sound->musicController().OnMenuExit(false);
    }
  };
  BuildLoadingScreen(scenes);
  GameObject::Create("HintsDataManager").AddComponent<HintsDataManager>();
  BuildSoundManager();
  // Tests whether a stage was given, not its value, so stage 0 counts as a request too.
  if (options.stage) GameObject::Create("DevelopmentStart").AddComponent<DevelopmentStart>().stage = options.stage;

  GameObject& playerObject = GameObject::Create("SplashPlayer");
  playerObject.AddComponent<host::VideoPlayer>().SetClip("Splash/Intro", kIntroLength);
  auto& player = playerObject.AddComponent<SplashPlayer>();
  player.skipSplash = options.skipSplash;
  player.skipMenu = options.skipMenu;
  player.splashImageTime = kSplashImageTime;
  player.fadeInTime = kFadeInTime;
  player.fadeOutTime = kFadeOutTime;
  // When the splash is skipped no title widgets exist, and splashImages and videoTexture keep the
  // values the player was created with.
  if (!options.skipSplash) BuildTitleSequence(player);
}

}  // namespace vexa::scenes
