// The window's keyboard reaches the focused input field (the name screen): typed text, Backspace
// and Return arrive in the next frame; without a focused field the keys change nothing.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/input_bridge.h"
#include "host/canvas.h"
#include "host/input_field.h"
#include "host/rect_transform.h"
#include "host/test_host.h"

namespace vexa::frontend {
namespace {

SDL_Event Typed(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event is zeroed and the last byte is left alone, so even a text cut to fit stays
  // terminated.
  std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
  return e;
}

SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

TEST(InputBridgeKeyboard, TypedTextBackspaceAndReturnEditTheFocusedFieldOnly) {
  host::TestHost host;
  auto& canvas = host::RectTransform::Create("Canvas").gameObject().AddComponent<host::Canvas>();
  host::RectTransform& box = host::RectTransform::Create("Name", &canvas.rectTransform());
  auto& field = box.gameObject().AddComponent<host::InputField>();
  std::vector<std::string> ends;
  field.onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
  host.Step();

  InputBridge bridge;
  // Window and drawable have the same size here, so no scaling enters the test.
  const PixelSize size{720, 1280};
  // This text has to be dropped and not kept for later: if it waited for a focus, the field would
  // read "xJacky" further down.
  bridge.Handle(Typed("x"), host, size, size);
  host.Step();
  EXPECT_EQ(field.text(), "") << "no field is focused";
  EXPECT_FALSE(InputBridge::WantsText(host));

  field.ActivateInputField();
  ASSERT_TRUE(field.isFocused());
  EXPECT_TRUE(InputBridge::WantsText(host));
  // Handle only queues the text. Two events before one Step must both arrive, in the order they
  // came.
  bridge.Handle(Typed("Jack"), host, size, size);
  bridge.Handle(Typed("y"), host, size, size);
  EXPECT_EQ(field.text(), "") << "keys are delivered inside the next frame";
  host.Step();
  EXPECT_EQ(field.text(), "Jacky");
  bridge.Handle(Key(SDLK_BACKSPACE), host, size, size);
  host.Step();
  EXPECT_EQ(field.text(), "Jack");
  bridge.Handle(Key(SDLK_RETURN), host, size, size);
  host.Step();
  EXPECT_FALSE(field.isFocused());
  // Return ends the editing, and the listener hears of it exactly once, with the final text. The
  // Backspace before it did not count as an end.
  EXPECT_EQ(ends, (std::vector<std::string>{"Jack"}));
  // Return took the focus away, so this goes the same way as the first "x".
  bridge.Handle(Typed("z"), host, size, size);
  host.Step();
  EXPECT_EQ(field.text(), "Jack") << "a field that ended editing takes no more text";
}

}  // namespace
}  // namespace vexa::frontend
