/*
 * Checks the data that drawing code reads: materials, curves, renderers, particle effects and
 * post-processing profiles. No picture is produced; tests set values through the public calls and
 * read them back. Much of it concerns ownership: clones and instantiated objects must get
 * materials of their own, while a post-processing volume shares the profile it is given. The rest
 * pins down edge cases, such as misspelt property names, NaN, indices out of range and empty
 * curves.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/game_object.h"
#include "host/keyed_curve.h"
#include "host/line_renderer.h"
#include "host/log.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"
#include "host/particle_effect.h"
#include "host/post_process_volume.h"
#include "host/sprite_renderer.h"
#include "host/test_host.h"
#include "host/transform.h"

namespace vexa::host {
namespace {

// Ids are hashes computed at compile time, so a constant like this can stand in for the name
// wherever a property is read or set.
constexpr int kMaskColor = Material::PropertyToID("_MaskColor");
constexpr int kLevel = Material::PropertyToID("_Level");

TEST(MaterialTest, PropertiesSetByNameAreReadByIdColoursAndFloatsApartAndUnsetOnesFallBack) {
  static_assert(kMaskColor == NameHash("_MaskColor"));
  static_assert(Material::PropertyToID("_Level") != Material::PropertyToID("_level"));
  auto m = Material::Create("Enemy", "enemy paint");
  m->SetColor("_MaskColor", Color::red());
  m->SetFloat("_Level", 0.25f);
  m->SetFloat(Material::PropertyToID("_MaskColor"), 3.0f);  // a float of the same name is another slot
  EXPECT_EQ(m->GetColor(kMaskColor), Color::red());
  EXPECT_FLOAT_EQ(m->GetFloat(kMaskColor), 3.0f);
  EXPECT_FLOAT_EQ(m->GetFloat(kLevel), 0.25f);
  // The fallback belongs to the call. Reading an unset property does not create it, as the
  // HasProperty check below confirms for the float.
  EXPECT_EQ(m->GetColor("_LuminanceColor", Color::black()), Color::black());
  EXPECT_FLOAT_EQ(m->GetFloat("_Intensity", 7.0f), 7.0f);
  EXPECT_FALSE(m->HasProperty("_Intensity"));
  // The window shows names; an id-only set keeps the name once a name-form call gives it.
  m->SetColor(Material::PropertyToID("_EdgeColour2"), Color::blue());
  m->SetColor("_EdgeColour2", Color::green());
  int named = 0;
  // The set by id and the set by name must land in one entry; a second entry would mean that the
  // name was stored apart from its hash.
  for (const auto& p : m->properties())
    if (p.name == "_EdgeColour2") ++named;
  EXPECT_EQ(named, 1);
  auto clone = m->Clone();
  // Changing the clone must leave the source at 0.25, so the two may not share their property
  // storage.
  clone->SetFloat(kLevel, 1.0f);
  EXPECT_FLOAT_EQ(m->GetFloat(kLevel), 0.25f);
}

TEST(MaterialTest, APropertyOutsideTheVocabularyIsRefusedAndReportedOnceAndTheKindIsAFlag) {
  TestHost host;
  std::vector<std::string> errors;
  // Collects error lines only, so other log levels cannot disturb the counts below.
  host.log().SetSink([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  auto m = Material::Create("Standard", "barrier");
  m->SetColor("_MaskColour", Color::red());  // misspelt
  m->SetColor("_MaskColour", Color::blue());
  // Setting by id is checked against the vocabulary too. This is the second distinct misspelling,
  // hence two errors after three refused calls.
  m->SetFloat(NameHash("_Levle"), 0.5f);
  EXPECT_FALSE(m->HasProperty("_MaskColour"));
  EXPECT_FALSE(m->HasProperty(NameHash("_Levle")));
  EXPECT_TRUE(m->properties().empty()) << "nothing is created for a name nobody reads";
  ASSERT_EQ(errors.size(), 2u) << "one error per misspelt name, however often it is set";
  EXPECT_NE(errors[0].find("\"_MaskColour\""), std::string::npos) << errors[0];
  // Every name in the vocabulary must be accepted, and the error count must stay at two
  // afterwards.
  for (std::string_view name : MaterialProperty::kAll) {
    m->SetFloat(name, 1.0f);
    EXPECT_TRUE(m->HasProperty(name)) << name;
  }
  EXPECT_EQ(errors.size(), 2u);

  EXPECT_EQ(m->kind(), MaterialKind::Lit) << "a material says its kind; its name does not decide it";
  // Shares its name with the material above yet has another kind, which Clone must carry over.
  auto grey = Material::Create("Standard", "plain");
  grey->SetKind(MaterialKind::Desaturated);
  EXPECT_EQ(grey->Clone()->kind(), MaterialKind::Desaturated);
}

TEST(KeyedCurveTest, HoldsBeforeAndAfterItsKeysLoopsOnItsLastKeyAndReadsOneWhenEmpty) {
  EXPECT_FLOAT_EQ(KeyedCurve().Evaluate(3.0), 1.0f);
  const KeyedCurve once({{1.0f, 0.5f}, {0.0f, 1.0f}, {2.0f, 0.0f}}, false);  // keys given out of order
  const KeyedCurve looped({{0.0f, 1.0f}, {1.0f, 0.5f}, {2.0f, 0.0f}}, true);
  // The looped curve wraps time at its last key, 2: -1 becomes 1 and reads 0.5, 2.5 becomes 0.5
  // and reads 0.75, 7 becomes 1. Time 2 itself wraps to 0 and reads the first key, 1, while the
  // unlooped curve holds its last value, 0. Between keys values are linear: 1.5 lies midway
  // between 0.5 and 0.
  struct Case {
    double t;
    float once, looped;
  } cases[] = {{-1.0, 1.0f, 0.5f}, {0.0, 1.0f, 1.0f}, {0.5, 0.75f, 0.75f}, {1.5, 0.25f, 0.25f},
               {2.0, 0.0f, 1.0f}, {2.5, 0.0f, 0.75f}, {7.0, 0.0f, 0.5f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(once.Evaluate(c.t), c.once) << c.t;
    EXPECT_FLOAT_EQ(looped.Evaluate(c.t), c.looped) << c.t;
  }
}

TEST(RendererTest, ACopyOwnsItsMaterialInstancesAndEveryMaterialCanBeSetAtOnce) {
  TestHost host;
  GameObject& enemy = GameObject::Create("Enemy");
  auto& body = enemy.AddComponent<SkinnedMeshRenderer>(PrimitiveShape::Capsule, Vec3{0.8f, 1.8f, 0.8f});
  body.SetMaterials({Material::Create("Enemy"), Material::Create("EnemyEmissive")});
  body.material().SetColor("_MaskColor", Color::white());
  GameObject& copy = GameObject::Instantiate(enemy);
  auto* copied = copy.GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->shape(), PrimitiveShape::Capsule);
  EXPECT_EQ(copied->size(), (Vec3{0.8f, 1.8f, 0.8f}));
  ASSERT_EQ(copied->materials().size(), 2u);
  // Instantiating must clone the materials. With shared pointers, painting one enemy red would
  // recolour the others.
  EXPECT_NE(copied->materials()[0], body.materials()[0]);
  copied->material().SetColor(kMaskColor, Color::red());
  copied->SetFloatOnAll(kLevel, 0.6f);
  EXPECT_EQ(body.material().GetColor(kMaskColor), Color::white());
  EXPECT_FALSE(body.materials()[1]->HasProperty(kLevel));
  EXPECT_FLOAT_EQ(copied->materials()[1]->GetFloat(kLevel), 0.6f);

  // The list is checked before it replaces the old one, so a refused call leaves both materials in
  // place.
  EXPECT_THROW(body.SetMaterials({nullptr}), std::invalid_argument);
  EXPECT_EQ(body.materials().size(), 2u);
  body.SetEnabled(false);
  EXPECT_FALSE(body.isVisible());
  body.SetEnabled(true);
  // The component is enabled again at this point, so the object's own inactive state is what hides
  // it.
  enemy.SetActive(false);
  EXPECT_FALSE(body.isVisible());

  auto& wave = GameObject::Create("Wave").AddComponent<SpriteRenderer>();
  wave.SetOpacity(1.7f);
  EXPECT_FLOAT_EQ(wave.opacity(), 1.0f);
  wave.SetOpacity(0.3f);
  EXPECT_FLOAT_EQ(wave.color().a, 0.3f);
  // NaN compares false with both limits, so an ordinary clamp would let it through; the setter has
  // to turn it into 0.
  wave.SetOpacity(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(wave.opacity(), 0.0f);

  auto& line = GameObject::Create("Mesh line").AddComponent<LineRenderer>();
  line.SetPositionCount(2);
  line.SetPosition(1, {1, 2, 3});
  EXPECT_EQ(line.GetPosition(1), (Vec3{1, 2, 3}));
  // With two positions the valid indices are 0 and 1, so an index equal to the count is already
  // out of range.
  EXPECT_THROW(line.SetPosition(2, {}), std::out_of_range);
  EXPECT_THROW(line.GetPosition(-1), std::out_of_range);
}

TEST(ParticleEffectTest, PlaysForItsDurationAndLifetimeOfGameTimeCountsPlaysAndRemembersWhere) {
  TestHost host;
  GameObject& explosion = GameObject::Create("Explosion");
  auto& fx = explosion.AddComponent<ParticleEffect>();
  // Emission plus the life of the last particles gives 0.5 + 0.5 = 1 s of game time. At the half
  // time scale set below that takes 120 frames, so the effect still plays after 119.
  fx.SetDuration(0.5f);
  fx.SetLifetime(0.5f);
  auto& sparks = GameObject::Create("Sparks").AddComponent<ParticleEffect>();
  sparks.transform().SetParent(&explosion.transform());
  // A looping child does not end by itself, which is why it is still playing when the parent's
  // second is over.
  sparks.SetLoop(true);
  EXPECT_FALSE(fx.isPlaying());
  explosion.transform().SetPosition({3, 0, 7});
  fx.Play();
  EXPECT_EQ(fx.playCount(), 1);
  EXPECT_EQ(fx.lastPlayPosition(), (Vec3{3, 0, 7}));
  EXPECT_TRUE(sparks.isPlaying());  // children play along
  host.time().SetTimeScale(0.5f);
  host.Frames(119);
  EXPECT_TRUE(fx.isPlaying());
  host.Frames(1);  // one second of game time
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_TRUE(sparks.isPlaying());
  // Passing false leaves the children out, so the child's count stays at 1. Stop below does reach
  // them.
  fx.Play(false);
  EXPECT_EQ(sparks.playCount(), 1);
  fx.Stop();
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_FALSE(sparks.isPlaying());
  // The copy takes over settings such as the duration, but its play count starts from zero.
  ParticleEffect& copy = GameObject::Instantiate(fx);
  EXPECT_EQ(copy.playCount(), 0);
  EXPECT_FLOAT_EQ(copy.duration(), 0.5f);
}

TEST(PostProcessVolumeTest, TheProfileInUseIsComparedByIdentityNotByValue) {
  TestHost host;
  auto& volume = GameObject::Create("Main Camera").AddComponent<PostProcessVolume>();
  auto normal = PostProcessProfile::Create("normal");
  auto adrenaline = PostProcessProfile::Create("adrenaline");
  adrenaline->vignette = {true, 0.45f, Color::red()};
  adrenaline->colorGrading.lift = {1.0f, 0.8f, 0.8f, 0.0f};
  // Has the same name and vignette as the other profile but is a separate object, so the volume
  // must not take it for the one in use.
  auto twin = PostProcessProfile::Create("adrenaline");
  twin->vignette = adrenaline->vignette;
  volume.SetProfile(normal);
  EXPECT_TRUE(volume.HasProfile(normal));
  volume.SetProfile(adrenaline);
  EXPECT_EQ(volume.profile(), adrenaline);
  EXPECT_FALSE(volume.HasProfile(twin));
  // Returns the profile already in use, not a private copy: the grain written here shows up in
  // `adrenaline` itself.
  volume.EnsureProfile().grain = {true, 0.3f};
  EXPECT_TRUE(adrenaline->grain.enabled);
  volume.SetProfile(nullptr);
  // An empty volume answers false even for null, where a bare pointer comparison would say true.
  EXPECT_FALSE(volume.HasProfile(nullptr));
  volume.SetWeight(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(volume.weight(), 0.0f);
}

}  // namespace
}  // namespace vexa::host
